// Display definitions of logged fields (RCLF): how the entry form shows each field, read from
// its grids and data-aware controls, so a log viewer can show the document the same way.
#include "framework/change_log/db_log.h"
#include "framework/change_log/log_fields.h"
#include "framework/change_log/rec_log_form.h"
#include "framework/core/session.h"
#include "platform/data/connection.h"
#include "platform/data/dataset_connection.h"
#include "platform/widgets/data_controls/db_check_box.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/data_controls/db_lookup_combo.h"
#include "platform/widgets/data_controls/db_memo.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QFrame>
#include <QScrollArea>
#include <algorithm>

namespace kx {

namespace {

// Gathers one definition row per field in rf_. ST is 0 until a field is recorded in this run and 1
// afterwards, so the first source to name a field decides its caption and position. Writes go to
// the current row of rf_, so a row must be located or appended before SetCurrent is called.
class DisplayReader {
public:
    DisplayReader(TDBLog& log, Dataset& rf, const QString& table, Dataset& qyX)
        : log_(log), rf_(rf), table_(table), qyX_(qyX)
    {
    }

    // On success the row for name is the current one. The name alone identifies it, as rf_ was
    // loaded for one RTYP and one table.
    bool FindOrAppendDef(const QString& name, bool append)
    {
        if (rf_.Locate(QStringLiteral("FD_RF"), name))
            return true;
        if (!append)
            return false;
        rf_.Append();
        rf_.FieldByName(QStringLiteral("RTYP_RF"))->SetValue(log_.RTYP);
        rf_.FieldByName(QStringLiteral("TB_RF"))->SetValue(table_);
        rf_.FieldByName(QStringLiteral("FD_RF"))->SetValue(name);
        rf_.FieldByName(QStringLiteral("ST"))->SetValue(0);
        rf_.Post();
        return true;
    }

    // A lookup field stands for its key field when that one is in the dataset.
    Field* KeyFieldOf(Field* field) const
    {
        // Null passes through, so a FindField result can be handed in unchecked. A lookup field
        // whose key is not found stands for itself.
        if (field && field->Kind() == FieldKind::Lookup)
            if (Field* key = qyX_.FindField(field->KeyFields()))
                return key;
        return field;
    }

    void RecordFieldDef(Field* field, const QString& caption, const QString& format)
    {
        if (!field || field->DataSet() != &qyX_)
            return;
        field = KeyFieldOf(field);
        QString label = caption;
        // The caption Unit Price… is stored as UnitPrice.
        label.remove(QLatin1Char(' '));
        label.remove(QChar(0x2026));
        FindOrAppendDef(field->FieldName(), true);
        // A recorded field returns before seq_ moves, so numbers run without gaps in the order
        // fields are first met.
        if (rf_.FieldByName(QStringLiteral("ST"))->AsInteger() == 1)
            return;
        ++seq_;
        const int jtype = FieldJType(field->DataType());
        rf_.Edit();
        SetIfDifferent(QStringLiteral("DLAB_RF"), label);
        // For other types DFMT_RF keeps its stored value. An empty format falls back to the
        // field's own.
        if (jtype == 2 || jtype == 3 || jtype == 4)
            SetIfDifferent(QStringLiteral("DFMT_RF"), format.isEmpty() ? field->DisplayFormat() : format);
        SetIfDifferent(QStringLiteral("SEQ_RF"), seq_);
        SetIfDifferent(QStringLiteral("JTYP_RF"), jtype);
        rf_.FieldByName(QStringLiteral("ST"))->SetValue(1);
        rf_.Post();
    }

    void SetCurrent(const QString& column, const QString& value)
    {
        rf_.Edit();
        SetIfDifferent(column, value);
        rf_.Post();
    }

    void ReadGridDefs(DataGrid& grid)
    {
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            const GridColumn& column = grid.Column(c);
            Field* field = KeyFieldOf(qyX_.FindField(column.fieldName));
            const QString name = field ? field->FieldName() : column.fieldName;
            QString check;
            // An entry QTY;CheckBox;Y;N yields Y;N. A lookup column is searched under its key
            // field's name when that field is found.
            const QString prefix = name + QStringLiteral(";CheckBox;");
            for (const QString& entry : grid.ControlType())
                if (entry.startsWith(prefix))
                    check = entry.mid(prefix.size()).trimmed();
            RecordFieldDef(field, column.title.isEmpty() && field ? field->DisplayLabel() : column.title, {});
            if (field && FindOrAppendDef(field->FieldName(), false)) {
                // Written even when check is empty, so an old check box setting is cleared once
                // the column no longer has one.
                SetCurrent(QStringLiteral("DCHK_RF"), check);
                SetCurrent(QStringLiteral("DSHOW_RF"), QStringLiteral("T"));
            }
        }
    }

    void ReadContainerDefs(QWidget& container)
    {
        QList<QWidget*> children = container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Sets the order in which fields are numbered: top to bottom, then left to right among
        // siblings. A panel's contents take their numbers at the panel's own place.
        std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        for (QWidget* child : children) {
            // Panels are read through; group boxes, tabs and other containers are not visited.
            if (qobject_cast<QScrollArea*>(child)) {
                // The direct children of a scroll area are its viewport and scroll bars, so the
                // content is taken from widget(), which is null when none is set.
                if (QWidget* inner = static_cast<QScrollArea*>(child)->widget())
                    ReadContainerDefs(*inner);
            } else if (child->metaObject() == &QFrame::staticMetaObject
                       || child->metaObject() == &QWidget::staticMetaObject) {
                // Only the exact classes QFrame and QWidget get here. Labels also derive from
                // QFrame, so a cast would take them for panels.
                ReadContainerDefs(*child);
            } else {
                ReadControlDef(*child);
            }
        }
    }

