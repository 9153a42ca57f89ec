#pragma once
// Nested event loops for calls that block the GUI thread: timers, sockets and painting go on,
// while user input that arrives meanwhile is dropped, never kept and replayed afterwards. A
// modal window opened from inside such a loop runs its own deeper loop and gets input as usual.
#include <QEventLoop>

namespace kx {

// Runs loop until it quits.
void RunBusyLoop(QEventLoop& loop);

// Waits ms milliseconds the same way.
void BusyWait(int ms);

} // namespace kx
