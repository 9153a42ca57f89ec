/*
 * Ties a combo box to a field, translating between shown texts and stored values in both
 * directions. OnLoad goes through TextOfValue to the display, OnSave through ValueOfText to the
 * field. User changes arrive by choosing an item or by typing, and both must pass the read-only
 * test and Edit() or the link is reset.
 */
#include "platform/widgets/data_controls/db_combo_box.h"

#include "platform/data/field.h"
#include "platform/widgets/data_controls/closed_list_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kx {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DataControl(this)
{
    setInsertPolicy(QComboBox::NoInsert);
    DataLink().OnLoad = [this](Field* f) { Show(f ? f->AsString() : QString()); };
    DataLink().OnSave = [this](Field& f) { f.SetText(ValueOfText(currentText())); };
    connect(this, &QComboBox::activated, this, [this](int) {
        if (loading_)
            return;
        // Held across Edit(), so the choice survives if the box is reloaded during that call.
        const QString chosen = currentText();
        if (readOnly_ || !DataLink().Edit()) {
            DataLink().Reset();
            return;
        }
        setCurrentText(chosen);
        DataLink().SetModified();
        DataLink().UpdateRecord();
    });
}

void DBComboBox::SetItems(const QStringList& items)
{
    items_ = items;
    // Makes the activated handler return at once while the list is rebuilt.
    loading_ = true;
    clear();
    for (const QString& line : items)
        addItem(line.section(QLatin1Char('\t'), 0, 0));
    loading_ = false;
    DataLink().Reset();
}

void DBComboBox::SetDropDownList(bool on)
{
    setEditable(!on);
    if (!on) {
        // lineEdit() is null unless the box is editable, so setEditable has to come first.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
            if (readOnly_ || !DataLink().Edit()) {
                DataLink().Reset();
                return;
            }
            // Rewritten only if it differs, because setting the text moves the cursor to the end.
            if (currentText() != typed)
                setEditText(typed);
            DataLink().SetModified();
        });
    }
    DataLink().Reset();
}

// With "Cash TAB C", "Cash" gives "C"; the first line with a matching text wins.
QString DBComboBox::ValueOfText(const QString& text) const
{
    for (const QString& line : items_) {
        if (line.section(QLatin1Char('\t'), 0, 0) == text)
            return line.contains(QLatin1Char('\t')) ? line.section(QLatin1Char('\t'), 1, 1) : text;
    }
    return text;
}

QString DBComboBox::TextOfValue(const QString& value) const
{
    for (const QString& line : items_) {
        const bool mapped = line.contains(QLatin1Char('\t'));
        if ((mapped ? line.section(QLatin1Char('\t'), 1, 1) : line) == value)
            return line.section(QLatin1Char('\t'), 0, 0);
    }
    return value;
}

void DBComboBox::Show(const QString& value)
{
    loading_ = true;
    const QString text = TextOfValue(value);
    // A value outside the items gives -1, which leaves a drop-down list blank; an editable box
    // shows the value itself.
    const int index = findText(text, Qt::MatchExactly);
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(index);
    loading_ = false;
}

void DBComboBox::showPopup()
{
    if (readOnly_)
        return;
    dropped_ = true;
    QComboBox::showPopup();
}

void DBComboBox::hidePopup()
{
    dropped_ = false;
    QComboBox::hidePopup();
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed only while there is a change to drop.
    if (event->key() == Qt::Key_Escape && DataLink().Modified()) {
        DataLink().Reset();
        event->accept();
        return;
    }
    if (ArrowLeftToForm(event, dropped_)) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace kx
