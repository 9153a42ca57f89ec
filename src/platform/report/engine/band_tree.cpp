/*
 * Sorts a page's bands from top to bottom and builds the print tree in a single pass. The pass
 * carries three pieces of state: group headers waiting for their data band, the data bands still
 * open for footers, and the last master. A band that finds no place stays in the list of all bands
 * but not in the tree. The lookups afterwards walk the finished tree to find the data band that a
 * given band belongs to.
 */
#include "platform/report/engine/band_tree.h"

#include "platform/report/model/band.h"
#include "platform/report/model/report_page.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace kx::report {

namespace {

void SetOnce(Band*& slot, Band* band)
{
    // The topmost band of a type wins; a later one does not replace it.
    if (!slot)
        slot = band;
}

// The innermost open data band that can take a footer or a group footer.
DataNode* Innermost(std::vector<DataNode*>& open, const std::function<bool(DataNode&)>& accepts)
{
    // Bands are opened from the outside in, so the search runs from the back.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (accepts(**it))
            return *it;
    return nullptr;
}

void Visit(const std::vector<std::unique_ptr<DataNode>>& nodes, const std::function<void(const DataNode&)>& f)
{
    // Visits a node before its details, masters in print order.
    for (const auto& node : nodes) {
        f(*node);
        Visit(node->details, f);
    }
}

} // namespace

BandTree BuildBandTree(const ReportPage& page)
{
    BandTree tree;
    std::vector<Band*> bands = page.Bands();
    // Stable, so bands with equal tops keep the page's own order and the tree comes out the same
    // each time.
    std::stable_sort(bands.begin(), bands.end(), [](Band* a, Band* b) { return a->top < b->top; });
    tree.all = bands;

    // Collected before the main pass because a named child may stand above the band that names it.
    // Upper case on both sides makes the match ignore case.
    QSet<QString> children;
    for (Band* band : bands)
        if (!band->child.isEmpty())
            children.insert(band->child.toUpper());

    std::vector<GroupNode> pendingGroups;
    std::vector<DataNode*> open;
    DataNode* lastMaster = nullptr;
    for (Band* band : bands) {
        if (band->Type() == BandType::Child || children.contains(band->Name().toUpper()))
            continue;
        switch (band->Type()) {
        case BandType::ReportTitle:
            SetOnce(tree.reportTitle, band);
            break;
        case BandType::PageHeader:
            SetOnce(tree.pageHeader, band);
            break;
        case BandType::ColumnHeader:
            SetOnce(tree.columnHeader, band);
            break;
        case BandType::PageFooter:
            SetOnce(tree.pageFooter, band);
            break;
        case BandType::ReportSummary:
            SetOnce(tree.reportSummary, band);
            break;
        case BandType::Overlay:
            SetOnce(tree.overlay, band);
            break;
        case BandType::GroupHeader:
            pendingGroups.push_back({band, nullptr});
            break;
        case BandType::MasterData:
        case BandType::DetailData: {
            auto node = std::make_unique<DataNode>();
            node->band = band;
            node->groups = std::move(pendingGroups);
            pendingGroups.clear();
            // The node is owned through a unique_ptr, so this pointer stays good when the owning
            // vector grows or the pointer is moved.
            DataNode* raw = node.get();
            // A detail with no master above it becomes a master itself. Otherwise earlier details
            // are closed: with M and D1 open, D2 leaves M and D2.
            if (band->Type() == BandType::DetailData && lastMaster) {
                raw->parent = lastMaster;
                lastMaster->details.push_back(std::move(node));
                open.erase(
                    std::remove_if(open.begin(), open.end(), [&](DataNode* n) { return n != lastMaster; }),
                    open.end());
                // The master's own footer may already have closed it; it is opened again so that
                // its groups can still take footers below this detail.
                if (open.empty())
                    open.push_back(lastMaster);
            } else {
                tree.masters.push_back(std::move(node));
                lastMaster = raw;
                open.clear();
            }
            open.push_back(raw);
            break;
        }
        case BandType::GroupFooter:
            if (DataNode* node = Innermost(open, [](DataNode& n) {
                    return std::any_of(n.groups.begin(), n.groups.end(),
                                       [](const GroupNode& g) { return !g.footer; });
                })) {
                // Groups are stored outermost first, so footers are matched from the back: after
                // headers G1 and G2, the first footer closes G2 and the second G1.
                for (auto g = node->groups.rbegin(); g != node->groups.rend(); ++g)
                    if (!g->footer) {
                        g->footer = band;
                        break;
                    }
            }
            break;
        case BandType::Footer:
            // After a master and its detail, the first footer goes to the detail and the next to
            // the master, because a band that has its footer leaves the open list.
            if (DataNode* node = Innermost(open, [](DataNode& n) { return !n.footer; })) {
                node->footer = band;
                open.erase(std::find(open.begin(), open.end(), node), open.end());
            }
            break;
        case BandType::Child:
            break;
        }
    }
    return tree;
}

const DataNode* BandTree::NodeOf(const Band* band) const
{
    const DataNode* found = nullptr;
    Visit(masters, [&](const DataNode& node) {
        // Visit cannot be stopped early, so once a node is found the remaining ones are passed
        // over.
        if (found)
            return;
        if (node.band == band || node.footer == band)
            found = &node;
        for (const GroupNode& g : node.groups)
            if (g.header == band || g.footer == band)
                found = &node;
    });
    return found;
}

const Band* BandTree::DefaultAggregateBand(const Band* owner) const
{
    // A child band counts what the band that names it counts.
    for (int depth = 0; owner && depth < 16; ++depth) {
        // Each round climbs from a child to a band naming it. The limit of 16 rounds ends the
        // climb when bands name each other in a circle.
        const Band* parent = nullptr;
        for (Band* band : all)
            if (!band->child.isEmpty() && band->child.compare(owner->Name(), Qt::CaseInsensitive) == 0)
                parent = band;
        if (!parent)
            break;
        owner = parent;
    }
    if (const DataNode* node = NodeOf(owner))
        return node->band;
    // Page-level bands such as titles and summaries have no node and fall back to the first
    // master; the result is null on a page without data bands.
    return masters.empty() ? nullptr : masters.front()->band;
}

} // namespace kx::report
