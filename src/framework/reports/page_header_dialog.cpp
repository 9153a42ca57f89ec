/*
 * Lets the user pick a header template, shows it as a prepared page and, on OK, writes its header
 * into report files. FormShow saves the global current report list and id before FillReportList
 * fills cbRptList; from then on a change of selection runs ShowTemplate, which loads the file into
 * FReport and renders it into prepared_ for the preview. btOKClick passes FReport, not the
 * rendered pages, to the update functions. The saved globals have to go back when the dialog ends,
 * so both OnClose and the destructor call RestoreReportList.
 */
#include "framework/reports/page_header_dialog.h"

#include "framework/core/form_place.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/page_header_update.h"
#include "framework/reports/report_folders.h"
#include "framework/reports/report_list.h"
#include "framework/reports/report_output.h"
#include "platform/base/error.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/prepared_pages.h"
#include "platform/report/preview/report_preview.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace kx {

namespace {

const QString kHeaderReportId = QStringLiteral("SYS_PH");
constexpr double kShownMargin = 4; // mm

} // namespace

TSetDefPageHeader_f::TSetDefPageHeader_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("SetDefPageHeader_f"));
    setWindowTitle(QStringLiteral(u"選取表頭"));
    resize(760, 430);
    SetBorder(BorderStyle::Dialog);
    FReport = std::make_unique<report::Report>();
    FReport->AddDataPage();
    report::ReportPage* page = FReport->AddReportPage(QStringLiteral("Page1"));
    page->SetPaper(report::kPaperA4);
    page->leftMargin = page->topMargin = page->rightMargin = page->bottomMargin = 10;

    cbRptList = Own(QStringLiteral("cbRptList"), new DBComboBox(this));
    cbRptList->setGeometry(12, 12, 220, 24);
    cbRptList->SetDropDownList(true);
    lbCategory = Own(QStringLiteral("lbCategory"), new QLabel(QStringLiteral(u"更新類別:"), this));
    lbCategory->setGeometry(300, 12, 70, 24);
    ckChinese = Own(QStringLiteral("ckChinese"), new QCheckBox(QStringLiteral(u"中文單據"), this));
    ckChinese->setGeometry(372, 12, 100, 24);
    ckChinese->setChecked(true);
    ckEnglish = Own(QStringLiteral("ckEnglish"), new QCheckBox(QStringLiteral(u"英文單據"), this));
    ckEnglish->setGeometry(476, 12, 100, 24);
    pvHeader = Own(QStringLiteral("pvHeader"), new report::ReportPreview(this));
    pvHeader->setGeometry(12, 44, 736, 330);
    btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), this));
    btOK->setGeometry(280, 390, 75, 26);
    btCancel = Own(QStringLiteral("btCancel"), new QPushButton(QStringLiteral(u"取消"), this));
    btCancel->setGeometry(400, 390, 75, 26);
    SetButtonModalResult(btCancel, mrCancel);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    // borrowed_ limits this to the time between FormShow and RestoreReportList, so index changes
    // while the form is being built or after it has closed load nothing.
    connect(cbRptList, &QComboBox::currentIndexChanged, this, [this] {
        if (borrowed_)
            ShowTemplate();
    });
    SetUpFrameworkDialog(*this);
    OnShow = [this](Form& form) {
        FormShow();
        LoadFormSet(form, false);
    };
    OnClose = [this](Form& form) {
        SaveFormSet(form, false);
        RestoreReportList();
    };
}

TSetDefPageHeader_f::~TSetDefPageHeader_f()
{
    // Covers a dialog destroyed without OnClose having run; after a normal close borrowed_ is
    // already false and the call does nothing.
    RestoreReportList();
    // The preview is a child widget and outlives prepared_, which goes with the members, so it
    // must let go of the pages first.
    pvHeader->SetReport(nullptr);
}

void TSetDefPageHeader_f::FormShow()
{
    const bool batch = nRunMode == 1;
    for (QWidget* w : {static_cast<QWidget*>(lbCategory), static_cast<QWidget*>(ckChinese),
                       static_cast<QWidget*>(ckEnglish)})
        w->setVisible(batch);
    // The report list loader works on the current list: lend it ours for the templates.
    oldRptList = CurrentReportList;
    oldRptID = CurrentReportId;
    // Set before the list is filled, so the destructor still puts the globals back should
    // FillReportList throw.
    borrowed_ = true;
    FillReportList(kHeaderReportId, cbRptList);
    // Called directly because filling the list need not emit an index change.
    ShowTemplate();
}

void TSetDefPageHeader_f::RestoreReportList()
{
    if (!borrowed_)
        return;
    borrowed_ = false;
    CurrentReportList = oldRptList;
    CurrentReportId = oldRptID;
}

void TSetDefPageHeader_f::ShowTemplate()
{
    // The preview holds a plain pointer into prepared_, so it is detached before the pages are
    // freed.
    pvHeader->SetReport(nullptr);
    prepared_.reset();
    const QString file = FindFileNoCase(
        ReportFolder(), ReportFileName(kHeaderReportId, cbRptList->ValueOfText(cbRptList->currentText())));
    // With no file for the selection prepared_ stays null, which btOKClick takes as "no template
    // chosen".
    if (file.isEmpty())
        return;
    try {
        PrepareHeaderTemplate(*FReport, file);
        // Narrows the left and top margins from the template's own to 4 mm in memory only; the
        // file is not written.
        for (report::ReportPage* page : FReport->ReportPages())
            page->leftMargin = page->topMargin = kShownMargin;
        prepared_ = std::make_unique<report::PreparedReport>();
        report::ReportEngine(*FReport).Prepare(*prepared_);
    } catch (const Error& e) {
        // Drops half-built pages, so that OK refuses a template that failed to load or render.
        prepared_.reset();
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"表頭範本無法顯示"), e.Message(), QStringLiteral("001"));
        return;
    }
    pvHeader->SetReport(prepared_.get());
    pvHeader->SetZoom(0.8);
    if (auto* area = pvHeader->findChild<QScrollArea*>()) {
        area->horizontalScrollBar()->setValue(10);
        area->verticalScrollBar()->setValue(10);
    }
}

void TSetDefPageHeader_f::btOKClick()
{
    if (!prepared_) {
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"請選取表頭範本!"),
                QStringLiteral(u"找不到可用的表頭範本 (SYS_PH)。"), QStringLiteral("001"));
        return;
    }
    if (nRunMode == 1) {
        if (!ckChinese->isChecked() && !ckEnglish->isChecked()) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"請選取更新類別!"), QString(),
                    QStringLiteral("001"));
            return;
        }
        PageHeaderBatch batch;
        batch.chinese = ckChinese->isChecked();
        batch.english = ckEnglish->isChecked();
        UpdatePageHeaders(*FReport, batch);
    } else {
        // Any run mode other than 1 updates the single file named by cToFileName.
        UpdatePageHeaderOfFile(*FReport, cToFileName);
    }
    SetModalResult(mrOk);
}

bool ShowSetDefPageHeader(int mode, const QString& fileName)
{
    // The form is created first and given its mode and file name before it is shown, because
    // FormShow already reads nRunMode.
    std::unique_ptr<TSetDefPageHeader_f> form(Form::Create<TSetDefPageHeader_f>());
    PlaceForm(*form, AppMainWindow(), 5);
    form->nRunMode = mode;
    form->cToFileName = fileName;
    return ShowModalWithoutMessageHook(*form) == mrOk;
}

} // namespace kx
