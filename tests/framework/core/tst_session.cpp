/*
 * Starts the framework with chosen options and checks the session globals it fills: parameters,
 * date formats, folders, colours and language. Most tests build a StartupOptions, call
 * FrameworkStartup and compare globals, and cleanup() then calls FrameworkFinalize so that the
 * next test begins from a finished session. The date conversion and form activation tests call
 * their functions directly. The work folder test uses two separate probe processes, since the
 * clash it checks arises between running programs.
 */
#include "framework/core/activation_handler.h"
#include "framework/core/date_format.h"
#include "framework/core/session.h"
#include "framework/core/startup.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace kx;

namespace {

// The fifteen start parameters in order, so parameter n sits at index n - 1. Tests change a copy
// and leave this list as it is.
const QStringList Full = {"002", "MARY", "x",  "12",  "PRG01",         "60", "2026/12/01", "yyyy/mm/dd",
                          "2",   "Y",    "''", "p12", "10,20,500,700", "T",  "3"};

// Here n counts from 1, as the parameters do: With(13, v) replaces index 12, the area rectangle.
// It must lie between 1 and 15.
QStringList With(int n, const QString& value)
{
    QStringList args = Full;
    args[n - 1] = value;
    return args;
}

// The key states are set explicitly so that a key held down on the test machine cannot change the
// language.
void Start(const QStringList& args, bool dev = false, const QString& sysFormat = "yyyy/MM/dd")
{
    StartupOptions o;
    o.arguments = args;
    o.developmentMode = dev;
    o.systemShortDateFormat = sysFormat;
    o.shiftHeld = false;
    o.ctrlHeld = false;
    FrameworkStartup(o);
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    // Must run before the first start: the temporary folder is taken from TMPDIR, and
    // foldersAndColours compares TmpDir with this path.
    void initTestCase() { qputenv("TMPDIR", tmp.path().toLocal8Bit()); }
    // Also runs after a test whose start threw, so finalizing has to cope with a start that did
    // not complete.
    void cleanup() { FrameworkFinalize(); }

    // Without parameters the texts stay empty and the numbers take their defaults, such as 47 for
    // TopMin and today for the login date.
    void noParameters()
    {
        Start({});
        for (const QString* text : {&CompCode, &UserCode, &PrgId, &DateFmt, &DateSys, &RightsOn, &Param11,
                                    &Param12, &CurPrgId, &ShortDateFormat})
            QVERIFY2(text->isEmpty(), qPrintable(*text));
        QCOMPARE(UserNo, 0);
        QCOMPARE(TopMin, 47);
        QCOMPARE(LoginDate, QDate::currentDate());
        QCOMPARE(LangId, 0);
        QVERIFY(!AreaRect);
        QVERIFY(!Param14);
    }

    void fullCommandLine()
    {
        Start(Full);
        QCOMPARE(CompCode, "002");
        QCOMPARE(UserCode, "MARY");
        QCOMPARE(UserNo, 12);
        QCOMPARE(PrgId, "PRG01");
        QCOMPARE(CurPrgId, "PRG01");
        QCOMPARE(TopMin, 60);
        QCOMPARE(LoginDate, QDate(2026, 12, 1));
        QCOMPARE(DateFmt, "yyyy/mm/dd");
        QCOMPARE(ShortDateFormat, "yyyy/mm/dd");
        // The month format is derived from the date format by dropping the day and the separators:
        // yyyy/mm/dd becomes yyyymm.
        QCOMPARE(YmFmt, "yyyymm");
        QCOMPARE(DateSys, "2");
        QCOMPARE(RightsOn, "Y");
        // Parameter 11 was passed as two apostrophes, an empty SQL literal, and is stored as an
        // empty text.
        QCOMPARE(Param11, "");
        QCOMPARE(Param12, "p12");
        QVERIFY(AreaRect);
        QCOMPARE(*AreaRect, (AreaRectValue{10, 20, 500, 700}));
        QVERIFY(Param14);
        QCOMPARE(LangId, 3);
        QCOMPARE(HintReadOnly, QStringLiteral(u"|本欄唯讀"));
    }

    // Each row replaces one parameter of the full list and names the global it should affect.
    // Unusable values fall back to a default instead of stopping the start; the exception, a
    // language that is not a number, has its own test.
    void singleParameters_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("N'' param 11 is empty") << 11 << "N''"
                                               << "Param11"
                                               << "";
        QTest::newRow("other param 11 kept") << 11 << "N'A'"
                                             << "Param11"
                                             << "N'A'";
        // The rectangle needs exactly four numbers. Three parts, five parts or letters leave
        // AreaRect without a value, shown here as <empty>.
        QTest::newRow("area with three parts") << 13 << "10,20,500"
                                               << "AreaRect"
                                               << "<empty>";
        QTest::newRow("area with five parts") << 13 << "1,2,3,4,5"
                                              << "AreaRect"
                                              << "<empty>";
        QTest::newRow("area not numbers") << 13 << "a,b,c,d"
                                          << "AreaRect"
                                          << "<empty>";
        QTest::newRow("user number not a number") << 4 << "abc"
                                                  << "UserNo"
                                                  << "0";
        QTest::newRow("top not a number") << 6 << "x"
                                          << "TopMin"
                                          << "47";
        QTest::newRow("login date not a date") << 7 << "2026/13/40"
                                               << "LoginDate" << QDate::currentDate().toString(Qt::ISODate);
        // The comparison is case-sensitive, so a lower-case t leaves the flag off.
        QTest::newRow("param 14 needs exactly T") << 14 << "t"
                                                  << "Param14"
                                                  << "false";
        // An empty language counts as 0, unlike a text that is not a number, which throws.
        QTest::newRow("language empty") << 15 << ""
                                        << "LangId"
                                        << "0";
    }
    void singleParameters()
    {
        QFETCH(int, n);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        Start(With(n, value));
        // A row for a further global needs its own branch below. Otherwise got stays null, which
        // compares equal to an expected empty text.
        QString got;
        if (field == u"Param11")
            got = Param11;
        if (field == u"AreaRect")
            got = AreaRect ? QString::number(AreaRect->top) : QStringLiteral("<empty>");
        if (field == u"UserNo")
            got = QString::number(UserNo);
        if (field == u"TopMin")
            got = QString::number(TopMin);
        if (field == u"LoginDate")
            got = LoginDate.toString(Qt::ISODate);
        if (field == u"Param14")
            got = Param14 ? "true" : "false";
        if (field == u"LangId")
            got = QString::number(LangId);
        QCOMPARE(got, expected);
    }

