/*
 * Checks what SetDefFormat does to the memos of a report: the number or date format it gives a
 * bracketed field, the memos it hides for lack of rights and the texts it translates; two more
 * tests cover the dictionary parser and MarkTranslatableTexts. The code under test reads globals
 * such as DecimalPlaces, RptRights and DateSys, so init sets them before a test and the test then
 * changes what it needs. The usual path is a DemoDb, a one-memo report from MemoWith, a call of
 * SetDefFormat and a look at the memo. The database must exist before that call, because
 * accounting formats depend on its AC_PARAM table.
 */
#include "framework/change_log/decimal_places.h"
#include "framework/reports/default_formats.h"
#include "framework/reports/report_output.h"
#include "framework/reports/text_translation.h"
#include "platform/report/display_format.h"

#include "../core/framework_db_fixture.h"
#include "report_fixture.h"

#include <QtTest>

using namespace kx;
using namespace kx::test;
using report::DisplayFormat;
using report::FormatKind;
using report::MemoView;
using report::TfrxKXFieldKind;

namespace {

// CRLF-separated entries of the form NAME=caption;kind. The last one has a semicolon but an empty
// kind and is dropped like NOTE, so these 11 lines parse to 9 fields.
const QString kDictionary = QStringLiteral("ORD.QTY=數量;QTI\r\n"
                                           "ORD.PRICE=單價;PTI\r\n"
                                           "ORD.AMT=金額;MTI\r\n"
                                           "ORD.UCOST=單位成本;UTI\r\n"
                                           "ORD.ODATE=日期;DAT\r\n"
                                           "ORD.SDATE=出貨日;DATL\r\n"
                                           "ORD.BAL=餘額;ACMTI\r\n"
                                           "ORD.COST=成本;CMTI\r\n"
                                           "ORD.CPRICE=成本單價;CPTI\r\n"
                                           "ORD.NOTE=備註\r\n" // no kind: ignored
                                           "ORD.REM=附註;");

// Keeps the report alive for as long as memo is used: memo is a plain pointer into the report's
// tree. Moving a Run leaves it valid, since the report itself stays where it is on the heap.
struct Run {
    std::unique_ptr<report::Report> report = std::make_unique<report::Report>();
    MemoView* memo = nullptr;
};

// A report with one memo of text whose first format is given.
Run MemoWith(const QString& text, const DisplayFormat& first)
{
    Run run;
    auto* band = run.report->AddReportPage(QStringLiteral("Page1"))
                     ->AddBand(report::BandType::MasterData, QStringLiteral("MasterData1"));
    run.memo = band->Add<MemoView>(QStringLiteral("Memo1"));
    run.memo->text = text;
    // Exactly one format, whatever the text holds. Passing {} as first gives a default-built
    // format, not an empty list.
    run.memo->formats = {first};
    return run;
}

} // namespace

// Qt Test stores column values in QVariant, so both enums must be known as metatypes before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(FormatKind)
Q_DECLARE_METATYPE(TfrxKXFieldKind)

