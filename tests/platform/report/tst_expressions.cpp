// Memo expressions, the function registry, user-function handlers and the report script.
#include "platform/format/decimal.h"
#include "platform/report/engine/function_registry.h"
#include "platform/report/engine/memo_text.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/engine/script_error.h"
#include "platform/report/engine/standard_functions.h"
#include "report_engine_fixture.h"

#include <QtTest>

using namespace kx;
using namespace kx::report;
using namespace kx::report::test;

// Runs report expressions through a real ReportEngine and checks the values, the side effects or
// the text of the ScriptError they raise. Most tests build a fresh Fixture, place the order
// dataset on a row, and call Calc for a single expression or Prepare for a whole report with its
// script. Splitting of memo text, parsing of declarations and the registry are tested directly,
// without an engine. The engine works on the fixture's report, so variables, handlers and script
// set on that report are what expressions see, and datasets must outlive the report they are bound
// to.
class TestExpressions : public QObject {
    Q_OBJECT

private:
    // A report over two orders (the second has a null remark) with a few variables.
    struct Fixture {
        // Declared before the report so that it is destroyed after it: the report is bound to raw
        // pointers into this data.
        OrderData data = MakeOrders(2, 2);
        Report report;
        Fixture()
        {
            report.AddReportPage(QStringLiteral("Page1"));
            report.BindDataset(QStringLiteral("HVED"), data.orders.get());
            report.BindDataset(QStringLiteral("VED"), data.lines.get());
            report.variables.AddCategory(QStringLiteral("KX"));
            // A variable's value is itself an expression, so a text needs its own quotes inside
            // the string: '001' evaluates to the text 001, while the bare 2 below evaluates to a
            // number.
            report.variables.Set(QStringLiteral("KX"), QStringLiteral("_Comp"), QStringLiteral("'001'"));
            report.variables.Set(QStringLiteral("KX"), QStringLiteral("_QTI"), QStringLiteral("2"));
            report.variables.Set(QStringLiteral("KX"), QStringLiteral("c13"),
                                 QStringLiteral(" Chr(13) + Chr(10) "));
            // Refers to another variable by name, so reading Label has to evaluate _Comp as well
            // and gives "No. 001".
            report.variables.Set(QStringLiteral("KX"), QStringLiteral("Label"),
                                 QStringLiteral("'No. ' + _Comp"));
        }
    };

private slots:
    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row, so
    // the two names must stay in step.
    void evaluates_data();
    void evaluates();
    void nullFieldsReadAsEmpty();
    void decimalFieldsAreNumbers();
    void rejects_data();
    void rejects();
    void splitsMemoText();
    void parsesDeclarations();
    void registryKeepsCategoriesInOrder();
    void userFunctionsReachEarlierHandlers();
    void unknownFunctionWithoutHandlerIsAnError();
    void scriptSeesObjectsVariablesAndFunctions();
    void scriptErrorsNameTheLine();
    void scriptErrorsNameReportObjectAndLine_data();
    void scriptErrorsNameReportObjectAndLine();
};

