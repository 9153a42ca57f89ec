/*
 * Fills the sign-off memo of a report from a template and places signature pictures inside its
 * text. NoteSIGN_Show first looks up the people, then puts their names in, and last walks the
 * picture placeholders from left to right, measuring the text before each one to find the
 * picture's place and padding the text with blanks to make room. NoteSIGNPIC_Show later relies on
 * the file links that walk leaves in the pictures. GetRPTNote builds the date line and, for some
 * report classes, runs the memo's own text through NoteSIGN_Show as the template.
 */
#include "framework/reports/report_sign_functions.h"

#include "framework/change_log/decimal_places.h"
#include "framework/change_log/master_checks.h"
#include "framework/change_log/sign_status.h"
#include "framework/core/date_format.h"
#include "framework/core/session.h"
#include "framework/core/text.h"
#include "framework/reports/report_function_host.h"
#include "framework/reports/report_lookup_functions.h"
#include "platform/data/query.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/engine/text_measure.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/picture_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_units.h"
#include "platform/report/render/page_renderer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <array>
#include <optional>

namespace kx {

namespace {

const QString kSignMemo = QStringLiteral("mmNoteSignin");
const QString kEmployeeColumns = QStringLiteral("NAM_P1,PICSIN_P1");
constexpr int kPictureCount = 11; // imgKin_0 … imgKin_10

// The order is shared: kRoleMarks is indexed by role, and NoteSIGN_Show indexes its three employee
// numbers by Maker, Sales and Printer. A new role needs its mark at the same position, before
// RoleCount.
enum Role { Maker, Sales, Printer, Approver, RoleCount };
constexpr std::array<char16_t, RoleCount> kRoleMarks = {u'#', u'$', u'%', u'&'};

struct Signer {
    QString name;
    QString picture; // signature picture file
};

// The name placeholder is also the beginning of the picture placeholder ("[#" and "[#P"), so a
// search for the first finds the second too.
QString NamePlaceholder(int role) { return QStringLiteral("[") + QChar(kRoleMarks[size_t(role)]); }
QString PicturePlaceholder(int role) { return NamePlaceholder(role) + u'P'; }
// Stands in for a picture placeholder while the names go in; a private-use character never
// appears in a template.
QString Marker(int role) { return QString(QChar(char16_t(0xE000 + role))); }

// A picture path without a folder root names a file below the program folder, wherever the
// program was started from.
QString PicturePath(const QString& stored)
{
    const QString path = stored.trimmed();
    // An empty path stays empty, since joined to the program folder it would name the folder
    // itself and no longer mean "no picture".
    if (path.isEmpty() || !QFileInfo(path).isRelative())
        return path;
    return QDir(ExeDir).filePath(path);
}

// Reads the row from the query the master checks share, so it has to follow its check directly. A
// person not found gives an empty name and picture, and the placeholders then vanish from the
// text.
Signer FoundSigner(bool found)
{
    if (!found)
        return {};
    const Query& query = MasterCheckQuery();
    return {query.FieldByName(QStringLiteral("NAM_P1")).AsString(),
            PicturePath(query.FieldByName(QStringLiteral("PICSIN_P1")).AsString())};
}

Signer Employee(const QString& number)
{
    return FoundSigner(CheckEmployee(CompCode, number, false, kEmployeeColumns));
}

// The approver signs only a document that is signed all through.
Signer ApproverOf(const QString& list, const QString& number)
{
    // Without a list, number is itself the login name and counts as signed. With a list, number is
    // the document, and both the state and the signer come from its sign status.
    int state = SignAllSigned;
    QString signer = number;
    if (!list.isEmpty()) {
        const SignStatus status = GetSignStatus(CompCode, list, number);
        state = status.state;
        signer = status.person;
    }
    if (state != SignAllSigned || signer.isEmpty())
        return {};
    // The signer is a login name, so this check goes by that name where Employee goes by employee
    // number.
    return FoundSigner(CheckEmployeeByPsName(CompCode, signer, false, kEmployeeColumns));
}

// The company's signature picture size in mm (stored in layout units).
QSizeF SignPictureSize()
{
    const QVariantHash company = CompanyColumns(QStringLiteral("SIGNPIC_H,SIGNPIC_W"));
    return {report::UnitsToMm(company.value(QStringLiteral("SIGNPIC_W")).toDouble()),
            report::UnitsToMm(company.value(QStringLiteral("SIGNPIC_H")).toDouble())};
}

// The earliest picture placeholder of text: its position and role, or -1.
std::pair<qsizetype, int> NextPicturePlaceholder(const QString& text)
{
    qsizetype best = -1;
    int bestRole = -1;
    // The earliest position wins whatever the role, because the pictures are numbered in text
    // order: with "[&P" before "[#P", the approver gets imgKin_0 and the maker imgKin_1.
    for (int role = 0; role < RoleCount; ++role) {
        const qsizetype at = text.indexOf(PicturePlaceholder(role));
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            bestRole = role;
        }
    }
    return {best, bestRole};
}

QString LastLine(const QString& text)
{
    // Without a line break the position is -1, and the + 1 below returns the whole text.
    const qsizetype lineBreak = std::max(text.lastIndexOf(u'\n'), text.lastIndexOf(u'\r'));
    return text.mid(lineBreak + 1);
}

report::PictureView* SignPicture(report::Report& report, report::MemoView& memo, int index,
                                 std::optional<QSizeF>& newSize)
{
    const QString name = QStringLiteral("imgKin_") + QString::number(index);
    // A picture the template already has keeps its own size; the company's size applies to
    // pictures created here.
    if (auto* picture = report.Find<report::PictureView>(name))
        return picture;
    report::Band* band = memo.ParentBand();
    if (!band)
        return nullptr;
    // The caller owns newSize, so several new pictures in one call cost a single company lookup.
    if (!newSize)
        newSize = SignPictureSize();
    auto* picture = band->Add<report::PictureView>(name);
    picture->width = newSize->width();
    picture->height = newSize->height();
    return picture;
}

// " (1130301 14:05)": the login date in the short date format without "/", and the time now.
QString DateStamp()
{
    return QStringLiteral(" (") + FormatDate(ShortDateFormat, LoginDate).remove(u'/') + u' '
        + QTime::currentTime().toString(QStringLiteral("hh:mm")) + u')';
}

void SetTextVariable(report::Report& report, const QString& name, const QString& text)
{
    // Report variables hold expressions, so a plain text has to be turned into one before it is
    // set.
    report.variables.Set(name, report::ValueExpression(text));
}

QString RemoveFirstLine(const QString& text)
{
    // The pair "\r\n" stands first among the alternatives so that it goes as one break; matched as
    // "\r" alone it would leave "\n" at the start of the rest.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QRegularExpressionMatch match = lineBreak.match(text);
    return match.hasMatch() ? text.mid(match.capturedEnd()) : QString();
}

} // namespace

