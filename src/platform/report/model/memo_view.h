#pragma once
// A memo: text with [expressions], shown through its display formats (the i-th bracketed
// expression uses the i-th format), plus the framework's memo properties.
#include "platform/report/model/view.h"
#include "platform/report/prepared_pages.h"
#include "platform/report/report_types.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

namespace kx::report {

class MemoView : public View {
public:
    MemoView();

    QString TypeName() const override { return QStringLiteral(u"memo"); }

    // Stored.
    QString text;
    std::vector<DisplayFormat> formats;
    HAlign hAlign = HAlign::haLeft;
    VAlign vAlign = VAlign::vaTop;
    QFont font; // DefaultFont() unless changed
    QColor color = Qt::black; // text colour
    QColor fill; // invalid: transparent
    FrameLines frame;
    bool wordWrap = true;
    bool autoWidth = false;
    bool stretch = false; // grows downwards to hold its text
    bool suppressRepeated = false; // a value equal to the previous record's prints empty
    bool allowExpressions = true; // false: brackets are plain text
    TKXLGAuto KXLGAuto = TKXLGAuto::laNone;
    TKXLGType KXLGType = TKXLGType::ltAuto;
    TKXLinkStyle KXLinkStyle = TKXLinkStyle::lsNone;
    TKXExportType KXExportType = TKXExportType::etNone;
    bool KXExport = true;

    static QFont DefaultFont();

    // The first display format, or a plain text format when there is none.
    DisplayFormat FirstFormat() const;
    // The i-th format, adding plain text formats up to it when the memo has fewer.
    DisplayFormat& FormatAt(int index);
    Qt::Alignment Alignment() const;

    // Left edge and width (mm) the first time the engine draws the memo; 0 before. Not stored.
    double FDesLeft() const { return desLeft_; }
    double FDesWidth() const { return desWidth_; }
    bool DesignBoundsRecorded() const { return desRecorded_; }
    // Records the bounds unless they have been recorded already.
    void RecordDesignBounds(double left, double width);

    void Exchange(PropertyExchange& x) override;
    void WriteElements(QXmlStreamWriter& xml) const override;
    bool ReadElement(QXmlStreamReader& xml) override;

private:
    double desLeft_ = 0;
    double desWidth_ = 0;
    bool desRecorded_ = false;
};

} // namespace kx::report
