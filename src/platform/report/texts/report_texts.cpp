/*
 * Answers text lookups by key from one process-wide table of language sets, built on first use
 * with the shipped set already in it. A lookup tries the current set, then the shipped one, then
 * gives back the key. Adding a set and making it current are separate steps, and a set has to be
 * added before it can be chosen. The table has no lock of its own, so adding or switching sets
 * must not overlap with lookups on other threads.
 */
#include "platform/report/texts/report_texts.h"

#include "platform/report/texts/designer_texts.h"

#include <QMap>

namespace kx::report {

namespace {

// The shipped Traditional Chinese set. Keys are grouped by the window that shows them.
QHash<QString, QString> ShippedTexts()
{
    // Lookups return these strings exactly as written, with their line breaks and the padding
    // spaces of captions such as preview.prior. Entries containing %1 come back with the marker
    // unfilled, so filling it in is left to the code that asks, and a translation has to keep the
    // marker.
    return {
        // Common buttons.
        {QStringLiteral("button.ok"), QStringLiteral(u"確定")},
        {QStringLiteral("button.cancel"), QStringLiteral(u"取消")},
        {QStringLiteral("button.help"), QStringLiteral(u"說明")},
        // Preview search.
        {QStringLiteral("find.caption"), QStringLiteral(u"尋找")},
        {QStringLiteral("find.text"), QStringLiteral(u"尋找內容:")},
        {QStringLiteral("find.matchCase"), QStringLiteral(u"大小寫須相符")},
        {QStringLiteral("find.fromFirst"), QStringLiteral(u"從第一頁開始")},
        {QStringLiteral("find.searching"), QStringLiteral(u"尋找中...")},
        {QStringLiteral("find.notFound"), QStringLiteral(u"找不到字串!!")},
        // Preparation.
        {QStringLiteral("report.paperSizeError"),
         QStringLiteral(u"報表紙張尺寸太小或邊界太大\r\n造成報表錯誤,請重新設定報表版面!")},
        // Printing.
        {QStringLiteral("print.noPrinter"),
         QStringLiteral(u"系統中沒有安裝任何印表機,無法列印!\r\n請先安裝印表機後再列印。")},
        {QStringLiteral("print.noOddPages"), QStringLiteral(u"列印範圍內沒有奇數頁!")},
        {QStringLiteral("print.noEvenPages"), QStringLiteral(u"列印範圍內沒有偶數頁!")},
        {QStringLiteral("print.nothingToPrint"), QStringLiteral(u"沒有可列印的頁次!")},
        {QStringLiteral("print.printerUnusable"), QStringLiteral(u"印表機「%1」無法使用!")},
        {QStringLiteral("print.cannotWriteFile"), QStringLiteral(u"無法寫入列印檔「%1」!")},
        {QStringLiteral("print.cannotStart"), QStringLiteral(u"無法開始列印,請檢查印表機「%1」!")},
        {QStringLiteral("print.interrupted"), QStringLiteral(u"列印中斷,只送出 %1 頁!")},
        {QStringLiteral("print.notFinished"), QStringLiteral(u"列印未能完成!")},
        {QStringLiteral("print.printerNotFound"), QStringLiteral(u"找不到印表機「%1」!")},
        // Print dialog.
        {QStringLiteral("printDialog.caption"), QStringLiteral(u"列印")},
        {QStringLiteral("printDialog.printer"), QStringLiteral(u"印表機")},
        {QStringLiteral("printDialog.name"), QStringLiteral(u"名稱:")},
        {QStringLiteral("printDialog.location"), QStringLiteral(u"位置:")},
        {QStringLiteral("printDialog.properties"), QStringLiteral(u"內容...")},
        {QStringLiteral("printDialog.printToFile"), QStringLiteral(u"列印至檔案")},
        {QStringLiteral("printDialog.pageRange"), QStringLiteral(u"列印範圍")},
        {QStringLiteral("printDialog.allPages"), QStringLiteral(u"全部")},
        {QStringLiteral("printDialog.currentPage"), QStringLiteral(u"目前頁")},
        {QStringLiteral("printDialog.pages"), QStringLiteral(u"頁數:")},
        {QStringLiteral("printDialog.pagesHint"),
         QStringLiteral(u"輸入頁數及/或頁數範圍，以逗號分隔。例如：1,3,5-12")},
        {QStringLiteral("printDialog.copies"), QStringLiteral(u"份數")},
        {QStringLiteral("printDialog.copiesCount"), QStringLiteral(u"列印份數:")},
        {QStringLiteral("printDialog.collate"), QStringLiteral(u"自動分頁")},
        {QStringLiteral("printDialog.printMode"), QStringLiteral(u"列印模式")},
        {QStringLiteral("printDialog.modeDefault"), QStringLiteral(u"預設")},
        {QStringLiteral("printDialog.modeSplit"), QStringLiteral(u"分割大頁")},
        {QStringLiteral("printDialog.modeJoin"), QStringLiteral(u"合併小頁")},
        {QStringLiteral("printDialog.modeScale"), QStringLiteral(u"縮放")},
        {QStringLiteral("printDialog.printOnPaper"), QStringLiteral(u"列印在紙張:")},
        {QStringLiteral("printDialog.defaultPaper"), QStringLiteral(u"預設")},
        {QStringLiteral("printDialog.other"), QStringLiteral(u"其他")},
        {QStringLiteral("printDialog.print"), QStringLiteral(u"列印:")},
        {QStringLiteral("printDialog.printAll"), QStringLiteral(u"範圍內所有頁")},
        {QStringLiteral("printDialog.printOdd"), QStringLiteral(u"奇數頁")},
        {QStringLiteral("printDialog.printEven"), QStringLiteral(u"偶數頁")},
        {QStringLiteral("printDialog.duplex"), QStringLiteral(u"雙面列印:")},
        {QStringLiteral("printDialog.duplexDefault"), QStringLiteral(u"預設")},
        {QStringLiteral("printDialog.duplexVertical"), QStringLiteral(u"長邊翻頁")},
        {QStringLiteral("printDialog.duplexHorizontal"), QStringLiteral(u"短邊翻頁")},
        {QStringLiteral("printDialog.duplexSimplex"), QStringLiteral(u"單面")},
        {QStringLiteral("printDialog.order"), QStringLiteral(u"順序:")},
        {QStringLiteral("printDialog.orderDirect"), QStringLiteral(u"正常順序")},
        {QStringLiteral("printDialog.orderReverse"), QStringLiteral(u"反向順序")},
        {QStringLiteral("printDialog.fileCaption"), QStringLiteral(u"列印至檔案")},
        {QStringLiteral("printDialog.fileFilter"), QStringLiteral(u"列印檔 (*.prn)")},
        // Preview window.
        {QStringLiteral("preview.caption"), QStringLiteral(u"預覽列印")},
        {QStringLiteral("preview.print"), QStringLiteral(u"列印")},
        {QStringLiteral("preview.open"), QStringLiteral(u"開啟")},
        {QStringLiteral("preview.save"), QStringLiteral(u"儲存")},
        {QStringLiteral("preview.export"), QStringLiteral(u"匯出")},
        {QStringLiteral("preview.find"), QStringLiteral(u"尋找")},
        {QStringLiteral("preview.findHint"), QStringLiteral(u"F3 找下一筆")},
        {QStringLiteral("preview.zoomIn"), QStringLiteral(u"放大")},
        {QStringLiteral("preview.zoomOut"), QStringLiteral(u"縮小")},
        {QStringLiteral("preview.outline"), QStringLiteral(u"分頁")},
        {QStringLiteral("preview.thumbnails"), QStringLiteral(u"縮圖")},
        {QStringLiteral("preview.cross"), QStringLiteral(u"輔線")},
        {QStringLiteral("preview.crossHint"), QStringLiteral(u"輔助線(可按右鍵設定頻色)")},
        {QStringLiteral("preview.pageSettings"), QStringLiteral(u" 設定 ")},
        {QStringLiteral("preview.edit"), QStringLiteral(u"編輯")},
        {QStringLiteral("preview.first"), QStringLiteral(u"首頁")},
        {QStringLiteral("preview.prior"), QStringLiteral(u" 前頁 ")},
        {QStringLiteral("preview.next"), QStringLiteral(u"次頁")},
        {QStringLiteral("preview.last"), QStringLiteral(u"末頁")},
        {QStringLiteral("preview.exit"), QStringLiteral(u"離開")},
        {QStringLiteral("preview.pageWidth"), QStringLiteral(u"頁寬")},
        {QStringLiteral("preview.wholePage"), QStringLiteral(u"整頁")},
        {QStringLiteral("preview.pageNo"), QStringLiteral(u"頁碼:")},
        {QStringLiteral("preview.zoomRatio"), QStringLiteral(u"放大比率")},
        {QStringLiteral("preview.copies"), QStringLiteral(u"列印份數")},
        {QStringLiteral("preview.printer"), QStringLiteral(u"印表機")},
        // Page settings dialog.
        {QStringLiteral("pageSettings.caption"), QStringLiteral(u"版面設定")},
        {QStringLiteral("pageSettings.paperSize"), QStringLiteral(u"紙張大小")},
        {QStringLiteral("pageSettings.width"), QStringLiteral(u"寬度")},
        {QStringLiteral("pageSettings.height"), QStringLiteral(u"高度")},
        {QStringLiteral("pageSettings.mm"), QStringLiteral(u"mm")},
        {QStringLiteral("pageSettings.orientation"), QStringLiteral(u"列印方向")},
        {QStringLiteral("pageSettings.portrait"), QStringLiteral(u"直印")},
        {QStringLiteral("pageSettings.landscape"), QStringLiteral(u"橫印")},
        {QStringLiteral("pageSettings.margins"), QStringLiteral(u"邊界")},
        {QStringLiteral("pageSettings.left"), QStringLiteral(u"左")},
        {QStringLiteral("pageSettings.top"), QStringLiteral(u"上")},
        {QStringLiteral("pageSettings.right"), QStringLiteral(u"右")},
        {QStringLiteral("pageSettings.bottom"), QStringLiteral(u"下")},
        {QStringLiteral("pageSettings.userDefault"),
         QStringLiteral(u"變更後的設定是否存成該使用者，在其他報表邊界的初始值")},
        {QStringLiteral("pageSettings.printer"), QStringLiteral(u"印表機")},
        {QStringLiteral("pageSettings.location"), QStringLiteral(u"位置:")},
        {QStringLiteral("pageSettings.name"), QStringLiteral(u"名稱:")},
        {QStringLiteral("pageSettings.properties"), QStringLiteral(u"內容...")},
        {QStringLiteral("pageSettings.custom"), QStringLiteral(u"自訂")},
    };
}

// Holds the language sets and the name of the one in use. Sets are added or extended here but not
// removed, so once current names an existing set it stays valid.
struct TextSets {
    QMap<QString, QHash<QString, QString>> sets;
    // Initialised before the constructor body runs, which uses it as the key to store the shipped
    // set under.
    QString current = QString::fromLatin1(kShippedTextLanguage);

