#pragma once
// The remote-support tools the launcher offers.
#include <QString>
#include <array>

namespace kx {

struct TRApp {
    QString Name; // sub-folder below the tool folder, and the tool's key on the server
    QString ExeName; // executable inside that sub-folder
};

// Indexed 1 to 6 by the Tag of the tool's button; entry 0 is unused.
using TRAppTable = std::array<TRApp, 7>;

TRAppTable MakeRApps();

} // namespace kx
