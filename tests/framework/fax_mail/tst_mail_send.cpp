// Mailing a report from the preview to a real SMTP server on 127.0.0.1: the messages it
// received are parsed back (recipients, subject, body, attachments decoded, the PDF's password)
// and every failure (refused, dropped, slow server, bad address) shows in the result window
// against its recipient, never as sent.
#include "framework/fax_mail/install_fax_mail.h"
#include "framework/fax_mail/mail_message.h"
#include "framework/reports/report_output.h"

#include "../reports/preview_driver.h"
#include "../reports/preview_fixture.h"
#include "fax_mail_driver.h"
#include "screenshot.h"
#include "smtp_sink.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// Waits up to 60 s for the program to end and only then reads, so out holds the whole standard
// output. Callers rely on the exit code, which is how qpdf and pdfinfo answer here.
int Run(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}

// Registers what to do once the content dialog appears; nothing is clicked yet. Call it before
// mFRExportEmailClick, which brings the dialog up. button is captured by value because the handler
// runs after this function has returned.
void ChooseContent(QRadioButton* TChoMail_f::*button)
{
    test::When<TChoMail_f>([button](TChoMail_f* f) {
        // The dialog keeps the last choice; the formats are enabled only with the file button.
        if (button != &TChoMail_f::rbText)
            f->rbFile->click();
        (f->*button)->click();
        test::SaveScreenshot(f, u"mail_content_choice"_s);
        f->btOK->click();
    });
}

void ConfirmRecipients()
{
    test::When<TKeyFaxList_f>([](TKeyFaxList_f* f) {
        test::SaveScreenshot(f, u"mail_recipient_list"_s);
        f->btOK->click();
    });
}

struct ResultSeen {
    QString total, sent, failed;
    QStringList rows; // recipient | result | reason
};

// The handler keeps a reference to seen until the result window shows, so seen must outlive the
// click that sends the mails. Rows are appended and not cleared: a second use with the same object
// adds to the rows of the first.
void ReadResult(ResultSeen& seen)
{
    test::When<TMail_f>([&seen](TMail_f* f) {
        seen.total = f->lbTotal->text();
        seen.sent = f->lbSent->text();
        seen.failed = f->lbFailed->text();
        for (int i = 0; i < f->lvResult->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = f->lvResult->topLevelItem(i);
            seen.rows << item->text(0) + u" | "_s + item->text(1) + u" | "_s + item->text(2);
        }
        test::SaveScreenshot(f, u"mail_result"_s);
        f->btOK->click();
    });
}

} // namespace

