/*
 * Holds the tables that pair enumeration values with their texts, one EnumNames specialization per
 * enumeration, all generated by a single macro. A caller picks the table by the template argument
 * and gets a span over it, with nothing copied. The same text may stand in several tables:
 * "default" is in those of PrintMode, DuplexMode and ZoomMode, so a text has a meaning only
 * together with its enumeration. Within one table the texts differ, which lets a text lead back to
 * a single value.
 */
#include "platform/report/model/enum_names.h"

namespace kx::report {

// The parameter list is variadic because the preprocessor splits a braced pair such as
// {VAlign::vaTop, u"vaTop"} at its comma; __VA_ARGS__ puts the pieces back together unchanged. The
// array takes its length from the list, so the three VAlign pairs give a span of three. It has to
// be static: the returned span only points at the array, and a local one would be gone after the
// return. The list must not be empty, since an array of length zero is not valid C++.
#define KX_ENUM_NAMES(Type, ...)                                                                             \
    template <>                                                                                              \
    std::span<const EnumName<Type>> EnumNames<Type>()                                                        \
    {                                                                                                        \
        static constexpr EnumName<Type> names[] = {__VA_ARGS__};                                             \
        return names;                                                                                        \
    }

// Value and text are paired explicitly, so the order of the pairs need not follow the
// enumeration's declaration. A new enumerator needs its own pair here, and the compiler does not
// report one that was left out. The texts are separate literals as well: renaming an enumerator
// leaves its text as it was, while editing a text changes what is matched or written under that
// name. They need not resemble the enumerator either, as Qt::NoPen with "none" shows.
KX_ENUM_NAMES(HAlign, {HAlign::haLeft, u"haLeft"}, {HAlign::haRight, u"haRight"},
              {HAlign::haCenter, u"haCenter"}, {HAlign::haBlock, u"haBlock"})
KX_ENUM_NAMES(VAlign, {VAlign::vaTop, u"vaTop"}, {VAlign::vaBottom, u"vaBottom"},
              {VAlign::vaCenter, u"vaCenter"})
KX_ENUM_NAMES(Orientation, {Orientation::Portrait, u"portrait"}, {Orientation::Landscape, u"landscape"})
KX_ENUM_NAMES(PrintPages, {PrintPages::All, u"all"}, {PrintPages::Odd, u"odd"}, {PrintPages::Even, u"even"})
KX_ENUM_NAMES(PrintMode, {PrintMode::Default, u"default"}, {PrintMode::Split, u"split"},
              {PrintMode::Join, u"join"}, {PrintMode::Scale, u"scale"})
KX_ENUM_NAMES(DuplexMode, {DuplexMode::Default, u"default"}, {DuplexMode::Vertical, u"vertical"},
              {DuplexMode::Horizontal, u"horizontal"}, {DuplexMode::Simplex, u"simplex"})
KX_ENUM_NAMES(ZoomMode, {ZoomMode::Default, u"default"}, {ZoomMode::WholePage, u"wholePage"},
              {ZoomMode::PageWidth, u"pageWidth"}, {ZoomMode::ManyPages, u"manyPages"})
KX_ENUM_NAMES(BandAlign, {BandAlign::baNone, u"baNone"}, {BandAlign::baLeft, u"baLeft"},
              {BandAlign::baRight, u"baRight"}, {BandAlign::baCenter, u"baCenter"},
              {BandAlign::baWidth, u"baWidth"}, {BandAlign::baBottom, u"baBottom"},
              {BandAlign::baClient, u"baClient"})
KX_ENUM_NAMES(ShapeKind, {ShapeKind::Rectangle, u"rectangle"}, {ShapeKind::RoundRectangle, u"roundRectangle"},
              {ShapeKind::Ellipse, u"ellipse"}, {ShapeKind::Triangle, u"triangle"},
              {ShapeKind::Diamond, u"diamond"}, {ShapeKind::Diagonal1, u"diagonal1"},
              {ShapeKind::Diagonal2, u"diagonal2"})
KX_ENUM_NAMES(TKXLGAuto, {TKXLGAuto::laNone, u"laNone"}, {TKXLGAuto::laTran, u"laTran"},
              {TKXLGAuto::laDoNot, u"laDoNot"})
KX_ENUM_NAMES(TKXLGType, {TKXLGType::ltAuto, u"ltAuto"}, {TKXLGType::ltTran, u"ltTran"},
              {TKXLGType::ltDoNot, u"ltDoNot"})
KX_ENUM_NAMES(TKXLinkStyle, {TKXLinkStyle::lsNone, u"lsNone"}, {TKXLinkStyle::lsLink, u"lsLink"},
              {TKXLinkStyle::lsHeader, u"lsHeader"}, {TKXLinkStyle::lsLink2, u"lsLink2"})
KX_ENUM_NAMES(TKXExportType, {TKXExportType::etNone, u"etNone"}, {TKXExportType::etString, u"etString"})
KX_ENUM_NAMES(TKXReportType, {TKXReportType::rtNone, u"rtNone"}, {TKXReportType::rtCustom, u"rtCustom"},
              {TKXReportType::rtBill, u"rtBill"}, {TKXReportType::rtSumReport, u"rtSumReport"})
KX_ENUM_NAMES(TKXLanguage, {TKXLanguage::lgNone, u"lgNone"}, {TKXLanguage::lgCustom, u"lgCustom"},
              {TKXLanguage::lgDefault, u"lgDefault"}, {TKXLanguage::lgTaiwan, u"lgTaiwan"},
              {TKXLanguage::lgEnglish, u"lgEnglish"})
KX_ENUM_NAMES(TKXExportClass, {TKXExportClass::ebcNone, u"ebcNone"},
              {TKXExportClass::ebcMaster, u"ebcMaster"}, {TKXExportClass::ebcDoNot, u"ebcDoNot"})
KX_ENUM_NAMES(TfrxKXFieldKind, {TfrxKXFieldKind::skNone, u"skNone"}, {TfrxKXFieldKind::skCustom, u"skCustom"},
              {TfrxKXFieldKind::skQTI, u"skQTI"}, {TfrxKXFieldKind::skPTI, u"skPTI"},
              {TfrxKXFieldKind::skMTI, u"skMTI"}, {TfrxKXFieldKind::skDAT, u"skDAT"},
              {TfrxKXFieldKind::skUTI, u"skUTI"}, {TfrxKXFieldKind::skDATL, u"skDATL"},
              {TfrxKXFieldKind::skACMTI, u"skACMTI"}, {TfrxKXFieldKind::skCMTI, u"skCMTI"},
              {TfrxKXFieldKind::skCPTI, u"skCPTI"})
KX_ENUM_NAMES(FormatKind, {FormatKind::Text, u"text"}, {FormatKind::Number, u"number"},
              {FormatKind::DateTime, u"dateTime"}, {FormatKind::Boolean, u"boolean"})
// Also the element names of the band types in templates.
KX_ENUM_NAMES(BandType, {BandType::ReportTitle, u"reportTitle"}, {BandType::PageHeader, u"pageHeader"},
              {BandType::ColumnHeader, u"columnHeader"}, {BandType::MasterData, u"masterData"},
              {BandType::DetailData, u"detailData"}, {BandType::GroupHeader, u"groupHeader"},
              {BandType::GroupFooter, u"groupFooter"}, {BandType::Footer, u"footer"},
              {BandType::PageFooter, u"pageFooter"}, {BandType::ReportSummary, u"reportSummary"},
              {BandType::Child, u"child"}, {BandType::Overlay, u"overlay"})
KX_ENUM_NAMES(Qt::PenStyle, {Qt::NoPen, u"none"}, {Qt::SolidLine, u"solid"}, {Qt::DashLine, u"dash"},
              {Qt::DotLine, u"dot"}, {Qt::DashDotLine, u"dashDot"}, {Qt::DashDotDotLine, u"dashDotDot"})

#undef KX_ENUM_NAMES

} // namespace kx::report
