#pragma once
// Writing export files so that a failed export never leaves a half-written file behind: the
// content goes to a temporary file beside the target, which replaces the target at the end.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace kx::report {

// The file name an export writes: `fileName` as given, with `.suffix` added when it has none.
QString ExportTarget(const QString& fileName, const QString& suffix);

// Writes `data` to `path` in one step; raises ExportError when the file cannot be written.
void WriteExportFile(const QString& path, const QByteArray& data);

// A temporary file next to `target` for libraries that write by path. Commit() moves it over the
// target; without Commit() it is removed.
class StagedFile {
public:
    explicit StagedFile(const QString& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    QString Path() const { return path_; }
    const QString& Target() const { return target_; }
    void Commit();

private:
    QString target_;
    QString path_;
    bool committed_ = false;
};

// An export written piece by piece as its pages are read, into a staged file that Commit() puts
// in place; the document is never whole in memory. Write and Commit raise ExportError.
class ExportStream {
public:
    explicit ExportStream(const QString& target);
    void Write(const QByteArray& data);
    void Write(const QString& text) { Write(text.toUtf8()); }
    void Commit();

private:
    void Fail();

    StagedFile staged_;
    QFile file_;
};

} // namespace kx::report
