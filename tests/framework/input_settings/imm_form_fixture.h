#pragma once
// A framework form for the input settings tests: a status bar sbMsg with two panels (the second
// shows descriptions), plain edits edName and edNote, an edit edQty bound to an integer field,
// and an item grid gdItems with a text, an integer and a date column over three rows.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/controls/control_hint.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kx::test {

class ImmForm : public Form {
public:
    ImmForm()
    {
        setObjectName(QStringLiteral("ImmTest_f"));
        resize(560, 360);
        StatusBar* bar = EnsureStatusBar();
        bar->AddPanel(160, Qt::AlignLeft);
        bar->AddPanel(200, Qt::AlignLeft);
        edName = Own(QStringLiteral("edName"), new QLineEdit(this));
        edName->setGeometry(10, 10, 120, 24);
        edNote = Own(QStringLiteral("edNote"), new QLineEdit(this));
        edNote->setGeometry(140, 10, 120, 24);
        edQty = Own(QStringLiteral("edQty"), new DBEdit(this));
        edQty->setGeometry(270, 10, 80, 24);

        header.AddField(QStringLiteral("QTY_H"), FieldType::Integer);
        header.CreateDataSet();
        header.Append();
        header.FieldByName(QStringLiteral("QTY_H"))->SetValue(7);
        header.Post();
        headerSource.SetDataSet(&header);
        edQty->SetDataSource(&headerSource);
        edQty->SetDataField(QStringLiteral("QTY_H"));

        items.AddField(QStringLiteral("NAME"), FieldType::WideString, 20);
        items.AddField(QStringLiteral("QTY"), FieldType::Integer);
        items.AddField(QStringLiteral("DAT"), FieldType::Date);
        items.CreateDataSet();
        const char* names[] = {"bolt", "nut", "washer"};
        for (int i = 0; i < 3; ++i) {
            items.Append();
            items.FieldByName(QStringLiteral("NAME"))->SetValue(QString::fromLatin1(names[i]));
            items.FieldByName(QStringLiteral("QTY"))->SetValue(i + 1);
            items.FieldByName(QStringLiteral("DAT"))->SetValue(QDate(2026, 1, i + 1));
            items.Post();
        }
        items.First();
        itemsSource.SetDataSet(&items);
        gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        gdItems->setGeometry(10, 50, 540, 240);
        gdItems->SetDataSource(&itemsSource);
        gdItems->SetUseTFields(true);
    }

    QLabel* Panel() const { return FormStatusBar()->Panel(1); }

    // Shows the form and waits until it is the active window.
    bool ShowActive()
    {
        show();
        return QTest::qWaitForWindowActive(this);
    }

    QLineEdit* edName;
    QLineEdit* edNote;
    DBEdit* edQty;
    Dataset header;
    DataSource headerSource;
    Dataset items;
    DataSource itemsSource;
    DataGrid* gdItems;
};

// One line of a settings text: ID, IMM, TabStop, FontColor, NextRow, LongHint, LongColor,
// DefGetPrev, Color1, Color2.
inline QString ImmLine(const QString& id, const QString& imm, const QString& longHint = QString(),
                       int longColor = 0x1FFFFFFF, const QString& tabStop = QString())
{
    return QStringList{id,
                       imm,
                       tabStop,
                       QStringLiteral("536870911"),
                       QStringLiteral("0"),
                       longHint,
                       QString::number(longColor),
                       QStringLiteral("0"),
                       QStringLiteral("536870911"),
                       QStringLiteral("536870911")}
        .join(u'\t');
}

} // namespace kx::test
