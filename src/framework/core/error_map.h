#pragma once
// The error mapping file "_ErrMsg.txt" next to the executable: known raw error messages mapped
// to a friendly message, a solution, and whether to show anything, whether to show the raw
// text too and whether to end the program. Parsing and matching are pure.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx {

struct ErrorMapEntry {
    QString fragment; // applies when it occurs inside the error message (case-sensitive)
    QString message; // [中文訊息], lines joined with CR LF
    QString solution; // [解決方法]
    bool show = true; // [顯示訊息]
    bool showOriginal = true; // [顯示原文]
    bool endProgram = true; // [結束程式]
};

// The entries of the file, in file order.
std::vector<ErrorMapEntry> ParseErrorMap(const QStringList& lines);

// The first entry whose fragment occurs in message; an empty fragment never matches.
std::optional<ErrorMapEntry> MatchErrorMap(const std::vector<ErrorMapEntry>& entries, const QString& message);

// The lines of a mapping file: UTF-8 (with or without BOM), else the Traditional Chinese
// ANSI code page (Big5) the file may have been written in. nullopt when it cannot be read.
std::optional<QStringList> ReadErrorMapFile(const QString& path);

} // namespace kx
