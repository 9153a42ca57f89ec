// The record-number column "_RECNO": a calculated field in front of the others whose text is
// the row's record number.
#include "platform/data/dataset.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/grid/selected_columns.h"

namespace kx {

namespace {
const QString kRecNo = QStringLiteral("_RECNO");

void MoveRecNoLineFirst(QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (ParseSelectedLine(lines[i]).fieldName.compare(kRecNo, Qt::CaseInsensitive) == 0) {
            lines.move(i, 0);
            return;
        }
    }
}

void DropRecNoLines(QStringList& lines)
{
    lines.removeIf([](const QString& l) {
        return ParseSelectedLine(l).fieldName.compare(kRecNo, Qt::CaseInsensitive) == 0;
    });
}
} // namespace

void DataGrid::SetRecNO(bool show, const QString& /*title*/)
{
    Dataset* ds = DataSet();
    if (show) {
        // Fields can only be added while the dataset is closed, and only to its own fields.
        if (ds && !ds->Active() && ds->FieldCount() > 0 && !ds->FindField(kRecNo)) {
            Field* f = ds->AddCalcField(kRecNo, FieldType::Integer);
            f->SetDisplayLabel(QStringLiteral(u"序"));
            f->SetDisplayWidth(3);
            f->OnGetText = [](const Field& field) {
                const int n = field.DataSet()->RecNo();
                return n > 0 ? QString::number(n) : QString();
            };
            f->SetIndex(0);
            recNoField_ = f;
            recNoShown_ = true;
            if (!useTFields_) {
                DropRecNoLines(selected_);
                selected_.prepend(kRecNo + QStringLiteral(u"\t3\t序"));
            }
            if (!keepOptionsOnRecNo_)
                options_ |= dgFixedResizable;
            Rebuild();
        }
        return;
    }
    if (ds) {
        if (Field* f = ds->FindField(kRecNo)) {
            if (ds->Active())
                f->SetVisible(false); // definitions stay while the dataset is open
            else
                ds->RemoveField(f);
        }
    }
    recNoField_ = nullptr;
    recNoShown_ = false;
    DropRecNoLines(selected_);
    fixedCols_ = 0;
    Rebuild();
}

void DataGrid::ReShowRecNO()
{
    Dataset* ds = DataSet();
    Field* f = recNoShown_ && ds ? ds->FindField(kRecNo) : nullptr;
    recNoField_ = f;
    if (!f)
        return;
    f->SetVisible(true);
    f->SetIndex(0);
    if (!useTFields_)
        MoveRecNoLineFirst(selected_);
    if (fixedCols_ == 0)
        fixedCols_ = 1;
    Rebuild();
}

} // namespace kx
