#pragma once
// Enumerations of the report model: our own settings and the framework's template properties.
// The framework names (TKX...) and their values are the ones its templates store by name.
namespace kx::report {

// Where an object sits in the tree: a report holds pages, a page holds bands, a band holds views.
enum class ObjectKind { Report, Page, Band, View };

enum class HAlign { haLeft, haRight, haCenter, haBlock };
enum class VAlign { vaTop, vaBottom, vaCenter };

enum class Orientation { Portrait, Landscape };

// Print options of a report.
enum class PrintPages { All, Odd, Even };
enum class PrintMode { Default, Split, Join, Scale };
enum class DuplexMode { Default, Vertical, Horizontal, Simplex };

// How the preview fits pages when it opens.
enum class ZoomMode { Default, WholePage, PageWidth, ManyPages };

// Where a view sits in its band when the band is prepared: against the band's left or right
// edge, centred, as wide as the band, at its bottom, or filling it. baNone keeps its place.
enum class BandAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };

// The framework's memo properties.
enum class TKXLGAuto { laNone, laTran, laDoNot };
enum class TKXLGType { ltAuto, ltTran, ltDoNot };
enum class TKXLinkStyle { lsNone, lsLink, lsHeader, lsLink2 };
enum class TKXExportType { etNone, etString };

// The framework's report properties.
enum class TKXReportType { rtNone, rtCustom, rtBill, rtSumReport };
enum class TKXLanguage { lgNone, lgCustom, lgDefault, lgTaiwan, lgEnglish };

} // namespace kx::report