    TextSets()
    {
        QHash<QString, QString> shipped = ShippedTexts();
        // Merges the designer's entries into the same set; where a key occurs in both, the
        // designer's text replaces the one from ShippedTexts, so new keys should keep to distinct
        // prefixes.
        shipped.insert(DesignerTexts());
        sets.insert(current, shipped);
    }
};

TextSets& Sets()
{
    // Built at the first call, not at program start, so it is ready even for code that asks for a
    // text during static initialisation in another source file.
    static TextSets sets;
    return sets;
}

} // namespace

// With a set "en" current that holds just button.ok, button.ok gives the English text,
// button.cancel falls back to 取消, and an unknown key such as no.such comes back as no.such. The
// result is a value of its own, so captions already set do not follow a later change of language.
QString ReportText(const QString& key)
{
    const TextSets& s = Sets();
    const auto set = s.sets.constFind(s.current);
    if (set != s.sets.constEnd()) {
        // Presence decides, not content: an entry stored with an empty text counts as found and
        // does not fall back.
        const auto it = set->constFind(key);
        if (it != set->constEnd())
            return *it;
    }
    // Since s is const, this operator[] returns the set without adding one for a missing key, and
    // the reference keeps the returned copy alive until the end of the function.
    const auto& shipped = s.sets[QString::fromLatin1(kShippedTextLanguage)];
    return shipped.value(key, key);
}

// Does not change which set is current. Adding to zh-TW replaces shipped texts, which also changes
// what the other languages fall back to and what ReportTextKeys lists.
void AddReportTextSet(const QString& language, const QHash<QString, QString>& texts)
{
    // The set is created when the language is new, even if texts is empty; such an empty set can
    // be made current and then takes its texts from the shipped one.
    auto& set = Sets().sets[language];
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        set.insert(it.key(), it.value());
}

// The name has to match exactly, including case: zh-tw is refused while zh-TW is accepted.
bool SetReportTextLanguage(const QString& language)
{
    TextSets& s = Sets();
    if (!s.sets.contains(language))
        return false;
    s.current = language;
    return true;
}

QString ReportTextLanguage() { return Sets().current; }

// QMap keeps its keys sorted, so the list is in ascending order, for example en before zh-TW, and
// it contains at least the shipped language.
QStringList ReportTextLanguages() { return Sets().sets.keys(); }

// A key present just in another language's set is not listed, so the result is what a translation
// has to cover to avoid fallbacks.
QStringList ReportTextKeys()
{
    QStringList keys = Sets().sets.value(QString::fromLatin1(kShippedTextLanguage)).keys();
    // QHash yields its keys in no fixed order; sorting gives callers a stable list.
    keys.sort();
    return keys;
}

} // namespace kx::report
