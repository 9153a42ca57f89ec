/*
 * Gives each memo of a report its display formats, visibility and translated text. SetDefFormat
 * parses the field dictionary once into a FormatSetter and applies it memo by memo: formats come
 * first, then hiding by price and cost rights, then translation. A format's own field kind goes
 * before the dictionary's, and number formats already filled in are kept. MarkTranslatableTexts
 * sets marks that the translation step reads, so it has to run before SetDefFormat to affect it.
 */
#include "framework/reports/default_formats.h"

#include "framework/change_log/decimal_places.h"
#include "framework/change_log/report_helpers.h"
#include "framework/core/session.h"
#include "framework/reports/report_output.h"
#include "framework/reports/text_translation.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace kx {

using report::FormatKind;
using report::MemoView;
using report::TfrxKXFieldKind;

namespace {

const QString kRocYear = QStringLiteral("1");

// The bracketed expressions of a memo text, brackets included, in text order.
QStringList Expressions(const QString& text)
{
    QStringList found;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'[', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        found << text.mid(open, close - open + 1);
        from = close + 1;
    }
    return found;
}

// Strips brackets, quotes and line breaks so that an expression can be compared with a dictionary
// name: [DS."QTY"] becomes DS.QTY.
QString DictionaryName(const QString& expression)
{
    QString name = expression;
    for (const QChar c : {u'[', u']', u'"', u'\'', u'\r', u'\n'})
        name.remove(c);
    return name;
}

// The whole expression has to equal a field name, ignoring case; a calculation such as [DS."A" *
// 2] finds nothing and gives skNone. With duplicate names the first entry wins.
TfrxKXFieldKind DictionaryKind(const std::vector<FieldDescription>& dictionary, const QString& expression)
{
    const QString name = DictionaryName(expression);
    for (const FieldDescription& field : dictionary) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return FieldKindOf(field.kind);
    }
    return TfrxKXFieldKind::skNone;
}

// Characters up to 0xFF, accented Latin letters included, don't count, so plain Western text is
// left out of translation.
bool HasWideCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

bool IsDate(TfrxKXFieldKind kind)
{
    return kind == TfrxKXFieldKind::skDAT || kind == TfrxKXFieldKind::skDATL;
}

// An empty result means that the kind isn't numeric, which is how SetFormat tells numbers from the
// rest. Zero is a valid count of decimals, so test for a value and not for zero.
std::optional<int> NumberDecimals(TfrxKXFieldKind kind)
{
    switch (kind) {
    case TfrxKXFieldKind::skQTI:
        return DecimalPlaces.QTI;
    case TfrxKXFieldKind::skPTI:
    case TfrxKXFieldKind::skCPTI:
        return DecimalPlaces.PTI;
    case TfrxKXFieldKind::skMTI:
    case TfrxKXFieldKind::skCMTI:
        return DecimalPlaces.MTI;
    case TfrxKXFieldKind::skUTI:
        return DecimalPlaces.UTI;
    case TfrxKXFieldKind::skACMTI:
        return DecimalPlaces.ACMTI;
    default:
        return std::nullopt;
    }
}