void NoteSIGN_Show(report::Report& report, const QString& cNote, const QString& cKin, const QString& cSale,
                   const QString& cPrint, const QString& cList, const QString& cNo)
{
    auto* memo = report.Find<report::MemoView>(kSignMemo);
    if (!memo)
        return;

    std::array<Signer, RoleCount> signers;
    const std::array<QString, 3> numbers = {cKin, cSale, cPrint};
    // Looks up only people the template mentions. The name placeholder is enough for this test, as
    // it also matches the picture form.
    for (int role : {Maker, Sales, Printer})
        if (cNote.contains(NamePlaceholder(role)) && !numbers[size_t(role)].isEmpty())
            signers[size_t(role)] = Employee(numbers[size_t(role)]);
    if (!cNo.isEmpty())
        signers[Approver] = ApproverOf(cList, cNo);

    // Three passes, because replacing "[#" directly would turn "[#P" into the maker's name
    // followed by a stray P. The picture placeholders hide behind markers, the names go in, and
    // the placeholders come back for the loop below.
    QString text = cNote;
    for (int role = 0; role < RoleCount; ++role)
        text = ReplaceAll(text, PicturePlaceholder(role), Marker(role));
    for (int role = 0; role < RoleCount; ++role)
        text = ReplaceAll(text, NamePlaceholder(role), signers[size_t(role)].name);
    for (int role = 0; role < RoleCount; ++role)
        text = ReplaceAll(text, Marker(role), PicturePlaceholder(role));

    report::TextMeasure measure;
    std::optional<QSizeF> newSize; // read once per call, when a picture has to be made
    QString built;
    memo->text.clear();
    // Each pass moves the text before one placeholder to built and drops the placeholder, so text
    // shrinks and the loop ends. Line breaks and blanks already in built count when the next
    // picture is placed.
    for (int index = 0;; ++index) {
        const auto [at, role] = NextPicturePlaceholder(text);
        if (at < 0)
            break;
        built += text.left(at);
        text = text.mid(at + PicturePlaceholder(role).size());
        memo->text = built;
        report::PictureView* picture = SignPicture(report, *memo, index, newSize);
        // Without a band for a new picture the placeholder is simply gone, and the text gets no
        // blanks for it.
        if (!picture)
            continue;
        // The text starts one gap inside the memo, so that is where it ends too.
        picture->top = memo->top;
        picture->left = memo->left + report::kMemoGapXMm + measure.Width(built, memo->font);
        // A picture found in the report may still hold an image from an earlier call; it is
        // dropped and the link set anew.
        picture->SetImage(QImage());
        const QString& file = signers[size_t(role)].picture;
        picture->fileLink = file;
        picture->visible = !file.isEmpty() && QFileInfo(file).isFile();
        // Blanks make room for the picture in the text; the last line is the one they widen.
        const double start = measure.Width(LastLine(built), memo->font);
        // With blanks 1.1 mm wide and a picture of 10 mm, nine blanks reach 9.9 and the tenth ends
        // the loop; one more follows as a gap. The limit of 1000 ends it when a blank adds no
        // width. A hidden picture takes its room as well.
        for (int blanks = 0;
             blanks < 1000 && measure.Width(LastLine(built), memo->font) - start < picture->width; ++blanks)
            built += u' ';
        built += u' ';
    }
    memo->text = built + text;
}

