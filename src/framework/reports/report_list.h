#pragma once
// The program's report list: the standard layout and the named layouts found in the report
// folder, with the user's last choice selected and a count beside the box.
#include <QString>

class QLabel;

namespace kx {

class DBComboBox;

// Makes reportId and list the current report id and list, brings the delivered layouts the
// report folder lacks into it, and fills list with "name TAB name" items, sorted, behind the
// standard caption ("標準格式" when empty; value empty) unless that is excluded. excluded holds
// ";"-separated names left out. The preferred name (else the user's last choice in SETUSRPT,
// else the list's current value) is selected when listed, otherwise the first item.
void FillReportList(const QString& reportId, DBComboBox* list, const QString& standardCaption = {},
                    const QString& excluded = {}, const QString& preferred = {});

// The label beside the list that shows the number of layouts; null before the first fill.
QLabel* ReportCountLabel(const DBComboBox* list);

} // namespace kx
