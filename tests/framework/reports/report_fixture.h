#pragma once
// What the report-loading tests share: a program folder of their own as ExeDir, small report
// templates written into its report folders, and the session of a user of company 001.
#include "framework/core/session.h"
#include "framework/reports/report_output.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kx::test {

class ReportFolders {
public:
    ReportFolders()
    {
        ExeDir = dir_.path();
        CompCode = QStringLiteral("001");
        UserNo = 1;
        PrgId = QStringLiteral("INV");
        CurPrgId.clear();
        RightsOn.clear();
        DateSys = QStringLiteral("2");
        CurrentReportId.clear();
        CurrentReportList = nullptr;
    }

    QString Report() const { return dir_.path() + QStringLiteral("/Report/"); }
    QString DefReport() const { return dir_.path() + QStringLiteral("/DefReport/"); }

    // A file with text as its content.
    static void Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// A one-page template: a page header PageHeader1 holding mmReportTitle (text title, 60 mm wide
// from left 40), a master band with mmNoteSignin, mmTitle1 and mmTitle2 when withTitles.
inline std::unique_ptr<report::Report> SmallReport(const QString& title, bool withTitles = false)
{
    auto report = std::make_unique<report::Report>();
    report->SetName(title);
    auto* page = report->AddReportPage(QStringLiteral("Page1"));
    auto* header = page->AddBand(report::BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->height = 20;
    auto* reportTitle = header->Add<report::MemoView>(QStringLiteral("mmReportTitle"));
    reportTitle->SetRect({40, 10, 60, 8});
    reportTitle->text = title;
    auto* data = page->AddBand(report::BandType::MasterData, QStringLiteral("MasterData1"));
    data->height = 10;
    auto* signOff = data->Add<report::MemoView>(QStringLiteral("mmNoteSignin"));
    signOff->SetRect({0, 0, 80, 5});
    signOff->text = QStringLiteral(u"設計者的簽核");
    if (withTitles) {
        data->Add<report::MemoView>(QStringLiteral("mmTitle1"))->text = QStringLiteral(u"範本標題一");
        data->Add<report::MemoView>(QStringLiteral("mmTitle2"))->text = QStringLiteral(u"範本標題二");
    }
    return report;
}

} // namespace kx::test
