/*
 * Appends statements in the order they are issued and copies out their texts, leaving the
 * parameter names behind.
 */
#include "platform/data/statement_log.h"

namespace kx {

void StatementLog::Add(const QString& text, const QStringList& params)
{
    entries_.append(LoggedStatement{text, params});
}

QStringList StatementLog::Texts() const
{
    QStringList texts;
    texts.reserve(entries_.size());
    for (const LoggedStatement& entry : entries_)
        texts.append(entry.text);
    return texts;
}

} // namespace kx
