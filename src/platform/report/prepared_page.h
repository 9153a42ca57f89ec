#pragma once
// One prepared page: what a page of a report looks like after preparation, in a neutral form that
// the preview, printing and every export read. Geometry is in millimetres from the paper's
// top-left corner.
#include "platform/report/report_types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <variant>
#include <vector>

namespace kx::report {

struct FrameLines {
    bool left = false, top = false, right = false, bottom = false;
    double widthMm = 0.26;
    QColor color = Qt::black;
    friend bool operator==(const FrameLines&, const FrameLines&) = default;
};

struct PreparedMemo {
    QString name; // the memo's name in the template
    QRectF rect; // mm
    QString text; // final text as shown
    QVariant value; // raw value of the first expression (invalid when none)
    DisplayFormat format; // first display format
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QFont font; // point size is the printed size
    QColor color = Qt::black; // text colour
    QColor fill; // invalid = transparent
    bool wordWrap = true;
    FrameLines frame;
    double desLeftMm = 0; // the memo's FDesLeft / FDesWidth: left (in its band) and width
    double desWidthMm = 0; // as designed, before automatic width; mm
    friend bool operator==(const PreparedMemo&, const PreparedMemo&) = default;
};

struct PreparedPicture {
    QString name;
    QRectF rect; // mm
    QImage image;
    bool keepAspect = true;
    friend bool operator==(const PreparedPicture&, const PreparedPicture&) = default;
};

struct PreparedLine {
    QString name;
    QPointF from, to; // mm
    double widthMm = 0.26;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    friend bool operator==(const PreparedLine&, const PreparedLine&) = default;
};

using PreparedObject = std::variant<PreparedMemo, PreparedPicture, PreparedLine>;

struct PreparedBand {
    QString name;
    BandType type = BandType::MasterData;
    TKXExportClass exportClass = TKXExportClass::ebcNone;
    QRectF rect; // where the band was placed on the page, mm
    int dataRow = -1; // record number of the band's dataset row (1-based), -1 when none
    std::vector<PreparedObject> objects; // in drawing order
    friend bool operator==(const PreparedBand&, const PreparedBand&) = default;
};

struct PreparedPage {
    int paperCode = 9; // 9 A4, 1 Letter, 256 custom
    QSizeF paperSize{210, 297}; // mm, as oriented
    bool landscape = false;
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10; // mm
    std::vector<PreparedBand> bands;
    friend bool operator==(const PreparedPage&, const PreparedPage&) = default;
};

} // namespace kx::report
