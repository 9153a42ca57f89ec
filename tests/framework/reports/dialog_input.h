#pragma once
// Typing and choosing in dialogs as a user does it: the keyboard into a focused control.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace kx::test {

// Chooses the entry with text by arrow keys, so the box reports it as the user's choice.
inline bool ChooseItem(QComboBox* box, const QString& text)
{
    const int target = box->findText(text, Qt::MatchExactly);
    if (target < 0)
        return false;
    box->setFocus();
    while (box->currentIndex() != target) {
        const int before = box->currentIndex();
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        if (box->currentIndex() == before)
            return false;
    }
    return true;
}

// Replaces what the field holds with text, typed.
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void TypeInto(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace kx::test