    void ReadControlDef(QWidget& control)
    {
        Field* field = nullptr;
        QString check;
        if (auto* lookup = qobject_cast<DBLookupCombo*>(&control)) {
            if (lookup->GetDataSource() && lookup->GetDataSource()->DataSet() == &qyX_)
                field = qyX_.FindField(lookup->DataField());
        } else if (auto* box = qobject_cast<DBCheckBox*>(&control)) {
            field = box->GetField();
            // Stored as checked;unchecked, for example Y;N. A Boolean field whose checked value is
            // TRUE, in any letter case, gets 1;0 instead.
            if (!box->ValueChecked().isEmpty() || !box->ValueUnchecked().isEmpty())
                check = box->ValueChecked() + QLatin1Char(';') + box->ValueUnchecked();
            if (field && field->DataType() == FieldType::Boolean
                && box->ValueChecked().compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0)
                check = QStringLiteral("1;0");
        } else if (DataControl* data = AsDataControl(&control)) {
            field = data->GetField();
        }
        // A label equal to the field name counts as no caption, so there is nothing to record.
        if (!field || field->DataSet() != &qyX_ || field->DisplayLabel() == field->FieldName())
            return;
        RecordFieldDef(field, field->DisplayLabel(), {});
        // The row is kept under the key field's name, so a lookup field has to be mapped here too.
        if (FindOrAppendDef(KeyFieldOf(field)->FieldName(), false))
            SetCurrent(QStringLiteral("DCHK_RF"), check);
    }

    int seq_ = 0;

private:
    void SetIfDifferent(const QString& column, const QVariant& value)
    {
        // A null and an empty text may compare equal, so nullness is compared as well; a null
        // column given an empty text is still written.
        Field* field = rf_.FieldByName(column);
        if (field->Value() != value || field->IsNull() != value.isNull())
            field->SetValue(value);
    }

    TDBLog& log_;
    Dataset& rf_;
    QString table_;
    Dataset& qyX_;
};

} // namespace

void TDBLog::ReadDisplay(const QString& cTB, Dataset& qyX, const QList<QWidget*>& aCtls)
{
    // Only the untranslated captions are worth keeping.
    if (LangId != 0)
        return;
    TRecLog_f& holder = RecLog_f();
    Connection* connection = xDB;
    if (!connection)
        throw ChangeLogError(QStringLiteral(u"異動記錄沒有資料庫連線。(xDB 未開啟)"));

    Query read(connection);
    // ST is a constant 0 added to each loaded row, so stored definitions can be recorded anew in
    // this run. RTYP must already be set.
    read.SetSQL(QStringLiteral("SELECT * , 0 as ST FROM RCLF\r\nWHERE RTYP_RF=:RTYP_RF and TB_RF=:TB_RF"));
    read.ParamByName(QStringLiteral("RTYP_RF")).SetAsWideString(RTYP);
    read.ParamByName(QStringLiteral("TB_RF")).SetAsWideString(cTB);
    read.Open();
    Dataset& rf = holder.qyRF;
    rf.Close();
    LoadQuery(rf, read);

    DisplayReader reader(*this, rf, cTB, qyX);
    // The first control alone decides the mode, even if later ones are of another kind.
    const bool gridMode = !aCtls.isEmpty() && qobject_cast<DataGrid*>(aCtls.front());
    for (QWidget* control : aCtls) {
        if (auto* grid = qobject_cast<DataGrid*>(control))
            reader.ReadGridDefs(*grid);
        else if (qobject_cast<Form*>(control))
            reader.ReadContainerDefs(*control);
    }
    // One row marked T is enough, and marks loaded from an earlier run count too.
    const bool shown = gridMode && rf.Locate(QStringLiteral("DSHOW_RF"), QStringLiteral("T"));
    for (int i = 0; i < qyX.FieldCount(); ++i) {
        Field* field = qyX.Fields(i);
        if (field->DisplayLabel() == field->FieldName())
            continue;
        // Runs after the controls, so fields they did not cover are numbered behind them; those
        // already recorded are skipped through ST.
        if (!gridMode) {
            reader.RecordFieldDef(field, field->DisplayLabel(), {});
            continue;
        }
        if (!reader.FindOrAppendDef(field->FieldName(), false))
            reader.RecordFieldDef(field, field->DisplayLabel(), {});
        // With columns A and B in the grid and fields A, B and C in the dataset, A and B hold T
        // and C gets F.
        if (shown && reader.FindOrAppendDef(field->FieldName(), false)
            && rf.FieldByName(QStringLiteral("DSHOW_RF"))->AsString() != QStringLiteral("T"))
            reader.SetCurrent(QStringLiteral("DSHOW_RF"), QStringLiteral("F"));
    }
    ApplyUpdates(rf, *connection, QStringLiteral("RCLF"), QStringLiteral("RTYP_RF;TB_RF;FD_RF"));
}

} // namespace kx