// Each row is an expression and its value on the first order, whose number is O0001, amount 203
// and date 1 March 2024. The type of the expected value matters too, because evaluates() picks its
// comparison by it.
void TestExpressions::evaluates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // arithmetic and Pascal precedence
    QTest::newRow("precedence") << "1 + 2 * 3" << QVariant(7);
    QTest::newRow("parentheses") << "(1 + 2) * 3" << QVariant(9);
    // div and mod bind as tightly as *, and div drops the fraction: 7 div 2 is 3, times 10 is 30,
    // plus 7 mod 2, which is 1, gives 31.
    QTest::newRow("div mod") << "7 div 2 * 10 + 7 mod 2" << QVariant(31);
    QTest::newRow("division") << "7 / 2" << QVariant(3.5);
    QTest::newRow("unary minus") << "-(2 - 5)" << QVariant(3);
    QTest::newRow("hex") << "$FF" << QVariant(255);
    QTest::newRow("comparison") << "(1 < 2) and not (2 >= 3)" << QVariant(true);
    QTest::newRow("not equal") << "1 <> 1" << QVariant(false);
    // Both sides are true, so xor gives false where or would give true.
    QTest::newRow("xor") << "(1 = 1) xor (2 = 2)" << QVariant(false);
    // texts
    QTest::newRow("concat") << "'a' + 'b'" << QVariant(QStringLiteral("ab"));
    QTest::newRow("quote") << "'it''s'" << QVariant(QStringLiteral("it's"));
    // Character codes join directly onto the quoted pieces around them, with no + between: #13#10
    // becomes the CR LF in the middle.
    QTest::newRow("char codes") << "'A'#13#10'B'" << QVariant(QStringLiteral("A\r\nB"));
    // With a text on one side, + joins instead of adding, and the number is turned into text.
    QTest::newRow("number + text") << "'No.' + 5" << QVariant(QStringLiteral("No.5"));
    QTest::newRow("IIF true") << "IIF(2 > 1, 'yes', 'no')" << QVariant(QStringLiteral("yes"));
    // Nope is not a known function, so evaluating the branch not taken would raise an error; the
    // row passes only if IIF is lazy.
    QTest::newRow("IIF only the branch taken")
        << "IIF(1 = 1, 'ok', Nope(1))" << QVariant(QStringLiteral("ok"));
    // fields, in every spelling templates use
    QTest::newRow("field") << "HVED.\"NO_DH\"" << QVariant(QStringLiteral("O0001"));
    QTest::newRow("field in angles") << "<HVED.\"NO_DH\">" << QVariant(QStringLiteral("O0001"));
    QTest::newRow("field any case") << "hved.no_dh" << QVariant(QStringLiteral("O0001"));
    QTest::newRow("field arithmetic") << "<HVED.\"AMO_DH\"> * 2" << QVariant(2 * 203);
    // The > that closes the field name is followed directly by =. It must be read as the end of
    // the name and then an equality test, 203 = 203, not as the operator >=.
    QTest::newRow("field >= glued") << "<HVED.\"AMO_DH\">=203" << QVariant(true);
    QTest::newRow("date field") << "FormatDateTime('yyyy/mm/dd', <HVED.\"DAT_DH\">)"
                                << QVariant(QStringLiteral("2024/03/01"));
    // The eee year counts from 1911, so 2024 prints as 113.
    QTest::newRow("era date") << "FormatDateTime('eee/mm/dd', <HVED.\"DAT_DH\">)"
                              << QVariant(QStringLiteral("113/03/01"));
    QTest::newRow("date equality") << "<HVED.\"DAT_DH\"> = EncodeDate(2024, 3, 1)" << QVariant(true);
    // variables are expressions themselves
    QTest::newRow("text variable") << "_Comp" << QVariant(QStringLiteral("001"));
    QTest::newRow("variable in angles") << "<_QTI> + 1" << QVariant(3);
    // The stored expression has spaces at both ends, which must not end up in the result.
    QTest::newRow("variable expression") << "c13" << QVariant(QStringLiteral("\r\n"));
    QTest::newRow("variable using variable") << "Label" << QVariant(QStringLiteral("No. 001"));
    // standard functions
    QTest::newRow("Copy") << "Copy('abcdef', 2, 3)" << QVariant(QStringLiteral("bcd"));
    QTest::newRow("Pos") << "Pos('c', 'abc')" << QVariant(3);
    // Length counts characters, not encoded bytes: these two characters take six bytes in UTF-8.
    QTest::newRow("Length") << "Length('報表')" << QVariant(2);
    QTest::newRow("Trim Upper") << "UpperCase(Trim('  ab '))" << QVariant(QStringLiteral("AB"));
    QTest::newRow("FormatFloat") << "FormatFloat('#,##0.00', 1234.5)" << QVariant(QStringLiteral("1,234.50"));
    QTest::newRow("Format") << "Format('%2.2n', [1234.5])" << QVariant(QStringLiteral("1,234.50"));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, which makes 6. Rounding
    // halves up would give 3 + 4 = 7.
    QTest::newRow("Round to even") << "Round(2.5) + Round(3.5)" << QVariant(6);
    // Trunc cuts towards zero; rounding down would give -3.
    QTest::newRow("Trunc") << "Trunc(-2.7)" << QVariant(-2);
    QTest::newRow("StrToInt") << "StrToInt('42') + 1" << QVariant(43);
    // Days count from Sunday as 1, and 3 March 2024 is a Sunday.
    QTest::newRow("DayOfWeek") << "DayOfWeek(EncodeDate(2024, 3, 3))" << QVariant(1);
    // Brackets nested in an expression read the same value as without them. No page has been
    // prepared yet, so Page# is 0 and the sum is 1.
    QTest::newRow("nested brackets") << "[Page#] + 1" << QVariant(1);
    QTest::newRow("function without parentheses") << "YearOf(Date) > 2000" << QVariant(true);
    // A time without a date sits on day zero of the Pascal date scale, 30 December 1899, hence the
    // year.
    QTest::newRow("time of day") << "FormatDateTime('yyyy', Time)" << QVariant(QStringLiteral("1899"));
    // Day zero with no time part comes back as a time, midnight, rather than as a date in 1899.
    QTest::newRow("time survives the script")
        << "IIF(1 = 1, EncodeDate(1899, 12, 30), 0)" << QVariant(QTime(0, 0));
}

