/*
 * Runs small database look-ups and text fitting for reports. LookProName and GetShowAC borrow the
 * same work query from MasterCheckQuery, so each copies its value out before closing and leaves
 * nothing open for the next user. ReplaceHashA works on text alone.
 */
#include "framework/change_log/report_helpers.h"

#include "framework/change_log/master_checks.h"
#include "framework/core/text.h"
#include "platform/data/query.h"

#include <QRegularExpression>

namespace kx {

namespace {

constexpr int kWholeNameWidth = 30;

// Lines as a string list reads a text: CR LF, LF or CR end a line; a final line break adds no
// empty line.
QStringList Lines(const QString& text)
{
    // Splitting an empty text would give one empty line, not none.
    if (text.isEmpty())
        return {};
    // CR LF stands first in the pattern, so the pair counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // "A\r\n" splits into "A" and "", and becomes one line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString LookProName(const QString& company, const QString& productNo, int width)
{
    Query& query = MasterCheckQuery();
    query.SetSQL(QStringLiteral("select dbo.fx_LookProName(:COMP_P,:NUM_P) as PRO"));
    query.ParamByName(QStringLiteral("COMP_P")).SetAsWideString(company);
    query.ParamByName(QStringLiteral("NUM_P")).SetAsWideString(productNo);
    query.Open();
    const QString name = query.Fields(0).AsString();
    query.Close();
    if (width >= kWholeNameWidth)
        return name;

    const QStringList lines = Lines(name);
    if (lines.size() == 1)
        return CopyCols(lines[0], 1, width);
    // With width 4, "ABCDEF\r\nGH" becomes "ABCD\r\nGH"; each line is cut on its own.
    if (lines.size() == 2) {
        const QString second = CopyCols(lines[1], 1, width);
        const QString first = CopyCols(lines[0], 1, width);
        return lines[1].isEmpty() ? first : first + QStringLiteral("\r\n") + second;
    }
    return QString();
}

int GetShowAC(const QString& company)
{
    Query& query = MasterCheckQuery();
    query.SetSQL(QStringLiteral("select SHOW_AC from AC_PARAM where COMP_AC=:COMP"));
    query.ParamByName(QStringLiteral("COMP")).SetAsWideString(company);
    query.Open();
    const int show = static_cast<int>(query.FieldByName(QStringLiteral("SHOW_AC")).AsInteger());
    query.Close();
    return show;
}

QString ReplaceHashA(const QString& text, const QString& value)
{
    // With value "5", "#A-#A" becomes "5 -5 "; a value longer than two characters goes in whole.
    return ReplaceAll(text, QStringLiteral("#A"), value.leftJustified(2, u' '));
}

} // namespace kx
