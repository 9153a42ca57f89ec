/*
 * Builds the help page and the manual download page as complete HTML strings. Both go through one
 * page frame that escapes the title but takes the body as finished markup, so whoever builds a
 * body escapes the catalogue's names and addresses first. The download page is put together anew
 * from the catalogue on each call.
 */
#include "support_server/web_pages.h"

#include "support_server/catalogue.h"
#include "support_server/download_urls.h"

namespace kx::support_server {
namespace {

// Escapes in a single pass, so the '&' of an entity just written is not escaped again: "a<b"
// becomes "a&lt;b". Both quote characters are covered, which lets the result stand inside an
// attribute such as href. Other bytes pass unchanged, which keeps UTF-8 text whole.
std::string Html(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string Page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html lang=\"zh-Hant\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Html(title)
        + "</title>\n</head>\n<body>\n<h1>" + Html(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

} // namespace

std::string HelpPageHtml()
{
    return Page("Korvex連線 說明",
                "<p>本程式用來與客服人員建立遠端連線。</p>\n"
                "<ol>\n"
                "<li>點選視窗中的連線方式，建議使用 Teamviewer 11。</li>\n"
                "<li>第一次使用時程式會自動下載連線程式，請稍候下載完成。</li>\n"
                "<li>連線程式開啟後，請將畫面上的 ID 與密碼告知客服人員。</li>\n"
                "</ol>\n"
                "<p>若自動下載失敗，請點選「手動下載連線程式」，在下載頁面取得檔案。</p>\n"
                "<p>若連線程式無法開啟，請取消勾選「以系統管理員執行連線程式」後再試一次，"
                "或使用功能表「清除連線程式」後重新下載。</p>\n");
}

std::string DownloadPageHtml(const Catalogue& catalogue)
{
    std::string body = "<p>請下載所需的連線程式檔案，並放在同一個資料夾中執行。</p>\n";
    for (const std::string& key : catalogue.ToolKeys()) {
        body += "<h2>" + Html(key) + "</h2>\n<ul>\n";
        const auto files = catalogue.ToolFiles(key);
        if (files.empty())
            body += "<li>（目前沒有檔案）</li>\n";
        for (const std::string& name : files)
            body += "<li><a href=\"" + Html(ToolFilePath(key, name)) + "\">" + Html(name) + "</a></li>\n";
        body += "</ul>\n";
    }
    // The right-hand side is complete before body grows, so a CatalogueError from either the file
    // name or the version leaves no half-written section. The tool loop above is outside this try,
    // and its errors reach the caller.
    try {
        const std::string program = catalogue.ProgramFileName();
        body += "<h2>Korvex連線 " + Html(catalogue.Version()) + "</h2>\n<ul>\n<li><a href=\""
            + Html(ProgramFilePath(program)) + "\">" + Html(program) + "</a></li>\n</ul>\n";
    } catch (const CatalogueError&) {
        // A catalogue without a program still offers its tools.
    }
    return Page("手動下載連線程式", body);
}

} // namespace kx::support_server
