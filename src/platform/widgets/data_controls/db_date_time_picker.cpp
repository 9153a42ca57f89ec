/*
 * Adds a popup calendar to the bound edit. DropDown opens it on the field's present date, and a
 * choice in it closes the popup and goes through PickDate, which asks the link for edit state,
 * writes the field and reloads the text.
 */
#include "platform/widgets/data_controls/db_date_time_picker.h"

#include "platform/data/field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace kx {

DBDateTimePicker::DBDateTimePicker(QWidget* parent) : DBEdit(parent)
{
    calendar_ = new QCalendarWidget(this);
    calendar_->setWindowFlags(Qt::Popup);
    calendar_->setGridVisible(true);
    calendar_->hide();
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate d) {
        CloseUp();
        PickDate(d);
    });
    // A mouse click arrives here; Enter in the calendar arrives as activated, so both signals are
    // needed.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate d) {
        CloseUp();
        PickDate(d);
    });
    button_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(button_, &QAction::triggered, this, &DBDateTimePicker::DropDown);
}

bool DBDateTimePicker::DroppedDown() const { return calendar_->isVisible(); }

void DBDateTimePicker::DropDown()
{
    if (isReadOnly())
        return;
    const Field* f = GetField();
    const QDateTime current = f && !f->IsNull() ? f->AsDateTime() : QDateTime();
    calendar_->setSelectedDate(current.isValid() ? current.date() : QDate::currentDate());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

void DBDateTimePicker::CloseUp() { calendar_->hide(); }

void DBDateTimePicker::PickDate(const QDate& date)
{
    Field* f = GetField();
    if (!f || isReadOnly() || !DataLink().Edit())
        return;
    const QDateTime old = f->IsNull() ? QDateTime() : f->AsDateTime();
    // Only a DateTime field keeps its time: 14:30 on the 3rd becomes 14:30 on the 9th when the 9th
    // is picked. Other types and empty fields get 00:00.
    f->SetValue(
        QDateTime(date, old.isValid() && f->DataType() == FieldType::DateTime ? old.time() : QTime(0, 0)));
    // Drops text typed but not yet written, which a later save would otherwise put over the picked
    // date.
    DataLink().Reset();
}

void DBDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) {
        DropDown();
        event->accept();
        return;
    }
    DBEdit::keyPressEvent(event);
}

} // namespace kx
