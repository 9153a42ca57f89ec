#pragma once
// The preview's thumbnails: a small picture of every page with its number; a click jumps there.
// Pictures are drawn when they come into view and kept for a while.
#include "platform/report/prepared_pages.h"

#include <QListView>

namespace kx::report {

class ThumbnailModel;

class ThumbnailPane : public QListView {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 110; // pixels, the paper of a thumbnail

    explicit ThumbnailPane(QWidget* parent = nullptr);

    // The pages shown; not owned, they may grow (see PagesAppended).
    void SetReport(const PreparedReport* report);
    void PagesAppended();
    // Marks page `index` as the current one and scrolls it into view.
    void SetCurrentIndex(int index);
    int CurrentIndex() const;

signals:
    void PageChosen(int index);

private:
    ThumbnailModel* model_ = nullptr;
};

} // namespace kx::report
