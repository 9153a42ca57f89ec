#pragma once
// A memo's text cut into plain pieces and [expressions]. Brackets may nest ([IIF([Page#]=1,
// 'a','b')]) and quoted texts inside an expression may hold brackets; an opening bracket
// without its closing one is plain text.
#include <QString>
#include <vector>

namespace kx::report {

struct MemoTextPart {
    bool expression = false;
    QString text; // the expression without its brackets, or the plain text
};

std::vector<MemoTextPart> SplitMemoText(const QString& text);

// The memo's expressions in text order, without brackets.
QStringList MemoExpressions(const QString& text);

} // namespace kx::report
