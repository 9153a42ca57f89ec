#pragma once
// What the two export option dialogs share: check boxes as wide as their captions, the OK /
// cancel / help row, and their lifetime (kept from the first use to the end of the process).
#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

namespace kx {

class Form;

// A named check box at (left, top) of parent, as wide as its caption.
QCheckBox* MakeOptionBox(Form& form, const QString& name, const QString& caption, QWidget* parent, int left,
                         int top);

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};

// "確定", "取消" and "說明" at the bottom right of a form of the given width; OK and cancel close it
// with their modal results, help runs onHelp.
DialogButtons AddDialogButtons(Form& form, int formWidth, int top);

// Makes the form the framework's small dialog (colour, keys, stored layout on show) and keeps it
// until the application object goes away.
void KeepExportDialog(Form& form);

// Closes and deletes both dialogs, so the next call creates them afresh (a new session, tests).
void ResetExportDialogs();

} // namespace kx
