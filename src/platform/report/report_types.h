#pragma once
// Enumerations shared by the report model, the prepared pages and the framework.
#include <QString>

namespace kx::report {

// Which bands the Excel data export takes (the framework's band property KXExportClass).
enum class TKXExportClass { ebcNone, ebcMaster, ebcDoNot };

// The framework's kind of a display format (KXFieldKind).
enum class TfrxKXFieldKind {
    skNone,
    skCustom,
    skQTI,
    skPTI,
    skMTI,
    skDAT,
    skUTI,
    skDATL,
    skACMTI,
    skCMTI,
    skCPTI
};

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    Footer,
    PageFooter,
    ReportSummary,
    Child,
    Overlay
};

// How a display format reads its format string.
enum class FormatKind { Text, Number, DateTime, Boolean };

struct DisplayFormat {
    FormatKind kind = FormatKind::Text;
    QString formatString;
    TfrxKXFieldKind fieldKind = TfrxKXFieldKind::skNone;
    friend bool operator==(const DisplayFormat&, const DisplayFormat&) = default;
};

} // namespace kx::report
