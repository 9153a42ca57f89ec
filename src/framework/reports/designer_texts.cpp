/*
 * Registers the framework's designer captions with the report engine's text sets and reads them
 * back by a short key. AddDesignerTexts has to run before DesignerText can find these rows. Both
 * sides go by the same "kx." prefix, which keeps the framework's keys apart from the engine's own,
 * such as those beginning with "designer.band.".
 */
#include "framework/reports/designer_texts.h"

#include "platform/report/texts/report_texts.h"

namespace kx {

void AddDesignerTexts()
{
    // The keys are written here with their prefix, while callers of DesignerText leave it out. A
    // new caption needs its row in this list.
    report::AddReportTextSet(QString::fromLatin1(report::kShippedTextLanguage),
                             {
                                 {QStringLiteral("kx.saveAs"), QStringLiteral(u"另儲存新報表")},
                                 {QStringLiteral("kx.changeFileName"), QStringLiteral(u"修改報表檔名")},
                                 {QStringLiteral("kx.setDefaultReport"), QStringLiteral(u"重取原始格式")},
                                 {QStringLiteral("kx.deleteReport"), QStringLiteral(u"刪除本張報表")},
                                 {QStringLiteral("kx.openDefReport"), QStringLiteral(u"開啟原始報表")},
                                 {QStringLiteral("kx.factoryCaption"), QStringLiteral(u" [原始報表]")},
                                 {QStringLiteral("kx.setWidth"), QStringLiteral(u"設定寬度")},
                                 {QStringLiteral("kx.widthByDataField"), QStringLiteral(u"依資料欄位設定")},
                                 {QStringLiteral("kx.widthByChars"), QStringLiteral(u"指定字元數")},
                                 {QStringLiteral("kx.exportMaster"), QStringLiteral(u"轉檔主資料")},
                                 {QStringLiteral("kx.companyHeader"), QStringLiteral(u"重取公司表頭")},
                                 {QStringLiteral("kx.autoWidth"), QStringLiteral(u"自動欄寬")},
                                 {QStringLiteral("kx.givenWidth"), QStringLiteral(u"指定欄寬")},
                                 {QStringLiteral("kx.chooseSignin"), QStringLiteral(u"選取表尾格式")},
                                 {QStringLiteral("kx.editContent"), QStringLiteral(u"編輯內容...")},
                             });
}

QString DesignerText(const char* key)
{
    // DesignerText("saveAs") looks up "kx.saveAs" and gives 另儲存新報表 while the shipped set is in
    // use.
    return report::ReportText(QStringLiteral("kx.") + QString::fromLatin1(key));
}

} // namespace kx
