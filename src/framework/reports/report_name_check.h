#pragma once
// What a report variant name may be: it becomes part of a file name in the report folder, so a
// name that would leave the folder or that file systems refuse is turned away before anything
// is written.
#include <QString>

namespace kx {

// Empty when name can be a variant name; else the Traditional Chinese reason it cannot. An
// empty name is not judged here (the dialogs ignore it).
QString ReportNameProblem(const QString& name);

// True when path lies directly in folder (after resolving "." and ".." in both).
bool PathInFolder(const QString& path, const QString& folder);

} // namespace kx
