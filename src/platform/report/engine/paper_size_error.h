#pragma once
// What happens when a page cannot hold a band however often a new page is started: the report's
// PaperSizeErr is set and its OnPaperSizeErr handler runs, or, without one, the default notice
// says so (a plain message box once the widgets side has installed it, see
// preview/paper_size_box.h; the warning log before). The preparation then ends without a
// further error.
#include <QString>

#include <functional>

namespace kx::report {

class Report;

inline constexpr char16_t kPaperSizeMessage[] =
    u"報表紙張尺寸太小或邊界太大\r\n造成報表錯誤,請重新設定報表版面!";

// How many new pages may be started in one nested run before the band is given up.
inline constexpr int kMaxNewPagesInRun = 10;

// Shows the message for reports without their own handler. An empty notice restores the
// warning log.
using PaperSizeNotice = std::function<void(const QString& message)>;
void SetDefaultPaperSizeNotice(PaperSizeNotice notice);

void ReportPaperSizeError(Report& report);

} // namespace kx::report