// Builds a new fixture and engine for every row, so no row can see variables or a cursor position
// left by another.
void TestExpressions::evaluates()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    Fixture f;
    ReportEngine engine(f.report);
    // Field expressions read the dataset's current row, so the cursor must be on the first order
    // before Calc.
    f.data.orders->First();
    const QVariant value = engine.Calc(expression);
    // Numbers are compared by value, so it does not matter which numeric type the engine returns.
    // Other results must match as variants.
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(value.toDouble(), expected.toDouble());
    else if (expected.typeId() == QMetaType::Int)
        QCOMPARE(value.toLongLong(), expected.toLongLong());
    else
        QCOMPARE(value, expected);
}

// A null text reads as '' and a null number as 0 inside expressions; shown alone it is empty.
void TestExpressions::nullFieldsReadAsEmpty()
{
    Fixture f;
    ReportEngine engine(f.report);
    // Record numbers start at 1; this is the second order, the one with the null remark.
    f.data.orders->SetRecNo(2);
    // The field on its own keeps its null. Only when an operator uses it, as in the next two
    // checks, does it act as an empty text.
    QVERIFY(engine.Calc(QStringLiteral("<HVED.\"REM_DH\">")).isNull());
    QCOMPARE(engine.Calc(QStringLiteral("<HVED.\"REM_DH\"> = ''")), QVariant(true));
    QCOMPARE(engine.Calc(QStringLiteral("'[' + <HVED.\"REM_DH\"> + ']'")), QVariant(QStringLiteral("[]")));
    // Back on the first order, which has a remark, the same comparison must fail; this shows that
    // the earlier match came from the null.
    f.data.orders->SetRecNo(1);
    QCOMPARE(engine.Calc(QStringLiteral("<HVED.\"REM_DH\"> = ''")), QVariant(false));
}

