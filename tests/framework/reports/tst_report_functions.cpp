// The framework's report functions and variables as report templates use them: registered for a
// real report, called from its expressions and script through the report's user-function
// handler, against a real demo database.
#include "framework/change_log/decimal_places.h"
#include "framework/core/session.h"
#include "framework/reports/fax_list.h"
#include "framework/reports/report_function_host.h"
#include "framework/reports/report_function_table.h"
#include "framework/reports/report_functions.h"
#include "framework/reports/report_output.h"
#include "platform/format/value_conversion.h"
#include "platform/report/engine/function_registry.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/engine/script_error.h"
#include "platform/report/engine/standard_functions.h"
#include "platform/report/engine/text_measure.h"
#include "platform/report/model/report_model.h"
#include "platform/report/render/page_renderer.h"

#include "../core/framework_db_fixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace kx;
using namespace kx::report;
using namespace Qt::StringLiterals;

namespace {

// The preview window's part, kept in plain lists.
class TestHost : public ReportFunctionHost {
public:
    explicit TestHost(Report& report) : report_(report) { }
    Report& HostReport() override { return report_; }
    void FaxItemAdd(const QString& cID, const QString& cName, const QString& cFaxNum, const QString& cMail,
                    int BeginPage, int EndPage, const QString& cPW) override
    {
        // Needs the kx:: prefix: inside the class the plain name means this member, which takes no
        // list.
        kx::FaxItemAdd(faxList, cID, cName, cFaxNum, cMail, BeginPage, EndPage, cPW);
    }
    void FaxItemBody(int nBodyFormat, const QString& cBodyText) override
    {
        kx::FaxItemBody(faxList, nBodyFormat, cBodyText);
    }
    void FaxItemClear() override { kx::FaxItemClear(faxList); }
    void OLEFromFile(const QString& cObjName, const QString& cFilePath) override
    {
        // Nothing is loaded; the call is noted as "object=path" for the test to compare.
        oleLoads << cObjName + u'=' + cFilePath;
    }

    TKXFaxListArray faxList;
    QStringList oleLoads;

private:
    Report& report_;
};

// A report with a summary band holding the sign-off memo, its functions registered and its
// handler routed to FRUserFunction the way the preview window routes it.
struct Fixture {
    // First member, so the database is there before the constructor registers the report functions
    // and goes away after everything that uses it.
    test::DemoDb demo;
    Report report;
    // Declared after report because it takes a reference to it, and members are built in the order
    // of their declaration.
    TestHost host{report};
    Band* band = nullptr;
    MemoView* signMemo = nullptr;

    explicit Fixture(const QString& script = {}, const Report::UserFunctionHandler& earlier = {})
    {
        ReportPage* page = report.AddReportPage(u"Page1"_s);
        band = page->AddBand(BandType::ReportSummary, u"ReportSummary1"_s);
        band->height = 20;
        signMemo = band->Add<MemoView>(u"mmNoteSignin"_s);
        signMemo->SetRect({20, 3, 160, 12});
        report.script = script;
        // The order counts: first the handler the report had before, then the registration, and
        // last the wrapper around whatever handler is set by then.
        report.OnUserFunction = earlier;
        RegisterReportFunctions(report);
        // A copy, taken before the handler is replaced. Reading report.OnUserFunction at call time
        // instead would make the new handler pass unknown names to itself without end.
        const Report::UserFunctionHandler previous = report.OnUserFunction;
        // The lambda holds this, so the handler is good only while the Fixture lives and stays
        // where it is.
        report.OnUserFunction = [this, previous](const QString& name, const QVariantList& params) {
            return FRUserFunction(host, name, params, previous);
        };
    }

