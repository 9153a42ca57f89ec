#pragma once
// The folder KXDemo treats as its own: KXDEMO_FOLDER when set, else the executable's folder.
// An installed KXDemo lies where users cannot write, but it keeps its database, its working
// report copies and the other modules' programs next to itself; its starter gives it a
// per-user folder holding links to the installed files instead.
#include <QString>

#include <optional>

namespace kx {

std::optional<QString> DemoProgramFolder();

} // namespace kx