// DECIMAL columns hold exact decimals; in expressions they add up as numbers instead of
// joining as texts.
void TestExpressions::decimalFieldsAreNumbers()
{
    // Declared before the report, which keeps only the pointer passed to BindDataset.
    Dataset amounts;
    amounts.Load(std::vector<FieldDef>{{QStringLiteral("AMO"), FieldType::Decimal},
                                       {QStringLiteral("TAX"), FieldType::Decimal}},
                 [n = 0](QVariantList& row) mutable {
                     // The loader calls this until it returns false: the first call fills the
                     // single row, the second ends the load.
                     if (n++ > 0)
                         return false;
                     // The two amounts are written with different numbers of decimals, so the sum
                     // below also covers operands of unequal scale.
                     row = {QVariant::fromValue(*format::Decimal::FromText(u"12300.0000")),
                            QVariant::fromValue(*format::Decimal::FromText(u"615.5"))};
                     return true;
                 });
    Report report;
    report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("T"), &amounts);
    ReportEngine engine(report);
    // 12300 + 615.5 is 12915.5; joined as texts, the operands would give "12300.0000615.5".
    QCOMPARE(engine.Calc(QStringLiteral("<T.\"AMO\"> + <T.\"TAX\">")).toDouble(), 12915.5);
    // The comparison must be numeric too: as texts, "12300" sorts before "9000" and the result
    // would be 'small'.
    QCOMPARE(engine.Calc(QStringLiteral("IIF(<T.\"AMO\"> > 9000, 'big', 'small')")),
             QVariant(QStringLiteral("big")));
}

// Covers errors of syntax, lookup, argument count and argument value. Where parsing fails, the
// text looked for is the expression itself; elsewhere it is the name or value at fault.
void TestExpressions::rejects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("mentioned"); // the message names the culprit
    QTest::newRow("dangling operator") << "1 +"
                                       << "1 +";
    QTest::newRow("open string") << "'abc"
                                 << "'abc";
    QTest::newRow("missing field") << "HVED.\"NOPE_DH\""
                                   << "NOPE_DH";
    QTest::newRow("unbound dataset") << "<XYZ.\"A\">"
                                     << "XYZ";
    QTest::newRow("unknown name in angles") << "<Nobody>"
                                            << "Nobody";
    QTest::newRow("too few arguments") << "Copy('abc')"
                                       << "Copy";
    QTest::newRow("IIF arity") << "IIF(1, 2)"
                               << "IIF";
    // COUNT has to be told which band to count, so an empty argument list is an error, not 0.
    QTest::newRow("count without band") << "COUNT()"
                                        << "COUNT";
    // The argument count is right here and the call fails only on the value, so the message must
    // quote that value.
    QTest::newRow("bad date") << "YearOf('not a date')"
                              << "not a date";
}

void TestExpressions::rejects()
{
    QFETCH(QString, expression);
    QFETCH(QString, mentioned);
    Fixture f;
    ReportEngine engine(f.report);
    // QFAIL leaves the test function, so the message is checked only when Calc has thrown. An
    // exception of a type other than ScriptError is not caught here.
    try {
        engine.Calc(expression);
        QFAIL("no error raised");
    } catch (const ScriptError& e) {
        QVERIFY2(e.Message().contains(mentioned), qPrintable(e.Message()));
    }
}

void TestExpressions::splitsMemoText()
{
    // The sample has brackets nested in an expression, a closing bracket inside a quoted text, an
    // empty pair and a bracket that is never closed. It must split into text, expression, text,
    // expression, text.
    const std::vector<MemoTextPart> parts = SplitMemoText(
        QStringLiteral("第 [Page#] 頁 [IIF([Page#] = 1, ']', 'x')] [] [open"));
    QCOMPARE(parts.size(), size_t(5));
    QCOMPARE(parts[0].text, QStringLiteral("第 "));
    QVERIFY(parts[1].expression);
    QCOMPARE(parts[1].text, QStringLiteral("Page#"));
    QCOMPARE(parts[2].text, QStringLiteral(" 頁 "));
    // Neither the ] of the inner [Page#] nor the one in quotes ends this expression; only the
    // bracket that matches the opening one does.
    QCOMPARE(parts[3].text, QStringLiteral("IIF([Page#] = 1, ']', 'x')"));
    QVERIFY(!parts[4].expression);
    // An empty pair and an unclosed bracket are plain text, and they merge with the spaces around
    // them into one part.
    QCOMPARE(parts[4].text, QStringLiteral(" [] [open"));
    // Returns just the expressions, in order and without their brackets; the dash between them is
    // dropped.
    QCOMPARE(MemoExpressions(QStringLiteral("[HVED.\"NO_DH\"]-[HVED.\"DAT_DH\"]")),
             QStringList({QStringLiteral("HVED.\"NO_DH\""), QStringLiteral("HVED.\"DAT_DH\"")}));
}

