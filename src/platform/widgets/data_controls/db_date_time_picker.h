#pragma once
// A date edit bound to a date or date-time field, with a calendar that drops down from its
// button or on Alt+Down. The text is the field's own edit text, so the session's date format
// (era dates included) applies; an empty text leaves the field empty.
#include "platform/widgets/data_controls/db_edit.h"

class QCalendarWidget;
class QAction;

namespace kx {

class DBDateTimePicker : public DBEdit {
    Q_OBJECT
public:
    explicit DBDateTimePicker(QWidget* parent = nullptr);

    bool DroppedDown() const override;
    void DropDown();
    void CloseUp();
    QCalendarWidget* Calendar() const { return calendar_; }
    // Picks date as if chosen in the calendar: the time of day of the field is kept.
    void PickDate(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCalendarWidget* calendar_;
    QAction* button_;
};

} // namespace kx
