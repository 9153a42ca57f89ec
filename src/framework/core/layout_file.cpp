/*
 * Turns a FormLayout into one UTF-8 text, with the marker before each value, and back again. Both
 * directions rely on the same fixed order of the values, so a new one can only be added at the end
 * if older files are to stay readable. The path comes from DefaultLayoutPath, and an empty path
 * makes both reading and writing return false.
 */
#include "framework/core/layout_file.h"

#include "framework/core/session.h"
#include "framework/core/text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kx {

namespace {
const QString kMarker = QStringLiteral("[INI]");
}

QString DefaultLayoutPath(const QString& formName, bool perProgram)
{
    // Without this check an empty IniDir would give a path in the root folder.
    if (IniDir.isEmpty())
        return {};
    return IniDir + u'/' + (perProgram ? PrgId + u'.' : QString()) + formName;
}

bool WriteDefaultLayout(const QString& path, const FormLayout& layout)
{
    if (path.isEmpty())
        return false;
    const QString text = kMarker + QString::number(layout.top) + kMarker + QString::number(layout.left)
        + kMarker + QString::number(layout.height) + kMarker + QString::number(layout.width) + kMarker
        + (layout.maximized ? u'T' : u'F') + kMarker + layout.grids + kMarker + layout.splitters + kMarker
        + layout.settings;
    // The text goes to a temporary file that replaces the old one only in commit, so a failed
    // write keeps the previous file. commit also reports an earlier write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool ReadDefaultLayout(const QString& path, FormLayout& layout)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing the result as a QString runs the decoding, so hasError is meaningful only after this
    // line.
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        return false;
    const QStringList parts = SplitText(text, kMarker);
    // The text starts with the marker, so part 0 is what stands before it and the four numbers are
    // parts 1 to 4.
    if (parts.size() < 5)
        return false;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i + 1].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    layout.top = numbers[0];
    layout.left = numbers[1];
    layout.height = numbers[2];
    layout.width = numbers[3];
    // value() gives an empty string for a part that is not there, which means not maximized here
    // and no text below.
    layout.maximized = parts.value(5) == u"T";
    layout.grids = parts.value(6);
    layout.splitters = parts.value(7);
    layout.settings = parts.value(8);
    return true;
}

} // namespace kx
