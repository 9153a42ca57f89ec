// Faxing from the preview through a recording fax program (run without a shell), the recipient
// list dialog writing its edits back, and the contact picker on the demo database.
#include "framework/fax_mail/fax_command.h"
#include "framework/fax_mail/install_fax_mail.h"
#include "framework/fax_mail/win_fax_conv.h"
#include "framework/reports/report_output.h"
#include "platform/data/connection.h"
#include "platform/widgets/grid/data_grid.h"

#include "../core/framework_db_fixture.h"
#include "../reports/preview_driver.h"
#include "../reports/preview_fixture.h"
#include "fax_mail_driver.h"
#include "screenshot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// Runs faxing, the recipient list and the contact picker through their real dialogs, then checks
// phone number formatting without any. A dialog blocks its caller, so each test queues its
// reaction before the call that opens the dialog. init directs KX_FAX_COMMAND to a recording
// script, and this function reads that script's log, one JSON object per line that is not empty. A
// log that cannot be opened counts as no calls. cleanup drops queued reactions, the variable and
// the files, so the next test starts with an empty log.
QList<QJsonObject> Calls(const QString& log)
{
    QList<QJsonObject> calls;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.isEmpty())
            calls << QJsonDocument::fromJson(line).object();
    }
    return calls;
}

} // namespace

