#pragma once
// The caption of a module's main window: its display name from APPLIST, the company short name
// while a start for another company runs, and the company code with the language.
#include <QString>

namespace kx {

extern QString ModCaption; // the caption ModuleCaption composed last
extern QString CompShortName; // set only while a start for another company runs
extern bool StockAsBatch; // programs A6D_D and A6D_G say 批號 where captions say 存位
extern bool NoCompInCaption; // leave the company code out of captions

// The caption for a form type (its APPLIST display name, "A6D.庫存查詢" giving
// "A6D 庫存查詢(001)"), or for fallback when the form type is empty. Sets ModCaption. Runs on
// the first shared query; database errors reach the caller.
QString ModuleCaption(const QString& formType, const QString& fallback);

} // namespace kx
