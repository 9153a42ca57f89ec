/*
 * Builds, centres and paints a frameless notice entirely in its constructor, so creating the
 * object shows it and destroying it takes it away.
 */
#include "platform/report/preview/search_notice.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kx::report {

SearchNotice::SearchNotice(const QString& text, QWidget* over)
    : QFrame(over ? over->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("searchNotice"));
    // Keeps the keyboard focus in the preview's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    label_ = new QLabel(text, this);
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 14);
    layout->addWidget(label_);
    adjustSize();
    if (QWidget* window = over ? over->window() : nullptr) {
        const QRect area = window->geometry();
        // Needs the final size from adjustSize, since half of it is subtracted from the window's
        // centre.
        move(area.center() - rect().center());
    }
    show();
    repaint();
}

QString SearchNotice::Text() const { return label_->text(); }

} // namespace kx::report
