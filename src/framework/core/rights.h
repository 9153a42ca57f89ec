#pragma once
// Program rights of the session's user, from the rights table VEW5.
namespace kx {

// Whether the user may use right level (0 = run the program, 1 to 9 its further rights; 8 and
// 9 share a column) of the running program (CurPrgId, else PrgId) in company CompCode. With
// RightsOn other than "Y" every right is granted and the database is not touched. Level 0 also
// requires that the program's type is not barred for the user. When the right is missing and
// report is true, message E0204 is shown. Database errors reach the caller; a level outside
// 0 to 9 raises std::invalid_argument. Runs on the second shared query.
bool HasRight(int level, bool report);

} // namespace kx
