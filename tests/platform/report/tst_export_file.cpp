// Export files replace an existing file in one step and get a normal file's mode.
#include "export_fixture.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/export_file.h"

#include <QFileInfo>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace kx::report;
using namespace kx::report::test;

namespace {

// The file is closed when the function returns, so the caller can read or replace it at once. A
// failed open marks the test as failed but returns only from this helper.
void WriteText(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

} // namespace

class ExportFileTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void a_failed_replace_keeps_the_old_file()
    {
        const QString target = dir_.filePath(QStringLiteral("keep.xlsx"));
        WriteText(target, "old");
        StagedFile staged(target);
        // The staging file exists as soon as the object is constructed, before any content is
        // written.
        QVERIFY(QFileInfo::exists(staged.Path()));
        QVERIFY(QFile::remove(staged.Path())); // the new content vanished before the replace
        // With nothing left to move into place, Commit must throw, and the target must still hold
        // its old bytes.
        QVERIFY_THROWS_EXCEPTION(ExportError, staged.Commit());
        QCOMPARE(ReadAll(target), QByteArray("old"));
    }

    void a_replace_swaps_the_content_and_keeps_the_mode()
    {
        const QString target = dir_.filePath(QStringLiteral("swap.xlsx"));
        WriteText(target, "old");
        // This is mode 0640, which differs from the 0644 a new file gets under the common umask,
        // so a lost mode would show.
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(target, mode));
        {
            // The inner scope ends the staged file's life before the checks, so its destructor has
            // run when the folder is searched for leftovers.
            StagedFile staged(target);
            WriteText(staged.Path(), "new");
            staged.Commit();
        }
        QCOMPARE(ReadAll(target), QByteArray("new"));
        // Qt also reports what the current user may do, as the User flags; they are masked out to
        // compare the file's own mode.
        QCOMPARE(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());
    }

    void a_new_file_gets_the_mode_the_umask_gives()
    {
#ifdef Q_OS_UNIX
        // The umask belongs to the whole process. It is fixed at 022 so that 0666 becomes 0644 on
        // every machine, and put back before the checks, which may return early.
        const mode_t previous = umask(022);
        const QString staged = dir_.filePath(QStringLiteral("fresh.xlsx"));
        {
            StagedFile file(staged);
            WriteText(file.Path(), "x");
            file.Commit();
        }
        const QString saved = dir_.filePath(QStringLiteral("fresh.csv"));
        // The one-call way of writing is held to the same mode as the staged one.
        WriteExportFile(saved, "x");
        umask(previous);
        const auto expected = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther;
        const auto mask = ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QCOMPARE(QFile::permissions(staged) & mask, expected);
        QCOMPARE(QFile::permissions(saved) & mask, expected);
#else
        QSKIP("file modes are a POSIX matter");
#endif
    }
};

QTEST_MAIN(ExportFileTest)
#include "tst_export_file.moc"
