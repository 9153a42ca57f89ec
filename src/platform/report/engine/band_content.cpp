/*
 * Builds the prepared objects of one band for one record. Build runs each view's before-print
 * event, makes its objects, runs its after-print event, and settles the band's height once the
 * views are done, when it moves those that depend on it. Texts with expressions go through a cache
 * of compiled pieces kept per object, which Precompile fills before the run and Evaluate reads for
 * each record. The last printed texts and the loaded images are also kept between calls, so one
 * BandContent has to serve the whole run for them to work.
 */
#include "platform/report/engine/band_content.h"

#include "platform/report/display_format.h"
#include "platform/report/engine/memo_text.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/engine/script_error.h"
#include "platform/report/model/band.h"
#include "platform/report/model/line_view.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/ole_view.h"
#include "platform/report/model/picture_view.h"
#include "platform/report/model/shape_view.h"
#include "platform/report/render/page_renderer.h"

#include <QFileInfo>
#include <cmath>
#include <numbers>

namespace kx::report {

namespace {

void AddLine(PreparedBand& out, const QString& name, QPointF from, QPointF to, double width,
             const QColor& color, Qt::PenStyle style)
{
    PreparedLine line;
    line.name = name;
    line.from = from;
    line.to = to;
    line.widthMm = width;
    line.color = color;
    line.style = style;
    out.objects.emplace_back(std::move(line));
}

void AddPolygon(PreparedBand& out, const ShapeView& shape, const std::vector<QPointF>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
        AddLine(out, shape.Name(), points[i], points[(i + 1) % points.size()], shape.lineWidth, shape.color,
                shape.style);
}

} // namespace

// documents_ keeps a reference to measure_, so measure_ must stay declared before it in the class:
// members are constructed in the order of declaration and destroyed in reverse.
BandContent::BandContent(ScriptEngine& script) : script_(script), documents_(measure_) { }

const std::vector<BandContent::Part>& BandContent::PartsOf(const ReportObject& key, const QString& text,
                                                           const Band& owner)
{
    // The result refers into this cache. Use it before the next call, which may rebuild the pieces
    // or move the entry when the hash grows.
    Parts& cached = parts_[&key];
    // A script may have given the object a new text since the last record.
    if (cached.source != text || (cached.parts.empty() && !text.isEmpty())) {
        cached.source = text;
        cached.parts.clear();
        for (const MemoTextPart& piece : SplitMemoText(text)) {
            Part part;
            part.expression = piece.expression;
            // A literal piece keeps id -1 and is copied as it stands by Evaluate. Only expression
            // pieces are compiled, with the owner band passed along so that the expression is tied
            // to the band it stands in.
            part.text = piece.text;
            if (piece.expression)
                part.id = script_.Compile(piece.text, &owner);
            cached.parts.push_back(std::move(part));
        }
    }
    return cached.parts;
}

// Fills the cache that Evaluate uses later, so an unchanged text is not compiled again while
// printing. No print events run here, so it sees the texts as they are before any event of this
// run changes them. The error context puts the view's name on a compile error.
void BandContent::Precompile(const Band& band)
{
    for (View* view : band.Views()) {
        WithErrorContext(ObjectContext(view->Name()), [&] {
            if (auto* memo = dynamic_cast<MemoView*>(view)) {
                if (memo->allowExpressions)
                    PartsOf(*memo, memo->text, band);
            } else if (auto* picture = dynamic_cast<PictureView*>(view)) {
                if (picture->fileLink.contains(u'['))
                    PartsOf(*picture, picture->fileLink, band);
            }
        });
    }
}

// The i-th expression is shown through the i-th display format; expressions beyond the last
// format use the last one.
QString BandContent::Evaluate(const ReportObject& key, const QString& text, const Band& owner,
                              const MemoView* memo, QVariant* firstValue)
{
    static const DisplayFormat plain;
    QString result;
    int expression = 0;
    for (const Part& part : PartsOf(key, text, owner)) {
        if (!part.expression) {
            result += part.text;
            continue;
        }
        const QVariant value = script_.Evaluate(part.id);
        // The first expression's raw value is handed out beside the formatted text, even when
        // literal text stands before it. A text with no expression leaves the caller's value
        // untouched.
        if (expression == 0 && firstValue)
            *firstValue = value;
        // With two formats and three expressions the indices are 0, 1 and min(2, 1) = 1. Literal
        // pieces do not advance the index, and without a memo or its formats the plain format
        // applies.
        const DisplayFormat* format = &plain;
        if (memo && !memo->formats.empty())
            format = &memo->formats[size_t(std::min<int>(expression, int(memo->formats.size()) - 1))];
        result += FormatValue(value, *format);
        ++expression;
    }
    return result;
}

PreparedBand BandContent::Build(Band& band, int dataRow, double widthMm)
{
    PreparedBand out;
    out.name = band.Name();
    out.type = band.Type();
    out.exportClass = band.KXExportClass;
    out.dataRow = dataRow;
    const QSizeF designed(widthMm, band.height);
    // Views at the band's bottom or filling it follow the band's final height, which the
    // stretching memos decide: placed against the designed height first, moved at the end.
    struct Vertical {
        // A range of indices in out.objects, because one view can make several objects or none: an
        // ellipse makes 48 lines, a document up to two objects. Indices stay valid when the vector
        // grows, pointers would not.
        size_t begin, end;
        BandAlign align;
        QRectF frame;
    };
    std::vector<Vertical> vertical;
    // The lowest edge any stretching memo needs. It starts at the designed height, so a band can
    // grow but not shrink.
    double bottom = band.height;
    for (View* view : band.Views()) {
        // Must come before visible, align, the rectangle and the text are read, so that what the
        // event changes counts for this very record. The after-print event below runs for hidden
        // views as well.
        script_.BeforePrint(*view);
        if (view->visible) {
            const size_t begin = out.objects.size();
            const BandAlign align = view->align;
            QRectF frame = View::AlignInBand(align, view->Rect(), designed);
            if (auto* memo = dynamic_cast<MemoView*>(view)) {
                PreparedMemo prepared = MakeMemo(*memo, band, frame);
                // A memo tied to the bottom has no fixed top yet, so only its height is a demand
                // on the band. In a band 10 mm high, a free memo with its top at 4 that stretches
                // to 9 needs 13, while a bottom one of the same height needs 9 and leaves the band
                // at 10.
                const bool onBottom = align == BandAlign::baBottom || align == BandAlign::baClient;
                if (memo->stretch)
                    bottom = std::max(bottom, onBottom ? frame.height() : frame.bottom());
                // Once more: the automatic width or the stretched height moved its edges.
                frame = View::AlignInBand(align, frame, designed);
                // Set only now, since MakeMemo changes the frame but leaves the rectangle of its
                // result empty.
                prepared.rect = frame;
                out.objects.emplace_back(std::move(prepared));
            } else if (auto* picture = dynamic_cast<PictureView*>(view)) {
                PreparedPicture prepared = MakePicture(*picture, band);
                prepared.rect = PictureRect(*picture, prepared.image, frame);
                out.objects.emplace_back(std::move(prepared));
            } else if (auto* line = dynamic_cast<LineView*>(view)) {
                // The line is the frame's falling diagonal, so a frame without height gives a
                // horizontal line and one without width a vertical line.
                AddLine(out, line->Name(), frame.topLeft(), frame.bottomRight(), line->lineWidth, line->color,
                        line->style);
            } else if (auto* shape = dynamic_cast<ShapeView*>(view)) {
                AddShape(*shape, frame, out);
            } else if (auto* ole = dynamic_cast<OleView*>(view)) {
                documents_.Add(*ole, frame, out);
            }
            if (align == BandAlign::baBottom || align == BandAlign::baClient)
                vertical.push_back({begin, out.objects.size(), align, frame});
        }
        script_.AfterPrint(*view);
    }
    // A band that does not stretch keeps its designed height even when a memo in it has grown
    // beyond that.
    const double height = band.stretch ? std::max(band.height, bottom) : band.height;
    for (const Vertical& v : vertical) {
        // Aligned again from the frame the objects were made for, this time against the final
        // height. The width is the same as before, which Reframe relies on as it changes vertical
        // positions only.
        const QRectF final = View::AlignInBand(v.align, v.frame, QSizeF(widthMm, height));
        for (size_t i = v.begin; i < v.end; ++i)
            Reframe(out.objects[i], v.frame, final);
    }
    out.rect = QRectF(0, 0, widthMm, height);
    return out;
}

// Moves an object made for one frame into another of the same width: what filled the frame
// fills the new one; parts of it (an icon, a picture at its own size) keep their size and move
// in proportion.
void BandContent::Reframe(PreparedObject& object, const QRectF& from, const QRectF& to)
{
    if (from == to)
        return;
    // From top 6, height 4 to top 11, height 4 the scale is 1 and a point at 8 goes to 13. From
    // 0..10 to 0..20 the scale is 2 and an icon with its top at 3 moves to 6, its size unchanged.
    // A frame without height is only shifted, which also avoids dividing by zero.
    const double sy = from.height() > 0 ? to.height() / from.height() : 1;
    const auto mapY = [&](double y) { return to.top() + (y - from.top()) * sy; };
    const auto mapRect = [&](QRectF& r) {
        if (r == from)
            r = to;
        else
            r.moveTop(mapY(r.top()));
    };
    if (auto* memo = std::get_if<PreparedMemo>(&object)) {
        mapRect(memo->rect);
    } else if (auto* picture = std::get_if<PreparedPicture>(&object)) {
        mapRect(picture->rect);
    } else if (auto* line = std::get_if<PreparedLine>(&object)) {
        // Both ends are mapped on their own, so outlines made of lines, such as an ellipse,
        // stretch with their frame.
        line->from.setY(mapY(line->from.y()));
        line->to.setY(mapY(line->to.y()));
    }
}

// rect: the memo's place, aligned in the band; it takes the memo's automatic width and
// stretched height.
PreparedMemo BandContent::MakeMemo(MemoView& memo, const Band& band, QRectF& rect)
{
    // The order of the steps matters: the text has to be final before the width is measured, and
    // the width before the height, because wrapping depends on it.
    PreparedMemo prepared;
    prepared.name = memo.Name();
    if (memo.allowExpressions)
        prepared.text = WithErrorContext(ObjectContext(memo.Name()), [&] {
            return Evaluate(memo, memo.text, band, &memo, &prepared.value);
        });
    else
        prepared.text = memo.text;
    // Values A, A, B in three records print A, nothing, B. The text is cleared before measuring,
    // so a suppressed repeat takes the size of an empty text. ResetRepeated forgets the last
    // texts, and the next A prints again.
    if (memo.suppressRepeated) {
        auto last = lastTexts_.find(&memo);
        if (last != lastTexts_.end() && *last == prepared.text)
            prepared.text.clear();
        else
            lastTexts_.insert(&memo, prepared.text);
    }
    // Recorded before the automatic width below changes the rectangle, so these bounds are the
    // aligned place and not the width of this record's text.
    memo.RecordDesignBounds(rect.left(), rect.width());
    prepared.desLeftMm = memo.FDesLeft();
    prepared.desWidthMm = memo.FDesWidth();
    prepared.format = memo.FirstFormat();
    prepared.alignment = memo.Alignment();
    prepared.font = memo.font;
    prepared.color = memo.color;
    prepared.fill = memo.fill;
    // An automatic width turns wrapping off, even for a memo whose alignment keeps it as wide as
    // the band. The height measured below uses the same flag, so measure and print agree.
    prepared.wordWrap = memo.wordWrap && !memo.autoWidth;
    prepared.frame = memo.frame;

    // A memo as wide as its band does not follow its text. One aligned right keeps its right
    // edge and one centred its centre, so amount columns stay under their captions.
    if (memo.autoWidth && memo.align != BandAlign::baWidth && memo.align != BandAlign::baClient) {
        const double width = measure_.Width(prepared.text, memo.font) + 2 * kMemoGapXMm;
        if (memo.hAlign == HAlign::haRight)
            rect.moveLeft(rect.right() - width);
        else if (memo.hAlign == HAlign::haCenter)
            rect.moveLeft(rect.center().x() - width / 2);
        // setWidth keeps the left edge, which is why the left edge is moved first. A frame from 80
        // to 100 given the width 26 becomes 74 to 100 when aligned right, 77 to 103 when centred
        // and 80 to 106 otherwise.
        rect.setWidth(width);
    }
    if (memo.stretch) {
        const double textHeight = measure_.Height(prepared.text, memo.font, rect.width() - 2 * kMemoGapXMm,
                                                  prepared.wordWrap);
        // The designed height is the minimum, so a short or empty text does not shrink the memo.
        rect.setHeight(std::max(rect.height(), textHeight + 2 * kMemoGapYMm));
    }
    return prepared;
}

PreparedPicture BandContent::MakePicture(PictureView& picture, const Band& band)
{
    PreparedPicture prepared;
    prepared.name = picture.Name();
    prepared.keepAspect = picture.keepAspect;
    // The picture's own image wins; the file link is looked at only when there is none. A link
    // containing a bracket is evaluated for each record, others are taken as a plain path.
    prepared.image = picture.Image();
    if (prepared.image.isNull() && !picture.fileLink.trimmed().isEmpty()) {
        const QString path = picture.fileLink.contains(u'[')
            ? WithErrorContext(ObjectContext(picture.Name()),
                               [&] { return Evaluate(picture, picture.fileLink, band, nullptr, nullptr); })
            : picture.fileLink;
        prepared.image = LoadImage(path.trimmed());
    }
    // Not stretched: the picture at its own size, placed by PictureRect.
    if (!picture.stretched && !prepared.image.isNull())
        prepared.keepAspect = false;
    return prepared;
}

QRectF BandContent::PictureRect(const PictureView& picture, const QImage& image, const QRectF& frame)
{
    if (picture.stretched || image.isNull())
        return frame;
    // At the image's own size, in the frame's corner or centre.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    // Pixels over dots per metre give metres, times 1000 millimetres. An image of 96 pixels
    // without a stated resolution counts as 96 dots per inch and comes out 25.4 mm wide. The
    // result may be larger than the frame.
    const QSizeF size(image.width() / dpmX * 1000, image.height() / dpmY * 1000);
    const QPointF at = picture.center ? frame.center() - QPointF(size.width() / 2, size.height() / 2)
                                      : frame.topLeft();
    return QRectF(at, size);
}

QImage BandContent::LoadImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    auto it = images_.find(path);
    // A missing or unreadable file is remembered as a null image too, so each path is tried once
    // and a file that appears or changes later in the run is not noticed.
    if (it == images_.end())
        it = images_.insert(path, QFileInfo::exists(path) ? QImage(path) : QImage());
    return *it;
}

