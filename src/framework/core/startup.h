#pragma once
// Framework start-up: reads the session contract of the command line (or the development
// defaults) and sets every session value, before the application's own code runs.
#include "framework/core/session.h"

#include "framework/core/lock_table.h"

#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

namespace kx {

struct StartupOptions {
    // Positional parameters 1..15 (the program name not included).
    QStringList arguments;
    // Development mode replaces the command line by fixed defaults; by default it is on only
    // while a debugger is attached. Tests set it here; a normal run has no other switch.
    std::optional<bool> developmentMode;
    // The system's short date format; by default the system locale's.
    std::optional<QString> systemShortDateFormat;
    std::optional<bool> shiftHeld;
    std::optional<bool> ctrlHeld;
    // Colour depth of the display; by default the system's, else the primary screen's.
    std::optional<int> displayBitsPerPixel;
    // Folder of the executable; by default the running program's.
    std::optional<QString> exeDir;
    // Clock for the work folder names.
    std::function<QTime()> now;
};

// Sets all session values. Throws std::runtime_error when parameter 15 is not a number.
// Needs the QApplication to exist (screen depth, icon, activation handler).
void FrameworkStartup(const StartupOptions& options);

// Removes the work folder when it is empty and resets the session values.
void FrameworkFinalize();

// The running module's two record-lock statement builders, made fresh by each start-up.
std::array<TLockTable, 2>& ModuleLockTables();

// Sets the session values the command line carries (parameters 1..15, the program name not
// included). Throws std::runtime_error when parameter 15 is not a number.
void ReadSessionCommandLine(const QStringList& arguments);

// Splits "top,left,height,width"; nullopt unless there are exactly four integers.
std::optional<AreaRectValue> ParseAreaRect(const QString& text);

} // namespace kx
