/*
 * Feeds the declarations and descriptions of the framework's script functions to a function
 * registry, all under one category. Calls are answered elsewhere: FRUserFunction looks the name up
 * in a separate map, so a new function needs both an entry here and an AddReportFunction call.
 * RegisterReportFunctions starts the filling each time a report is prepared, and the process-wide
 * registry is shared by those reports.
 */
#include "framework/reports/report_function_table.h"

#include "platform/report/engine/function_registry.h"
#include "platform/report/engine/standard_functions.h"

namespace kx {

namespace {

// One function as the registry receives it; the category is left out because the entries share it.
struct Entry {
    // Pascal text whose parameter order is a contract, since implementations read arguments by
    // position: cPW is the seventh parameter of FaxItemAdd and is read as index 6. The name must
    // equal, apart from case, the one given to AddReportFunction, or FRUserFunction hands the call
    // to the previous handler or raises a script error. Defaults can have a counterpart in code:
    // RunExe2 repeats 'F' for cRead when it gets only three arguments, so both places must change
    // together.
    QString declaration;
    // Help text in Traditional Chinese with no effect on how a call runs. For LookVew6Name it also
    // lists the letters a script may pass as cID, which the implementation hands on unchanged to
    // CheckVEW6.
    QString description;
};

// In the order the designer lists them.
const Entry kEntries[] = {
    {QStringLiteral(u"procedure NoteSIGN_Show(cNote,cKin,cSale,cPrint,cList,cNo: string  );"),
     QStringLiteral(u"設定表尾簽名文字及圖檔")},
    {QStringLiteral(u"function UserIDToPEPNO( nUserID: Variant) : string ;"),
     QStringLiteral(u"以USERID取得員工代號")},
    {QStringLiteral(u"procedure NoteSIGNPIC_Show( bShow : Boolean   );"),
     QStringLiteral(u"設定簽名圖檔是否顯示")},
    {QStringLiteral(u"function GetEnglisNum(iNum: Double): String;"), QStringLiteral(u"取得英文金額")},
    {QStringLiteral(u"procedure GetRPTNote(nRPTClass : Integer  );"), QStringLiteral(u"設定表尾日期")},
    {QStringLiteral(u"function LookProName(cNum: String): String;"), QStringLiteral(u"取得產品名稱")},
    {QStringLiteral(u"function LookW5Name(cNum: String): String;"), QStringLiteral(u"取貨方式名稱")},
    {QStringLiteral(u"function LookVew6Name(cID: String ;cNum: String): String;"),
     QStringLiteral(
         u"取片語名稱A:營業區別;B:港口名稱;C:貨運公司;D:訂單備註;E:進貨備註;F:薪資備註;G:製程名稱;H:部門名稱;"
         u" J:付款方式;K:銀行帳號;L:存放位置;M:其它款項;N:通路類別;O:票據備註;P:產品類別;Q:採購備註;R:"
         u"生產備註;S:業務人員;T:報價備註;V:銷貨備註;W:交易條件;X:收款類別;Y:發票抬頭;Z:加工備註;f:櫃型;")},
    {QStringLiteral(u"function COIN_Name(): String;"), QStringLiteral(u"取基礎幣別名稱")},
    {QStringLiteral(u"function EDate(dDate: TDateTime; nMode: Integer): String;"),
     QStringLiteral(u"取英文格式之日期(EDate(date1,1)")},
    {QStringLiteral(u"function Replicate(cS: String; nRepl: Integer): String;"), QStringLiteral(u"重複字串")},
    {QStringLiteral(u"function MARK_TRAN(cMark, cA: String): String;"),
     QStringLiteral(u"轉換嘜頭文字特殊符號 #A轉成此客戶PO號")},
    {QStringLiteral(u"function _C(nID : integer): Variant; "), QStringLiteral(u"_C[??]取程式控管參數")},
    {QStringLiteral(u"function DYM(YM: String): Variant ;"), QStringLiteral(u"將帳月字串轉成日期")},
    {QStringLiteral(u"function LookAC_Name(cNum: String): String;"), QStringLiteral(u"取得會計科目名稱")},
    {QStringLiteral(u"function LookA_AT2_Name(cNA2: String): String;"), QStringLiteral(u"取得會計類別名稱")},
    {QStringLiteral(u"function LookA_PLA_TotalName(cNO1: String): String;"),
     QStringLiteral(u"取得會計類別加總名稱")},
    {QStringLiteral(u"procedure FaxItemAdd( cID , cName , cFaxNum ,cMail : string ;BeginPage ,EndPage "
                    u":Integer ; cPW : String = '' );"),
     QStringLiteral(u"新增傳真Mail清單")},
    {QStringLiteral(u"procedure FaxItemClear( );"), QStringLiteral(u"清空傳真Mail清單")},
    {QStringLiteral(u"function Rounded(nV: Double; nDec: Integer=0; cRnd: Char='1'): Double;"),
     QStringLiteral(u"四捨五入")},
    {QStringLiteral(u"function FmtFloat(cFmt: String; nV: Double): String;"),
     QStringLiteral(u"同 FormatFloat，但當 nV = 0 時傳回空白")},
    {QStringLiteral(u"function StrTran(cS, cDel, cNew: String): String;"), QStringLiteral(u"字串取代")},
    {QStringLiteral(u"function CCopy(cS: String; nStart, nLen: Integer): String;"),
     QStringLiteral(u"字串複製")},
    {QStringLiteral(u"function Qt(cV: String): String;"), QStringLiteral(u"字串加上 N'  ' ")},
    {QStringLiteral(u"function Qv(cV: String): String;"), QStringLiteral(u"字串加上 '  ' ")},
    {QStringLiteral(u"function FirstDay(dDate: TDate): TDate;"), QStringLiteral(u"取得月初日期")},
    {QStringLiteral(u"function LastDay(dDate: TDate): TDate;"), QStringLiteral(u"取得月底日期")},
    {QStringLiteral(
         u"procedure RunExe2(cProg, cMainFormType, cData: String; cRead: String='F'; cComp: String='');"),
     QStringLiteral(u"執行Korvex程式")},
    {QStringLiteral(u"function WeekDay(dDAT: TDate): String;"), QStringLiteral(u"星期幾字串")},
    {QStringLiteral(u"function HMToMin(nHM: Currency): Currency;"), QStringLiteral(u"時分轉分鐘")},
    {QStringLiteral(u"function MinToHM(nMin: Currency): Currency;"), QStringLiteral(u"分鐘轉時分")},
    {QStringLiteral(u"Function LG3(cTXT: string ) : string ;"), QStringLiteral(u"翻譯報表欄位")},
    {QStringLiteral(u"procedure FaxItemBody( nBodyFormat : Integer ; cBodyText : string  ); "),
     QStringLiteral(u"Mail信件內容設定")},
    {QStringLiteral(u"procedure OLEFromFile(cObjName : String ; cFilePath : String )"),
     QStringLiteral(u"載入OLE檔案")},
    {QStringLiteral(u"function Tim_To_Seconds(cTIM2 : string) : Double ;"),
     QStringLiteral(u"將單位工時格式轉成秒數")},
    {QStringLiteral(u"function Seconds_To_Tim(nTIM1 : Double ) : String;"),
     QStringLiteral(u"將秒數轉位單位工時格式.")},
    {QStringLiteral(u"function StrToArray(cStr, cSpar: String): TStrArray;"),
     QStringLiteral(u"將分隔字串分解成陣列")},
};

} // namespace

// Takes the registry as a parameter, so a registry other than the process-wide one can be filled
// with the same entries.
void AddReportFunctionTable(report::FunctionRegistry& registry)
{
    // The header keeps the category as a constexpr char16_t array, which a QString could not be;
    // fromUtf16 without a length reads up to the terminating zero.
    const QString category = QString::fromUtf16(kReportFunctionCategory);
    // The entries are added in array order, so a new one belongs where the designer should show
    // it, not simply at the end.
    for (const Entry& entry : kEntries)
        registry.Add(entry.declaration, category, entry.description);
}

// Runs again for each report that is registered, and therefore relies on repeated adding leaving
// the registry as it was.
void RegisterReportFunctionTable() { AddReportFunctionTable(report::ReportFunctions()); }

} // namespace kx