void NoteSIGNPIC_Show(report::Report& report, bool bShow)
{
    // A number the report does not have is skipped and the later ones are still visited.
    for (int i = 0; i < kPictureCount; ++i)
        if (auto* picture = report.Find<report::PictureView>(QStringLiteral("imgKin_") + QString::number(i)))
            picture->visible = bShow && !picture->fileLink.isEmpty();
}

void GetRPTNote(report::Report& report, int nRPTClass)
{
    report.variables.Set(QStringLiteral(" Report"), QStringLiteral("''"));
    const QString stamp = DateStamp();
    auto* memo = report.Find<report::MemoView>(kSignMemo);
    // Taken before the memo is changed below; a memo with only blanks counts as empty, like a
    // missing one.
    const bool hasText = memo && !memo->text.trimmed().isEmpty();
    // The framework's text translation is off, so 製表 and 列印完畢 stay as written.
    const QString preparedBy = QStringLiteral(u"製表") + u':' + ReportValues.UserName + stamp;
    // A lambda, so the company lookup runs only for the classes that print this name.
    const auto englishName = [&] {
        return CompanyColumns(QStringLiteral("PD1_W0")).value(QStringLiteral("PD1_W0")).toString() + stamp;
    };
    // The stamp alone stays in place where the memo brings its own sign-off text.
    QString noteDate = stamp;
    switch (nRPTClass) {
    case 1:
        if (!hasText)
            noteDate = preparedBy;
        break;
    case 2:
    case 12:
        if (hasText) {
            const QString note = memo->text; // the call rewrites the memo
            // Only the printer is known here, so placeholders of the other three roles are
            // replaced by nothing.
            NoteSIGN_Show(report, note, QString(), QString(), ReportValues.UserPNO, QString(), QString());
        } else if (nRPTClass == 2) {
            if (memo)
                memo->text = QStringLiteral(u"〔列印完畢〕");
            noteDate = preparedBy;
        } else {
            if (memo)
                memo->text = RemoveFirstLine(memo->text);
            noteDate = englishName();
        }
        break;
    case 11:
        if (!hasText)
            noteDate = englishName();
        break;
    default:
        // Other classes leave NoteDate and the memo as they were.
        return;
    }
    SetTextVariable(report, QStringLiteral("NoteDate"), noteDate);
}

void AddSignFunctions(ReportFunctionMap& map)
{
    // These functions work on the report of the calling host, not on one passed by the script, and
    // return an empty value because their effect is on the report itself.
    AddReportFunction(map, QStringLiteral("NoteSIGN_Show"),
                      [](ReportFunctionHost& host, const QVariantList& a) {
                          NoteSIGN_Show(host.HostReport(), ArgText(a, 0), ArgText(a, 1), ArgText(a, 2),
                                        ArgText(a, 3), ArgText(a, 4), ArgText(a, 5));
                          return QVariant();
                      });
    AddReportFunction(map, QStringLiteral("NoteSIGNPIC_Show"),
                      [](ReportFunctionHost& host, const QVariantList& a) {
                          NoteSIGNPIC_Show(host.HostReport(), ArgBool(a, 0));
                          return QVariant();
                      });
    AddReportFunction(map, QStringLiteral("GetRPTNote"), [](ReportFunctionHost& host, const QVariantList& a) {
        GetRPTNote(host.HostReport(), ArgInt(a, 0));
        return QVariant();
    });
}

} // namespace kx
