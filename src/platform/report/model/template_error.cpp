/*
 * Composes the full text of a template error once, when it is raised, and keeps its parts for
 * callers.
 */
#include "platform/report/model/template_io.h"

namespace kx::report {

namespace {

QString ErrorText(const QString& source, qint64 line, const QString& reason)
{
    const QString where = source.isEmpty() ? QStringLiteral(u"報表範本") : source;
    if (line > 0)
        return QStringLiteral(u"%1 第 %2 行：%3").arg(where).arg(line).arg(reason);
    return QStringLiteral(u"%1：%2").arg(where, reason);
}

} // namespace

TemplateError::TemplateError(const QString& source, qint64 line, const QString& reason)
    : Error(ErrorText(source, line, reason)), reason_(reason), source_(source), line_(line)
{
}

} // namespace kx::report