    PreparedReport Prepare()
    {
        ReportEngine engine(report);
        PreparedReport out;
        // QVERIFY returns without a value and so cannot be used in a function that returns one;
        // qFatal ends the run instead.
        if (!engine.Prepare(out))
            qFatal("preparation stopped");
        return out;
    }
};

// Turns any result into text, so a single column of expected strings serves numbers, dates and
// booleans alike; true becomes "True".
QString Plain(const QVariant& value) { return format::PlainText(value); }

// Gives the first picture of that name on the page, or null. Hidden pictures are not in the
// prepared page, so null is also how the tests see that one stayed out. The pointer leads into the
// page and must not outlive it.
const PreparedPicture* FindPicture(const PreparedPage& page, const QString& name)
{
    for (const PreparedBand& band : page.bands)
        for (const PreparedObject& object : band.objects)
            if (const auto* picture = std::get_if<PreparedPicture>(&object); picture && picture->name == name)
                return picture;
    return nullptr;
}

QString WritePng(const QTemporaryDir& dir, const QString& name)
{
    // The width of 60 pixels is checked later to prove that this very file was loaded; on the page
    // the picture gets another size.
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG"))
        qFatal("cannot write the picture");
    return path;
}

} // namespace

class TestReportFunctions : public QObject {
    Q_OBJECT
private slots:
    // The report functions read these session globals. Setting them all before each test and each
    // data row keeps a changed value from reaching the next.
    void init()
    {
        CompCode = u"001"_s;
        // Western years, together with the yyyy format; datesFollowTheSession switches both to the
        // ROC calendar.
        DateSys = u"2"_s;
        DateFmt = u"yyyy/mm/dd"_s;
        ShortDateFormat = DateFmt;
        // A fixed date, so that _Today and the stamp in NoteDate can be compared with constants.
        LoginDate = QDate(2024, 3, 1);
        LangId = 0;
        DecimalPlaces = DecimalSettings{};
        ReportValues = ReportModuleValues{};
        // The hook refers to a local of the test that set it, so it must be gone before another
        // test runs.
        RunExe2Hook = nullptr;
    }

    void tableIsRegisteredOnceInOrder()
    {
        RegisterReportFunctionTable();
        // Counted after the first registration and not compared with a constant, since the
        // registry holds the standard functions too. What matters is that a second call adds
        // nothing.
        const int count = ReportFunctions().Count();
        RegisterReportFunctionTable();
        QCOMPARE(ReportFunctions().Count(), count);
        const auto kx = ReportFunctions().InCategory(QString::fromUtf16(kReportFunctionCategory));
        QCOMPARE(kx.size(), size_t(37));
        // Declarations are compared to the letter, odd spacing included. Together with the entries
        // at 12, 23 and the end this pins down the order of the table.
        QCOMPARE(kx.front()->declaration,
                 u"procedure NoteSIGN_Show(cNote,cKin,cSale,cPrint,cList,cNo: string  );"_s);
        QCOMPARE(kx.front()->description, u"設定表尾簽名文字及圖檔"_s);
        QCOMPARE(kx[12]->declaration, u"function _C(nID : integer): Variant; "_s);
        QCOMPARE(kx[23]->description, u"字串加上 N'  ' "_s);
        QCOMPARE(kx.back()->declaration, u"function StrToArray(cStr, cSpar: String): TStrArray;"_s);
        for (const ScriptFunction* function : kx)
            QVERIFY2(!function->impl, qPrintable(function->name)); // the preview's handler runs them
        QVERIFY(ReportFunctions().Find(u"FormatFloat"_s)); // the standard ones stay
    }