// Parses Pascal headers as templates and modules write them, with uneven spacing, mixed case and
// an optional closing semicolon.
void TestExpressions::parsesDeclarations()
{
    const ScriptFunction rounded = ParseDeclaration(
        QStringLiteral("function Rounded(nV: Double; nDec: Integer=0; cRnd: Char='1'): Double;"));
    QCOMPARE(rounded.name, QStringLiteral("Rounded"));
    QVERIFY(!rounded.procedure);
    QCOMPARE(rounded.resultType, QStringLiteral("Double"));
    QCOMPARE(rounded.params.size(), size_t(3));
    QVERIFY(!rounded.params[0].hasDefault);
    // Defaults are stored as values, not source text: 0 reads as an integer, and '1' loses its
    // quotes.
    QCOMPARE(rounded.params[1].defaultValue.toInt(), 0);
    QCOMPARE(rounded.params[2].defaultValue.toString(), QStringLiteral("1"));

    // Names separated by commas share the type that follows: four strings, two integers and cPW
    // make seven parameters.
    const ScriptFunction fax = ParseDeclaration(
        QStringLiteral("procedure FaxItemAdd( cID , cName , cFaxNum ,cMail : string ;BeginPage ,EndPage "
                       ":Integer ; cPW : String = '' );"));
    QVERIFY(fax.procedure);
    QCOMPARE(fax.params.size(), size_t(7));
    QCOMPARE(fax.params[3].name, QStringLiteral("cMail"));
    QCOMPARE(fax.params[5].type, QStringLiteral("Integer"));
    // The default here is an empty text, so hasDefault is what tells it apart from a parameter
    // with no default.
    QVERIFY(fax.params[6].hasDefault);
    QCOMPARE(fax.params[6].defaultValue.toString(), QString());

    QCOMPARE(
        ParseDeclaration(QStringLiteral("procedure OLEFromFile(cObjName : String ; cFilePath : String )"))
            .params.size(),
        size_t(2));
    // Empty parentheses mean no parameters, not one without a name.
    QCOMPARE(ParseDeclaration(QStringLiteral("procedure FaxItemClear( );")).params.size(), size_t(0));
    QCOMPARE(ParseDeclaration(QStringLiteral("Function LG3(cTXT: string ) : string ;")).resultType,
             QStringLiteral("string"));
    QCOMPARE(ParseDeclaration(QStringLiteral("function _C(nID : integer): Variant; ")).name,
             QStringLiteral("_C"));

    // A function must state its result type; only a procedure may leave it out.
    QVERIFY_THROWS_EXCEPTION(ScriptError, ParseDeclaration(QStringLiteral("function NoResult(a: Integer);")));
    QVERIFY_THROWS_EXCEPTION(ScriptError, ParseDeclaration(QStringLiteral("var X: Integer;")));
}

