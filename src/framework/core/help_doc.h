#pragma once
// The help documents of the framework's dialogs (their 說明 buttons).
#include <QString>

namespace kx {

// Opens ExeDir/Doc/<documentName>: on Windows with the word processor next to the executable
// (Wordpad.exe; nothing happens without it), elsewhere with the desktop's handler for the file.
// A missing document is first made from Doc/BLANK.doc, so help can be written into it; when
// that cannot be done the user is told. Returns whether the document was handed to a viewer.
bool ShowHelpDoc(const QString& documentName);

} // namespace kx
