/*
 * Turns a prepared report into a workbook and opens it. ComputeSheet passes one FPGrid through the
 * steps in a fixed order: collect the items, build the grid, merge rows and columns, size the
 * columns and make the sheet, with a dump between steps under a debugger. ExportExcel wraps this
 * with the notice window and the writing of the file.
 */
#include "framework/excel_export/export_fp_engine.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/open_exported_file.h"
#include "framework/core/session.h"
#include "framework/core/temp_file_name.h"
#include "framework/excel_export/fp_collect.h"
#include "framework/excel_export/fp_columns.h"
#include "framework/excel_export/fp_dump.h"
#include "framework/excel_export/fp_grid.h"
#include "framework/excel_export/fp_merge.h"
#include "framework/excel_export/fp_workbook.h"
#include "platform/base/silent_abort.h"
#include "platform/os/debugger.h"

namespace kx {

namespace {

// Closes the notice window on every way out, the silent abort and write errors included.
class NoticeShown {
public:
    NoticeShown() { ShowNotice(QStringLiteral(u"報表轉檔中.."), false); }
    ~NoticeShown() { ShowNotice(QString()); }
    NoticeShown(const NoticeShown&) = delete;
    NoticeShown& operator=(const NoticeShown&) = delete;
};

// Leaves by the abort and does not return, so ComputeSheet goes on only with at least one item.
[[noreturn]] void NothingToExport(bool masterData)
{
    ShowMsg(QStringLiteral("W"), QStringLiteral(u"無可轉檔項目"),
            masterData ? QStringLiteral(u"1.取消[只轉出主要資料]選項\r\n2.修改報表檔設定主資料項目")
                       : QStringLiteral(u"報表中沒有可轉出的文字"),
            QStringLiteral("001"));
    Abort();
}

} // namespace

QString TExportFPEngine::DumpFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\");
#else
    return TmpDir;
#endif
}

FPSheet TExportFPEngine::ComputeSheet(const report::PreparedReport& xFR)
{
    FPGrid grid;
    grid.PagesCount = int(xFR.pages.size());
    grid.FPItems = CollectItems(xFR, ExcelOption);
    if (grid.FPItems.empty())
        NothingToExport(ExcelOption.MasterData);
    BuildGrid(grid);
    if (IsDbug)
        DumpGrid(grid, DumpFolder(), QStringLiteral("Row,Col,Cell"));
    MergeRowsAndCols(grid);
    if (IsDbug)
        DumpGrid(grid, DumpFolder());
    SizeColumns(grid);
    if (IsDbug)
        DumpGrid(grid, DumpFolder(), QStringLiteral("Row,Col,Cell,GPV"));
    return SheetOf(xFR, grid, ExcelOption);
}

bool TExportFPEngine::ExportExcel(const report::PreparedReport& xFR)
{
    // Set here only; a direct ComputeSheet call uses the value of the last export, or false before
    // the first.
    IsDbug = os::DebuggerAttached();
    written_.clear();
    {
        NoticeShown notice;
        const FPSheet sheet = ComputeSheet(xFR);
        const QString path = FileName.isEmpty()
            ? NumberedTempFile(QStringLiteral("FRExcel"), QStringLiteral("xlsx"), true)
            : FileName;
        WriteWorkbook(sheet, path);
        // Set only after the writing succeeded; a failed export leaves the name empty, as it was
        // cleared at the start.
        written_ = path;
    }
    // Outside the block, so the notice window is closed before the file opens.
    OpenExportedFile(written_);
    return true;
}

} // namespace kx