// Names are matched without regard to case, while categories and entries keep the order in which
// they were first added.
void TestExpressions::registryKeepsCategoriesInOrder()
{
    FunctionRegistry registry;
    registry.Add(QStringLiteral("function B1: Integer"), QStringLiteral("KX"), QStringLiteral("b"));
    registry.Add(QStringLiteral("function A1: Integer"), QStringLiteral("ctOther"), QStringLiteral("a"));
    registry.Add(QStringLiteral("function B2(x: Integer): Integer"), QStringLiteral("KX"),
                 QStringLiteral(u"取得"));
    // Registering again replaces the entry where it stands.
    registry.Add(QStringLiteral("function b1(x: String): String"), QStringLiteral("KX"),
                 QStringLiteral("b again"));
    // KX stays first because it was added first; sorting by name without regard to case would put
    // ctOther ahead of it.
    QCOMPARE(registry.Categories(), QStringList({QStringLiteral("KX"), QStringLiteral("ctOther")}));
    const auto kx = registry.InCategory(QStringLiteral("KX"));
    QCOMPARE(kx.size(), size_t(2));
    // The second registration matched B1 in spite of its case. It kept the first place but took
    // over the new spelling and description, so the category still has two entries.
    QCOMPARE(kx[0]->name, QStringLiteral("b1"));
    QCOMPARE(kx[0]->description, QStringLiteral("b again"));
    QCOMPARE(kx[1]->description, QStringLiteral(u"取得"));
    QCOMPARE(registry.IndexOf(QStringLiteral("B2")), registry.IndexOf(QStringLiteral("b2")));

    // The standard set is there for the designer's function list.
    FunctionRegistry& standard = ReportFunctions();
    // Find's result is tested as a condition, and the name serves as the failure message, so a
    // missing function is named in the log.
    for (const char* name : {"Copy", "FormatFloat", "FormatDateTime", "IntToStr", "Round", "Date"})
        QVERIFY2(standard.Find(QString::fromLatin1(name)), name);
    QVERIFY(standard.Categories().contains(QStringLiteral("ctString")));
}

