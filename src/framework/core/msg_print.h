#pragma once
// What the message window needs of the error report and nothing more: the original text its panel
// shows and the action of its print button. The error report implements both, so the window and
// the report meet at this header instead of including each other.
#include <QString>

namespace kx {

class TMsg_f;

// The raw text the next message window shows in its original-message panel; the window clears
// it when it has taken it.
extern QString OrgMsgText;

// The print action of the message window ("8" in a button code).
void PrtClick(TMsg_f& dialog);

} // namespace kx