// Prepared pages know memos, pictures and lines: rectangles become framed empty memos, the
// other shapes their outlines.
void BandContent::AddShape(const ShapeView& shape, const QRectF& r, PreparedBand& out)
{
    switch (shape.shape) {
    case ShapeKind::Rectangle:
    case ShapeKind::RoundRectangle: {
        PreparedMemo box;
        box.name = shape.Name();
        box.rect = r;
        box.fill = shape.fill;
        box.frame.left = box.frame.top = box.frame.right = box.frame.bottom = true;
        box.frame.widthMm = shape.lineWidth;
        box.frame.color = shape.color;
        box.desLeftMm = r.left();
        box.desWidthMm = r.width();
        out.objects.emplace_back(std::move(box));
        break;
    }
    case ShapeKind::Ellipse: {
        std::vector<QPointF> points;
        constexpr int segments = 48;
        for (int i = 0; i < segments; ++i) {
            // Steps of 7.5 degrees starting at the right edge. As y grows downwards, point 12 (90
            // degrees) is the bottom of the ellipse.
            const double a = 2 * std::numbers::pi * i / segments;
            points.emplace_back(r.center().x() + r.width() / 2 * std::cos(a),
                                r.center().y() + r.height() / 2 * std::sin(a));
        }
        AddPolygon(out, shape, points);
        break;
    }
    case ShapeKind::Triangle:
        AddPolygon(out, shape, {QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
        break;
    case ShapeKind::Diamond:
        AddPolygon(out, shape,
                   {QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                    QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
        break;
    case ShapeKind::Diagonal1:
        AddLine(out, shape.Name(), r.topLeft(), r.bottomRight(), shape.lineWidth, shape.color, shape.style);
        break;
    case ShapeKind::Diagonal2:
        AddLine(out, shape.Name(), r.bottomLeft(), r.topRight(), shape.lineWidth, shape.color, shape.style);
        break;
    }
}

} // namespace kx::report