// Negative accounting amounts in parentheses: the full thousands pattern twice.
QString AccountingPattern(int decimals)
{
    QString pattern = QStringLiteral("#,###,###,###,###,###,##0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    return pattern + QStringLiteral(";(") + pattern + u')';
}

class FormatSetter {
public:
    // Sorts the dictionary's price and cost fields into two lists, in the quoted upper-case form
    // that Apply searches for. Kinds outside these four, such as ACMTI and UTI, never cause a memo
    // to be hidden.
    explicit FormatSetter(const QString& dictionaryText) : dictionary_(ParseFieldDescriptions(dictionaryText))
    {
        for (const FieldDescription& field : dictionary_) {
            const QString kind = field.kind.toUpper();
            if (kind == u"PTI" || kind == u"MTI")
                priceFields_ << QuotedField(field.name);
            else if (kind == u"CPTI" || kind == u"CMTI")
                costFields_ << QuotedField(field.name);
        }
    }

    void Apply(MemoView& memo)
    {
        // Runs before the translation, which may rewrite the text that the expressions and field
        // names are read from.
        SetFormats(memo);
        if (std::any_of(memo.formats.begin(), memo.formats.end(),
                        [](const report::DisplayFormat& f) { return f.kind == FormatKind::Number; }))
            memo.autoWidth = true;
        const QString upper = memo.text.toUpper();
        // A memo is hidden as a whole, even if the restricted field is only part of its text.
        // Nothing here makes a hidden memo visible again.
        if ((!RptRights.ShowPrice && Mentions(upper, priceFields_))
            || (!RptRights.ShowCost && Mentions(upper, costFields_)))
            memo.visible = false;
        if (TextTranslationOn() && MarkedForTranslation(memo))
            Translate(memo);
    }

private:
    // DATASET.FIELD as a memo writes it: DATASET."FIELD".
    static QString QuotedField(const QString& name)
    {
        const QString upper = name.toUpper();
        const qsizetype dot = upper.indexOf(u'.');
        if (dot < 0)
            return {};
        return upper.left(dot + 1) + u'"' + upper.mid(dot + 1) + u'"';
    }

    static bool Mentions(const QString& upperText, const QStringList& fields)
    {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const QString& f) { return !f.isEmpty() && upperText.contains(f); });
    }

    void SetFormats(MemoView& memo)
    {
        const QStringList expressions = Expressions(memo.text);
        // The next loop indexes memo.formats directly, so an entry for each expression has to be
        // there first. Entry i belongs to the i-th expression in the text.
        for (int i = 0; i < expressions.size(); ++i)
            memo.FormatAt(i);
        for (int i = 0; i < expressions.size(); ++i) {
            report::DisplayFormat& format = memo.formats[size_t(i)];
            TfrxKXFieldKind kind = format.fieldKind;
            // Ends the loop, so the expressions after a custom one keep their formats as well.
            if (kind == TfrxKXFieldKind::skCustom)
                break;
            // The kind found in the dictionary is used for this call only and isn't stored in the
            // format.
            if (kind == TfrxKXFieldKind::skNone)
                kind = DictionaryKind(dictionary_, expressions[i]);
            SetFormat(memo, format, kind);
        }
    }

    // Handles one format by its kind: dates, then numbers, then formats without a known kind,
    // where only an empty number format or a filled date format is changed.
    void SetFormat(MemoView& memo, report::DisplayFormat& format, TfrxKXFieldKind kind)
    {
        if (IsDate(kind)) {
            format.kind = FormatKind::DateTime;
            if (!format.formatString.isEmpty()) {
                // An existing date pattern keeps its layout; only its year tokens follow DateSys.
                format.formatString = AdaptYearTokens(format.formatString, DateSys);
            } else {
                const QString year = DateSys == kRocYear ? QStringLiteral("eee") : QStringLiteral("yyyy");
                // With DateSys "1", skDATL gives "eee/mm/dd" and skDAT "eeemmdd"; otherwise they
                // give "yyyy/mm/dd" and "yyyymmdd".
                const QString separator = kind == TfrxKXFieldKind::skDATL ? QStringLiteral("/") : QString();
                format.formatString = year + separator + QStringLiteral("mm") + separator
                    + QStringLiteral("dd");
            }
        } else if (const std::optional<int> decimals = NumberDecimals(kind)) {
            // A format string already present stays as it is, along with the format's kind and the
            // memo's word wrap.
            if (!format.formatString.isEmpty())
                return;
            format.kind = FormatKind::Number;
            // Two decimals give "%2.2n", or the parenthesised pattern for skACMTI when the setting
            // is on. The kind is tested first so that other numbers don't trigger the GetShowAC
            // call.
            format.formatString = kind == TfrxKXFieldKind::skACMTI && ShowAccountingParentheses()
                ? AccountingPattern(*decimals)
                : QStringLiteral("%2.") + QString::number(*decimals) + u'n';
            memo.wordWrap = false;
        } else if (format.kind == FormatKind::Number && format.formatString.isEmpty()) {
            format.formatString = QStringLiteral("%g");
        } else if (format.kind == FormatKind::DateTime && !format.formatString.isEmpty()) {
            format.formatString = AdaptYearTokens(format.formatString, DateSys);
        }
    }

    // Asked once per run, and only when an accounting amount needs it.
    bool ShowAccountingParentheses()
    {
        if (!showAC_)
            showAC_ = GetShowAC(CompCode);
        return *showAC_ == 1;
    }

    // ltDoNot overrides the automatic mark: a memo with laTran and ltDoNot stays untranslated.
    static bool MarkedForTranslation(const MemoView& memo)
    {
        return (memo.KXLGAuto == report::TKXLGAuto::laTran || memo.KXLGType == report::TKXLGType::ltTran)
            && memo.KXLGType != report::TKXLGType::ltDoNot;
    }

    // Translates line by line and joins with the same separator, so the line count holds unless a
    // translation itself contains breaks. Lines without wide characters pass through unchanged.
    static void Translate(MemoView& memo)
    {
        QStringList lines = memo.text.split(QStringLiteral("\r\n"));
        for (QString& line : lines) {
            if (HasWideCharacter(line))
                line = TranslateText(line);
        }
        memo.text = lines.join(QStringLiteral("\r\n"));
        const QString family = memo.font.family();
        // The font changes for these two families even when no line needed translating.
        if (family == u"細明體" || family == u"標楷體")
            memo.font.setFamily(QStringLiteral("Arial"));
    }

    std::vector<FieldDescription> dictionary_;
    QStringList priceFields_;
    QStringList costFields_;
    std::optional<int> showAC_;
};

} // namespace

