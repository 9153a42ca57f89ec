#pragma once
// The per-process work folder below the temporary folder.
#include <QString>
#include <QTime>
#include <functional>

namespace kx {

// A new, empty folder below tmpDir + "/ZENKA5": while a candidate exists, a level named after
// the current time ("sszzz") is added, so a second process started in the same millisecond
// nests inside the first one's folder. Falls back to exeDir when nothing can be created.
QString MakeWorkDir(const QString& tmpDir, const QString& exeDir,
                    const std::function<QTime()>& now = &QTime::currentTime);

// Removes the work folder when it is empty; never touches the fallback exeDir.
void RemoveWorkDir(const QString& workDir, const QString& exeDir);

} // namespace kx
