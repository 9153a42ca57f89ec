/*
 * Fills a combo box with the layouts of one report and shows their number beside it.
 * FillReportList first sets the global current report id and list, then settles which name to
 * select, copies missing delivered templates, and only then reads the report folder. The count
 * label is created on the first fill and found again through a property on the list.
 */
#include "framework/reports/report_list.h"

#include "framework/core/session.h"
#include "framework/reports/report_folders.h"
#include "framework/reports/report_output.h"
#include "framework/reports/text_translation.h"
#include "platform/data/query.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include <QCollator>
#include <QLabel>
#include <algorithm>
#include <exception>

namespace kx {

namespace {

// Key of the dynamic property that ties a list to its label.
const char* const kCountLabelProperty = "kxReportCountLabel";
constexpr int kCountLabelGap = 10;

// The user's last choice is a convenience: when it cannot be read, the list just starts on
// its current value.
QString LastChosenReport(const QString& reportId)
{
    try {
        Query query;
        query.SetSQL(QStringLiteral("Select RPTNAM_SR FROM SETUSRPT ")
                     + QStringLiteral("Where  COMP_SR =:COMP And USER_SR=:USER And RPTID_SR =:RPTID "));
        query.ParamByName(QStringLiteral("COMP")).SetAsWideString(CompCode);
        query.ParamByName(QStringLiteral("USER")).SetAsInteger(UserNo);
        query.ParamByName(QStringLiteral("RPTID")).SetAsWideString(reportId);
        query.Open();
        return query.IsEmpty() ? QString() : query.Fields(0).AsString();
    } catch (const std::exception&) {
        return {};
    }
}

bool IsExcluded(const QString& excluded, const QString& name)
{
    // The added semicolons make only whole names match: "AB;C" becomes ";AB;C;", which contains
    // ";AB;" but not ";A;". Case matters here. An empty name counts as excluded when the excluded
    // text is empty, since both sides are then ";;".
    return (u';' + excluded + u';').contains(u';' + name + u';');
}

void ShowCount(DBComboBox* list)
{
    QWidget* form = list->parentWidget();
    if (!form)
        return;
    auto* label = ReportCountLabel(list);
    if (!label) {
        // The form becomes the label's parent and deletes it; the list keeps just a pointer.
        label = new QLabel(form);
        list->setProperty(kCountLabelProperty, QVariant::fromValue<QObject*>(label));
    }
    const int count = list->count();
    // isHidden is true for a list that was itself hidden, not for one whose form is still waiting
    // to be shown, so the count can be set before the form opens.
    label->setText(count > 1 && !list->isHidden() ? QString::number(count) : QString());
    label->adjustSize();
    const QRect box = list->geometry();
    // Needs the size set by adjustSize. A box at x 100, 150 wide, has right() 249, so the label
    // starts at 260; with top 20, height 24 and a label height of 14 it sits at y 25.
    label->move(box.right() + 1 + kCountLabelGap, box.top() + (box.height() - label->height()) / 2);
    label->show();
}

} // namespace

QLabel* ReportCountLabel(const DBComboBox* list)
{
    return qobject_cast<QLabel*>(list->property(kCountLabelProperty).value<QObject*>());
}

void FillReportList(const QString& reportId, DBComboBox* list, const QString& standardCaption,
                    const QString& excluded, const QString& preferred)
{
    // Set before the test for a null list, so a call without a list still changes the current
    // report and clears the current list.
    CurrentReportId = reportId;
    CurrentReportList = list;
    const QString standard = TranslateText(standardCaption.isEmpty() ? QStringLiteral(u"標準格式")
                                                                     : standardCaption);

    // The saved choice is queried only without a preferred name. The fallback to the list's
    // current value must be read before SetItems replaces the items.
    QString wanted = preferred.isEmpty() ? LastChosenReport(reportId) : preferred;
    if (wanted.isEmpty() && list)
        wanted = list->ValueOfText(list->currentText());

    CopyDeliveredReports(reportId);
    if (!list)
        return;

    QStringList names;
    for (const QString& file : NamedReportFiles(ReportFolder(), reportId)) {
        const QString name = ReportNameOfFile(file, reportId);
        if (!IsExcluded(excluded, name))
            names << name;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);

    QStringList items;
    // The exclusion is tested against the translated caption, the text the user sees.
    const bool withStandard = !IsExcluded(excluded, standard);
    if (withStandard)
        items << standard + u'\t';
    // -1 means no selection in an empty list; otherwise the first item stands unless a name
    // matches.
    int selected = items.isEmpty() && names.isEmpty() ? -1 : 0;
    for (const QString& name : names) {
        // The size before appending is the index of the coming item: behind the standard caption,
        // the second name gets index 2.
        if (!wanted.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) == 0)
            selected = int(items.size());
        items << name + u'\t' + name;
    }
    list->SetItems(items);
    list->setCurrentIndex(selected);
    ShowCount(list);
}

} // namespace kx
