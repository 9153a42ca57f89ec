#pragma once
// Self-update in three generations, steered by the first command-line parameter:
// the normal run downloads base_NEW.ext and starts it with "Update"; that run replaces the
// program file with itself and starts it with "NEW"; the "NEW" run deletes the _NEW file.
#include <QString>

namespace kx {

enum class RunModeKind { Normal, Update, New, Other };

// Trimmed and upper-cased: "UPDATE" and "NEW"; empty is the normal run.
RunModeKind ClassifyRunMode(const QString& runMode);

struct ProgramFileNames {
    QString fileName; // KXRemote.exe
    QString base; // KXRemote
    QString extension; // .exe, with its dot; empty when there is none

    QString NewName() const { return base + QStringLiteral("_NEW") + extension; }
    // The program file an "_NEW" file stands in for (kxremote_new.exe -> kxremote.exe), or
    // empty when base does not end in "_NEW".
    QString UpdateTargetName() const;
};

ProgramFileNames ProgramFileNamesOf(const QString& exeFullPath);

// True in builds made for a system package: the package manager owns the program file.
bool BuiltForPackage();

// Why this program must not replace its own file, as the solution lines of a message, or
// empty when it may: it came from a system package, or this user cannot write its folder.
// Either way the update is the package manager's (or the administrator's) job; replacing the
// file behind the package manager's back would leave its records wrong.
QString SelfUpdateRefusal(const QString& exeFolder, bool packaged);

// Replaces target with a copy of source through a temporary file and an atomic rename, trying
// again for up to waitMs while the target is still locked by the old process. On failure the
// target is untouched, no temporary file remains, and error says why.
bool ReplaceProgramFile(const QString& source, const QString& target, int waitMs, QString* error);

} // namespace kx
