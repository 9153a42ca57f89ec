#pragma once
// One band of the template made into a prepared band for the current record: memo texts
// evaluated and formatted, memos stretched to their text or sized to it, pictures loaded,
// lines, shapes and embedded documents placed, views aligned in the band. Positions are
// relative to the band's top-left corner until the page places the band. The script's before-
// and after-print events of each view run here.
#include "platform/report/engine/document_content.h"
#include "platform/report/engine/text_measure.h"
#include "platform/report/model/report_enums.h"
#include "platform/report/prepared_pages.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

namespace kx::report {

class Band;
class LineView;
class MemoView;
class PictureView;
class ReportObject;
class ScriptEngine;
class ShapeView;

class BandContent {
public:
    explicit BandContent(ScriptEngine& script);

    // Compiles every expression of the band ahead of the run, so that totals exist before the
    // records they count are printed, and mistakes show before the first page.
    void Precompile(const Band& band);

    // widthMm is the band's width: the page's printable width.
    PreparedBand Build(Band& band, int dataRow, double widthMm);

    // Memos that suppress repeated values print the next value again (new page, new group).
    void ResetRepeated() { lastTexts_.clear(); }

private:
    struct Part {
        bool expression = false;
        QString text;
        int id = -1;
    };
    struct Parts {
        QString source;
        std::vector<Part> parts;
    };

    const std::vector<Part>& PartsOf(const ReportObject& key, const QString& text, const Band& owner);
    QString Evaluate(const ReportObject& key, const QString& text, const Band& owner, const MemoView* memo,
                     QVariant* firstValue);
    PreparedMemo MakeMemo(MemoView& memo, const Band& band, QRectF& rect);
    PreparedPicture MakePicture(PictureView& picture, const Band& band);
    static void Reframe(PreparedObject& object, const QRectF& from, const QRectF& to);
    static QRectF PictureRect(const PictureView& picture, const QImage& image, const QRectF& frame);
    void AddShape(const ShapeView& shape, const QRectF& r, PreparedBand& out);
    QImage LoadImage(const QString& path);

    ScriptEngine& script_;
    TextMeasure measure_;
    DocumentContent documents_;
    QHash<const ReportObject*, Parts> parts_;
    QHash<const MemoView*, QString> lastTexts_;
    QHash<QString, QImage> images_;
};

} // namespace kx::report
