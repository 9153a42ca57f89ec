/*
 * Turns nested outline entries into tree items that carry their page and height as item data, and
 * emits EntryChosen from that data alone. The tree is also the record of what was shown last: new
 * entries are compared with its items, and it is rebuilt only when they differ.
 */
#include "platform/report/preview/outline_pane.h"

#include <QHeaderView>

namespace kx::report {

namespace {

constexpr int kPageRole = Qt::UserRole;
constexpr int kTopRole = Qt::UserRole + 1;

// A null `parent` puts the entries at the top level. Each item is owned by the parent or tree
// given to its constructor, which also appends it, so entries keep their order.
void AddEntries(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<OutlineEntry>& entries)
{
    for (const OutlineEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, entry.text);
        item->setData(0, kPageRole, entry.page);
        item->setData(0, kTopRole, entry.topMm);
        AddEntries(item, tree, entry.children);
    }
}

// Walks the items and entries in step and stops at the first difference. The counts are compared
// first, which keeps entries[i] in range.
bool SameOutline(const std::vector<OutlineEntry>& entries, const QTreeWidgetItem* parent,
                 const QTreeWidget* tree)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (count != int(entries.size()))
        return false;
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* item = parent ? parent->child(i) : tree->topLevelItem(i);
        const OutlineEntry& entry = entries[i];
        if (item->text(0) != entry.text || item->data(0, kPageRole).toInt() != entry.page
            || item->data(0, kTopRole).toDouble() != entry.topMm || !SameOutline(entry.children, item, tree))
            return false;
    }
    return true;
}

} // namespace

OutlinePane::OutlinePane(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("outlinePane"));
    setColumnCount(1);
    header()->hide();
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit EntryChosen(item->data(0, kPageRole).toInt(), item->data(0, kTopRole).toDouble());
    });
    // Enter on the current item can raise this signal without a click, so the keyboard reaches an
    // entry too.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit EntryChosen(item->data(0, kPageRole).toInt(), item->data(0, kTopRole).toDouble());
    });
}

void OutlinePane::SetOutline(const std::vector<OutlineEntry>& outline)
{
    // Pages arrive one by one while a report is prepared; most of them leave the outline as it was.
    if (SameOutline(outline, nullptr, this))
        return;
    // Clearing also loses the selection and the branches the user had opened.
    clear();
    AddEntries(nullptr, this, outline);
    expandToDepth(0);
}

} // namespace kx::report