// The framework replaces the report's handler with its own and hands every name it does not know
// to the one it replaced.
void TestExpressions::userFunctionsReachEarlierHandlers()
{
    Fixture f;
    // A registry of its own, handed to the engine below, keeps these two extra functions out of
    // the shared one that ReportFunctions() returns.
    FunctionRegistry registry;
    AddStandardFunctions(registry);
    registry.Add(QStringLiteral("function Rounded(nV: Double; nDec: Integer=0; cRnd: Char='1'): Double;"),
                 QStringLiteral("KX"), QStringLiteral(u"四捨五入"));
    registry.Add(QStringLiteral("function ModuleName(cCode: String): String;"), QStringLiteral("ERP"),
                 QStringLiteral("module's own"));

    QStringList earlierCalls;
    f.report.OnUserFunction = [&](const QString& name, const QVariantList& params) -> QVariant {
        earlierCalls << name;
        if (name.compare(QStringLiteral("ModuleName"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("M-") + params.value(0).toString();
        // This name is never registered. An unknown function is still offered to the handler
        // before it counts as an error, so Unregistered(4) gives 40.
        if (name == QStringLiteral("Unregistered"))
            return params.value(0).toInt() * 10;
        return {};
    };
    QVariantList roundedParams;
    // A copy of the handler, taken before the next line replaces it. If the new handler called
    // report.OnUserFunction instead, it would call itself without end.
    const Report::UserFunctionHandler earlier = f.report.OnUserFunction;
    f.report.OnUserFunction = [&](const QString& name, const QVariantList& params) -> QVariant {
        // The expression below writes the name in lower case and the script writes it as declared,
        // so the match must ignore case.
        if (name.compare(QStringLiteral("ROUNDED"), Qt::CaseInsensitive) == 0) {
            roundedParams = params;
            // A fixed result, whatever the arguments: it shows that the value comes from this
            // handler, and it is why the script's Rounded(1.005, 2) also yields 2.35.
            return 2.35;
        }
        return earlier ? earlier(name, params) : QVariant();
    };
    f.report.script = QStringLiteral(
        "function FromScript() { return ModuleName('7') + '/' + Rounded(1.005, 2); }");

    ReportEngine engine(f.report, registry);
    QCOMPARE(engine.Calc(QStringLiteral("rounded(2.345, 2)")).toDouble(), 2.35);
    // Must be checked before FromScript() runs, since that calls Rounded again and overwrites the
    // captured arguments.
    QCOMPARE(roundedParams, QVariantList({2.345, 2, QStringLiteral("1")})); // the default filled in
    QCOMPARE(engine.Calc(QStringLiteral("ModuleName('A')")).toString(), QStringLiteral("M-A"));
    QCOMPARE(engine.Calc(QStringLiteral("Unregistered(4)")).toInt(), 40);
    // Goes from expression to script function to handler: ModuleName('7') gives M-7, and Rounded
    // adds 2.35 after the slash.
    QCOMPARE(engine.Calc(QStringLiteral("FromScript()")).toString(), QStringLiteral("M-7/2.35"));
    // Rounded is absent because the newer handler answered it. The second ModuleName comes from
    // the script, so script calls follow the same chain as expressions.
    QCOMPARE(earlierCalls,
             QStringList({QStringLiteral("ModuleName"), QStringLiteral("Unregistered"),
                          QStringLiteral("ModuleName")}));
}

// The fixture sets no handler, so nothing can answer Mystery. The message must hold both the
// function's name and the whole expression around it.
void TestExpressions::unknownFunctionWithoutHandlerIsAnError()
{
    Fixture f;
    ReportEngine engine(f.report);
    try {
        engine.Calc(QStringLiteral("1 + Mystery(2)"));
        QFAIL("no error raised");
    } catch (const ScriptError& e) {
        QVERIFY2(e.Message().contains(QStringLiteral("Mystery")), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(QStringLiteral("1 + Mystery(2)")), qPrintable(e.Message()));
    }
}

// Prepares a two-row report whose script counts rows, changes the memo and sets a variable, then
// reads the script's state back through Calc.
void TestExpressions::scriptSeesObjectsVariablesAndFunctions()
{
    Fixture f;
    ReportPage* page = f.report.ReportPages().front();
    Band* band = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 0, 10,
                         QStringLiteral("HVED"));
    // This text is replaced by the event handler before each print. The handler is found by its
    // name, the memo's name followed by OnBeforePrint.
    AddMemo(band, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"), {0, 0, 30, 5});
    f.report.script = QStringLiteral(R"JS(
var rows = 0;
function ScriptYear() { return new Date(2024, 0, 5).getFullYear(); }
function OnBeginDoc() { Set('Started', "'yes'"); }
function mmNoOnBeforePrint(Sender) {
  rows++;
  Sender.FontBold = Calc('<HVED."AMO_DH">') > 300;
  Sender.Text = '[HVED."NO_DH"]/' + Get('_Comp') + '/' + Copy('xyz', 2, 1) + '/' + Engine.PageNo;
}
)JS");
    ReportEngine engine(f.report);
    PreparedReport out;
    QVERIFY(engine.Prepare(out));
    // Set stores the expression text, inner quotes included; Calc on the next line evaluates it to
    // plain yes.
    QCOMPARE(f.report.variables.Value(QStringLiteral("Started")), QStringLiteral("'yes'"));
    QCOMPARE(engine.Calc(QStringLiteral("Started")).toString(), QStringLiteral("yes"));
    // Expressions can read the script's global variables, and the counter outlives Prepare: one
    // increment for each of the two orders.
    QCOMPARE(engine.Calc(QStringLiteral("rows")).toInt(), 2);
    // The registered Date function does not take JavaScript's Date away from the script.
    QCOMPARE(engine.Calc(QStringLiteral("ScriptYear()")).toInt(), 2024);
    const auto memos = MemosOf(out.pages.at(0));
    QCOMPARE(memos.size(), size_t(2));
    // The brackets in the text assigned by the handler are evaluated after it returns, giving
    // O0001. The rest was built by the script: Get returns the evaluated 001, Copy('xyz', 2, 1) is
    // y, and the page number is 1.
    QCOMPARE(memos[0]->text, QStringLiteral("O0001/001/y/1"));
    QVERIFY(!memos[0]->font.bold()); // 203
    QCOMPARE(memos[1]->text, QStringLiteral("O0002/001/y/1"));
    QVERIFY(memos[1]->font.bold()); // 403
    // Set keeps non-text values as literals.
    engine.Script().SetVariable(QStringLiteral("Count"), 12);
    // The stored 12 takes part as a number, giving 13.
    QCOMPARE(engine.Calc(QStringLiteral("Count + 1")).toInt(), 13);
}

void TestExpressions::scriptErrorsNameTheLine()
{
    Fixture f;
    // The syntax error is on the second line of the script, so the line number in the message must
    // count from 1.
    f.report.script = QStringLiteral("var a = 1;\nvar b = ;\n");
    ReportEngine engine(f.report);
    PreparedReport out;
    try {
        engine.Prepare(out);
        QFAIL("no error raised");
    } catch (const ScriptError& e) {
        QVERIFY2(e.Message().contains(QStringLiteral(u"第 2 行")), qPrintable(e.Message()));
    }
    // A Prepare that throws must still clear the running state, or the report would go on looking
    // busy.
    QVERIFY(!f.report.IsRunning());
}

// Each row pairs a script with a memo text and lists every fragment the message must contain:
// always the report file, plus the object, handler, line or cause where they apply.
void TestExpressions::scriptErrorsNameReportObjectAndLine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("memoText");
    QTest::addColumn<QStringList>("named");
    const QString file = QStringLiteral("/reports/A81_orders.fr3");
    QTest::newRow("script does not compile")
        << QStringLiteral("var a = 1;\nvar b = ;\n") << QStringLiteral("[1]")
        << QStringList{file, QStringLiteral(u"第 2 行")};
    // Boom receives null, so y.no fails on the script's third line. The message must give that
    // line and also the memo whose expression made the call.
    QTest::newRow("script function called by a memo")
        << QStringLiteral("function Boom(x) {\n  var y = x;\n  return y.no.deeper;\n}")
        << QStringLiteral("[Boom(null)]")
        << QStringList{file, QStringLiteral(u"物件「mmTotal」"), QStringLiteral(u"第 3 行")};
    QTest::newRow("function fails in an event")
        << QStringLiteral("function mmTotalOnBeforePrint(Sender) {\n  Sender.Text = '' + StrToInt('x');\n}")
        << QStringLiteral("[1]")
        << QStringList{file, QStringLiteral("mmTotalOnBeforePrint"), QStringLiteral(u"第 2 行"),
                       QStringLiteral(u"不是有效的整數")};
    // There is no script here, so the row expects the file and the object but no line number.
    QTest::newRow("memo expression does not compile")
        << QString() << QStringLiteral("[1 +]") << QStringList{file, QStringLiteral(u"物件「mmTotal」")};
}

void TestExpressions::scriptErrorsNameReportObjectAndLine()
{
    QFETCH(QString, script);
    QFETCH(QString, memoText);
    QFETCH(QStringList, named);
    Fixture f;
    ReportPage* page = f.report.ReportPages().front();
    // A title band prints without a dataset, so the memo and its event are reached even though no
    // rows are involved.
    Band* title = AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 10);
    AddMemo(title, QStringLiteral("mmTotal"), memoText, {0, 0, 40, 5});
    f.report.script = script;
    // Only gives the report a name for its messages; the report itself is built in memory here.
    f.report.SetFileName(QStringLiteral("/reports/A81_orders.fr3"));
    ReportEngine engine(f.report);
    PreparedReport out;
    try {
        // Script, event and memo errors all surface from this one call.
        engine.Prepare(out);
        QFAIL("no error raised");
    } catch (const ScriptError& e) {
        for (const QString& part : named)
            QVERIFY2(e.Message().contains(part), qPrintable(e.Message()));
    }
}

// Supplies main(), which runs the slots. The moc file is included below because a Q_OBJECT class
// declared in a .cpp needs its generated code in the same source file.
QTEST_MAIN(TestExpressions)
#include "tst_expressions.moc"