    // The login date is read with the format given in parameter 8, so indexes 6 and 7 have to
    // change together. Era year 115 + 1911 = 2026, the same day as in the full command line.
    void eraLoginDate()
    {
        QStringList args = Full;
        args[6] = "115/12/01";
        args[7] = "eee/mm/dd";
        args[8] = "1";
        Start(args);
        QCOMPARE(LoginDate, QDate(2026, 12, 1));
        QCOMPARE(YmFmt, "eeemm");
    }

    // An unreadable language is the one parameter error here that ends the start, with a
    // std::runtime_error.
    void languageNotANumberStopsStart()
    {
        StartupOptions o;
        o.arguments = With(15, "x");
        o.developmentMode = false;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FrameworkStartup(o));
    }

    // In development mode the date settings follow the system's short date format: a two-letter
    // era year becomes eee with date system 1, and a four-digit year gives date system 2. Shift
    // selects language 1 and Ctrl language 3, with Ctrl deciding when both are held.
    void developmentDefaults_data()
    {
        QTest::addColumn<QString>("systemFormat");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("dateFmt");
        QTest::addColumn<QString>("ymFmt");
        QTest::addColumn<QString>("dateSys");
        QTest::addColumn<int>("langId");
        QTest::newRow("gregorian") << "yyyy/MM/dd" << false << false << "yyyy/mm/dd"
                                   << "yyyymm"
                                   << "2" << 0;
        QTest::newRow("era system format") << "ee/MM/dd" << false << false << "eee/mm/dd"
                                           << "eeemm"
                                           << "1" << 0;
        QTest::newRow("shift held") << "yyyy/MM/dd" << true << false << "yyyy/mm/dd"
                                    << "yyyymm"
                                    << "2" << 1;
        QTest::newRow("ctrl wins over shift") << "yyyy/MM/dd" << true << true << "yyyy/mm/dd"
                                              << "yyyymm"
                                              << "2" << 3;
    }
    void developmentDefaults()
    {
        QFETCH(QString, systemFormat);
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        StartupOptions o;
        // The other parameters are passed too but must be ignored: the company comes out as 001
        // although 002 was given, and the program id is empty.
        o.arguments = With(6, "55"); // parameter 6 counts in both modes
        o.developmentMode = true;
        o.systemShortDateFormat = systemFormat;
        o.shiftHeld = shift;
        o.ctrlHeld = ctrl;
        FrameworkStartup(o);
        QCOMPARE(CompCode, "001");
        QCOMPARE(UserCode, "ZENKA");
        QCOMPARE(Param3, "ZENKA");
        QCOMPARE(PrgId, "");
        QCOMPARE(RightsOn, "Y");
        QCOMPARE(LoginDate, QDate::currentDate());
        QCOMPARE(*AreaRect, (AreaRectValue{0, 0, 600, 800}));
        QCOMPARE(TopMin, 55);
        // QTEST compares a value with the named column of the current row. ShortDateFormat is
        // checked against the dateFmt column too, because both globals must hold the same format.
        QTEST(DateFmt, "dateFmt");
        QTEST(ShortDateFormat, "dateFmt");
        QTEST(YmFmt, "ymFmt");
        QTEST(DateSys, "dateSys");
        QTEST(LangId, "langId");
    }

    // Era years are the Gregorian year minus 1911: 1999 gives 88, which eee pads to 088 and ee
    // leaves as 88, while 1915 gives 4 with a single e. Text between apostrophes is copied without
    // them.
    void dateFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("eee") << "eee/mm/dd" << QDate(2026, 12, 4) << "115/12/04";
        QTest::newRow("eee padded") << "eee/mm/dd" << QDate(1999, 1, 2) << "088/01/02";
        QTest::newRow("ee") << "ee/mm/dd" << QDate(1999, 1, 2) << "88/01/02";
        QTest::newRow("e") << "e/m/d" << QDate(1915, 3, 9) << "4/3/9";
        QTest::newRow("gregorian") << "yyyy/mm/dd" << QDate(2026, 12, 14) << "2026/12/14";
        QTest::newRow("month-year") << "eeemm" << QDate(2026, 2, 1) << "11502";
        QTest::newRow("quoted literal") << "yyyy'年'mm" << QDate(2026, 2, 1) << QStringLiteral(u"2026年02");
    }
    void dateFormats()
    {
        QFETCH(QString, format);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(FormatDate(format, date), text);
        // Only formats with two slashes are parsed back. The month-year rows carry no day, so
        // their text cannot yield the original date.
        if (format.count(u'/') == 2)
            QCOMPARE(ParseDate(text, format), std::optional<QDate>(date));
    }

    // A month 13, an empty text, 30 February and an empty format all give no value, so calendar
    // validity is checked as well as the shape of the text.
    void parseRejects()
    {
        QVERIFY(!ParseDate("115/13/01", "eee/mm/dd"));
        QVERIFY(!ParseDate("", "yyyy/mm/dd"));
        QVERIFY(!ParseDate("2026/02/30", "yyyy/mm/dd"));
        QVERIFY(!ParseDate("2026/02/03", ""));
        // An era year too large to carry into the Gregorian calendar is no date.
        QVERIFY(!ParseDate("2147483647/01/01", "eee/mm/dd"));
        // 2147483000 fits a 32-bit int, but adding 1911 gives 2147484911, above the maximum of
        // 2147483647.
        QVERIFY(!ParseDate("2147483000/01/01", "eee/mm/dd"));
        // Minutes are written nn because mm already means the month.
        QCOMPARE(FormatDateTime("yyyy/mm/dd hh:nn:ss", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
                 "2026/01/02 03:04:05");
    }

    void foldersAndColours()
    {
        QTemporaryDir exe;
        QDir(exe.path()).mkdir("ini");
        StartupOptions o;
        o.developmentMode = false;
        // The trailing slash is there on purpose: ExeDir must come out without it, or the derived
        // paths would hold a double slash.
        o.exeDir = exe.path() + "/";
        FrameworkStartup(o);
        QCOMPARE(ExeDir, exe.path());
        // BmpDir is set although no bmp folder was created, whereas IniDir depends on its folder
        // existing, as the end of this test shows.
        QCOMPARE(BmpDir, exe.path() + "/bmp");
        QCOMPARE(IniDir, exe.path() + "/ini");
        QCOMPARE(TmpDir, tmp.path());
        QVERIFY2(WorkDir.startsWith(tmp.path() + "/ZENKA5/"), qPrintable(WorkDir));
        QVERIFY(QFileInfo(WorkDir).isDir());
        QCOMPARE(DlgColor, QColor(192, 192, 192));
        QCOMPARE(PreviewColor, QColor(206, 206, 196)); // offscreen screens are 32 bits deep

        // An empty work folder goes at the end; one with files stays.
        const QString first = WorkDir;
        FrameworkFinalize();
        QVERIFY(!QFileInfo::exists(first));
        FrameworkStartup(o);
        QFile keep(WorkDir + "/keep.txt");
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        const QString second = WorkDir;
        FrameworkFinalize();
        QVERIFY(QFileInfo::exists(second + "/keep.txt"));

        // With the folder gone, the next start must leave IniDir empty and not keep the path from
        // the earlier start.
        QDir(exe.path()).rmdir("ini");
        FrameworkStartup(o);
        QCOMPARE(IniDir, "");
    }

    // The change lies between 8 and 16 bits: up to 8 the preview has the dialog's grey, from 16 on
    // its own shade. Setting the depth in the options makes the result independent of the screen.
    void previewColourFollowsColourDepth_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QColor>("preview");
        QTest::newRow("4 bits") << 4 << QColor(192, 192, 192);
        QTest::newRow("8 bits") << 8 << QColor(192, 192, 192);
        QTest::newRow("16 bits") << 16 << QColor(206, 206, 196);
        QTest::newRow("32 bits") << 32 << QColor(206, 206, 196);
    }

    void previewColourFollowsColourDepth()
    {
        QFETCH(int, bits);
        QFETCH(QColor, preview);
        StartupOptions o;
        o.developmentMode = false;
        o.displayBitsPerPixel = bits;
        FrameworkStartup(o);
        QCOMPARE(PreviewColor, preview);
        QCOMPARE(DlgColor, QColor(192, 192, 192));
    }

    void environmentCannotSwitchDevelopmentModeOn()
    {
        // Only an attached debugger turns the development defaults on in a normal run.
        qputenv("KX_DEVELOPMENT_MODE", "1");
        // developmentMode is left unset here, so the start has to decide by itself; the other
        // tests that start the framework set it.
        StartupOptions o;
        o.arguments = Full;
        FrameworkStartup(o);
        // Removed before the checks, because a failing check returns at once and would leave the
        // variable set for later tests.
        qunsetenv("KX_DEVELOPMENT_MODE");
        QVERIFY(!DevelopmentMode);
        QCOMPARE(CompCode, "002");
    }

    // Both probes get the same time value and thus want the same folder name. The first takes it,
    // and the second finds it in use and creates its own folder of that name inside.
    void twoProcessesInTheSameMillisecondNest()
    {
        QTemporaryDir own;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", own.path());
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessEnvironment(env);
            p->start(KX_SESSION_PROBE, {"--time", "07123"});
            QVERIFY(p->waitForStarted());
            // Waiting for the first probe's output before starting the second fixes which of them
            // gets the outer folder.
            QVERIFY(p->waitForReadyRead(10000));
        }
        const QString dirA = QString::fromUtf8(a.readLine()).trimmed();
        const QString dirB = QString::fromUtf8(b.readLine()).trimmed();
        QCOMPARE(dirA, own.path() + "/ZENKA5/07123");
        QCOMPARE(dirB, dirA + "/07123");
        // B leaves first and removes its empty folder; then A's is empty and goes too.
        for (QProcess* p : {&b, &a}) {
            // The probe stays alive, holding its folder, until its input arrives; the line and the
            // closed channel let it finish.
            p->write("\n");
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(10000));
            QCOMPARE(p->exitCode(), 0);
        }
        QVERIFY(!QFileInfo::exists(dirA));
        // The parent folder shared by the work folders stays, even when nothing is left in it.
        QVERIFY(QFileInfo::exists(own.path() + "/ZENKA5"));
    }

    // A resizable form of 150 x 100 is maximized on activation, but a fixed one of the same size
    // is left alone. A minimized form is maximized whatever its normal size, here 400 x 300, and
    // must lose its minimized state as well.
    void activationRestoresTinyForms()
    {
        QWidget tiny;
        tiny.resize(150, 100);
        tiny.show();
        RestoreActiveForm(&tiny);
        QVERIFY(tiny.windowState() & Qt::WindowMaximized);

        QWidget fixed;
        fixed.setFixedSize(150, 100);
        fixed.show();
        RestoreActiveForm(&fixed);
        QVERIFY(!(fixed.windowState() & Qt::WindowMaximized));

        QWidget minimised;
        minimised.resize(400, 300);
        minimised.showMinimized();
        RestoreActiveForm(&minimised);
        QVERIFY(minimised.windowState() & Qt::WindowMaximized);
        QVERIFY(!(minimised.windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
