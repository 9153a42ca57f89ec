/*
 * Turns the mapping file into entries and finds the one for an error message. ReadErrorMapFile
 * decodes the bytes and splits them into lines, ParseErrorMap walks the lines while remembering
 * the open entry and its section, and MatchErrorMap searches in file order, so an earlier entry
 * wins over a later one.
 */
#include "framework/core/error_map.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kx {

namespace {

enum class Section { None, Message, Solution, Show, ShowOriginal, End };

const QString kEntryHeader = QStringLiteral(u"[原文訊息]");

// Expects a trimmed line. The header that opens an entry is not in this list, because
// ParseErrorMap handles it before asking here.
std::optional<Section> HeaderOf(const QString& line)
{
    static const std::pair<QString, Section> headers[] = {
        {QStringLiteral(u"[中文訊息]"), Section::Message},
        {QStringLiteral(u"[解決方法]"), Section::Solution},
        {QStringLiteral(u"[顯示訊息]"), Section::Show},
        {QStringLiteral(u"[顯示原文]"), Section::ShowOriginal},
        {QStringLiteral(u"[結束程式]"), Section::End},
    };
    for (const auto& [text, section] : headers) {
        if (line == text)
            return section;
    }
    return std::nullopt;
}

void AppendLine(QString& text, const QString& line)
{
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += line;
}

// For the three switches any text but 是 means no, and with several lines the last one counts. A
// header without a value line leaves the default, which is yes.
void Apply(ErrorMapEntry& entry, Section section, const QString& line)
{
    const bool yes = line.trimmed() == u"是";
    switch (section) {
    case Section::None:
        break; // a value before the first header means nothing
    case Section::Message:
        AppendLine(entry.message, line);
        break;
    case Section::Solution:
        AppendLine(entry.solution, line);
        break;
    case Section::Show:
        entry.show = yes;
        break;
    case Section::ShowOriginal:
        entry.showOriginal = yes;
        break;
    case Section::End:
        entry.endProgram = yes;
        break;
    }
}

} // namespace

std::vector<ErrorMapEntry> ParseErrorMap(const QStringList& lines)
{
    std::vector<ErrorMapEntry> entries;
    bool inEntry = false;
    Section section = Section::None;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed == kEntryHeader) {
            // The fragment is kept untrimmed, so blanks at its ends must occur in the message as
            // well.
            entries.push_back({});
            // The line after the header is the fragment, whatever it holds.
            if (++i < lines.size())
                entries.back().fragment = lines.at(i);
            inEntry = true;
            section = Section::None;
            continue;
        }
        if (!inEntry)
            continue;
        // A blank line closes the entry; what follows is skipped until the next entry header, so a
        // message cannot contain blank lines.
        if (trimmed.isEmpty()) {
            inEntry = false;
            continue;
        }
        if (const std::optional<Section> header = HeaderOf(trimmed)) {
            section = *header;
            continue;
        }
        Apply(entries.back(), section, line);
    }
    return entries;
}

std::optional<ErrorMapEntry> MatchErrorMap(const std::vector<ErrorMapEntry>& entries, const QString& message)
{
    for (const ErrorMapEntry& entry : entries) {
        // contains() is true for an empty text, so without the first test an entry with no
        // fragment would catch every error.
        if (!entry.fragment.isEmpty() && message.contains(entry.fragment, Qt::CaseSensitive))
            return entry;
    }
    return std::nullopt;
}

std::optional<QStringList> ReadErrorMapFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    // UTF-8 goes first because it is strict: Chinese text in Big5 rarely passes as valid UTF-8, so
    // an error here is a good sign of the other encoding.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder big5("Big5");
        // Whether Qt offers a Big5 decoder depends on the platform.
        if (!big5.isValid())
            return std::nullopt;
        text = big5.decode(bytes);
        if (big5.hasError())
            return std::nullopt;
    }
    // CR LF must come first in the pattern, or each one would split twice and the extra blank line
    // would close the entry.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A final line break leaves one empty piece behind; an empty file gives an empty list, not
    // nullopt.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace kx