// The tests that send share one pattern: start an SmtpSink, point the environment at it, queue the
// dialog handlers, click the mail button, then check both the result window and what the sink
// received. The settings are global (ExportSettings, environment variables), so init sets them
// anew for each test.
class TestMailSend : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFaxMail(); }
    // QtTest calls this before every test function and every data row. The settings are made again
    // each time because tests change them: slowServerTimesOut shortens the time-out and
    // composeWindowWithoutServer turns SendDirect off.
    void init()
    {
        QVERIFY(tmp_.isValid());
        test::ResetReportState(tmp_.path());
        ExportSettings.SendDirect = true;
        // The subject carries a line break followed by what would be a header line. The tests
        // expect a single space in place of \r\n, which leaves "Bcc:" as part of the subject's
        // text.
        ExportSettings.MailSubject = u"訂單 O240301001\r\nBcc: evil@attacker.example"_s;
        DefaultPDFPassword.clear();
        qputenv("KX_SMTP_TLS", "none");
        qputenv("KX_MAIL_FROM", "erp@kx.example");
        qputenv("KX_SMTP_TIMEOUT", "3");
        qunsetenv("KX_SMTP_USER");
        qunsetenv("KX_SMTP_PASSWORD");
        test::LoadNames(names_, 100); // three pages
    }
    void cleanup()
    {
        // QtTest runs cleanup after a failed test too. A handler whose dialog never came up would
        // otherwise still be waiting and could act on the next test's dialog.
        test::CancelModalActions();
        qunsetenv("KX_SMTP_HOST");
        qunsetenv("KX_SMTP_PORT");
    }

    // One mail per recipient, each with its own password on its PDF; two addresses in one entry
    // make one mail to both; the subject's line break never reaches the headers.
    void pdfPerRecipientWithItsPassword()
    {
        test::SmtpSink sink;
        QVERIFY(sink.port() > 0);
        UseServer(sink);
        auto rpt = test::MakeListReport(names_);
        ResultSeen seen;
        test::MessageAnswerer messages;
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            QVERIFY(f->mFRExportEmail->isVisible());
            f->FaxItemClear();
            // The two numbers are the first and last page: 2 to 3 gives the two-page PDF expected
            // below, while 0, 0 in the next entry gives the whole report, three pages.
            f->FaxItemAdd(u"C001"_s, u"大同"_s, QString(), u"chang@datong.example"_s, 2, 3, u"pw-one"_s);
            f->FaxItemAdd(u"C002"_s, u"新光"_s, QString(), u"a@xinguang.example;b@xinguang.example"_s, 0, 0,
                          u"pw-two"_s);
            f->FaxItemAdd(u"C003"_s, u"無信箱"_s, QString(), u"  "_s, 0, 0, {}); // skipped: no address
            // All three handlers are queued before the click, because mFRExportEmailClick runs the
            // dialogs and the results are compared as soon as the preview has ended.
            ChooseContent(&TChoMail_f::rbPDF);
            ConfirmRecipients();
            ReadResult(seen);
            f->mFRExportEmailClick();
        });
        QCOMPARE(messages.seen, QStringList());
        // Three entries were added but the total is 2: the one with only blanks for an address
        // counts neither as sent nor as failed, and no message is shown for it.
        QCOMPARE(seen.total, u"應傳出郵件:   2 件"_s);
        QCOMPARE(seen.sent, u"成功傳出共:   2 件"_s);
        QCOMPARE(seen.failed, u"異常沒傳出:   0 件"_s);
        QVERIFY(ExportLog.contains(u"Mail"_s));

        const QJsonArray mails = sink.Mails();
        QCOMPARE(mails.size(), 2);
        const struct {
            QStringList rcpt;
            QString password;
            int pages;
        } expected[] = {{{u"chang@datong.example"_s}, u"pw-one"_s, 2},
                        {{u"a@xinguang.example"_s, u"b@xinguang.example"_s}, u"pw-two"_s, 3}};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject m = mails[i].toObject();
            QCOMPARE(m[u"rcpt"_s].toVariant().toStringList(), expected[i].rcpt);
            QCOMPARE(m[u"from"_s].toString(), u"erp@kx.example"_s);
            QCOMPARE(m[u"subject"_s].toString(), u"訂單 O240301001 Bcc: evil@attacker.example"_s);
            // The subject itself contains the text "Bcc", so the check is on the list of headers
            // instead; contains compares whole entries, ignoring case.
            QVERIFY(!m[u"headers"_s].toVariant().toStringList().contains(u"Bcc"_s, Qt::CaseInsensitive));
            QCOMPARE(m[u"defects"_s].toArray().size(), 0);
            const QJsonArray att = m[u"attachments"_s].toArray();
            QCOMPARE(att.size(), 1);
            const QString pdf = att[0].toObject()[u"path"_s].toString();
            QVERIFY(pdf.endsWith(u".pdf"_s));
            QCOMPARE(Run(u"qpdf"_s, {u"--requires-password"_s, pdf}), 0); // 0: a password is needed
            QString info;
            QCOMPARE(Run(u"pdfinfo"_s, {u"-upw"_s, expected[i].password, pdf}, &info), 0);
            // The line end in the pattern pins the whole number: for 2 pages it is "Pages:\s+2\n",
            // which does not match 20.
            QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(expected[i].pages))),
                     qPrintable(info));
        }
        // The exported files went with the mails.
        QCOMPARE(QDir(tmp_.path()).entryList({u"*.pdf"_s}, QDir::Files), QStringList());
    }

    // The report's text as the body, or the caller's body text in its place; pictures one per
    // page of the range, deleted after sending.
    void textBodyAndPictures()
    {
        test::SmtpSink sink;
        QVERIFY(sink.port() > 0);
        UseServer(sink);
        auto rpt = test::MakeListReport(names_);
        test::MessageAnswerer messages;
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            f->FaxItemClear();
            f->FaxItemAdd(u"C001"_s, u"大同"_s, QString(), u"text@kx.example"_s, 1, 1, {});
            f->FaxItemAdd(u"C002"_s, u"新光"_s, QString(), u"own@kx.example"_s, 1, 1, {});
            f->FaxItemBody(0, u"您好，附上訂單。"_s);
            ChooseContent(&TChoMail_f::rbText);
            ConfirmRecipients();
            ResultSeen seen;
            ReadResult(seen);
            f->mFRExportEmailClick();

            // A second round in the same preview. The list is emptied first, so the sink ends up
            // with 2 text mails and 1 picture mail, the 3 counted below.
            f->FaxItemClear();
            f->FaxItemAdd(u"C001"_s, u"大同"_s, QString(), u"pics@kx.example"_s, 2, 3, {});
            ChooseContent(&TChoMail_f::rbJPEG);
            ConfirmRecipients();
            ReadResult(seen);
            f->mFRExportEmailClick();
        });
        QCOMPARE(messages.seen, QStringList());
        const QJsonArray mails = sink.Mails();
        QCOMPARE(mails.size(), 3);
        const QJsonObject text = mails[0].toObject();
        QVERIFY2(text[u"body"_s].toString().contains(u"客戶名稱 00001"_s),
                 qPrintable(text[u"body"_s].toString()));
        QCOMPARE(text[u"attachments"_s].toArray().size(), 0);
        QCOMPARE(mails[1].toObject()[u"body"_s].toString().trimmed(), u"您好，附上訂單。"_s);
        const QJsonArray pics = mails[2].toObject()[u"attachments"_s].toArray();
        QVERIFY2(pics.size() == 2, QJsonDocument(mails[2].toObject()).toJson().constData());
        // Pages 2 and 3 were asked for, but the names count the pictures from 1.
        QCOMPARE(pics[0].toObject()[u"name"_s].toString(), u"PIC1.1.jpg"_s);
        QCOMPARE(pics[1].toObject()[u"name"_s].toString(), u"PIC1.2.jpg"_s);
        QImage page(pics[1].toObject()[u"path"_s].toString());
        QVERIFY(!page.isNull() && page.height() > page.width());
        QCOMPARE(QDir(tmp_.path()).entryList({u"PIC*"_s}, QDir::Files), QStringList());
    }

    // Each recipient's failure is its own: a refused, a dropped and a malformed recipient fail
    // with their reasons while the good one is sent.
    void failuresPerRecipient()
    {
        test::SmtpSink sink({u"--refuse"_s, u"refused"_s, u"--drop"_s, u"dropped"_s});
        QVERIFY(sink.port() > 0);
        UseServer(sink);
        auto rpt = test::MakeListReport(names_);
        ResultSeen seen;
        test::MessageAnswerer messages;
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            f->FaxItemClear();
            f->FaxItemAdd(u"1"_s, {}, {}, u"good@kx.example"_s, 1, 1, {});
            f->FaxItemAdd(u"2"_s, {}, {}, u"refused@kx.example"_s, 1, 1, {});
            f->FaxItemAdd(u"3"_s, {}, {}, u"x@kx.example\r\nBcc: evil@attacker.example"_s, 1, 1, {});
            f->FaxItemAdd(u"4"_s, {}, {}, u"dropped@kx.example"_s, 1, 1, {});
            ChooseContent(&TChoMail_f::rbTXT);
            ConfirmRecipients();
            ReadResult(seen);
            f->mFRExportEmailClick();
        });
        QCOMPARE(seen.sent, u"成功傳出共:   1 件"_s);
        QCOMPARE(seen.failed, u"異常沒傳出:   3 件"_s);
        QCOMPARE(seen.rows.size(), 4);
        QVERIFY2(seen.rows[0].startsWith(u"good@kx.example | 已傳送"_s), qPrintable(seen.rows[0]));
        // 550 is the SMTP reply for a mailbox that is not available; finding it in the row shows
        // that the server's own answer is passed on beside the program's text.
        QVERIFY2(seen.rows[1].contains(u"| 失敗 | 收件者無法辨識"_s) && seen.rows[1].contains(u"550"_s),
                 qPrintable(seen.rows[1]));
        QVERIFY2(seen.rows[2].contains(u"| 失敗 | 收件者空白或格式不合"_s), qPrintable(seen.rows[2]));
        QVERIFY2(seen.rows[3].contains(u"| 失敗 | "_s), qPrintable(seen.rows[3]));
        QCOMPARE(messages.seen.size(), 3); // each failure was also shown as it happened
        const QJsonArray mails = sink.Mails();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0].toObject()[u"rcpt"_s].toVariant().toStringList(),
                 QStringList{u"good@kx.example"_s});
        QCOMPARE(mails[0].toObject()[u"attachments"_s].toArray()[0].toObject()[u"name"_s].toString(),
                 u"FRTEXT1.txt"_s);
    }

    // A server that does not answer in time fails that mail after the time-out.
    void slowServerTimesOut()
    {
        test::SmtpSink sink({u"--slow"_s, u"20"_s});
        QVERIFY(sink.port() > 0);
        UseServer(sink);
        // Replaces the 3 set by init for this test only; init sets 3 again before the next one.
        qputenv("KX_SMTP_TIMEOUT", "2");
        auto rpt = test::MakeListReport(names_);
        ResultSeen seen;
        test::MessageAnswerer messages;
        QElapsedTimer clock;
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            f->FaxItemClear();
            f->FaxItemAdd(u"1"_s, {}, {}, u"late@kx.example"_s, 1, 1, {});
            ChooseContent(&TChoMail_f::rbTXT);
            ConfirmRecipients();
            ReadResult(seen);
            clock.start();
            f->mFRExportEmailClick();
        });
        QCOMPARE(seen.sent, u"成功傳出共:   0 件"_s);
        QCOMPARE(seen.failed, u"異常沒傳出:   1 件"_s);
        // Leaving out the first letter lets both "Timeout" and "timeout" match.
        QVERIFY2(seen.rows.value(0).contains(u"郵寄信件失敗"_s) && seen.rows.value(0).contains(u"imeout"_s),
                 qPrintable(seen.rows.value(0)));
        // The limit is far above the 2 s time-out to allow for a busy machine, yet below the
        // sink's delay of 20, so waiting for the server's answer would fail the test.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    }

    // No SMTP server set: the desktop mail client's compose window gets the addresses, subject
    // and attachment as separate arguments; the attachment stays for the client to read.
    void composeWindowWithoutServer()
    {
        QTemporaryDir bin;
        const QString log = bin.filePath(u"calls.txt"_s);
        const QString client = bin.filePath(u"compose"_s);
        QFile script(client);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The client script appends one line per call to compose.log, next to itself, with its
        // arguments joined by 0x1f. The subject holds spaces, so a plain space would hide where
        // one argument ends and the next begins.
        script.write("#!/usr/bin/python3\nimport sys\nopen(sys.argv[0] + '.log', "
                     "'a').write('\\x1f'.join(sys.argv[1:]) + '\\n')\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        qputenv("KX_MAIL_CLIENT", client.toUtf8());
        ExportSettings.SendDirect = false;
        auto rpt = test::MakeListReport(names_);
        test::MessageAnswerer messages;
        bool resultShown = false;
        // The result window is expected to stay away. If it does show, the handler closes it and
        // sets the flag, so the test fails at its last check instead of waiting on an open dialog.
        test::When<TMail_f>(
            [&](TMail_f* f) {
                resultShown = true;
                f->btOK->click();
            },
            8000);
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            f->FaxItemClear();
            f->FaxItemAdd(u"1"_s, {}, {}, u"one@kx.example;--help"_s, 1, 1, {});
            // A blank address is skipped when mailing through a server, but here it still opens
            // the compose window, just without an address argument.
            f->FaxItemAdd(u"2"_s, {}, {}, QString(), 1, 1, {});
            ChooseContent(&TChoMail_f::rbTXT);
            ConfirmRecipients();
            f->mFRExportEmailClick();
        });
        qunsetenv("KX_MAIL_CLIENT");
        QFile calls(client + u".log"_s);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The first entry holds an option-like "address": refused, nothing handed over.
        QCOMPARE(lines.size(), 1);
        const QStringList args = lines[0].split(QChar(0x1f));
        QCOMPARE(args.value(0), u"--subject"_s);
        QCOMPARE(args.value(1), u"訂單 O240301001 Bcc: evil@attacker.example"_s);
        QCOMPARE(args.value(2), u"--attach"_s);
        QVERIFY(QFileInfo::exists(args.value(3)));
        QCOMPARE(args.size(), 4); // an empty address is typed into the compose window
        QCOMPARE(messages.seen.size(), 1);
        QVERIFY2(messages.seen[0].startsWith(u"收件者空白或格式不合"_s), qPrintable(messages.seen[0]));
        QVERIFY(!resultShown);
        Q_UNUSED(log);
    }

    // QtTest pairs this with addressesAndHeaderText by the _data suffix and runs that test once
    // per row.
    void addressesAndHeaderText_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << u"a.b+c@kx.example"_s << true;
        QTest::newRow("line break") << u"a@kx.example\r\nBcc: x@y.example"_s << false;
        QTest::newRow("lone LF") << u"a@kx.example\n"_s << false;
        QTest::newRow("display name") << u"Ann <a@kx.example>"_s << false;
        QTest::newRow("two") << u"a@kx.example,b@kx.example"_s << false;
        QTest::newRow("option") << u"-oQ/tmp@kx.example"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no domain") << u"a@"_s << false;
    }
    void addressesAndHeaderText()
    {
        QFETCH(QString, address);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainMailAddress(address), plain);
        // The builder checks the recipients itself: a bad address leaves the text empty and gives
        // error code 25, so a caller never gets a partly built message.
        const BuiltMail built = BuildMimeMessage({u"from@kx.example"_s, {address}, u"s"_s, u"b"_s});
        QCOMPARE(built.text.isEmpty(), !plain);
        if (!plain)
            QCOMPARE(built.errorCode, 25);
        // Encoded header text never holds a line break of its own.
        QByteArray subject = EncodeHeaderText(u"報價\r\nBcc: x@y "_s + address);
        // Long header text is folded as \r\n plus a space, which continues the same header. Once
        // those folds are taken out, a remaining \n would mean that a new header line could begin.
        QVERIFY(!subject.replace("\r\n ", "").contains('\n'));
    }

private:
    void UseServer(const test::SmtpSink& sink)
    {
        qputenv("KX_SMTP_HOST", "127.0.0.1");
        qputenv("KX_SMTP_PORT", QByteArray::number(sink.port()));
    }

    QTemporaryDir tmp_;
    Dataset names_;
};

// The .moc file below is needed because a class with Q_OBJECT is defined in this .cpp; without it
// the test does not link.
QTEST_MAIN(TestMailSend)
#include "tst_mail_send.moc"
