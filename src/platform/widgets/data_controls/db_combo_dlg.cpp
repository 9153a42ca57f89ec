/*
 * Adds a trailing button to a data-bound edit field; a click first runs the OnCustomDlg callback,
 * if one is set, and then emits customDlg in either case.
 */
#include "platform/widgets/data_controls/db_combo_dlg.h"

#include <QAction>
#include <QStyle>

namespace kx {

DBComboDlg::DBComboDlg(QWidget* parent) : DBEdit(parent)
{
    button_ = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                        QLineEdit::TrailingPosition);
    button_->setText(QStringLiteral("..."));
    connect(button_, &QAction::triggered, this, &DBComboDlg::ButtonClick);
}

void DBComboDlg::ButtonClick()
{
    if (OnCustomDlg)
        OnCustomDlg(*this);
    emit customDlg();
}

} // namespace kx
