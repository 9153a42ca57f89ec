#pragma once
// The preview's outline: the report's outline entries as a tree; a click jumps to the entry.
#include "platform/report/prepared_pages.h"

#include <QTreeWidget>

namespace kx::report {

class OutlinePane : public QTreeWidget {
    Q_OBJECT
public:
    explicit OutlinePane(QWidget* parent = nullptr);

    // Shows `outline`; rebuilt only when it has changed since the last call.
    void SetOutline(const std::vector<OutlineEntry>& outline);

signals:
    void EntryChosen(int pageIndex, double topMm);
};

} // namespace kx::report