// Each line is split at "=" and ";": "DS.AMT=Amount;MTI" gives DS.AMT, Amount and MTI. Lines with
// fewer than three parts or an empty third are dropped, and further parts are ignored. Nothing is
// trimmed, so a blank around a kind would keep FieldKindOf from matching it.
std::vector<FieldDescription> ParseFieldDescriptions(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression separators(QStringLiteral("[=;]"));
    std::vector<FieldDescription> fields;
    for (const QString& line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(separators);
        if (parts.size() < 3 || parts[2].isEmpty())
            continue;
        fields.push_back({parts[0], parts[1], parts[2]});
    }
    return fields;
}

// Ignores case but needs the full code, so "DAT" and "DATL" stay distinct. An unknown code gives
// skNone, which leaves the field without a default format.
TfrxKXFieldKind FieldKindOf(const QString& kind)
{
    static const std::pair<const char*, TfrxKXFieldKind> kinds[] = {
        {"QTI", TfrxKXFieldKind::skQTI},     {"PTI", TfrxKXFieldKind::skPTI},
        {"MTI", TfrxKXFieldKind::skMTI},     {"DAT", TfrxKXFieldKind::skDAT},
        {"UTI", TfrxKXFieldKind::skUTI},     {"DATL", TfrxKXFieldKind::skDATL},
        {"ACMTI", TfrxKXFieldKind::skACMTI}, {"CMTI", TfrxKXFieldKind::skCMTI},
        {"CPTI", TfrxKXFieldKind::skCPTI},
    };
    for (const auto& [name, value] : kinds) {
        if (kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    }
    return TfrxKXFieldKind::skNone;
}

QString AdaptYearTokens(const QString& pattern, const QString& dateSys)
{
    QString adapted = pattern;
    if (dateSys == kRocYear) {
        // The longer token goes first; replacing "yy" first would turn "yyyy" into "eeee" instead
        // of "eee".
        adapted.replace(QStringLiteral("yyyy"), QStringLiteral("eee"));
        adapted.replace(QStringLiteral("yy"), QStringLiteral("ee"));
    } else {
        // Longest first again, or "eeee" would become "yyyyyyyy" through "ee". A pattern already
        // in the target form comes out unchanged, so repeated runs do no harm.
        adapted.replace(QStringLiteral("eeee"), QStringLiteral("yyyy"));
        adapted.replace(QStringLiteral("eee"), QStringLiteral("yyyy"));
        adapted.replace(QStringLiteral("ee"), QStringLiteral("yyyy"));
    }
    return adapted;
}

void SetDefFormat(report::Report& report)
{
    // One setter serves the whole report, so the dictionary is parsed once and the accounting
    // setting is kept between memos.
    FormatSetter setter(FieldDescriptions);
    for (MemoView* memo : report.ObjectsOf<MemoView>())
        setter.Apply(*memo);
}

void MarkTranslatableTexts(report::Report& report)
{
    for (MemoView* memo : report.ObjectsOf<MemoView>()) {
        const QString& name = memo->Name();
        // These three memos keep the KXLGAuto value they already have.
        if (name.compare(u"mmNoteSignin", Qt::CaseInsensitive) == 0
            || name.compare(u"mmTitle1", Qt::CaseInsensitive) == 0
            || name.compare(u"mmTitle2", Qt::CaseInsensitive) == 0)
            continue;
        // Text with live expressions isn't marked, even when it has wide characters around them. A
        // bracket counts as plain text when the memo doesn't allow expressions.
        const bool plain = !(memo->allowExpressions && memo->text.contains(u'['));
        memo->KXLGAuto = plain && HasWideCharacter(memo->text) ? report::TKXLGAuto::laTran
                                                               : report::TKXLGAuto::laDoNot;
    }
}

} // namespace kx
