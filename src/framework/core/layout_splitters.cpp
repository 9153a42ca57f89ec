/*
 * Stores where each docked splitter stands inside its parent and puts it back later. The position
 * of a docked splitter follows from the size of its neighbour, so restoring resizes the neighbour
 * by the difference between stored and present position and then lets the parent lay out its
 * children again. This happens one splitter at a time, so each later one is measured after the
 * earlier moves have taken effect.
 */
#include "framework/core/layout_splitters.h"

#include "framework/core/form_place.h"
#include "framework/core/text.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/forms/form.h"

#include <QRegularExpression>

namespace kx {

namespace {

// Top of the control on the screen: its own top and that of every parent up to the form's
// outer frame.
int AbsoluteTop(const QWidget& control)
{
    // Child positions are relative to their parent and are added up; the window's frame position
    // is already on the screen, so the walk ends there.
    int top = 0;
    for (const QWidget* w = &control; w; w = w->isWindow() ? nullptr : w->parentWidget())
        top += w->isWindow() ? w->frameGeometry().y() : w->y();
    return top;
}

// For Top and Left the neighbour lies before the splitter and grows as the position grows; for
// Bottom and Right it lies behind and shrinks. Left with x 200, width 200 and position 260 gives
// width 260; Right with x 500, width 300 and position 450 gives width 350. A size below 0 becomes
// 0.
void MoveSplitter(Splitter& splitter, QWidget& neighbour, int position)
{
    switch (splitter.SplitterAlign()) {
    case Align::Top: {
        // With a work area 1040 high the limit is 940: a neighbour at top 300 with height 400 may
        // grow by 200 but not by 250.
        const int grow = position - splitter.y();
        // A neighbour that would reach into the bottom of the screen stays as it is.
        if (AbsoluteTop(neighbour) + neighbour.height() + grow < WorkArea(*splitter.window()).height() - 100)
            neighbour.resize(neighbour.width(), std::max(0, neighbour.height() + grow));
        break;
    }
    case Align::Bottom:
        neighbour.resize(neighbour.width(), std::max(0, splitter.y() + neighbour.height() - position));
        break;
    case Align::Left:
        neighbour.resize(std::max(0, neighbour.width() + position - splitter.x()), neighbour.height());
        break;
    case Align::Right:
        neighbour.resize(std::max(0, splitter.x() + neighbour.width() - position), neighbour.height());
        break;
    // An undocked splitter has no edge to move against, so nothing is resized or laid out.
    default:
        return;
    }
    // The docking moves the splitter (and what follows it) now, also on a hidden form.
    Realign(splitter.parentWidget());
}

} // namespace

QString BuildSplitterText(const Form& form)
{
    QString text;
    for (QObject* component : form.Components()) {
        auto* splitter = qobject_cast<Splitter*>(component);
        // The name is the only link between a line and its splitter, so one without a name cannot
        // be stored.
        if (!splitter || splitter->objectName().isEmpty())
            continue;
        switch (splitter->SplitterAlign()) {
        case Align::Top:
        case Align::Bottom:
            text += splitter->objectName() + QStringLiteral(".Top=") + QString::number(splitter->y())
                + QStringLiteral("\r\n");
            break;
        case Align::Left:
        case Align::Right:
            text += splitter->objectName() + QStringLiteral(".Left=") + QString::number(splitter->x())
                + QStringLiteral("\r\n");
            break;
        default:
            break;
        }
    }
    return text;
}

void ApplySplitterText(Form& form, const QString& text)
{
    if (text.isEmpty())
        return;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (QObject* component : form.Components()) {
        auto* splitter = qobject_cast<Splitter*>(component);
        const QString name = component->objectName();
        if (!splitter || name.isEmpty())
            continue;
        for (const QString& line : lines) {
            // The dot keeps a splitter named Split1 from taking the line of Split10.
            if (!line.startsWith(name + u'.'))
                continue;
            const Align align = splitter->SplitterAlign();
            // The present docking decides which key is expected. If a splitter is now docked at
            // the top and the line says ".Left=120", the prefix is not removed, the number does
            // not parse and the line is skipped.
            const bool vertical = align == Align::Top || align == Align::Bottom;
            if (!vertical && align != Align::Left && align != Align::Right)
                continue;
            QWidget* neighbour = splitter->Neighbour();
            if (!neighbour)
                continue;
            bool ok = false;
            const int position =
                ReplaceAll(line, name + (vertical ? QStringLiteral(".Top=") : QStringLiteral(".Left=")), {})
                    .trimmed()
                    .toInt(&ok);
            // The loop goes on after a match, so several lines for one splitter are applied in
            // turn.
            if (ok)
                MoveSplitter(*splitter, *neighbour, position);
        }
    }
}

} // namespace kx