    void functionsFromExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // The expression is also the name of its row, so a failure says at once which one broke.
        const auto row = [](const char* expression, const QString& expected) {
            QTest::newRow(expression) << QString::fromUtf8(expression) << expected;
        };
        // By default, and with mode '1', halves go away from zero: 2.345 gives 2.35, -2.345 gives
        // -2.35 and -0.5 gives -1.
        row("Rounded(2.345, 2)", u"2.35"_s);
        row("Rounded(-2.345, 2, '1')", u"-2.35"_s);
        // Mode '2' goes up although the next digit is only 1; mode '3' below cuts off, so 2.349
        // stays at 2.34.
        row("Rounded(2.341, 2, '2')", u"2.35"_s);
        row("Rounded(2.349, 2, '3')", u"2.34"_s);
        row("Rounded(1.005, 2)", u"1.01"_s); // 1.00499... in binary, 1.0050000000 as written
        row("Rounded(9.995, 2)", u"10"_s);
        row("Rounded(-0.5)", u"-1"_s);
        // More places than the value has change nothing.
        row("Rounded(2.345, 10)", u"2.345"_s);
        // A mode that does not exist leaves the value unrounded and raises no error.
        row("Rounded(2.345, 2, '9')", u"2.345"_s);
        // Zero comes out as empty text, so the field stays blank on the report.
        row("FmtFloat('#,##0', 0)", QString());
        row("FmtFloat('#,##0.00', 1234.5)", u"1,234.50"_s);
        // The digits after the point are minutes, not a fraction of an hour: 1.30 is 60 + 30 = 90,
        // and -2.15 is -(120 + 15) = -135.
        row("HMToMin(1.30)", u"90"_s);
        row("HMToMin(0)", u"0"_s);
        row("HMToMin(-2.15)", u"-135"_s);
        row("FormatFloat('0.00', MinToHM(90))", u"1.30"_s);
        // 135.5 minutes are 2 hours and 15.5 minutes; the minutes divided by 100 give 0.155, hence
        // 2.155.
        row("MinToHM(135.5)", u"2.155"_s);
        // 1 hour, 2 minutes and 5.5 seconds: 3600 + 120 + 5.5 = 3725.5. The next row shows that
        // the short form without leading zeros is not read and counts as 0.
        row("Tim_To_Seconds('001:02:05.500')", u"3725.5"_s);
        row("Tim_To_Seconds('1:2:3')", u"0"_s);
        row("Seconds_To_Tim(3725.5)", u"001:02:05.500"_s);
        row("GetEnglisNum(1234.56)", u"ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY SIX"_s);
        row("EDate(EncodeDate(2024, 3, 5), 1)", u"MAR 05, 2024"_s);
        // A format number without a layout gives empty text.
        row("EDate(EncodeDate(2024, 3, 5), 2)", QString());
        row("FormatDateTime('yyyy/mm/dd', FirstDay(EncodeDate(2024, 2, 17)))", u"2024/02/01"_s);
        // 2024 is a leap year, so February ends on the 29th.
        row("FormatDateTime('yyyy/mm/dd', LastDay(EncodeDate(2024, 2, 17)))", u"2024/02/29"_s);
        // Takes year and month as six digits and gives the first of that month. A wrong character
        // or an empty text gives null, not an error.
        row("FormatDateTime('yyyy/mm/dd', DYM('202403'))", u"2024/03/01"_s);
        row("IsNull(DYM('2024x3'))", u"True"_s);
        row("IsNull(DYM(''))", u"True"_s);
        // A Sunday, and in the next row a Saturday: the two ends of the table of day names.
        row("WeekDay(EncodeDate(2024, 3, 3))", u"日"_s);
        row("WeekDay(EncodeDate(2024, 3, 9))", u"六"_s);
        row("Replicate('ab', 3)", u"ababab"_s);
        row("Replicate('ab', -1)", QString());
        // Each "#A" becomes "A" and a blank, including the one at the end, so the result has a
        // trailing blank.
        row("MARK_TRAN('PO:#A/#A', 'A')", u"PO:A /A "_s);
        row("StrTran('a-b-c', '-', '+')", u"a+b+c"_s);
        // Counts a Chinese character as two positions, starting at 1: 中 takes 1 and 2, 文 takes 3
        // and 4, "a" is 5. Three positions from 3 are therefore "文a".
        row("CCopy('中文ab', 3, 3)", u"文a"_s);
        // The script's 'O''K' is the text O'K. Qt doubles the quote again and wraps the whole as
        // an N'...' literal.
        row("Qt('O''K')", u"N'O''K'"_s);
        row("Qv('x')", u"'x'"_s);
        row("LG3('品名')", u"品名"_s);
        // The empty piece between the two semicolons is kept, which makes four pieces, with "c" at
        // index 3.
        row("SplitCount('a;b;;c')", u"4:c"_s); // StrToArray gives the script a real array
        row("UserIDToPEPNO(2)", u"E002"_s);
        // An unknown key gives empty text, as with the other lookups below, so a report is not
        // stopped by a missing record.
        row("UserIDToPEPNO(9)", QString());
        row("LookProName('P-1001')", u"USB 傳輸線\r\n1 公尺 黑色"_s);
        row("LookW5Name('02')", u"貨運"_s);
        row("LookW5Name('99')", QString());
        row("LookVew6Name('C', 'C02')", u"黑貓宅急便"_s);
        // Has no argument: the currency comes from ReportValues.COIN, which the test body sets to
        // USD.
        row("COIN_Name()", u"美金"_s);
        row("LookAC_Name('1102')", u"銀行存款"_s);
        row("LookA_AT2_Name('4')", u"收入"_s);
        row("LookA_PLA_TotalName('50')", u"☆ 營業毛利 ☆"_s);
        row("LookA_PLA_TotalName('91')", u"☆ 本期稅後淨利(淨損) ☆"_s);
        row("LookA_PLA_TotalName('3')", QString());
        // Counts from 0, so 1 is the second of the two ControlParams; an index past the end, 5,
        // gives null.
        row("_C(1)", u"2.5"_s);
        row("IsNull(_C(5))", u"True"_s);
    }
    void functionsFromExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // init() has cleared ReportValues before this row, so the values that COIN_Name and _C
        // read are filled in here.
        ReportValues.COIN = u"USD"_s;
        ReportValues.ControlParams = {u"A"_s, 2.5};
        // The array is taken apart inside the script, since an expression's result is compared as
        // plain text. SplitCount returns the number of pieces and the fourth one.
        Fixture f(uR"JS(
function SplitCount(text) { var parts = StrToArray(text, ';'); return parts.length + ':' + parts[3]; }
)JS"_s);
        ReportEngine engine(f.report);
        QCOMPARE(Plain(engine.Calc(expression)), expected);
    }

    void datesFollowTheSession()
    {
        DateSys = u"1"_s;
        DateFmt = u"eee/mm/dd"_s;
        ShortDateFormat = DateFmt;
        LangId = 1;
        Fixture f;
        ReportEngine engine(f.report);
        // The account month is a Western year, read through the ROC date format.
        QCOMPARE(Plain(engine.Calc(u"FormatDateTime('yyyy/mm/dd', DYM('202403'))"_s)), u"2024/03/01"_s);
        // The same Sunday gives 日 under LangId 0 and nothing under LangId 1.
        QCOMPARE(Plain(engine.Calc(u"WeekDay(EncodeDate(2024, 3, 3))"_s)), QString());
    }

    void hostFunctionsReachTheWindow()
    {
        Fixture f(uR"JS(
FaxItemAdd('C01', '甲公司', '02-1234', 'a@x.tw', 1, 2);
FaxItemBody(1, '<b>hi</b>');
OLEFromFile('Ole1', '/tmp/a.doc');
)JS"_s);
        ReportEngine engine(f.report);
        engine.Script(); // runs the script's top level
        QCOMPARE(f.host.faxList.size(), size_t(1));
        QCOMPARE(f.host.faxList[0].Name, u"甲公司"_s);
        QCOMPARE(f.host.faxList[0].EndPage, 2);
        QCOMPARE(f.host.faxList[0].Password, QString()); // the default of cPW
        // The body lands in the item that FaxItemAdd had put in the list, so the script has to
        // call the two in this order.
        QCOMPARE(f.host.faxList[0].BodyText, u"<b>hi</b>"_s);
        QCOMPARE(f.host.oleLoads, QStringList{u"Ole1=/tmp/a.doc"_s});
        // The same host is reached from a single expression as from the script, and the list it
        // empties is the one filled above.
        engine.Calc(u"FaxItemClear()"_s);
        QVERIFY(f.host.faxList.empty());
    }

    void runExe2NeedsTheModuleStarter()
    {
        Fixture f;
        ReportEngine engine(f.report);
        // Caught by hand because the message is checked too; QFAIL covers the case that nothing is
        // thrown.
        try {
            engine.Calc(u"RunExe2('A81', 'TA81_f', 'O1')"_s);
            QFAIL("no error raised");
        } catch (const ScriptError& e) {
            QVERIFY2(e.Message().contains(u"無法啟動"_s), qPrintable(e.Message()));
        }
        QStringList started;
        RunExe2Hook = [&](const QString& prog, const QString& form, const QString& data, const QString& read,
                          const QString& comp) { started << prog << form << data << read << comp; };
        engine.Calc(u"RunExe2('A81', 'TA81_f', 'O1')"_s);
        // The script passes three arguments and the hook receives five: the missing two arrive as
        // their defaults, "F" and an empty text.
        QCOMPARE(started, (QStringList{u"A81"_s, u"TA81_f"_s, u"O1"_s, u"F"_s, QString()}));
    }

    // Names the framework does not know (a module's own functions, names nobody registered)
    // reach the handler the report had before, with their arguments as the script gave them.
    void unknownFunctionsReachTheEarlierHandler()
    {
        ReportFunctions().Add(u"function ModuleFn(n: Integer; c: String): String;"_s, u"ERP"_s,
                              u"module's own"_s);
        QStringList calls;
        Fixture f(u"function FromScript() { return ModuleFn(7, 'x'); }"_s,
                  [&](const QString& name, const QVariantList& params) -> QVariant {
                      calls << name + u'(' + Plain(params.value(0)) + u',' + Plain(params.value(1)) + u')';
                      return u"module"_s;
                  });
        ReportEngine engine(f.report);
        QCOMPARE(Plain(engine.Calc(u"FromScript()"_s)), u"module"_s);
        QCOMPARE(Plain(engine.Calc(u"Replicate('z', 2)"_s)), u"zz"_s);
        QCOMPARE(Plain(engine.Calc(u"Unregistered(3.5, 'y')"_s)), u"module"_s);
        // Replicate is not among the calls: the framework answers its own functions and hands on
        // only the names it does not know.
        QCOMPARE(calls, (QStringList{u"ModuleFn(7,x)"_s, u"Unregistered(3.5,y)"_s}));

        // With no earlier handler to turn to, an unknown function has to raise a ScriptError; an
        // empty result would hide the mistake in the template.
        f.report.OnUserFunction = [&f](const QString& name, const QVariantList& params) {
            return FRUserFunction(f.host, name, params, {});
        };
        ReportEngine without(f.report);
        QVERIFY_THROWS_EXCEPTION(ScriptError, without.Calc(u"FromScript()"_s));
        // The registry is shared by the whole process, so the extra function has to go before the
        // tests that follow.
        ReportFunctions().Remove(u"ModuleFn"_s);
    }

    void variablesAreReadByExpressions()
    {
        // Set before the Fixture is made, because its constructor registers the variables together
        // with their values.
        DecimalPlaces.UTI = 4;
        ReportValues.KV = u"O'Neil"_s;
        ReportValues.QDFmt = u"#,##0.00"_s;
        // Not among the globals that init() resets, so the default texts are put back here.
        TFMSGL = TFMSGLTexts{};
        Fixture f;
        AddMemo(f, u"[FML_Page][COMP_TEL]"_s);
        RegisterReportFunctions(f.report); // again: the same variables, once each
        const QStringList names = f.report.variables.Names(u"KX"_s);
        QCOMPARE(names.size(), 33);
        QCOMPARE(names.first(), u"_QTI"_s);
        QCOMPARE(names.last(), u"COMP_BOSS"_s);
        // Variables are stored as expressions: the text is kept as a quoted literal with the inner
        // quote doubled, and evaluating it further down gives O'Neil again.
        QCOMPARE(f.report.variables.Value(u"_KV"_s), u"'O''Neil'"_s);

        ReportEngine engine(f.report);
        const auto calc = [&](const QString& e) { return Plain(engine.Calc(e)); };
        QCOMPARE(calc(u"_QTI + _PTI + _MTI + _UTI + _MTIX"_s), u"10"_s);
        QCOMPARE(calc(u"FormatFloat(_QDFmt, 1234.5)"_s), u"1,234.50"_s);
        QCOMPARE(calc(u"_KV"_s), u"O'Neil"_s);
        // Both variables are a carriage return and a line feed, so they can break lines inside an
        // expression.
        QCOMPARE(calc(u"'a' + c13 + 'b' + _URL_Split"_s), u"a\r\nb\r\n"_s);
        const QVariant today = engine.Calc(u"_Today"_s);
        // Must be a real date-time and not text, so that date functions can take it; it is
        // midnight of LoginDate.
        QCOMPARE(today.typeId(), QMetaType::QDateTime);
        QCOMPARE(today.toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // _Year gives 2 here and not the 2024 of LoginDate. Nothing follows the last two slashes'
        // places because init() cleared _COIN and _ExportType.
        QCOMPARE(calc(u"_Comp + '/' + _Year + '/' + _COIN + '/' + _ExportType"_s), u"001/2//"_s);
        QCOMPARE(calc(u"_IsExport"_s), u"False"_s);
        QCOMPARE(calc(u"FML_ThenNextPage + FML_NextBlank"_s), u"〔接轉下頁〕（以下空白）"_s);
        QCOMPARE(calc(u"COMP_PD + '|' + COMP_PDG + '|' + COMP_EN_PD"_s),
                 u"科沃司資訊股份有限公司|科沃司|Korvex Information Co., Ltd."_s);
        QCOMPARE(calc(u"COMP_ADDR + '|' + COMP_EN_ADDR1 + '|' + COMP_EN_ADDR2 + '|' + COMP_BOSS"_s),
                 u"台北市中山區南京東路二段100號8樓|8F., No.100, Sec. 2, Nanjing E. Rd.|"
                 u"Zhongshan Dist., Taipei City 104, Taiwan|王大明"_s);
        const PreparedReport out = f.Prepare();
        // Names in brackets inside a memo are evaluated during preparation, so the variables work
        // there as they do in expressions.
        QCOMPARE(FindMemo(out.pages.at(0), u"mmVars"_s)->text, u"頁次:(02)2500-1234"_s);
    }

    // The error report previews without a database: the company's variables are empty then.
    void variablesWithoutADatabase()
    {
        Report report;
        report.AddReportPage(u"Page1"_s);
        // Makes the precondition visible: with a database still open, the empty company name below
        // would prove nothing.
        QVERIFY(xDB == nullptr);
        RegisterReportFunctions(report);
        // A quoted empty text and not a missing variable, so an expression that uses it can still
        // be evaluated.
        QCOMPARE(report.variables.Value(u"COMP_PD"_s), u"''"_s);
        QCOMPARE(report.variables.Value(u"_Comp"_s), u"'001'"_s);
    }

    // Label, maker's picture, label, approver's name: the picture goes right after the first
    // label and the blanks after it make room for it before the second label.
    void noteSignShowPlacesThePicture()
    {
        QTemporaryDir dir;
        const QString png = WritePng(dir, u"amy.png"_s);
        // "[#P" asks for the signature picture of the maker, E002, and "[&" for the approver's
        // name, which is looked up by the last two arguments.
        Fixture f(u"NoteSIGN_Show('製表：[#P  核准：[&', 'E002', '', '', 'A81', 'O240301001');"_s);
        f.demo.Exec(u"update E_PEP1 set PICSIN_P1=N'"_s + png + u"' where NO_P1=N'E002'"_s);
        const PreparedReport out = f.Prepare();
        const PreparedPage& page = out.pages.at(0);

        const PreparedMemo* memo = FindMemo(page, u"mmNoteSignin"_s);
        QVERIFY(memo);
        // How many blanks replace the marker depends on the font, so only the form of the text is
        // fixed here.
        static const QRegularExpression shape(u"^製表：( +)  核准：王大明$"_s); // ZENKA signed last
        QVERIFY2(shape.match(memo->text).hasMatch(), qPrintable(memo->text));

        // The pictures are numbered from 0 by their place in the text; this one was not in the
        // band and is made while the script runs.
        const PreparedPicture* picture = FindPicture(page, u"imgKin_0"_s);
        QVERIFY(picture);
        QVERIFY(!picture->image.isNull()); // the maker's file
        QCOMPARE(picture->image.width(), 60);
        // SIGNPIC_W 80 and SIGNPIC_H 40 of the company, in layout units.
        QCOMPARE(picture->rect.width(), UnitsToMm(80));
        QCOMPARE(picture->rect.height(), UnitsToMm(40));
        QCOMPARE(picture->rect.top(), memo->rect.top());

        TextMeasure measure;
        const QFont font = f.signMemo->font;
        // Where the first label ends: the memo's left edge, its inner gap and the measured width
        // of the label.
        const double labelEnd = memo->rect.left() + kMemoGapXMm + measure.Width(u"製表："_s, font);
        // The position is a sum of measured widths, so it is compared with a small tolerance.
        QVERIFY(qAbs(picture->rect.left() - labelEnd) < 1e-6);
        const QString beforeApprover = memo->text.left(memo->text.indexOf(u"  核准"_s));
        // The text with its blanks has to reach at least the picture's right edge, or the picture
        // would cover the second label.
        QVERIFY(memo->rect.left() + kMemoGapXMm + measure.Width(beforeApprover, font)
                >= picture->rect.right());
        QCOMPARE(f.band->Children().size(), size_t(2)); // memo and the picture made for it
    }

    void signPicturesWithoutFilesStayHidden()
    {
        // The first three people fill the markers in turn: "[#P" is E001's picture, "[$P" E002's
        // picture and "[%" the name of E002.
        Fixture f(u"NoteSIGN_Show('[#P[$P|[%', 'E001', 'E002', 'E002', '', '');"_s);
        // Already has the name that the second marker will look for, so it has to be used again
        // and not made a second time.
        auto* kept = f.band->Add<PictureView>(u"imgKin_1"_s);
        kept->SetRect({0, 0, 30, 8});
        f.demo.Exec(u"update E_PEP1 set PICSIN_P1=N'/nonexistent/sign.png' where NO_P1=N'E002'"_s);
        const PreparedReport out = f.Prepare();
        // E001 has no picture file; E002's file does not exist: both pictures stay out.
        QVERIFY(!FindPicture(out.pages.at(0), u"imgKin_0"_s));
        QVERIFY(!FindPicture(out.pages.at(0), u"imgKin_1"_s));
        QCOMPARE(kept->width, 30.0); // an existing picture keeps its size
        QCOMPARE(kept->fileLink, u"/nonexistent/sign.png"_s);
        // The name is filled in even though neither picture could be shown.
        QVERIFY(f.signMemo->text.endsWith(u"|陳美玲"_s));

        ReportEngine engine(f.report);
        engine.Calc(u"NoteSIGNPIC_Show(True)"_s);
        // Having a link is enough here; whether the file exists is not asked.
        QVERIFY(kept->visible); // it has a file link
        QVERIFY(!f.report.Find<PictureView>(u"imgKin_0"_s)->visible); // it has none
        engine.Calc(u"NoteSIGNPIC_Show(False)"_s);
        QVERIFY(!kept->visible);
    }

    void footerDateByReportClass_data()
    {
        QTest::addColumn<int>("reportClass");
        QTest::addColumn<QString>("memoBefore");
        QTest::addColumn<QString>("memoAfter");
        QTest::addColumn<QString>("noteDate"); // pattern; STAMP is the date and time
        QTest::newRow("1 with text") << 1 << u"核准："_s << u"核准："_s << u"^STAMP$"_s;
        QTest::newRow("1 empty") << 1 << QString() << QString() << u"^製表:陳美玲STAMP$"_s;
        // The maker's marker has no name to show and simply disappears, while "[%" becomes the
        // user's name.
        QTest::newRow("2 with text") << 2 << u"製表：[#  列印：[%"_s << u"製表：  列印：陳美玲"_s
                                     << u"^STAMP$"_s;
        // A memo of blanks counts as empty. In class 2 it then receives the end-of-print text, and
        // the maker's name moves into NoteDate.
        QTest::newRow("2 empty") << 2 << u" "_s << u"〔列印完畢〕"_s << u"^製表:陳美玲STAMP$"_s;
        QTest::newRow("11 empty") << 11 << QString() << QString()
                                  << u"^Korvex Information Co\\., Ltd\\.STAMP$"_s;
        QTest::newRow("12 with text") << 12 << u"列印：[%"_s << u"列印：陳美玲"_s << u"^STAMP$"_s;
        // Blanks and a line break also count as empty: the note gets the company's name, and only
        // the two blanks after the break stay in the memo.
        QTest::newRow("12 empty") << 12 << u" \r\n  "_s << u"  "_s
                                  << u"^Korvex Information Co\\., Ltd\\.STAMP$"_s;
        // A class without a rule changes nothing in the memo and sets no NoteDate at all.
        QTest::newRow("other class") << 5 << u"x"_s << u"x"_s << QString();
    }
    void footerDateByReportClass()
    {
        QFETCH(int, reportClass);
        QFETCH(QString, memoBefore);
        QFETCH(QString, memoAfter);
        QFETCH(QString, noteDate);
        ReportValues.UserName = u"陳美玲"_s;
        ReportValues.UserPNO = u"E002"_s;
        Fixture f(u"GetRPTNote(%1);"_s.arg(reportClass));
        f.signMemo->text = memoBefore;
        ReportEngine engine(f.report);
        // Running the script's top level is enough: GetRPTNote works on the memo and variables of
        // the report itself, without a prepared page.
        engine.Script();
        QCOMPARE(f.signMemo->text, memoAfter);
        // The category is there for each class in the table, even the one that sets no date.
        QVERIFY(f.report.variables.Categories().contains(u"Report"_s));
        if (noteDate.isEmpty()) {
            // The variable has to be absent, not just empty.
            QVERIFY(!f.report.variables.Contains(u"NoteDate"_s));
            return;
        }
        // STAMP stands for a blank, the login date and the time in brackets. The date is fixed by
        // init(); the time is the real one, so only its digits are matched.
        const QRegularExpression expected(noteDate.replace(u"STAMP"_s, u" \\(20240301 \\d\\d:\\d\\d\\)"_s));
        const QString value = Plain(engine.Calc(u"NoteDate"_s));
        QVERIFY2(expected.match(value).hasMatch(), qPrintable(value));
    }

    // Every registered framework function has an implementation: none of them falls through to
    // the earlier handler.
    void everyRegisteredFunctionIsImplemented()
    {
        Report report;
        TestHost host(report);
        RegisterReportFunctionTable();
        QStringList fellThrough;
        const Report::UserFunctionHandler earlier = [&](const QString& name, const QVariantList&) {
            fellThrough << name;
            return QVariant();
        };
        // Walks the registered table and not a list of its own, so a function added there without
        // an implementation is found by itself.
        for (const ScriptFunction* function :
             ReportFunctions().InCategory(QString::fromUtf16(kReportFunctionCategory))) {
            try {
                // Called without arguments, because only the way the call takes matters; the
                // results are ignored.
                FRUserFunction(host, function->name, {}, earlier);
            } catch (const std::exception&) {
                // No database here: the lookups fail, which is not falling through.
            }
        }
        // Comparing names and not a count makes a failure list the functions that are not
        // implemented.
        QCOMPARE(fellThrough, QStringList());
    }

private:
    static void AddMemo(Fixture& f, const QString& text)
    {
        auto* memo = f.band->Add<MemoView>(u"mmVars"_s);
        memo->text = text;
        // Starts where the sign-off memo ends, at 3 + 12 = 15, and fills the band exactly to its
        // height of 20.
        memo->SetRect({0, 15, 100, 5});
    }
};

QTEST_MAIN(TestReportFunctions)
#include "tst_report_functions.moc"
