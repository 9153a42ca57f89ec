#pragma once
// The session of a framework module: who works, for which company, in which program, with
// which date format and language, and where the module's folders are. Set once by
// FrameworkStartup (startup.h) and read everywhere; the module starter changes CurPrgId and
// CompCode for the duration of one start only.
#include "platform/os/os_version.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace kx {

class Connection;

// Host area for module forms: top, left, height, width.
struct AreaRectValue {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    friend bool operator==(const AreaRectValue&, const AreaRectValue&) = default;
};

extern QString CompCode; // company (公司別), parameter 1
extern QString UserCode; // user (使用者), parameter 2
extern QString Param3; // read, not used
extern int UserNo; // USR_W5 of the rights table, parameter 4
extern QString PrgId; // program id (程式名), parameter 5
extern int TopMin; // smallest top of module forms in the host area, parameter 6
extern QDate LoginDate; // parameter 7
extern QString DateFmt; // short date format, parameter 8
extern QString DateSys; // "1" ROC era dates, "2" Gregorian, parameter 9
extern QString RightsOn; // "Y" checks rights, parameter 10
extern QString Param11;
extern QString Param12;
extern std::optional<AreaRectValue> AreaRect; // parameter 13; empty when it does not split in four
extern bool Param14;
extern int LangId; // parameter 15

extern QString CurPrgId;
extern QString YmFmt;
extern bool IsRemoteSession;
extern bool DevelopmentMode; // defaults replaced the command line (a debugger was attached)

// The framework connection: queries without a connection of their own run on it. Set by
// SetFrameworkConnection (pub_form.h); null while no session is open.
extern Connection*& xDB;

extern QColor DlgColor; // background of the framework's dialogs
extern QColor PreviewColor; // background of the report preview

extern QString HintGridEdit;
extern QString HintReadOnly;
extern QString HintTitleClick;

extern QString ExeDir;
extern QString BmpDir;
extern QString TmpDir;
extern QString IniDir;
extern QString WorkDir;
extern os::OsInfo OsInfo;
extern unsigned OsMajor;
extern unsigned OsMinor;
extern double ZoomFactor;

// Results handed back by framework dialogs just before they close.
extern QVariantList DlgResult;

// The process's short date format and date separator, as the session set them.
extern QString ShortDateFormat;
inline constexpr QChar DateSeparator = u'/';

} // namespace kx
