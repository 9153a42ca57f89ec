/*
 * Fills the session globals from the command line or from development defaults, then derives
 * colours, folders and the remaining values from them. FrameworkStartup drives the steps in a
 * fixed order: reset, read, derive, then install the shared services. The helpers pass almost
 * nothing to each other directly; they communicate through the globals, so a step must come after
 * the ones whose globals it reads.
 */
#include "framework/core/startup.h"
#include "framework/core/erp_sql_functions.h"

#include "framework/core/activation_handler.h"
#include "framework/core/date_format.h"
#include "framework/core/form_hooks.h"
#include "framework/core/message_lookup.h"
#include "framework/core/pub_form.h"
#include "framework/core/session.h"
#include "framework/core/shared_queries.h"
#include "framework/core/work_dir.h"
#include "platform/base/native_path.h"
#include "platform/os/debugger.h"
#include "platform/os/executable.h"
#include "platform/os/keyboard.h"
#include "platform/os/os_version.h"
#include "platform/os/session_info.h"
#include "platform/os/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <stdexcept>

namespace kx {

namespace {

// n counts from 1; a parameter that was not passed reads as an empty text.
QString Param(const QStringList& args, int n) { return n <= args.size() ? args.at(n - 1) : QString(); }

int IntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool DevelopmentModeOn(const StartupOptions& o)
{
    // An explicit option wins even when it is false, so a caller can read the command line while a
    // debugger is attached.
    if (o.developmentMode)
        return *o.developmentMode;
    return os::DebuggerAttached();
}

// PrgId and UserNo are not set here; they stay empty and 0, as ResetSession left them.
void ReadDevelopmentDefaults(const StartupOptions& o)
{
    CompCode = QStringLiteral("001");
    UserCode = QStringLiteral("ZENKA");
    Param3 = QStringLiteral("ZENKA");
    LoginDate = QDate::currentDate();
    const QString systemFormat = o.systemShortDateFormat.value_or(
        QLocale::system().dateFormat(QLocale::ShortFormat));
    // "ee" in the system's format marks era years and selects both DateSys and the matching
    // three-digit year format.
    const bool era = systemFormat.contains(QStringLiteral("ee"));
    DateSys = era ? QStringLiteral("1") : QStringLiteral("2");
    DateFmt = era ? QStringLiteral("eee/mm/dd") : QStringLiteral("yyyy/mm/dd");
    ShortDateFormat = DateFmt;
    RightsOn = QStringLiteral("Y");
    Param11.clear();
    Param12.clear();
    AreaRect = ParseAreaRect(QStringLiteral("0,0,600,800"));
    LangId = 0;
    if (o.shiftHeld.value_or(os::KeyHeld(os::ModifierKey::Shift)))
        LangId = 1;
    // Tested after Shift, so with both keys held LangId ends as 3.
    if (o.ctrlHeld.value_or(os::KeyHeld(os::ModifierKey::Control)))
        LangId = 3;
}

QString WithoutTrailingSeparator(QString dir)
{
    // Stops at one character so that the root "/" is not reduced to an empty path.
    while (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    return dir;
}

void SetColours(const StartupOptions& o)
{
    std::optional<int> bits = o.displayBitsPerPixel ? o.displayBitsPerPixel : os::DisplayBitsPerPixel();
    if (!bits) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            throw std::runtime_error("No screen to read the colour depth from");
        bits = screen->depth();
    }
    // Displays of 8 bits or fewer get the same silver as the dialogs.
    PreviewColor = *bits <= 8 ? QColor(0xC0, 0xC0, 0xC0) : QColor(206, 206, 196);
    DlgColor = QColor(0xC0, 0xC0, 0xC0);
}

void SetFolders(const StartupOptions& o)
{
    ExeDir = WithoutTrailingSeparator(
        o.exeDir.value_or(QFileInfo(FromNativePath(os::ExecutablePath())).absolutePath()));
    BmpDir = ExeDir + QStringLiteral("/bmp");
    TmpDir = WithoutTrailingSeparator(QString::fromStdWString(os::SystemTempPath()));
    if (TmpDir.isEmpty())
        TmpDir = QDir::rootPath() == u"/" ? QStringLiteral("/tmp") : QStringLiteral("C:");
    IniDir = QFileInfo(ExeDir + QStringLiteral("/ini")).isDir() ? ExeDir + QStringLiteral("/ini") : QString();
    // Needs TmpDir and ExeDir from above. The call is split because an empty o.now would replace
    // MakeWorkDir's default clock and throw when called.
    WorkDir = o.now ? MakeWorkDir(TmpDir, ExeDir, o.now) : MakeWorkDir(TmpDir, ExeDir);
    OsInfo = os::GetOsInfo();
    OsMajor = OsInfo.major;
    OsMinor = OsInfo.minor;
}

// Clears what an earlier start-up in the same process may have left, since neither reader sets
// every value.
void ResetSession()
{
    for (QString* text : {&CompCode, &UserCode, &Param3, &PrgId, &DateFmt, &DateSys, &RightsOn, &Param11,
                          &Param12, &CurPrgId, &YmFmt, &ShortDateFormat})
        text->clear();
    UserNo = 0;
    LangId = 0;
    Param14 = false;
    AreaRect.reset();
    LoginDate = QDate::currentDate();
    DlgResult.clear();
}

} // namespace

void ReadSessionCommandLine(const QStringList& args)
{
    CompCode = Param(args, 1);
    UserCode = Param(args, 2);
    Param3 = Param(args, 3);
    UserNo = IntOr(Param(args, 4), 0);
    PrgId = Param(args, 5);
    DateFmt = Param(args, 8);
    ShortDateFormat = DateFmt;
    // The format, parameter 8, is read before the date, parameter 7, because parsing depends on
    // it. A date that does not parse becomes today.
    LoginDate = ParseDate(Param(args, 7), ShortDateFormat).value_or(QDate::currentDate());
    DateSys = Param(args, 9);
    RightsOn = Param(args, 10);
    Param11 = Param(args, 11);
    // A quoted empty SQL literal stands for no text here.
    if (Param11 == u"''" || Param11 == u"N''")
        Param11.clear();
    Param12 = Param(args, 12);
    AreaRect = ParseAreaRect(Param(args, 13));
    Param14 = Param(args, 14) == u"T";
    bool ok = false;
    // The leading zero makes a missing parameter read as 0 and leaves "3" as 3, while "-1" becomes
    // "0-1" and throws.
    const QString lang = QStringLiteral("0") + Param(args, 15);
    LangId = lang.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(lang).toStdString());
}

