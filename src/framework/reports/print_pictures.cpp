/*
 * Paints two small widgets from palette colours: stacks of numbered sheets for collated or
 * uncollated copies, and a page lettered "A" for the orientation. Each widget keeps its state in a
 * flag; the setters change it and ask for a repaint, and paintEvent draws everything anew from the
 * flag and the current size.
 */
#include "framework/reports/print_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

namespace {

// Sheet size in pixels. With the step of 8, a stack of three is 18 + 2 * 8 = 34 wide and 24 + 2 *
// 8 = 40 high.
constexpr int kSheetWidth = 18;
constexpr int kSheetHeight = 24;
// How far each sheet of a stack lies from the one under it.
constexpr int kStackStep = 8;

// One sheet with a folded corner; its number sits in the top-left corner, which the sheet laid
// on it leaves showing.
void DrawSheet(QPainter& p, const QRect& r, const QString& number, const QColor& ink)
{
    // The outline cuts the top-right corner from 5 pixels left of it to 5 below it; the two lines
    // drawn after it add the folded flap.
    const int fold = 5;
    QPainterPath outline;
    outline.moveTo(r.topLeft());
    outline.lineTo(r.right() - fold, r.top());
    outline.lineTo(r.right(), r.top() + fold);
    outline.lineTo(r.bottomRight());
    outline.lineTo(r.bottomLeft());
    outline.closeSubpath();
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.drawLine(r.right() - fold, r.top(), r.right() - fold, r.top() + fold);
    p.drawLine(r.right() - fold, r.top() + fold, r.right(), r.top() + fold);
    p.drawText(QRect(r.left() + 1, r.top(), kStackStep, kStackStep + 1), Qt::AlignCenter, number);
}

} // namespace

CollatePicture::CollatePicture(QWidget* parent) : QWidget(parent)
{
    // Room for the collated picture: two stacks of 34 with 12 between them make 80, and 40 plus a
    // pixel above and below makes 42.
    setMinimumSize(2 * (kSheetWidth + 2 * kStackStep) + 12, kSheetHeight + 2 * kStackStep + 2);
}

void CollatePicture::SetCollated(bool collated)
{
    if (collated_ == collated)
        return;
    collated_ = collated;
    update();
}

void CollatePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(8);
    p.setFont(font);
    const QColor ink = isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid);
    // Collated: two stacks of 1-2-3; otherwise three stacks of pairs, fewer sheets each.
    const QList<QStringList> stacks = collated_
        ? QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}
        : QList<QStringList>{{QStringLiteral("1"), QStringLiteral("1")},
                             {QStringLiteral("2"), QStringLiteral("2")},
                             {QStringLiteral("3"), QStringLiteral("3")}};
    // The stacks of one picture have equal sizes, so the first gives the width for all: 34 for
    // three sheets, 26 for two.
    const int stackWidth = kSheetWidth + (int(stacks.front().size()) - 1) * kStackStep;
    // Spreads the stacks over the whole width. At a width of 92, two stacks of 34 leave a gap of
    // 24 and start at 0 and 58; three of 26 leave (92 - 78) / 2 = 7 and start at 0, 33 and 66.
    const int gap = stacks.size() > 1 ? (width() - int(stacks.size()) * stackWidth) / int(stacks.size() - 1)
                                      : 0;
    for (int s = 0; s < stacks.size(); ++s) {
        const int left = s * (stackWidth + qMax(2, gap));
        // Sheets are painted from the bottom up, each 8 pixels further right and down, so a later
        // one covers all but the top and left strips of the one before, where its number is.
        for (int k = 0; k < stacks[s].size(); ++k) {
            const QRect sheet(left + k * kStackStep, 1 + k * kStackStep, kSheetWidth, kSheetHeight);
            DrawSheet(p, sheet, stacks[s][k], ink);
        }
    }
}

OrientationPicture::OrientationPicture(bool landscape, QWidget* parent)
    : QWidget(parent), landscape_(landscape)
{
    // The page drawn is 40 by 30 or 30 by 40, so this leaves at least 2 pixels on each side for
    // the outline.
    setMinimumSize(landscape ? QSize(44, 34) : QSize(34, 44));
}

void OrientationPicture::SetChosen(bool chosen)
{
    if (chosen_ == chosen)
        return;
    chosen_ = chosen;
    update();
}

void OrientationPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize page = landscape_ ? QSize(40, 30) : QSize(30, 40);
    // Centres the page in whatever size the widget has been given.
    const QRect r(QPoint((width() - page.width()) / 2, (height() - page.height()) / 2), page);
    const QColor ink = chosen_ ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid);
    p.setPen(QPen(ink, chosen_ ? 1.5 : 1));
    p.setBrush(chosen_ ? QColor(Qt::white) : palette().color(QPalette::Window));
    p.drawRect(r);
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
}

} // namespace kx
