/*
 * Shows the report's pages as a list of small pictures with page numbers. The model holds the
 * report and a count of the rows announced so far, which grows only through PagesAppended; the
 * delegate asks it for size, picture and number by role. Pictures are rendered when first asked
 * for and kept in a bounded cache. A click or activation emits PageChosen, while SetCurrentIndex
 * moves the selection without emitting it.
 */
#include "platform/report/preview/thumbnail_pane.h"

#include "platform/report/render/page_renderer.h"

#include <QAbstractListModel>
#include <QCache>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace kx::report {

namespace {
constexpr int kCaptionHeight = 18;
constexpr int kPadding = 6;
constexpr int kCachedPictures = 200;

QSize ThumbSize(const PreparedPage& page)
{
    const QSizeF mm = page.paperSize;
    // A paper without width gets the ratio 1.414. The height is kept at 1 pixel or more, so the
    // pixmap is never empty.
    const double ratio = mm.width() > 0 ? mm.height() / mm.width() : 1.414;
    return {ThumbnailPane::kThumbWidth, std::max(1, int(ThumbnailPane::kThumbWidth * ratio))};
}
} // namespace

class ThumbnailModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetReport(const PreparedReport* report)
    {
        beginResetModel();
        report_ = report;
        count_ = report ? int(report->pages.size()) : 0;
        // Pictures are keyed by row alone, so those of the former report must go.
        pictures_.clear();
        endResetModel();
    }

    void PagesAppended()
    {
        const int now = report_ ? int(report_->pages.size()) : 0;
        // Fewer pages mean the report was prepared again, so everything is reset. Growth keeps the
        // rows and their pictures: going from 10 to 13 pages inserts rows 10 to 12.
        if (now < count_) {
            SetReport(report_);
        } else if (now > count_) {
            beginInsertRows({}, count_, now - 1);
            count_ = now;
            endInsertRows();
        }
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The report can be shorter than count_ until PagesAppended is called, so the row is
        // checked against both.
        if (!index.isValid() || index.row() >= count_ || !report_
            || index.row() >= int(report_->pages.size()))
            return {};
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole)
            return Picture(index.row());
        // The size comes from the paper alone, so laying out the list renders no pictures.
        if (role == Qt::SizeHintRole)
            return ThumbSize(report_->pages.Paper(size_t(index.row())))
                + QSize(2 * kPadding, 2 * kPadding + kCaptionHeight);
        return {};
    }

private:
    QPixmap Picture(int row) const
    {
        // Returned by value, because a later insert may delete the cached pixmap.
        if (const QPixmap* cached = pictures_.object(row))
            return *cached;
        const PageRef held = report_->pages[size_t(row)];
        const PreparedPage& page = *held;
        const QSize size = ThumbSize(page);
        QPixmap picture(size);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        RenderPage(painter, page, QRectF(QPointF(0, 0), size));
        painter.end();
        // The cache owns the new pixmap. Each costs 1 by default, so beyond 200 the least recently
        // used are deleted and rendered again when needed.
        pictures_.insert(row, new QPixmap(picture));
        return picture;
    }

    const PreparedReport* report_ = nullptr;
    int count_ = 0;
    // Mutable because the const data() fills it while painting.
    mutable QCache<int, QPixmap> pictures_{kCachedPictures};
};

namespace {

class ThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        const QRect cell = option.rect;
        // Centres the paper across the cell; the caption takes the strip below it.
        const QRect paper(cell.left() + (cell.width() - picture.width()) / 2, cell.top() + kPadding,
                          picture.width(), picture.height());
        if (option.state & QStyle::State_Selected)
            painter->fillRect(cell, option.palette.highlight());
        // Drawn before the picture, which covers all but a 2-pixel shadow at the right and bottom.
        painter->fillRect(paper.translated(2, 2), QColor(64, 64, 64));
        painter->drawPixmap(paper.topLeft(), picture);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        painter->drawText(QRect(cell.left(), paper.bottom() + 1, cell.width(), kCaptionHeight),
                          Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return index.data(Qt::SizeHintRole).toSize();
    }
};

} // namespace

ThumbnailPane::ThumbnailPane(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("thumbnailPane"));
    model_ = new ThumbnailModel(this);
    setModel(model_);
    setItemDelegate(new ThumbnailDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMinimumWidth(kThumbWidth + 2 * kPadding + 24);
    // Moving through the list with the arrow keys alone emits nothing; the page is chosen on a
    // click or on activation, such as Enter.
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit PageChosen(index.row()); });
    connect(this, &QListView::activated, this,
            [this](const QModelIndex& index) { emit PageChosen(index.row()); });
}

void ThumbnailPane::SetReport(const PreparedReport* report) { model_->SetReport(report); }

void ThumbnailPane::PagesAppended() { model_->PagesAppended(); }

void ThumbnailPane::SetCurrentIndex(int index)
{
    // A row out of range, including -1 for no page, gives an invalid index and leaves the
    // selection as it is.
    const QModelIndex item = model_->index(index, 0);
    if (!item.isValid())
        return;
    // Emits neither clicked nor activated, so following the view does not send it back a page
    // choice.
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
}

int ThumbnailPane::CurrentIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

} // namespace kx::report
