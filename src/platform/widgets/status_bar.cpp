/*
 * Lays out framed labels in a row and keeps them in panels_, whose order gives the index that
 * callers use. The designed width of a panel is stored as the "kxWidth" property on its label,
 * because the real width of the last panel depends on the bar. The bar filters the events of its
 * panels and turns a double click into a signal carrying the index.
 */
#include "platform/widgets/status_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace kx {

StatusBar::StatusBar(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
}

int StatusBar::AddPanel(int width, Qt::Alignment alignment)
{
    auto* panel = new QLabel(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setAutoFillBackground(true);
    panel->installEventFilter(this);
    auto* box = static_cast<QHBoxLayout*>(layout());
    // Only the last panel stretches.
    if (!panels_.isEmpty()) {
        // The panel that was last gives up stretching: it is pinned to its stored width, and its
        // stretch factor goes from 1 to 0.
        QLabel* previous = panels_.last();
        previous->setFixedWidth(previous->property("kxWidth").toInt());
        box->setStretchFactor(previous, 0);
    }
    panel->setProperty("kxWidth", width);
    panel->setMinimumWidth(width);
    box->addWidget(panel, 1);
    panels_.append(panel);
    return static_cast<int>(panels_.size()) - 1;
}

int StatusBar::PanelWidth(int index) const { return panels_.at(index)->property("kxWidth").toInt(); }

void StatusBar::SetPanelWidth(int index, int width)
{
    QLabel* panel = panels_.at(index);
    // Stored for the last panel too, so that a later AddPanel pins it to this width.
    panel->setProperty("kxWidth", width);
    if (index + 1 < panels_.size())
        panel->setFixedWidth(width);
    else
        panel->setMinimumWidth(width);
}

QString StatusBar::Text(int index) const { return panels_.at(index)->text(); }

void StatusBar::SetText(int index, const QString& text)
{
    panels_.at(index)->setText(text);
    // A panel cuts what does not fit; its tip shows the whole text.
    panels_.at(index)->setToolTip(text);
    // Blocking calls follow status texts: show them before the GUI thread is busy.
    panels_.at(index)->repaint();
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast pointer is only compared with the list, never followed; an object that is not a
        // panel gives -1.
        const int index = static_cast<int>(panels_.indexOf(static_cast<QLabel*>(watched)));
        if (index >= 0)
            emit PanelDoubleClicked(index);
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kx
