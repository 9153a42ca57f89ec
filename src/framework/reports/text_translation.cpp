/*
 * Holds the one translator in a function-local static, built on first use, so even a call during
 * static initialisation finds it ready.
 */
#include "framework/reports/text_translation.h"

namespace kx {

namespace {

TextTranslator& Translator()
{
    static TextTranslator translator;
    return translator;
}

} // namespace

void SetTextTranslator(TextTranslator translator) { Translator() = std::move(translator); }

bool TextTranslationOn() { return static_cast<bool>(Translator()); }

QString TranslateText(const QString& text) { return TextTranslationOn() ? Translator()(text) : text; }

} // namespace kx
