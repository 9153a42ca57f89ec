/*
 * Defines the session's global variables with the values they hold until FrameworkStartup runs.
 */
#include "framework/core/session.h"

#include "platform/data/default_connection.h"

namespace kx {

// A reference to the pointer that DefaultConnection returns, not a copy: assigning xDB changes the
// default connection itself.
Connection*& xDB = DefaultConnection();
QString CompCode;
QString UserCode;
QString Param3;
int UserNo = 0;
QString PrgId;
// FrameworkStartup uses the same 47 when parameter 6 is absent or no integer.
int TopMin = 47;
QDate LoginDate;
QString DateFmt;
QString DateSys;
QString RightsOn;
QString Param11;
QString Param12;
std::optional<AreaRectValue> AreaRect;
bool Param14 = false;
int LangId = 0;

QString CurPrgId;
QString YmFmt;
bool IsRemoteSession = false;
bool DevelopmentMode = false;

QColor DlgColor(0xC0, 0xC0, 0xC0);
QColor PreviewColor(206, 206, 196);

QString HintGridEdit;
QString HintReadOnly;
QString HintTitleClick;

QString ExeDir;
QString BmpDir;
QString TmpDir;
QString IniDir;
QString WorkDir;
os::OsInfo OsInfo;
unsigned OsMajor = 0;
unsigned OsMinor = 0;
double ZoomFactor = 1.0;

QVariantList DlgResult;
QString ShortDateFormat;

} // namespace kx
