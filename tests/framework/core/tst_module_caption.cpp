// Module window captions from the demo database's APPLIST: display names with and without a
// ".", full-width blanks, the batch wording, the company short name, company and language.
#include "framework/core/module_caption.h"
#include "framework/core/session.h"

#include "framework_db_fixture.h"

#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

// The inputs of ModuleCaption are partly arguments and partly session globals, so a test sets the
// globals first and cleanup puts them back.
class TestModuleCaption : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void caption_data();
    void caption();
    void formTypeIsQuotedIntoTheStatement();

private:
    std::unique_ptr<test::DemoDb> demo_;
};

void TestModuleCaption::init()
{
    demo_ = std::make_unique<test::DemoDb>();
    // One name has no dot, one has full-width blanks at both ends and inside, and one has a title
    // of 300 characters, to reach the limit on titles.
    demo_->Exec(QStringLiteral(u"insert into APPLIST (FAPFNAME, FSHOWNAME) values "
                               u"(N'TA6S_f', N'A6S.存位查詢'), (N'TNoDot_f', N'無點名稱'), "
                               u"(N'TBlank_f', N'　B01.　存貨　明細　'), (N'TLong_f', N'L01.")
                + QString(300, u'x') + QStringLiteral("')"));
    // Drops the insert from the log, so the count of statements in caption() starts at zero.
    demo_->db().Log().Clear();
}

void TestModuleCaption::cleanup()
{
    demo_.reset();
    CompCode.clear();
    PrgId.clear();
    LangId = 0;
    ModCaption.clear();
    CompShortName.clear();
    StockAsBatch = false;
    NoCompInCaption = false;
}

// The usual caption is the code before the dot, a blank, the title and the company in brackets, as
// in A6D 庫存查詢(001).
void TestModuleCaption::caption_data()
{
    QTest::addColumn<QString>("formType");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("prgId");
    QTest::addColumn<QString>("compCode");
    QTest::addColumn<int>("langId");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<bool>("stockAsBatch");
    QTest::addColumn<bool>("noComp");
    QTest::addColumn<QString>("expected");

    const QString none;
    QTest::newRow("display name") << u"TA6D_f"_s << none << u"A81"_s << u"001"_s << 0 << none << false
                                  << false << u"A6D 庫存查詢(001)"_s;
    // A language other than 0 is added after the company as #2.
    QTest::newRow("language") << u"TA6D_f"_s << none << u"A81"_s << u"001"_s << 2 << none << false << false
                              << u"A6D 庫存查詢(001#2)"_s;
    QTest::newRow("short name") << u"TA6D_f"_s << none << u"A81"_s << u"002"_s << 0 << u"科沃司二廠"_s
                                << false << false << u"A6D 庫存查詢 (科沃司二廠)(002)"_s;
    // The switch drops the whole bracket: language 1 does not appear either.
    QTest::newRow("no company in caption")
        << u"TA6D_f"_s << none << u"A81"_s << u"001"_s << 1 << none << false << true << u"A6D 庫存查詢"_s;
    QTest::newRow("no company") << u"TA6D_f"_s << none << u"A81"_s << QString() << 0 << none << false << false
                                << u"A6D 庫存查詢"_s;
    // 存位 becomes 批號 when StockAsBatch is set and the program is A6D_D or A6D_G; the rows below
    // take away one condition at a time.
    QTest::newRow("batch in A6D_D") << u"TA6S_f"_s << none << u"A6D_D"_s << u"001"_s << 0 << none << true
                                    << false << u"A6S 批號查詢(001)"_s;
    QTest::newRow("batch in A6D_G") << u"TA6S_f"_s << none << u"A6D_G"_s << u"001"_s << 0 << none << true
                                    << false << u"A6S 批號查詢(001)"_s;
    QTest::newRow("batch elsewhere") << u"TA6S_f"_s << none << u"A81"_s << u"001"_s << 0 << none << true
                                     << false << u"A6S 存位查詢(001)"_s;
    QTest::newRow("batch not asked") << u"TA6S_f"_s << none << u"A6D_D"_s << u"001"_s << 0 << none << false
                                     << false << u"A6S 存位查詢(001)"_s;
    // Without a dot the code counts as empty, and the blank between code and title remains in
    // front.
    QTest::newRow("name without dot") << u"TNoDot_f"_s << none << u"A81"_s << u"001"_s << 0 << none << false
                                      << false << u" 無點名稱(001)"_s;
    // A form type that is not in APPLIST gives neither code nor title, just that blank and the
    // company. The fallback is for an empty form type.
    QTest::newRow("unknown form type")
        << u"TNone_f"_s << none << u"A81"_s << u"001"_s << 0 << none << false << false << u" (001)"_s;
    // Full-width blanks are removed inside the title as well as at its ends.
    QTest::newRow("full-width blanks") << u"TBlank_f"_s << none << u"A81"_s << u"001"_s << 0 << none << false
                                       << false << u"B01 存貨明細(001)"_s;
    // The title is cut to 255 of its 300 characters; the code L01 and its blank are not counted.
    QTest::newRow("long title") << u"TLong_f"_s << none << u"A81"_s << u"001"_s << 0 << none << false << false
                                << u"L01 "_s + QString(255, u'x') + u"(001)"_s;
    // The fallback text is used whole, so no blank is put in front of it.
    QTest::newRow("fallback") << QString() << u"自訂標題"_s << u"A81"_s << u"001"_s << 0 << none << false
                              << false << u"自訂標題(001)"_s;
    QTest::newRow("nothing") << QString() << QString() << u"A81"_s << u"001"_s << 0 << none << false << false
                             << u"(001)"_s;
}

void TestModuleCaption::caption()
{
    QFETCH(QString, formType);
    QFETCH(QString, fallback);
    QFETCH(QString, prgId);
    QFETCH(QString, compCode);
    QFETCH(int, langId);
    QFETCH(QString, shortName);
    QFETCH(bool, stockAsBatch);
    QFETCH(bool, noComp);
    QFETCH(QString, expected);
    PrgId = prgId;
    CompCode = compCode;
    LangId = langId;
    CompShortName = shortName;
    StockAsBatch = stockAsBatch;
    NoCompInCaption = noComp;
    // A leftover value shows whether ModuleCaption really sets ModCaption besides returning the
    // caption.
    ModCaption = QStringLiteral("stale");

    QCOMPARE(ModuleCaption(formType, fallback), expected);
    QCOMPARE(ModCaption, expected);
    // An empty form type needs no query; otherwise one select is enough, also when it finds
    // nothing.
    QCOMPARE(demo_->Statements().size(), formType.isEmpty() ? 0 : 1);
}

void TestModuleCaption::formTypeIsQuotedIntoTheStatement()
{
    CompCode = QStringLiteral("001");
    // The name is written into the statement as a literal, so its apostrophe must be doubled.
    // Nothing matches it, hence the bare company.
    QCOMPARE(ModuleCaption(QStringLiteral("T'x"), QString()), QStringLiteral(" (001)"));
    QCOMPARE(demo_->Statements(),
             QStringList{QStringLiteral("select FSHOWNAME from APPLIST where FAPFNAME=N'T''x'")});
}

QTEST_MAIN(TestModuleCaption)
#include "tst_module_caption.moc"
