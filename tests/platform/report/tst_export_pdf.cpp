#include "export_fixture.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/pdf_export.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace kx::report;
using namespace kx::report::test;

class PdfExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void writes_the_chosen_pages_with_selectable_text()
    {
        const QString written = ExportPdf(SampleReport(3), QStringLiteral("1,3"), Path(QStringLiteral("FRPDF1.pdf")));
        QCOMPARE(written, Path(QStringLiteral("FRPDF1.pdf")));
        const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}));
        QVERIFY2(text.contains(QStringLiteral(u"第1頁/共3頁")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral(u"第3頁/共3頁")));
        QVERIFY(!text.contains(QStringLiteral(u"第2頁")));
        QVERIFY(text.contains(QStringLiteral(u"銷貨單 Sales order")));
        QVERIFY(text.contains(QStringLiteral("1,234.50")));
        QVERIFY(text.contains(QStringLiteral("second line")));

        const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {written}));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("595 x 842 pts (A4)")));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Sample"))));
        int exitCode = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), written}, &exitCode);
        QCOMPARE(exitCode, 2); // not encrypted
    }

    void takes_each_page_size_and_orientation()
    {
        PreparedReport report = SampleReport(2);
        PreparedPage& wide = report.pages[1];
        wide.paperCode = 256;
        wide.landscape = true;
        wide.paperSize = QSizeF(250, 120);
        const QString written = ExportPdf(report, QString(), Path(QStringLiteral("sizes")));
        QCOMPARE(written, Path(QStringLiteral("sizes.pdf")));
        const QString info = QString::fromUtf8(
            RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QStringLiteral("2"), written}));
        // 250 x 120 mm = 708.66 x 340.16 pt, wider than tall as the page was laid out.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+709 x 340 pts\\n"))),
                 qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595 x 842 pts \\(A4\\)"))));
    }

    void chinese_text_is_extracted_as_drawn()
    {
        // CJK fonts share glyphs between radicals and ideographs and between punctuation forms;
        // the extracted text must still be what the report shows.
        const QString line = QStringLiteral(u"中華民國113年 長度 第1頁／共2頁 ～ 龜 見 不 ‧ 王小明");
        PreparedReport report;
        report.pages.push_back(PreparedPage{});
        report.pages[0].bands.emplace_back();
        report.pages[0].bands[0].objects.push_back(Memo(QStringLiteral("Line"), QRectF(10, 10, 190, 10), line));
        const QString written = ExportPdf(report, QString(), Path(QStringLiteral("cjk.pdf")));
        const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}));
        QCOMPARE(text.trimmed(), line);
    }

    void a_user_password_is_required_to_open()
    {
        PdfExportOptions options;
        options.userPassword = QStringLiteral("s3cret");
        const QString written = ExportPdf(SampleReport(2), QString(), Path(QStringLiteral("locked.pdf")), options);
        int exitCode = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), written}, &exitCode);
        QCOMPARE(exitCode, 0);
        RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}, &exitCode);
        QVERIFY(exitCode != 0);
        const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"),
            {QStringLiteral("-upw"), QStringLiteral("s3cret"), written, QStringLiteral("-")}, &exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY(text.contains(QStringLiteral(u"第2頁/共2頁")));
        const QString encryption = QString::fromUtf8(RunTool(QStringLiteral("qpdf"),
            {QStringLiteral("--password=s3cret"), QStringLiteral("--show-encryption"), written}));
        QVERIFY2(encryption.contains(QStringLiteral("R = 6")), qPrintable(encryption));
        QVERIFY(encryption.contains(QStringLiteral("AESv3")));
        // The owner password defaults to the user password: it opens the file with full rights.
        const QString owner = QString::fromUtf8(RunTool(QStringLiteral("qpdf"),
            {QStringLiteral("--password=s3cret"), QStringLiteral("--check"), written}, &exitCode));
        QCOMPARE(exitCode, 0);
    }

    void a_separate_owner_password_also_opens_it()
    {
        PdfExportOptions options;
        options.userPassword = QStringLiteral(u"使用者");
        options.ownerPassword = QStringLiteral("owner");
        const QString written = ExportPdf(SampleReport(1), QString(), Path(QStringLiteral("owner.pdf")), options);
        int exitCode = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=owner"), QStringLiteral("--check"), written}, &exitCode);
        QCOMPARE(exitCode, 0);
        RunTool(QStringLiteral("qpdf"), {QStringLiteral(u"--password=使用者"), QStringLiteral("--check"), written}, &exitCode);
        QCOMPARE(exitCode, 0);
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=wrong"), QStringLiteral("--check"), written}, &exitCode);
        QVERIFY(exitCode != 0);
    }

    void failures_leave_no_file()
    {
        const QString target = Path(QStringLiteral("bad.pdf"));
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportPdf(SampleReport(2), QStringLiteral("5-9"), target));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY_THROWS_EXCEPTION(ExportError,
            ExportPdf(SampleReport(1), QString(), Path(QStringLiteral("missing/folder/x.pdf"))));
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportPdf(PreparedReport{}, QString(), target));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).filter(QStringLiteral("bad")).size(), 0);
    }

    void an_old_file_is_replaced()
    {
        const QString target = Path(QStringLiteral("again.pdf"));
        ExportPdf(SampleReport(3), QString(), target);
        ExportPdf(SampleReport(3), QStringLiteral("2"), target);
        const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {target}));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    }
};

QTEST_MAIN(PdfExportTest)
#include "tst_export_pdf.moc"
