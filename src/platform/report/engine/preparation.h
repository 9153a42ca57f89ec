#pragma once
// One pass over a report: its pages' bands printed over the datasets into prepared pages.
// Bands that do not fit go to a new page; the page footer sits at the bottom of every page;
// groups start and end where their condition changes; totals are fed record by record.
#include "platform/report/engine/band_content.h"
#include "platform/report/engine/band_tree.h"
#include "platform/report/prepared_pages.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <vector>

namespace kx::report {

class Report;
class ReportPage;
class ScriptEngine;

// Thrown through the pass when it has to stop: the report was asked to stop, or a band never
// fitted the page.
struct PreparationCancelled { };
struct PaperSizeStop { };

class Preparation {
public:
    using PageReady = std::function<void(const PreparedReport&, int pageCount)>;

    Preparation(Report& report, ScriptEngine& script, PreparedReport& out, PageReady pageReady);

    // Raises PreparationCancelled, PaperSizeStop, ScriptError or the datasets' errors.
    void Run();

    // Pages to keep when the paper-size guard stops the pass: the pages made in the failed run
    // hold nothing but headers.
    int PagesToKeep() const { return keepPages_; }

private:
    struct Geometry {
        QRectF printable; // mm from the paper's corner
        PreparedPage blank; // paper and margins of every page
    };

    void RunPage(ReportPage& page);
    void Precompile();

    void StartPage(bool first);
    void EndPage();
    void NewPage();
    double BodyBottom() const;
    void CheckCancel() const;

    struct Placement {
        int page = 0; // 0-based index the page will have
        double top = 0; // mm
    };
    bool ShowBand(Band* band, int dataRow = -1, Placement* at = nullptr);
    void Place(PreparedBand&& band, double y);
    bool IsPageBand(const Band* band) const;
    bool HasScriptEvents(const Band& band);

    void RunData(DataNode& node);
    void OpenGroups(DataNode& node, size_t from, std::vector<QVariant>& values);
    void CloseGroups(DataNode& node, size_t downTo);
    void FeedAggregates(const Band* band, bool printed);
    void ResetAggregates(const std::function<bool(const struct Aggregate&)>& which);
    QVariant EvaluateOwned(const QString& expression, const Band* owner);

    Report& report_;
    ScriptEngine& script_;
    PreparedReport& out_;
    PageReady pageReady_;
    BandContent content_;

    BandTree tree_;
    Geometry geometry_;
    PreparedPage page_;
    bool pageOpen_ = false;
    bool bodyUsed_ = false; // a band other than the page's own headers is on the page
    double curY_ = 0;
    int newPagesInRun_ = 0;
    int keepPages_ = 0;
    std::vector<std::vector<OutlineEntry>*> outline_; // where group entries go, innermost last
    QHash<const Band*, bool> scripted_;
};

} // namespace kx::report
