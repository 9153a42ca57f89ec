/*
 * Docks the children of a widget against its sides. Each control's side is stored in its extras,
 * while one event-filter object per parent, found by name among the parent's direct children,
 * redoes the layout. SetControlAlign records the side first and then enrols the control, because
 * both the filter and the layout read the side back through ControlAlign. A layout pass takes
 * order and thickness from the current geometry, so it builds on the result of the previous pass.
 */
#include "platform/widgets/controls/control_align.h"

#include "platform/widgets/controls/control_extras.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace kx {

namespace {

// Watches one parent and its aligned children; realigns when any of them changes size.
class Realigner : public QObject {
public:
    explicit Realigner(QWidget* parent) : QObject(parent), parent_(parent)
    {
        setObjectName(QStringLiteral("_kxRealigner"));
        parent->installEventFilter(this);
    }

    void Watch(QWidget* child)
    {
        if (!watched_.contains(child)) {
            watched_.append(child);
            child->installEventFilter(this);
        }
    }

    void Run()
    {
        // Arrange resizes watched children, and their Resize events come straight back through
        // eventFilter; without this flag a layout would start another inside itself.
        if (busy_)
            return;
        busy_ = true;
        Arrange();
        busy_ = false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
            // A child set back to None stays watched, but its events no longer cause a layout.
            if (watched == parent_ || ControlAlign(static_cast<QWidget*>(watched)) != Align::None)
                Run();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Each docked control cuts its strip off rest, so top and bottom span the full width and left
    // and right share the height between them. In a 200x100 area, a top control 20 high and a
    // bottom one 10 high (placed at y 90) leave a height of 70.
    void Arrange()
    {
        QRect rest = parent_->contentsRect();
        // Indexed by the Align value, so the size must match the number of enumerators.
        std::vector<QWidget*> kids[6];
        for (QObject* o : parent_->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // isHidden, unlike a test of isVisible, keeps children whose parent is merely not
            // shown yet.
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const Align a = ControlAlign(w);
            if (a != Align::None)
                kids[int(a)].push_back(w);
        }
        // Controls of one side keep the order of their positions (stable: ties keep creation order).
        auto by = [](auto key) { return [key](QWidget* a, QWidget* b) { return key(a) < key(b); }; };
        std::stable_sort(kids[int(Align::Top)].begin(), kids[int(Align::Top)].end(),
                         by([](QWidget* w) { return w->y(); }));
        // The far edge is negated so that the control nearest the side docks first: bottom edges
        // 100 and 80 give keys -100 and -80.
        std::stable_sort(kids[int(Align::Bottom)].begin(), kids[int(Align::Bottom)].end(),
                         by([](QWidget* w) { return -(w->y() + w->height()); }));
        std::stable_sort(kids[int(Align::Left)].begin(), kids[int(Align::Left)].end(),
                         by([](QWidget* w) { return w->x(); }));
        std::stable_sort(kids[int(Align::Right)].begin(), kids[int(Align::Right)].end(),
                         by([](QWidget* w) { return -(w->x() + w->width()); }));
        for (QWidget* w : kids[int(Align::Top)]) {
            w->setGeometry(rest.left(), rest.top(), rest.width(), w->height());
            rest.setTop(rest.top() + w->height());
        }
        for (QWidget* w : kids[int(Align::Bottom)]) {
            // QRect::bottom() is top + height - 1, hence the + 1.
            w->setGeometry(rest.left(), rest.bottom() + 1 - w->height(), rest.width(), w->height());
            rest.setBottom(rest.bottom() - w->height());
        }
        for (QWidget* w : kids[int(Align::Left)]) {
            w->setGeometry(rest.left(), rest.top(), w->width(), std::max(0, rest.height()));
            rest.setLeft(rest.left() + w->width());
        }
        for (QWidget* w : kids[int(Align::Right)]) {
            w->setGeometry(rest.right() + 1 - w->width(), rest.top(), w->width(), std::max(0, rest.height()));
            rest.setRight(rest.right() - w->width());
        }
        // All client controls get the same remaining rectangle.
        for (QWidget* w : kids[int(Align::Client)])
            w->setGeometry(rest.left(), rest.top(), std::max(0, rest.width()), std::max(0, rest.height()));
    }

    QWidget* parent_;
    // Guarded pointers turn null when a child dies, so a new widget at the same address is not
    // taken for a watched one.
    QList<QPointer<QWidget>> watched_;
    bool busy_ = false;
};

// Realigner has no Q_OBJECT, so the lookup matches any QObject by name alone; no other direct
// child may bear this name.
Realigner* RealignerOf(QWidget* parent, bool create)
{
    auto* r = parent->findChild<Realigner*>(QStringLiteral("_kxRealigner"), Qt::FindDirectChildrenOnly);
    if (!r && create)
        r = new Realigner(parent);
    return r;
}

} // namespace

Align ControlAlign(const QWidget* control)
{
    const ControlExtras* extras = FindControlExtras(control);
    return extras ? extras->align : Align::None;
}

void SetControlAlign(QWidget* control, Align align)
{
    Extras(control).align = align;
    QWidget* parent = control->parentWidget();
    if (!parent || control->isWindow())
        return;
    // Setting None creates no realigner, but an existing one still runs so that the remaining
    // controls close the gap.
    Realigner* r = RealignerOf(parent, align != Align::None);
    if (!r)
        return;
    r->Watch(control);
    // A form being built docks once it is shown, by the positions it was designed with.
    if (parent->isVisible())
        r->Run();
}

void Realign(QWidget* parent)
{
    if (Realigner* r = RealignerOf(parent, false))
        r->Run();
}

QString AlignName(Align align)
{
    // Must keep the order of the Align enumerators.
    static const char* const names[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
    return QString::fromLatin1(names[int(align)]);
}

} // namespace kx
