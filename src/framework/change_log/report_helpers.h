#pragma once
// Small look-ups and text helpers that the report functions offer to report templates.
#include <QString>

namespace kx {

// The product's name as the ERP's function dbo.fx_LookProName gives it (name, and the
// product details on a second line). Below width 30 it is fitted to width display columns a line
// (a character above U+00FF takes two): one or two lines are kept, an empty second line is
// dropped, and no line or more than two give the empty text. Width 30 or more: unchanged.
// Runs on the checks' work query; database errors reach the caller.
QString LookProName(const QString& company, const QString& productNo, int width);

// SHOW_AC of the company's accounting options (1: negative amounts in parentheses), 0 when the
// company has none. Runs on the checks' work query and closes it.
int GetShowAC(const QString& company);

// Every "#A" of text replaced by value, padded with blanks to two characters when shorter. The
// inserted value is not searched again.
QString ReplaceHashA(const QString& text, const QString& value);

} // namespace kx
