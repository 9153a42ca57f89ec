#pragma once
// Where the demo module keeps its database: KXDEMO_DATABASE, else KXDemo.db next to the program.
#include <QString>

namespace kx {

QString DemoDatabaseFile();

} // namespace kx
