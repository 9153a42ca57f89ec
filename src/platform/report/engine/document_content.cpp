/*
 * Turns one embedded document into at most two prepared objects inside the given frame. Add uses
 * the document's own picture when it has one; otherwise it lays out an icon and the file name,
 * sized by measuring the name. Icons are cached per view and made again only when the document
 * changes.
 */
#include "platform/report/engine/document_content.h"

#include "platform/report/model/memo_view.h"
#include "platform/report/model/ole_view.h"
#include "platform/report/render/document_icon.h"
#include "platform/report/render/page_renderer.h"

#include <algorithm>

namespace kx::report {

namespace {

constexpr double kNameFontPoints = 8;
constexpr double kIconGapMm = 1; // between the icon and a name beside it

QFont NameFont()
{
    QFont font = MemoView::DefaultFont();
    font.setPointSizeF(kNameFontPoints);
    return font;
}

} // namespace

const QImage& DocumentContent::IconOf(const OleView& ole)
{
    Icon& icon = icons_[&ole];
    if (icon.image.isNull() || icon.data.constData() != ole.Data().constData()
        || icon.data.size() != ole.Data().size() || icon.fileName != ole.FileName()) {
        // Keeping this copy holds the buffer alive, so its address cannot be reused for other
        // bytes while the check above compares addresses instead of contents.
        icon.data = ole.Data();
        icon.fileName = ole.FileName();
        icon.image = DocumentIcon(ole.FileName(), ole.Data(), kIconPixels);
    }
    return icon.image;
}

void DocumentContent::Add(const OleView& ole, const QRectF& frame, PreparedBand& out)
{
    if (ole.IsEmpty() || frame.width() <= 0 || frame.height() <= 0)
        return;
    PreparedPicture picture;
    picture.name = ole.Name();
    picture.keepAspect = true;
    if (!ole.Image().isNull()) {
        picture.image = ole.Image();
        picture.rect = frame;
        out.objects.emplace_back(std::move(picture));
        return;
    }
    picture.image = IconOf(ole);

    PreparedMemo name;
    name.name = ole.Name();
    name.text = ole.FileName();
    name.font = NameFont();
    name.wordWrap = true;
    const double lineHeight = measure_.Height(QStringLiteral(u"Ag"), name.font, 1000, false)
        + 2 * kMemoGapYMm;

    QRectF iconRect;
    // Below the icon while the view has room for an icon at least as tall as a line of text;
    // a flat view puts the name beside it.
    if (frame.height() >= 2 * lineHeight) {
        // The name is cut to leave the icon at least one line's height. With lines of 5 mm and a
        // one-line name in a frame 20 wide and 30 high, the icon side is min(12, 20, 25) = 12 and
        // the pair starts (30 - 12 - 5) / 2 = 6.5 below the frame's top.
        const double nameHeight = std::min(
            frame.height() - lineHeight,
            measure_.Height(name.text, name.font, frame.width() - 2 * kMemoGapXMm, true) + 2 * kMemoGapYMm);
        const double side = std::min({kMaxIconMm, frame.width(), frame.height() - nameHeight});
        const double top = frame.top() + (frame.height() - side - nameHeight) / 2;
        iconRect = QRectF(frame.center().x() - side / 2, top, side, side);
        name.rect = QRectF(frame.left(), top + side, frame.width(), nameHeight);
        name.alignment = Qt::AlignHCenter | Qt::AlignTop;
    } else {
        // A third of the width at most goes to the icon. A frame 40 wide and 6 high gives an icon
        // of 6, and the name starts at 7 with 33 left.
        const double side = std::min({kMaxIconMm, frame.height(), frame.width() / 3});
        iconRect = QRectF(frame.left(), frame.center().y() - side / 2, side, side);
        name.rect = QRectF(frame.left() + side + kIconGapMm, frame.top(), frame.width() - side - kIconGapMm,
                           frame.height());
        name.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    name.desLeftMm = name.rect.left();
    name.desWidthMm = name.rect.width();
    picture.rect = iconRect;
    // Without an icon image the name still prints, and without a name the icon does.
    if (!picture.image.isNull() && iconRect.width() > 0)
        out.objects.emplace_back(std::move(picture));
    if (!name.text.isEmpty())
        out.objects.emplace_back(std::move(name));
}

} // namespace kx::report