class TestFaxAndRecipients : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFaxMail(); }
    void init()
    {
        // When a check fails in init, Qt Test does not run the test function that would follow.
        QVERIFY(tmp_.isValid());
        test::ResetReportState(tmp_.path());
        // The log lies in the test folder, so cleanup removes it together with the page files.
        log_ = tmp_.filePath(u"fax.jsonl"_s);
        const QString recorder = test::FaxMailScript("record_fax.py");
        // Quoting as a user would write it in the settings file; the name has a blank in it.
        qputenv("KX_FAX_COMMAND",
                u"/usr/bin/python3 \"%1\" \"%2\" -n {number} -r \"{name}\" -p {pages} {files}"_s
                    .arg(recorder, log_)
                    .toUtf8());
        // The report made from these hundred rows has the three pages that the expected range 1-3
        // depends on.
        test::LoadNames(names_, 100);
    }
    void cleanup()
    {
        // A reaction whose dialog never appeared would otherwise wait on and answer a dialog of
        // the next test.
        test::CancelModalActions();
        qunsetenv("KX_FAX_COMMAND");
        for (const QString& name : QDir(tmp_.path()).entryList(QDir::Files))
            QFile::remove(tmp_.filePath(name));
    }

    // Each recipient's number, name and pages reach the program as separate arguments; the
    // page files are fax pictures of the range, named after the first free counter, and gone
    // afterwards. The numbers typed in the recipient list are the ones used.
    void faxCommandGetsNumbersAndPages()
    {
        // With this name in use, counter 1 is taken, so the first fax is expected as FAX2 and the
        // second as FAX3.
        QFile taken(tmp_.filePath(u"FAX1.1.tif"_s)); // left over from an earlier run
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        auto rpt = test::MakeListReport(names_);
        test::MessageAnswerer messages;
        // The checks inside this lambda return only from the lambda, so after a failure there the
        // lines below it still run.
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            QVERIFY(f->mExportFax->isVisible());
            f->FaxItemClear();
            // The blank and the semicolon in the name would split it if a shell read the command;
            // it must arrive as one argument. Pages 2 to 3 are a part of the report.
            f->FaxItemAdd(u"C001"_s, u"大同 公司; rm -rf"_s, u"(02)2771-0002"_s, {}, 2, 3, {});
            // The page values 0 and 0 stand for the whole report. As the name is empty too, the
            // number typed later is expected in its place.
            f->FaxItemAdd(u"C002"_s, QString(), QString(), {}, 0, 0, {}); // number typed in the dialog
            test::When<TKeyFaxList_f>([](TKeyFaxList_f* d) {
                QCOMPARE(d->windowTitle(), u"輸入傳真號碼"_s);
                QVERIFY(d->gdFax->ColumnOfField(u"FAX"_s) >= 0);
                // In fax mode the list has no address column, and ColumnOfField reports a missing
                // field as -1.
                QCOMPARE(d->gdFax->ColumnOfField(u"MAIL"_s), -1);
                // Records count from 1 but grid rows from 0, so record 2 here and row 1 in the
                // WriteCell below are the same recipient.
                QCOMPARE(d->qyFax.RecordText(2, *d->qyFax.FieldByName(u"PAGE"_s)), u"全部"_s);
                QVERIFY(d->gdFax->WriteCell(1, d->gdFax->ColumnOfField(u"FAX"_s), u"07-331 2001"_s));
                d->btOK->click();
            });
            f->mExportFaxClick();
        });
        // Two faxes go out, but the user sees a single message for the whole run.
        QCOMPARE(messages.seen.size(), 1);
        QVERIFY2(messages.seen[0].startsWith(u"報表已傳送到傳真軟體"_s), qPrintable(messages.seen[0]));
        const QList<QJsonObject> calls = Calls(log_);
        QCOMPARE(calls.size(), 2);
        const struct {
            QString number, name, pages, base;
            int pageCount;
        } expected[] = {{u"(02)2771-0002"_s, u"大同 公司; rm -rf"_s, u"2-3"_s, u"FAX2"_s, 2},
                        {u"07-331 2001"_s, u"07-331 2001"_s, u"1-3"_s, u"FAX3"_s, 3}};
        for (int i = 0; i < 2; ++i) {
            const QStringList args = calls[i][u"args"_s].toVariant().toStringList();
            // Only the options are compared here. The blank in a number or name must not shift the
            // arguments that follow.
            QCOMPARE(args.mid(0, 6),
                     (QStringList{u"-n"_s, expected[i].number, u"-r"_s, expected[i].name, u"-p"_s,
                                  expected[i].pages}));
            // The files are already deleted at this point, so their names, type and size come from
            // what the recorder noted while it ran.
            const QJsonArray pages = calls[i][u"pages"_s].toArray();
            QCOMPARE(pages.size(), expected[i].pageCount);
            for (int k = 0; k < pages.size(); ++k) {
                const QJsonObject page = pages[k].toObject();
                // The number in the file name counts the pages of this fax from 1, not those of
                // the report: range 2-3 gives FAX2.1.tif and FAX2.2.tif.
                QCOMPARE(page[u"file"_s].toString(),
                         tmp_.filePath(u"%1.%2.tif"_s.arg(expected[i].base).arg(k + 1)));
                QVERIFY(page[u"tiff"_s].toBool());
                QVERIFY(page[u"size"_s].toInt() > 1000);
            }
        }
        // The file left from before must still be there, and it must be the only one.
        QCOMPARE(QDir(tmp_.path()).entryList({u"*.tif"_s}, QDir::Files), QStringList{u"FAX1.1.tif"_s});
        QVERIFY(ExportLog.contains(u"FAX"_s));
    }

    // A missing or unusable number stops the run before that recipient; a failing program stops
    // it with its own message; without a fax route the user is told what to set up; a cancelled
    // list sends nothing.
    void badNumbersFailuresAndMissingRoute()
    {
        auto rpt = test::MakeListReport(names_);
        test::MessageAnswerer messages;
        test::WithPreview(*rpt, [&](TFRPreview_f* f) {
            // Fills the recipient list, queues OK or Cancel for the list dialog and then starts
            // the fax. Each call replaces the recipients of the one before.
            const auto run = [f](const QList<QString>& numbers, bool confirm = true) {
                f->FaxItemClear();
                for (const QString& n : numbers)
                    f->FaxItemAdd(u"C"_s, u"N"_s, n, {}, 1, 1, {});
                test::When<TKeyFaxList_f>(
                    [confirm](TKeyFaxList_f* d) { (confirm ? d->btOK : d->btCancel)->click(); });
                f->mExportFaxClick();
            };
            // The first number is sent before the empty second one stops the run, so this line
            // accounts for the single recorded call.
            run({u"02-1"_s, QString(), u"02-2"_s}); // the third is never sent
            // A number with a leading dash could be read by the fax program as an option, so it is
            // refused.
            run({u"--output=/tmp/x"_s});
            run({u"fail"_s}); // no digits: refused before the program runs
            run({u"02-3"_s}, false);
            // This program does nothing and exits with 1, which gives a valid number a failing
            // command.
            qputenv("KX_FAX_COMMAND", "/bin/false");
            run({u"02-4"_s});
            qunsetenv("KX_FAX_COMMAND");
            // No reaction for the list dialog is queued, because without a fax route the message
            // comes up instead of the list.
            f->FaxItemClear();
            f->mExportFaxClick();
        });
        const QStringList expected{u"傳真號碼不正確 | "_s, u"傳真號碼不正確 | fax number: --output=/tmp/x"_s,
                                   u"傳真號碼不正確 | fax number: fail"_s};
        QCOMPARE(messages.seen.mid(0, 3), expected);
        // value() returns an empty string when there are too few messages, so a missing one fails
        // the comparison and does not stop the program.
        QVERIFY2(messages.seen.value(3).startsWith(u"傳真失敗: 02-4 | /bin/false exit code 1"_s),
                 qPrintable(messages.seen.value(3)));
        QVERIFY2(messages.seen.value(4).startsWith(u"未安裝 Fax 服務 | 1.設定傳真指令"_s),
                 qPrintable(messages.seen.value(4)));
        // Six runs but five messages: the cancelled one ends silently.
        QCOMPARE(messages.seen.size(), 5);
        const QList<QJsonObject> calls = Calls(log_);
        // Only 02-1 reached the recorder; 02-4 went to the failing program, which writes no log.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0][u"args"_s].toVariant().toStringList().value(1), u"02-1"_s);
    }

    // Mail mode: addresses and PDF passwords edited in the list come back to their entries by
    // sequence; cancel changes nothing; F1 on the address opens the contact picker, whose
    // checked contacts with an address are appended.
    void recipientListAndContactPicker()
    {
        test::DemoDb demo;
        CompCode = u"001"_s;
        TKXFaxListArray list;
        FaxItemAdd(list, u"C001"_s, u"大同"_s, {}, u"old@kx.example"_s, 1, 2, u"pw"_s);
        FaxItemAdd(list, u"C002' OR '1'='1"_s, u"注入"_s, {}, {}, 0, 0, {});
        // A separate copy, to compare with after the dialog was cancelled.
        const TKXFaxListArray before = list;
        test::When<TKeyFaxList_f>([](TKeyFaxList_f* d) {
            d->gdFax->WriteCell(0, d->gdFax->ColumnOfField(u"MAIL"_s), u"new@kx.example"_s);
            d->btCancel->click();
        });
        // Cancel must return false and drop the address that was typed into the grid.
        QVERIFY(!ShowKeyFaxList(list, flmMail, 21));
        QCOMPARE(list[0].Mail, before[0].Mail);

        QStringList pickerRows;
        test::When<TKeyFaxList_f>([&](TKeyFaxList_f* d) {
            QCOMPARE(d->windowTitle(), u"輸入E-Mail"_s);
            QVERIFY(d->gdFax->ColumnOfField(u"PDFPW"_s) >= 0);
            QCOMPARE(d->qyFax.RecordText(1, *d->qyFax.FieldByName(u"PAGE"_s)), u"1-2"_s);
            d->gdFax->WriteCell(1, d->gdFax->ColumnOfField(u"PDFPW"_s), u"secret2"_s);
            // The second row's code would change the query if it were pasted in: no contacts.
            int injected = -1;
            // The picker opens from inside the list dialog, so its reaction is queued here, before
            // PickContacts blocks.
            test::When<TKeyFaxMail_f>([&](TKeyFaxMail_f* p) {
                injected = p->qyMan.RecordCount();
                p->btCancel->click();
            });
            // The picker looks up the contacts of the current record, so the record must be chosen
            // before it opens.
            d->qyFax.SetRecNo(2);
            d->PickContacts();
            // The counter starts at -1, so 0 proves both that the picker opened and that it found
            // nobody.
            QCOMPARE(injected, 0);
            d->qyFax.SetRecNo(1);
            test::When<TKeyFaxMail_f>([&](TKeyFaxMail_f* p) {
                // The addresses are collected before anything is checked, to show which contacts
                // were offered and in what order.
                for (int r = 1; r <= p->qyMan.RecordCount(); ++r)
                    pickerRows << p->qyMan.RecordText(r, *p->qyMan.FieldByName(u"EMAIL_MN"_s));
                p->Toggle(1);
                p->Toggle(2);
                test::SaveScreenshot(p, u"fax_contact_picker"_s);
                p->btOK->click();
            });
            // F1 opens the picker for the address column, so that column must be selected before
            // the key is sent.
            d->gdFax->SetSelectedField(u"MAIL"_s);
            QTest::keyClick(d->gdFax, Qt::Key_F1);
            test::SaveScreenshot(d, u"fax_recipient_list_mail"_s);
            d->btOK->click();
        });
        QVERIFY(ShowKeyFaxList(list, flmMail, 26));
        QCOMPARE(pickerRows, (QStringList{u"chang@datong.example.com"_s, u"lee@datong.example.com"_s}));
        // Picked addresses are added behind the existing one with semicolons, in the order of the
        // picker's rows.
        QCOMPARE(list[0].Mail, u"old@kx.example;chang@datong.example.com;lee@datong.example.com"_s);
        // The picker for the second recipient was cancelled, so its address stays empty while its
        // password edit is kept.
        QCOMPARE(list[1].Mail, QString());
        QCOMPARE(list[0].Password, u"pw"_s);
        QCOMPARE(list[1].Password, u"secret2"_s);
        const QString statements = demo.Statements().join(u'\n');
        // Each quote in the code is doubled in the statement, so SQL reads the whole code as one
        // value to compare with.
        QVERIFY2(statements.contains(u"NUM_MN=N'C002'' OR ''1''=''1'"_s), qPrintable(statements));
    }

    void phoneNumberFormatting_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("longDistance");
        QTest::addColumn<QString>("dial");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as dialled") << u"(02) 2345-6789"_s << QString() << false << QString() << QString()
                                    << u"0223456789"_s;
        // The ten digits 0223456789 begin with 022, which is cut off, leaving 3456789 without any
        // prefix.
        QTest::newRow("local area") << u"(02) 2345-6789"_s << u"022"_s << true << QString() << QString()
                                    << u"3456789"_s;
        // 021 is not how 0223456789 begins, so nothing is cut and the long distance prefix 9 goes
        // in front.
        QTest::newRow("long distance")
            << u"(02) 2345-6789"_s << u"021"_s << true << u"9"_s << QString() << u"90223456789"_s;
        // Eight digits do not count as long distance: the 9 is left out and only the dial prefix 0
        // is added, giving 002123456.
        QTest::newRow("short local") << u"02123456"_s << QString() << false << u"9"_s << u"0"_s
                                     << u"002123456"_s;
        // Letters are dropped like other signs, so a text without digits gives an empty number.
        QTest::newRow("no digits") << u"abc"_s << QString() << false << QString() << QString() << QString();
    }
    void phoneNumberFormatting()
    {
        QFETCH(QString, number);
        QFETCH(QString, local);
        QFETCH(bool, remove);
        QFETCH(QString, longDistance);
        QFETCH(QString, dial);
        QFETCH(QString, expected);
        TDdeWinFaxConv conv;
        // FormatPhoneNo works from these fields, so they have to be set before it is called.
        conv.SendFaxParams.PhoneNumber = number;
        conv.LocalAreaCode = local;
        conv.RemoveLocalAreaCode = remove;
        conv.LongDistancePrefix = longDistance;
        conv.DialPrefix = dial;
        QCOMPARE(conv.FormatPhoneNo(), expected);
        conv.SendFaxParams.RecipientCompany = u"C001  大同"_s;
        // The command carries the number as it was typed, not the formatted one, and keeps the two
        // blanks inside the company name.
        QCOMPARE(conv.RecipientCommand(),
                 u"recipient(\"%1\",\"\",\"\",\"\",\"C001  大同\",\"\",\"\",\"\",\"Fax\")"_s.arg(number));
    }

private:
    // One folder serves all tests of the class, which is why cleanup has to empty it after each.
    QTemporaryDir tmp_;
    QString log_;
    Dataset names_;
};

QTEST_MAIN(TestFaxAndRecipients)
#include "tst_fax_and_recipients.moc"
