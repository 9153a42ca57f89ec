#pragma once
// The framework's text translation: converts the Traditional Chinese texts of captions and
// report memos for a module that runs in another language. Start-up leaves it off (no
// translator), so texts stay as written; a module that translates installs its converter.
#include <QString>
#include <functional>

namespace kx {

using TextTranslator = std::function<QString(const QString&)>;

// An empty translator switches the translation off.
void SetTextTranslator(TextTranslator translator);
bool TextTranslationOn();
// The text as the translation gives it; unchanged while the translation is off.
QString TranslateText(const QString& text);

} // namespace kx
