// The widgets side's paper-size notice: a plain message box for reports without a handler.
#include "modal_driver.h"
#include "platform/report/engine/paper_size_error.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/preview/paper_size_box.h"
#include "report_engine_fixture.h"

#include <QMessageBox>
#include <QtTest>

using namespace kx::report;
using namespace kx::report::test;

class TestPaperSizeBox : public QObject {
    Q_OBJECT
private slots:
    void showsAPlainMessageBox()
    {
        Report report;
        ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
        // A title band 400 high is too tall for the page, which provokes the paper-size error.
        AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 400);
        QString shownText;
        // Starts with an icon other than the expected one, so NoIcon can only have come from the
        // box.
        QMessageBox::Icon shownIcon = QMessageBox::Warning;
        int shown = 0;
        // Has to be set up before Prepare: the box is modal and holds up the run until accept
        // closes it.
        kx::test::WhenModalShown([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            ++shown;
            shownText = box->text();
            shownIcon = box->icon();
            box->accept();
        });
        InstallPaperSizeBox();
        PreparedReport out;
        ReportEngine engine(report);
        QVERIFY(!engine.Prepare(out));
        // The run must both return false and leave its mark on the report, and the box may appear
        // only once.
        QVERIFY(report.PaperSizeErr);
        QCOMPARE(shown, 1);
        QCOMPARE(shownText, QStringLiteral(u"報表紙張尺寸太小或邊界太大\n造成報表錯誤,請重新設定報表版面!"));
        QCOMPARE(shownIcon, QMessageBox::NoIcon);
    }
};

QTEST_MAIN(TestPaperSizeBox)
#include "tst_paper_size_box.moc"
