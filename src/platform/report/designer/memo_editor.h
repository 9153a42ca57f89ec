#pragma once
// The memo editor: the memo's text (with a button that inserts a field reference) and its
// first display format: category, format string and the framework's field kind.
#include "platform/report/report_types.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kx::report {

class MemoView;
class Report;

struct MemoEditorOptions {
    bool simplified = false; // the Boolean category is left out
    // "description;format" entries offered first in the date/time category.
    QStringList extraDateFormats;
};

class MemoEditor : public QDialog {
    Q_OBJECT
public:
    MemoEditor(const MemoView& memo, const Report* report, const MemoEditorOptions& options,
               QWidget* parent = nullptr);

    QPlainTextEdit* mmText;
    QPushButton* btInsertField;
    QTabWidget* pages;
    QComboBox* cbCategory;
    QComboBox* cbFormat; // editable: a format string of its own may be typed
    QComboBox* cbFieldKind;
    QPushButton* btOK;
    QPushButton* btCancel;

    QString Text() const;
    std::vector<DisplayFormat> Formats() const;

private:
    void FillFormats();

    MemoEditorOptions options_;
    std::vector<DisplayFormat> formats_;
};

} // namespace kx::report