std::optional<AreaRectValue> ParseAreaRect(const QString& text)
{
    const QStringList parts = text.split(u',');
    // "0,0,600,800" gives top 0, left 0, height 600, width 800; three or five parts give no area.
    if (text.isEmpty() || parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt; // a broken host area must not stop the module from starting
    }
    return AreaRectValue{v[0], v[1], v[2], v[3]};
}

void FrameworkStartup(const StartupOptions& o)
{
    QLocale::setDefault(QLocale::system());
    DevelopmentMode = DevelopmentModeOn(o);
    ResetSession();
    if (DevelopmentMode)
        ReadDevelopmentDefaults(o);
    else
        ReadSessionCommandLine(o.arguments);
    // Read from the arguments in both modes, as neither reader sets it.
    TopMin = IntOr(Param(o.arguments, 6), 47);

    IsRemoteSession = os::IsRemoteSession();
    CurPrgId = PrgId;
    // Drops the last three characters and then the slashes: yyyy/mm/dd becomes yyyy/mm, then
    // yyyymm. qMax keeps the length at 0 for a format shorter than three characters.
    YmFmt = DateFmt.left(qMax(0, DateFmt.size() - 3)).remove(u'/');

    SetColours(o);
    HintGridEdit = QStringLiteral(u"|Ctrl-Del 刪行，Insert 插行");
    HintReadOnly = QStringLiteral(u"|本欄唯讀");
    HintTitleClick = QStringLiteral(u"點選抬頭可集體設定");
    ZoomFactor = 1.0;
    SetFolders(o);

    const QString icon = ExeDir + QStringLiteral("/ZENKA.ICO");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));

    InstallErpSqlFunctions();
    CreateSharedQueries();
    InstallMessageLookup();
    CreatePub_f();
    InstallActivationHandler();
    InstallFormHooks();
    // The builders are static, so they are replaced by fresh ones here.
    ModuleLockTables() = {};
}

std::array<TLockTable, 2>& ModuleLockTables()
{
    static std::array<TLockTable, 2> tables;
    return tables;
}

void FrameworkFinalize()
{
    // The path is cleared only after its removal; a second call then gets an empty path and
    // removes nothing.
    RemoveWorkDir(WorkDir, ExeDir);
    WorkDir.clear();
    DlgResult.clear();
}

} // namespace kx
