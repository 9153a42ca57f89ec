#pragma once
// A report template and the state of its runs: the pages (a data page, then report pages), the
// script and variables, the datasets it reads (bound by name at run time), print and preview
// options, the framework's report properties and the handlers the framework hooks in.
#include "platform/data/dataset.h"
#include "platform/report/model/print_options.h"
#include "platform/report/model/report_object.h"
#include "platform/report/model/report_variables.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace kx::report {

class DataPage;
class ReportPage;

class Report : public ReportObject {
public:
    // Script calls of registered functions that the engine does not implement itself land here.
    using UserFunctionHandler =
        std::function<QVariant(const QString& methodName, const QVariantList& params)>;
    using ReportEvent = std::function<void(Report&)>;

    Report();
    ~Report() override;

    QString TypeName() const override { return QStringLiteral(u"report"); }
    ObjectKind Kind() const override { return ObjectKind::Report; }

    // --- Stored in the template.
    QString script; // report script text
    ReportVariables variables;
    PrintOptions printOptions;
    PreviewOptions previewOptions;
    bool doublePass = false; // always prepare twice (the engine also does when needed)
    QDateTime lastChange;
    TKXReportType KXReportType = TKXReportType::rtNone;
    TKXLanguage KXLanguage = TKXLanguage::lgNone;
    bool PaperSizeErr = false; // a page did not fit in the last preparation

    // --- Run-time handlers, not stored.
    UserFunctionHandler OnUserFunction;
    ReportEvent OnBeginDoc;
    ReportEvent OnPaperSizeErr; // when unset the engine shows its own message

    // --- Pages. The data page, when there is one, comes first.
    std::vector<ReportObject*> Pages() const;
    int PageCount() const { return ChildCount(); }
    DataPage* FindDataPage() const;
    std::vector<ReportPage*> ReportPages() const;
    DataPage* AddDataPage(const QString& name = QStringLiteral(u"Data"));
    ReportPage* AddReportPage(const QString& name);

    // --- Datasets, in template order. Names compare without regard to case.
    const QStringList& DatasetNames() const { return datasetNames_; }
    void SetDatasetNames(const QStringList& names);
    void AddDatasetName(const QString& name);
    // Binds a dataset for the next runs (adding the name when the template lacks it); null unbinds.
    void BindDataset(const QString& name, Dataset* dataset);
    Dataset* FindDataset(const QString& name) const;
    void UnbindDatasets();

    // A name no object of the report has yet: prefix followed by the lowest free number.
    QString UniqueName(const QString& prefix) const;

    // --- Files. Loading replaces the template (handlers and dataset bindings stay); a broken
    // file throws TemplateError and leaves the report as it was.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& bytes, const QString& sourceName = {});
    QByteArray SaveToBytes() const;
    // Back to an empty template: no pages, script, variables or datasets, default options.
    void Clear();

    // --- Run state, set by the engine.
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }
    // Asks a running preparation to stop; the engine clears it when a run starts.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    void ClearTerminated() { terminated_ = false; }
    // The page the preview shows (1-based); the print dialog's "current page".
    int PreviewPage() const { return previewPage_; }
    void SetPreviewPage(int page) { previewPage_ = page; }

    void Exchange(PropertyExchange& x) override;
    void WriteElements(QXmlStreamWriter& xml) const override;
    bool ReadElement(QXmlStreamReader& xml) override;

private:
    void TakeTemplateFrom(Report& other);

    QStringList datasetNames_;
    QHash<QString, QPointer<Dataset>> bindings_; // by upper-cased name
    QString fileName_;
    bool running_ = false;
    bool terminated_ = false;
    int previewPage_ = 1;
};

} // namespace kx::report
