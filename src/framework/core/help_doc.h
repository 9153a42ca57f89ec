#pragma once
// Temporary stand-in until the help document opener lands.
#include <QString>
namespace kx {
void ShowHelpDoc(const QString& documentName);
} // namespace kx
