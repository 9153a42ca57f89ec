#include "platform/report/engine/script_objects.h"

#include "platform/report/engine/script_engine.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/picture_view.h"
#include "platform/report/model/view.h"

namespace kx::report {

namespace {

View* AsView(ReportObject& object) { return dynamic_cast<View*>(&object); }
Band* AsBand(ReportObject& object) { return dynamic_cast<Band*>(&object); }
MemoView* AsMemo(ReportObject& object) { return dynamic_cast<MemoView*>(&object); }

} // namespace

ObjectProxy::ObjectProxy(ReportObject& object, QObject* parent) : QObject(parent), object_(object) { }

QString ObjectProxy::Name() const { return object_.Name(); }

bool ObjectProxy::Visible() const
{
    if (View* view = AsView(object_))
        return view->visible;
    if (Band* band = AsBand(object_))
        return band->visible;
    return true;
}

void ObjectProxy::SetVisible(bool visible)
{
    if (View* view = AsView(object_))
        view->visible = visible;
    else if (Band* band = AsBand(object_))
        band->visible = visible;
}

double ObjectProxy::Left() const
{
    View* v = AsView(object_);
    return v ? v->left : 0;
}
void ObjectProxy::SetLeft(double value)
{
    if (View* v = AsView(object_))
        v->left = value;
}

double ObjectProxy::Top() const
{
    if (View* v = AsView(object_))
        return v->top;
    Band* b = AsBand(object_);
    return b ? b->top : 0;
}

void ObjectProxy::SetTop(double value)
{
    if (View* v = AsView(object_))
        v->top = value;
}

double ObjectProxy::Width() const
{
    View* v = AsView(object_);
    return v ? v->width : 0;
}
void ObjectProxy::SetWidth(double value)
{
    if (View* v = AsView(object_))
        v->width = std::max(0.0, value);
}

double ObjectProxy::Height() const
{
    if (View* v = AsView(object_))
        return v->height;
    Band* b = AsBand(object_);
    return b ? b->height : 0;
}

void ObjectProxy::SetHeight(double value)
{
    value = std::max(0.0, value);
    if (View* v = AsView(object_))
        v->height = value;
    else if (Band* b = AsBand(object_))
        b->height = value;
}

QString ObjectProxy::Text() const
{
    MemoView* m = AsMemo(object_);
    return m ? m->text : QString();
}
void ObjectProxy::SetText(const QString& text)
{
    if (MemoView* m = AsMemo(object_))
        m->text = text;
}

QString ObjectProxy::TextColor() const
{
    MemoView* m = AsMemo(object_);
    return m ? m->color.name() : QString();
}

void ObjectProxy::SetTextColor(const QString& color)
{
    if (MemoView* m = AsMemo(object_); m && QColor::isValidColorName(color))
        m->color = QColor::fromString(color);
}

QString ObjectProxy::FillColor() const
{
    MemoView* m = AsMemo(object_);
    return m && m->fill.isValid() ? m->fill.name() : QString();
}

void ObjectProxy::SetFillColor(const QString& color)
{
    MemoView* m = AsMemo(object_);
    if (!m)
        return;
    m->fill = color.isEmpty() || !QColor::isValidColorName(color) ? QColor() : QColor::fromString(color);
}

double ObjectProxy::FontSize() const
{
    MemoView* m = AsMemo(object_);
    return m ? m->font.pointSizeF() : 0;
}

void ObjectProxy::SetFontSize(double points)
{
    if (MemoView* m = AsMemo(object_); m && points > 0)
        m->font.setPointSizeF(points);
}

bool ObjectProxy::FontBold() const
{
    MemoView* m = AsMemo(object_);
    return m && m->font.bold();
}
void ObjectProxy::SetFontBold(bool bold)
{
    if (MemoView* m = AsMemo(object_))
        m->font.setBold(bold);
}

QString ObjectProxy::FileLink() const
{
    auto* p = dynamic_cast<PictureView*>(&object_);
    return p ? p->fileLink : QString();
}

void ObjectProxy::SetFileLink(const QString& link)
{
    if (auto* p = dynamic_cast<PictureView*>(&object_))
        p->fileLink = link;
}

EngineProxy::EngineProxy(const RunValues& run, QObject* parent) : QObject(parent), run_(run) { }
bool EngineProxy::FinalPass() const { return run_.finalPass; }
int EngineProxy::PageNo() const { return run_.page; }
int EngineProxy::TotalPages() const { return run_.totalPages; }
double EngineProxy::CurY() const { return run_.curY; }
double EngineProxy::FreeSpace() const { return run_.freeSpace; }

} // namespace kx::report