class TestDefaultFormats : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Stored in upper case, while some rows write the field in lower case, such as
        // [ord."qty"]; these must still find their entry.
        FieldDescriptions = kDictionary.toUpper();
        DecimalPlaces = DecimalSettings{};
        // Four different counts, so a format built from the wrong kind shows up in the string:
        // %2.3n can only have come from QTI here. ACMTI stays at its default, from which the
        // accounting row expects no decimals.
        DecimalPlaces.QTI = 3;
        DecimalPlaces.PTI = 2;
        DecimalPlaces.MTI = 1;
        DecimalPlaces.UTI = 4;
        // The rights, like the translator below, are global and changed by other tests; without a
        // reset one test's hidden memo or translated text would carry over into the next.
        RptRights = ReportRights{};
        DateSys = QStringLiteral("2");
        CompCode = QStringLiteral("001");
        SetTextTranslator({});
    }

    void parseDictionary()
    {
        const auto fields = ParseFieldDescriptions(kDictionary);
        // 11 lines less NOTE and REM. Order is kept, so index 1 is PRICE and index 8, the last, is
        // CPRICE.
        QCOMPARE(fields.size(), size_t(9));
        QCOMPARE(fields[1].name, QStringLiteral("ORD.PRICE"));
        QCOMPARE(fields[1].caption, QStringLiteral(u"單價"));
        QCOMPARE(FieldKindOf(fields[8].kind), TfrxKXFieldKind::skCPTI);
    }

    void formats_data()
    {
        // The first five columns are the input: memo text, the three parts of its format, and the
        // date system. The last three are what SetDefFormat must leave behind; autoWidth is
        // expected on for number results and off for dates and text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<FormatKind>("kind");
        QTest::addColumn<QString>("formatString");
        QTest::addColumn<TfrxKXFieldKind>("fieldKind");
        QTest::addColumn<QString>("dateSys");
        QTest::addColumn<FormatKind>("expectedKind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("autoWidth");

        using K = TfrxKXFieldKind;
        const auto text = FormatKind::Text, number = FormatKind::Number, date = FormatKind::DateTime;
        // The memo starts as text without a format string. PRICE has kind PTI, whose count is 2,
        // so it becomes a number with %2.2n.
        QTest::newRow("price from the dictionary")
            << "[ORD.\"PRICE\"]" << text << "" << K::skNone << "2" << number << "%2.2n" << true;
        QTest::newRow("quantity, lower-case expression")
            << "[ord.\"qty\"]" << text << "" << K::skNone << "2" << number << "%2.3n" << true;
        QTest::newRow("amount") << "[ORD.\"AMT\"]" << text << "" << K::skNone << "2" << number << "%2.1n"
                                << true;
        QTest::newRow("unit cost") << "[ORD.\"UCOST\"]" << text << "" << K::skNone << "2" << number << "%2.4n"
                                   << true;
        // COST has kind CMTI but shares the MTI count of 1, hence %2.1n; CPRICE with CPTI shares
        // the PTI count of 2 in the same way.
        QTest::newRow("cost amount takes amount decimals")
            << "[ORD.\"COST\"]" << text << "" << K::skNone << "2" << number << "%2.1n" << true;
        QTest::newRow("cost price takes price decimals")
            << "[ORD.\"CPRICE\"]" << text << "" << K::skNone << "2" << number << "%2.2n" << true;
        // Two sections split by a semicolon: the first for ordinary values, the second for
        // negative ones, which appear in parentheses instead of with a minus sign.
        QTest::newRow("accounting amount, company shows parentheses")
            << "[ORD.\"BAL\"]" << text << "" << K::skNone << "2" << number
            << "#,###,###,###,###,###,##0;(#,###,###,###,###,###,##0)" << true;
        QTest::newRow("designer's kind beats the dictionary")
            << "[ORD.\"PRICE\"]" << text << "" << K::skQTI << "2" << number << "%2.3n" << true;
        // The dictionary alone would give %2.2n here. A string already present on a number format
        // wins over it.
        QTest::newRow("existing numeric string kept")
            << "[ORD.\"PRICE\"]" << number << "%2.0n" << K::skNone << "2" << number << "%2.0n" << true;
        QTest::newRow("custom stops everything")
            << "[ORD.\"PRICE\"]" << text << "" << K::skCustom << "2" << text << "" << false;
        // Date system "1" counts ROC years, "2" Gregorian ones. Only the year letters are
        // exchanged (yyyy with eee, yy with ee); separators and order stay as the designer wrote
        // them. The kind also moves from text to date.
        QTest::newRow("date pattern to ROC years")
            << "[ORD.\"ODATE\"]" << text << "yyyy/mm/dd" << K::skNone << "1" << date << "eee/mm/dd" << false;
        QTest::newRow("short year to ROC")
            << "[ORD.\"ODATE\"]" << date << "yy.mm.dd" << K::skNone << "1" << date << "ee.mm.dd" << false;
        QTest::newRow("ROC pattern back to Gregorian")
            << "[ORD.\"ODATE\"]" << date << "eee/mm/dd" << K::skNone << "2" << date << "yyyy/mm/dd" << false;
        // DAT and DATL differ only when no string is given: DAT yields digits without separators,
        // DATL yields slashes.
        QTest::newRow("short date without string")
            << "[ORD.\"ODATE\"]" << text << "" << K::skNone << "2" << date << "yyyymmdd" << false;
        QTest::newRow("long date without string")
            << "[ORD.\"SDATE\"]" << text << "" << K::skNone << "2" << date << "yyyy/mm/dd" << false;
        QTest::newRow("short ROC date without string")
            << "[ORD.\"ODATE\"]" << text << "" << K::skNone << "1" << date << "eeemmdd" << false;
        QTest::newRow("long ROC date without string")
            << "[ORD.\"SDATE\"]" << text << "" << K::skNone << "1" << date << "eee/mm/dd" << false;
        // NOTE has no kind, so no decimal count applies. A format already marked as a number still
        // gets a general string, %g, and the automatic width.
        QTest::newRow("other number without string")
            << "[ORD.\"NOTE\"]" << number << "" << K::skNone << "2" << number << "%g" << true;
        // Date is not a dictionary field, yet a date format with a pattern still follows the date
        // system; the time part is left as it is.
        QTest::newRow("other date pattern adapted") << "[Date]" << date << "yyyy/mm/dd hh:nn" << K::skNone
                                                    << "1" << date << "eee/mm/dd hh:nn" << false;
        QTest::newRow("plain text untouched")
            << "合計" << text << "" << K::skNone << "2" << text << "" << false;
    }
    void formats()
    {
        QFETCH(QString, text);
        QFETCH(FormatKind, kind);
        QFETCH(QString, formatString);
        QFETCH(TfrxKXFieldKind, fieldKind);
        QFETCH(QString, dateSys);
        QFETCH(FormatKind, expectedKind);
        QFETCH(QString, expected);
        QFETCH(bool, autoWidth);

        DemoDb db; // company 001 shows accounting amounts in parentheses
        // Replaces the "2" from init, and has to come before SetDefFormat, which picks the year
        // letters by it.
        DateSys = dateSys;
        Run run = MemoWith(text, {kind, formatString, fieldKind});
        SetDefFormat(*run.report);
        QCOMPARE(run.memo->formats.at(0).kind, expectedKind);
        QCOMPARE(run.memo->formats.at(0).formatString, expected);
        QCOMPARE(run.memo->formats.at(0).fieldKind, fieldKind); // the designer's kind stays
        QCOMPARE(run.memo->autoWidth, autoWidth);
        QVERIFY(run.memo->visible);
    }

    // Each expression takes its own format, created when missing; the first custom one ends it.
    void severalExpressions()
    {
        DemoDb db;
        // Starts with one format for three expressions, so two have to be appended, in the order
        // of the expressions: quantity 3 decimals, price 2, amount 1.
        Run run = MemoWith(QStringLiteral("[ORD.\"QTY\"] x [ORD.\"PRICE\"] = [ORD.\"AMT\"]"), {});
        SetDefFormat(*run.report);
        QCOMPARE(run.memo->formats.size(), size_t(3));
        QCOMPARE(run.memo->formats[0].formatString, QStringLiteral("%2.3n"));
        QCOMPARE(run.memo->formats[1].formatString, QStringLiteral("%2.2n"));
        QCOMPARE(run.memo->formats[2].formatString, QStringLiteral("%2.1n"));
        QVERIFY(!run.memo->wordWrap);

        // Both formats are custom, so the work ends at the first. The second keeps its empty
        // string, and word wrap, which the numbers above switched off, stays on.
        Run custom = MemoWith(QStringLiteral("[ORD.\"QTY\"] [ORD.\"PRICE\"]"), {});
        custom.memo->formats.push_back({FormatKind::Text, {}, TfrxKXFieldKind::skCustom});
        custom.memo->formats[0].fieldKind = TfrxKXFieldKind::skCustom;
        SetDefFormat(*custom.report);
        QCOMPARE(custom.memo->formats[1].formatString, QString());
        QVERIFY(custom.memo->wordWrap);
    }

    void accountingWithoutParentheses()
    {
        DemoDb db;
        // With SHOW_AC off an accounting amount is formatted like other numbers, with its own
        // count: ACMTI 2 gives %2.2n.
        db.Exec(QStringLiteral("update AC_PARAM set SHOW_AC=0"));
        DecimalPlaces.ACMTI = 2;
        Run run = MemoWith(QStringLiteral("[ORD.\"BAL\"]"), {});
        SetDefFormat(*run.report);
        QCOMPARE(run.memo->formats[0].formatString, QStringLiteral("%2.2n"));

        // Changed between two calls in one test, so the second call must see the new value and not
        // one remembered from the first.
        db.Exec(QStringLiteral("update AC_PARAM set SHOW_AC=1"));
        Run shown = MemoWith(QStringLiteral("[ORD.\"BAL\"]"), {});
        SetDefFormat(*shown.report);
        const QString pattern = QStringLiteral("#,###,###,###,###,###,##0.00");
        // 25 characters for the grouped digits plus 3 for ".00". A miscounted group in the literal
        // would otherwise be hard to see.
        QCOMPARE(pattern.size(), 28);
        QCOMPARE(shown.memo->formats[0].formatString, pattern + QStringLiteral(";(") + pattern + u')');
        // Formats a real value with the generated string: -1234.5 takes the second section, is
        // padded to two decimals and loses its minus sign.
        QCOMPARE(report::FormatValue(-1234.5, shown.memo->formats[0]), QStringLiteral("(1,234.50)"));
    }

    void hiddenWithoutRights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("showPrice");
        QTest::addColumn<bool>("showCost");
        QTest::addColumn<bool>("visible");
        // The price right covers prices and amounts, the cost right covers cost amounts and cost
        // prices, and neither stands in for the other: a cost stays visible without the price
        // right. A field inside SUM(<...>) counts as well, and surrounding text is hidden along
        // with it.
        QTest::newRow("price, no price right") << "[ORD.\"PRICE\"]" << false << true << false;
        QTest::newRow("amount in a sum, no price right") << "[SUM(<ord.\"amt\">)]" << false << true << false;
        QTest::newRow("price with the right") << "[ORD.\"PRICE\"]" << true << false << true;
        QTest::newRow("cost, no cost right") << "[ORD.\"COST\"]" << true << false << false;
        QTest::newRow("cost price, no cost right") << "單價 [ORD.\"CPRICE\"]" << true << false << false;
        QTest::newRow("cost, no price right") << "[ORD.\"COST\"]" << false << true << true;
        QTest::newRow("quantity never hidden") << "[ORD.\"QTY\"]" << false << false << true;
    }
    void hiddenWithoutRights()
    {
        QFETCH(QString, text);
        QFETCH(bool, showPrice);
        QFETCH(bool, showCost);
        QFETCH(bool, visible);
        DemoDb db;
        // Set after init has reset the rights and before SetDefFormat, which reads them.
        RptRights.ShowPrice = showPrice;
        RptRights.ShowCost = showCost;
        Run run = MemoWith(text, {});
        SetDefFormat(*run.report);
        QCOMPARE(run.memo->visible, visible);
    }

    void translationOnlyWhenOnAndMarked()
    {
        DemoDb db;
        // Three lines of different sorts: Chinese, Latin, and an expression with a Chinese word.
        // The first call has no translator, so the mark alone must change nothing.
        Run run = MemoWith(QStringLiteral(u"合計\r\nTotal\r\n[ORD.\"QTY\"] 件"), {});
        run.memo->font.setFamily(QStringLiteral(u"細明體"));
        run.memo->KXLGAuto = report::TKXLGAuto::laTran;
        SetDefFormat(*run.report);
        QCOMPARE(run.memo->text, QStringLiteral(u"合計\r\nTotal\r\n[ORD.\"QTY\"] 件"));

        // The brackets show which lines went through the translator. Translation runs line by
        // line: Total is passed over, the mixed line goes in whole, and the CRLF breaks survive.
        // The font changes to Arial along with the text.
        SetTextTranslator([](const QString& line) { return QStringLiteral("<") + line + u'>'; });
        SetDefFormat(*run.report);
        QCOMPARE(run.memo->text, QStringLiteral(u"<合計>\r\nTotal\r\n<[ORD.\"QTY\"] 件>"));
        QCOMPARE(run.memo->font.family(), QStringLiteral("Arial"));

        // ltDoNot wins over laTran even though the translator is still installed.
        Run barred = MemoWith(QStringLiteral(u"合計"), {});
        barred.memo->KXLGAuto = report::TKXLGAuto::laTran;
        barred.memo->KXLGType = report::TKXLGType::ltDoNot;
        SetDefFormat(*barred.report);
        QCOMPARE(barred.memo->text, QStringLiteral(u"合計"));
    }

    void markTranslatableTexts()
    {
        auto report = SmallReport(QStringLiteral(u"銷貨單"), true);
        auto* band = report->Find<report::Band>(QStringLiteral("MasterData1"));
        auto* latin = band->Add<MemoView>(QStringLiteral("Memo1"));
        latin->text = QStringLiteral("Total");
        auto* expression = band->Add<MemoView>(QStringLiteral("Memo2"));
        expression->text = QStringLiteral(u"單價 [ORD.\"PRICE\"]");
        // Brackets normally mean an expression, which bars a memo from translation. With
        // expressions switched off they are ordinary characters, so this Chinese text is marked
        // for translation.
        auto* plainBrackets = band->Add<MemoView>(QStringLiteral("Memo3"));
        plainBrackets->text = QStringLiteral(u"[注意]");
        plainBrackets->allowExpressions = false;
        MarkTranslatableTexts(*report);
        using report::TKXLGAuto;
        QCOMPARE(report->Find<MemoView>(QStringLiteral("mmReportTitle"))->KXLGAuto, TKXLGAuto::laTran);
        QCOMPARE(latin->KXLGAuto, TKXLGAuto::laDoNot);
        QCOMPARE(expression->KXLGAuto, TKXLGAuto::laDoNot);
        QCOMPARE(plainBrackets->KXLGAuto, TKXLGAuto::laTran);
        // These memos must stay undecided: neither marked for translation nor barred from it.
        for (const char* name : {"mmNoteSignin", "mmTitle1", "mmTitle2"})
            QCOMPARE(report->Find<MemoView>(QString::fromLatin1(name))->KXLGAuto, TKXLGAuto::laNone);
    }
};

// Supplies main; the moc file has to be included below because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestDefaultFormats)
#include "tst_default_formats.moc"
