/*
 * Judges layout names before they become file names, and tests whether a path lies directly in a
 * folder. ReportNameProblem returns at the first rule broken, so the user sees one reason at a
 * time.
 */
#include "framework/reports/report_name_check.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kx {

QString ReportNameProblem(const QString& name)
{
    if (name.isEmpty())
        return {};
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral(u"報表檔名不可含有下列字元: \\ / : * ? \" < > | 或控制字元");
    }
    // Refuses two dots anywhere, so "a..b" fails as well as "..".
    if (name.contains(QStringLiteral("..")) || name == u".")
        return QStringLiteral(u"報表檔名不可含有「..」或只有「.」");
    if (name.endsWith(u'.') || name.endsWith(u' ') || name.startsWith(u' '))
        return QStringLiteral(u"報表檔名的開頭不可為空白,結尾不可為句點或空白");
    // Device names stay reserved whatever follows the first dot.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]|CONIN\\$|CONOUT\\$)(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // The name must end or have a dot after the device word: "con" and "Con.old" are refused,
    // "console" passes.
    if (device.match(name).hasMatch())
        return QStringLiteral(
            u"報表檔名不可使用系統保留的裝置名稱 (CON、PRN、AUX、NUL、COM1~COM9、LPT1~LPT9)");
    return {};
}

bool PathInFolder(const QString& path, const QString& folder)
{
    // absolutePath drops the last component. The slash appended to folder keeps its own name from
    // being dropped: "/r/Report" stays "/r/Report", and "/r/Report/sub/a.FR3" does not match it.
    const QString dir = QDir::cleanPath(QFileInfo(path).absolutePath());
    return QString::compare(dir, QDir::cleanPath(QFileInfo(folder + u'/').absolutePath()),
                            Qt::CaseInsensitive)
        == 0;
}

} // namespace kx
