#pragma once
// Percent-encoding for the texts we put into requests.
#include <QString>

namespace kx {

// A form or query value: the UTF-8 bytes of every character except the unreserved ones
// (A-Z a-z 0-9 - . _ ~) become %XX, so "&", "=", "+" and blanks travel as data.
QString EncodeUriParam(const QString& text);

// A whole address as the server wrote it: its structure (":/?#&=" ...) and existing %XX escapes
// stay; blanks, non-ASCII characters (as UTF-8), a "%" that starts no escape and other characters
// a URI may not hold become %XX.
QString EncodeUrl(const QString& text);

} // namespace kx
