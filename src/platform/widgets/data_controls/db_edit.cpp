/*
 * Passes text between a line edit and its field through the link. OnLoad shows the field and
 * OnSave writes it; a keystroke first asks for edit state, then marks the input pending until the
 * link writes or drops it.
 */
#include "platform/widgets/data_controls/db_edit.h"

#include "platform/data/field.h"

#include <QKeyEvent>

namespace kx {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataControl(this)
{
    DataLink().OnLoad = [this](Field* f) {
        const QString text = f ? TextOf(*f) : QString();
        if (text != this->text())
            setText(text);
        // 32767 is QLineEdit's own default limit.
        setMaxLength(f && f->IsText() && f->Size() > 0 ? f->Size() : 32767);
    };
    DataLink().OnSave = [this](Field& f) { Save(f, text()); };
    // textEdited comes from the user's typing only, so the setText calls here do not run this
    // handler again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const int cursor = cursorPosition();
        if (isReadOnly() || !DataLink().Edit()) {
            DataLink().Reset();
            return;
        }
        DataLink().SetModified();
        if (text() != typed) {
            setText(typed);
            setCursorPosition(cursor);
        }
    });
}

QString DBEdit::TextOf(const Field& field) const { return hasFocus() ? field.Text() : field.DisplayText(); }

void DBEdit::Save(Field& field, const QString& text) { field.SetText(text); }

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && DataLink().Modified()) {
        DataLink().Reset();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kx
