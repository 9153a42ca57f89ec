/*
 * Builds a fixed 500 by 400 form in its constructor, so stored texts meet the same names and sizes
 * on every run. Two datasets feed two grids through their data sources, one holding a record and
 * one empty. Widgets get their alignment as they are made, and the layout runs last.
 */
#pragma once
// A small form as modules build them, for the targets that apply stored texts to a form: a top
// panel, two docked splitters, a grid on a dataset's fields, a grid on a selected-columns list,
// an edit box and a status bar.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QLineEdit>

namespace kx::fuzz {

// Needs a QApplication, as Qt widgets do, so EnsureApplication must run before one is built.
class FuzzForm : public Form {
public:
    FuzzForm()
    {
        setObjectName(QStringLiteral("Fuzz_f"));
        SetBounds(0, 0, 500, 400);
        auto* top = Own(QStringLiteral("pnTop"), new QWidget(this));
        top->setGeometry(0, 0, 500, 80);
        SetControlAlign(top, Align::Top);
        auto* spTop = Own(QStringLiteral("spTop"), new Splitter(this));
        spTop->setGeometry(0, 80, 500, 4);
        spTop->SetSplitterAlign(Align::Top);
        auto* left = Own(QStringLiteral("pnLeft"), new QWidget(this));
        // Starts at 84, below pnTop (80) and spTop (4), and ends at 384, leaving 16 pixels at the
        // bottom.
        left->setGeometry(0, 84, 120, 300);
        SetControlAlign(left, Align::Left);
        auto* spLeft = Own(QStringLiteral("spLeft"), new Splitter(this));
        spLeft->setGeometry(120, 84, 3, 300);
        spLeft->SetSplitterAlign(Align::Left);
        Own(QStringLiteral("edName"), new QLineEdit(top));

        lines.AddField(QStringLiteral("A"), FieldType::WideString, 5)->SetDisplayWidth(5);
        lines.AddField(QStringLiteral("B"), FieldType::Integer)->SetDisplayWidth(4);
        lines.CreateDataSet();
        lines.AppendRecord({QStringLiteral("a1"), 1});
        linesSource.SetDataSet(&lines);
        auto* gdLines = Own(QStringLiteral("gdLines"), new DataGrid(left));
        SetControlAlign(gdLines, Align::Client);
        gdLines->SetUseTFields(true);
        gdLines->SetDataSource(&linesSource);

        items.AddField(QStringLiteral("CODE"), FieldType::WideString, 10)->SetDisplayWidth(10);
        items.AddField(QStringLiteral("QTY"), FieldType::Integer)->SetDisplayWidth(6);
        items.CreateDataSet();
        itemsSource.SetDataSet(&items);
        auto* gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        SetControlAlign(gdItems, Align::Client);
        // Each entry is field, width and title parted by TABs; 10 and 6 repeat the display widths
        // set above.
        gdItems->SetSelected({QStringLiteral("CODE\t10\tCode"), QStringLiteral("QTY\t6\tQty")});
        gdItems->SetDataSource(&itemsSource);
        EnsureStatusBar();
        // Runs once the aligned children exist; the form goes first because it may resize pnLeft,
        // whose grid is then fitted.
        Realign(this);
        Realign(left);
    }

    // Members are destroyed in reverse order, so each source goes before the dataset it points at.
    Dataset lines, items;
    DataSource linesSource, itemsSource;
};

} // namespace kx::fuzz
