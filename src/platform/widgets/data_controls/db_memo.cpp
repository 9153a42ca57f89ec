/*
 * Ties a multi-line text to its field through the link. The text change signal fires for loads as
 * well as typing, so loading_ marks the changes made by code, and only the others ask for edit
 * state and become pending input.
 */
#include "platform/widgets/data_controls/db_memo.h"

#include "platform/data/field.h"

#include <QKeyEvent>

namespace kx {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataControl(this)
{
    DataLink().OnLoad = [this](Field* f) {
        const QString text = f ? f->AsString() : QString();
        // Setting equal text again would lose the cursor position and the undo history.
        if (text == toPlainText())
            return;
        loading_ = true;
        setPlainText(text);
        loading_ = false;
    };
    DataLink().OnSave = [this](Field& f) { f.SetText(toPlainText()); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_)
            return;
        const QString typed = toPlainText();
        const int cursor = textCursor().position();
        if (isReadOnly() || !DataLink().Edit()) {
            DataLink().Reset();
            return;
        }
        DataLink().SetModified();
        if (toPlainText() != typed) {
            loading_ = true;
            setPlainText(typed);
            QTextCursor c = textCursor();
            // setPlainText moves the cursor to the start, so it is put back, no further than the
            // text's end.
            c.setPosition(std::min(cursor, int(typed.size())));
            setTextCursor(c);
            loading_ = false;
        }
    });
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && DataLink().Modified()) {
        DataLink().Reset();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace kx
