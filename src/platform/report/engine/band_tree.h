#pragma once
// How the bands of a report page print: the page-level bands, and the data bands as a tree of
// masters with their details, each with the groups around it and its footer. Bands are taken
// in the order of their tops, as they stand in the designer: group headers belong to the next
// data band, a detail data band to the master above it, a group footer closes the innermost
// group still open and a footer the innermost data band still open. Child bands print only
// after the band that names them.
#include <memory>
#include <vector>

namespace kx::report {

class Band;
class ReportPage;

struct GroupNode {
    Band* header = nullptr;
    Band* footer = nullptr;
};

struct DataNode {
    Band* band = nullptr;
    DataNode* parent = nullptr;
    std::vector<GroupNode> groups; // outermost first
    Band* footer = nullptr;
    std::vector<std::unique_ptr<DataNode>> details;
};

struct BandTree {
    Band* reportTitle = nullptr;
    Band* pageHeader = nullptr;
    Band* columnHeader = nullptr;
    Band* pageFooter = nullptr;
    Band* reportSummary = nullptr;
    Band* overlay = nullptr;
    std::vector<std::unique_ptr<DataNode>> masters;
    std::vector<Band*> all; // every band of the page, children included

    // The data band whose records an aggregate in `owner` counts when it names no band: the
    // band itself, the data band of a footer or group, else the first master.
    const Band* DefaultAggregateBand(const Band* owner) const;
    const DataNode* NodeOf(const Band* band) const;
};

BandTree BuildBandTree(const ReportPage& page);

} // namespace kx::report
