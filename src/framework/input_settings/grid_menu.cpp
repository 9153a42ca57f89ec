/*
 * Builds the popup menu for a data grid and carries out what the user picks. Each click asks
 * formImm_ afresh for the form's settings and takes the grid from xAtGrid; if either is null,
 * nothing happens. The colour items share one handler, which gets the record kept under the grid's
 * object name, lets the user choose a colour, then writes it to the record and from there to the
 * grid. The reset item changes the record alone, and the search item passes the grid on to
 * ShowGridFindHook if one is set.
 */
#include "framework/input_settings/grid_menu.h"

#include "framework/core/form_hooks.h"
#include "framework/core/msg_dialog.h"
#include "framework/input_settings/form_imm.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/grid/data_grid.h"

#include <QPainter>
#include <QWidgetAction>

namespace kx {

namespace {

const QColor kHeaderColor(0, 120, 215);

// A section header: white bold text, centred, on the header colour over the whole item.
class MenuHeader : public QWidget {
public:
    MenuHeader(const QString& caption, QWidget* parent) : QWidget(parent), text_(HeaderText(caption))
    {
        // The bold font is set on the widget itself, so sizeHint measures with the same font that
        // the painter starts with in paintEvent.
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The text is centred, so the extra room is split evenly: a caption 100 wide and 16 high
        // asks for 124 by 24, which leaves 12 pixels at each side and 4 above and below.
        return {metrics.horizontalAdvance(text_) + 24, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kHeaderColor);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
    }

private:
    QString text_;
};

// Where a colour choice starts when the grid has none of its own.
QColor StartColor(int value, const QColor& fallback)
{
    // A value that gives no valid colour falls back to the palette colour passed in, so the dialog
    // still opens on a real colour.
    const QColor color = ColorFromValue(value);
    return color.isValid() ? color : fallback;
}

} // namespace

QString HeaderText(const QString& caption)
{
    // indexOf gives -1 when there is no bracket, and the caption is then kept whole. "Find(F)" has
    // its bracket at 4 and becomes "Find".
    const qsizetype bracket = caption.indexOf(u'(');
    return bracket < 0 ? caption : caption.left(bracket);
}

GridMenu::GridMenu(std::function<TKXFormImm*()> formImm, QWidget* parent)
    : QMenu(parent), formImm_(std::move(formImm))
{
    setObjectName(QStringLiteral("pmGrid"));
    pmGrid_Color = AddHeader(QStringLiteral("pmGrid_Color"), QStringLiteral(u"===顏 色 設 定==="));
    N2 = addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    // The lambda reads the member when the item is clicked, not now, so it does not matter that
    // the member is assigned only after AddItem returns.
    pmGrid_TitleFontColor = AddItem(QStringLiteral("pmGrid_TitleFontColor"), QStringLiteral(u"抬頭文字顏色"),
                                    [this] { pmGrid_ColorClick(pmGrid_TitleFontColor); });
    pmGrid_TitletColor = AddItem(QStringLiteral("pmGrid_TitletColor"), QStringLiteral(u"設定抬頭底色"),
                                 [this] { pmGrid_ColorClick(pmGrid_TitletColor); });
    pmGrid_DblRowColor = AddItem(QStringLiteral("pmGrid_DblRowColor"), QStringLiteral(u"設定雙列顏色"),
                                 [this] { pmGrid_ColorClick(pmGrid_DblRowColor); });
    pmGrid_ToDefault = AddItem(QStringLiteral("pmGrid_ToDefault"), QStringLiteral(u"回復原廠設定值"),
                               [this] { pmGrid_ColorClick(pmGrid_ToDefault); });
    pmGrid_Orher = AddHeader(QStringLiteral("pmGrid_Orher"), QStringLiteral(u"===其 它 功 能==="));
    N1 = addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    pmGrid_GridFind = AddItem(QStringLiteral("pmGrid_GridFind"), QStringLiteral(u"快速搜尋字串"),
                              [this] { pmGrid_GridFindClick(); });
}

QAction* GridMenu::AddHeader(const QString& name, const QString& caption)
{
    auto* action = new QWidgetAction(this);
    action->setObjectName(name);
    action->setText(caption);
    // The action takes ownership of its default widget and the menu owns the action, so neither is
    // deleted by hand.
    action->setDefaultWidget(new MenuHeader(caption, this));
    // Headers take no click and no keyboard selection.
    action->setEnabled(false);
    addAction(action);
    return action;
}

QAction* GridMenu::AddItem(const QString& name, const QString& caption, std::function<void()> onClick)
{
    QAction* action = addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [onClick = std::move(onClick)] { onClick(); });
    return action;
}

void GridMenu::pmGrid_ColorClick(QAction* item)
{
    // Calling an empty std::function throws, hence the test before the call.
    TKXFormImm* formImm = formImm_ ? formImm_() : nullptr;
    DataGrid* grid = formImm ? formImm->xAtGrid.data() : nullptr;
    if (!grid)
        return;
    // The ID is the plain object name. Column records use "grid.field", so an ID without a dot is
    // what marks this record as one for the whole grid.
    TKXControlIMM* record = formImm->GetControlIMM(grid->objectName(), true);
    // This happens before the dialog opens, so xAtControlIMM points at the grid's record even when
    // the choice is cancelled.
    formImm->xAtControlIMM = record;
    const QColor window = grid->palette().color(QPalette::Base);

    if (item == pmGrid_ToDefault) {
        // The grid keeps its colours until it is made again from the stored settings.
        record->FontColor = clNone;
        // SetControl skips a colour that is clNone, so a cleared record overrides nothing when the
        // settings are next applied.
        record->Color1 = clNone;
        record->Color2 = clNone;
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"需重新進入本程式,設定才會生效!"), QString(),
                QStringLiteral("001"));
        return;
    }
    if (item == pmGrid_TitleFontColor) {
        const auto chosen = ChooseColor(
            StartColor(grid->TitleFontColor(), grid->palette().color(QPalette::Text)), grid->window());
        if (!chosen)
            return;
        // The grid is given the value read back from the record, which keeps what is shown and
        // what is stored the same.
        record->FontColor = ColorToValue(*chosen);
        grid->SetTitleFontColor(record->FontColor);
    } else if (item == pmGrid_TitletColor) {
        const auto chosen = ChooseColor(
            StartColor(grid->TitleColor(), grid->palette().color(QPalette::Button)), grid->window());
        if (!chosen)
            return;
        record->Color1 = ColorToValue(*chosen);
        grid->SetTitleColor(record->Color1);
    } else if (item == pmGrid_DblRowColor) {
        const auto chosen = ChooseColor(StartColor(grid->AlternatingRowColor(), window), grid->window());
        if (!chosen)
            return;
        // White rows on a white grid are no alternating colour at all.
        const bool white = ColorToValue(window) == 0xFFFFFF && ColorToValue(*chosen) == 0xFFFFFF;
        // With a base of 0xFFFFFF, choosing 0xFFFFFF stores clNone; with a base of 0xF0F0F0 the
        // same choice is stored as 0xFFFFFF and the rows do alternate.
        record->Color2 = white ? clNone : ColorToValue(*chosen);
        grid->SetAlternatingRowColor(record->Color2);
    }
}

void GridMenu::pmGrid_GridFindClick()
{
    TKXFormImm* formImm = formImm_ ? formImm_() : nullptr;
    DataGrid* grid = formImm ? formImm->xAtGrid.data() : nullptr;
    if (grid && ShowGridFindHook)
        ShowGridFindHook(*grid, pmGrid_GridFind);
}

} // namespace kx
