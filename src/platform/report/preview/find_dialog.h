#pragma once
// Asks what the preview should look for: the text, whether case matters and whether to start
// at the first page rather than the page shown.
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kx::report {

class FindTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindTextDialog(QWidget* parent = nullptr);

    QLineEdit* edText = nullptr;
    QCheckBox* ckCase = nullptr;
    QCheckBox* ckFromFirst = nullptr;

    QString Text() const;
    Qt::CaseSensitivity Case() const;
    bool FromFirstPage() const;
};

} // namespace kx::report
