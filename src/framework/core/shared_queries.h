#pragma once
// The three work queries every framework routine shares. They have no connection of their
// own, so they always run on xDB as it is at that moment; start-up creates them.
#include "platform/data/query.h"

namespace kx {

extern Query* qyPub1; // layouts, module names, the clean-up before xDB disconnects
extern Query* qyPub2; // KeyUpsert, HasRight, GetAutoNo
extern Query* qyPub3; // the master code checks, left open on the row they found

// Creates the three queries unless they exist; they live until the process ends.
void CreateSharedQueries();

// Shared query 1, 2 or 3, created first when start-up has not run (a tool, a test).
Query& SharedQuery(int number);

} // namespace kx
