/*
 * Builds a complete little form in its constructor, so a test can use it right after creating it.
 * The two rows reach the grid from items through source. edPrice is tied to the grid by name only,
 * so the name passed to Own and the one in the control-type entry have to agree.
 * imm_form_fixture.h declares another kx::test::ImmForm, so one source file can include only one
 * of the two headers.
 */
#pragma once
// A small entry form for the input settings tests: a status bar of three panels, two edits, a
// check box and an items grid (CODE, NAME, QTY, PRICE) whose PRICE column is edited with the
// form's edPrice.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kx::test {

class ImmForm : public Form {
public:
    explicit ImmForm(int panels = 3)
    {
        setObjectName(QStringLiteral("Imm_f"));
        SetBounds(0, 0, 560, 360);
        StatusBar* bar = EnsureStatusBar();
        for (int i = 0; i < panels; ++i)
            bar->AddPanel(120, Qt::AlignLeft);
        edCode = Own(QStringLiteral("edCode"), new QLineEdit(this));
        edCode->setGeometry(8, 8, 120, 24);
        edName = Own(QStringLiteral("edName"), new DBEdit(this));
        edName->setGeometry(136, 8, 200, 24);
        ckFlag = Own(QStringLiteral("ckFlag"), new QCheckBox(QStringLiteral(u"確認"), this));
        ckFlag->setGeometry(344, 8, 80, 24);
        edPrice = Own(QStringLiteral("edPrice"), new QLineEdit(this));
        // Stays out of sight until the grid uses it to edit a PRICE cell.
        edPrice->hide();

        items.AddField(QStringLiteral("CODE"), FieldType::WideString, 10);
        items.AddField(QStringLiteral("NAME"), FieldType::WideString, 20);
        items.AddField(QStringLiteral("QTY"), FieldType::Integer);
        items.AddField(QStringLiteral("PRICE"), FieldType::Float);
        // The fields have to be there first; the records below give their values in the order
        // CODE, NAME, QTY, PRICE.
        items.CreateDataSet();
        items.AppendRecord({QStringLiteral("P001"), QStringLiteral(u"品一"), 10, 1.5});
        items.AppendRecord({QStringLiteral("P002"), QStringLiteral(u"品二"), 20, 2.5});
        items.CommitUpdates();
        items.First();
        source.SetDataSet(&items);
        gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        gdItems->setGeometry(8, 40, 540, 260);
        gdItems->SetControlType({QStringLiteral("PRICE;CustomEdit;edPrice")});
        // Each entry is field, width and title parted by tabs: "QTY\t6\t數量" shows QTY with width 6
        // under 數量.
        gdItems->SetSelected({QStringLiteral("CODE\t8\t代號"), QStringLiteral("NAME\t12\t品名"),
                              QStringLiteral("QTY\t6\t數量"), QStringLiteral("PRICE\t8\t單價")});
        gdItems->SetDataSource(&source);
    }

    QLineEdit* edCode;
    DBEdit* edName;
    QCheckBox* ckFlag;
    QLineEdit* edPrice;
    Dataset items;
    DataSource source;
    DataGrid* gdItems;
};

} // namespace kx::test
