#pragma once
// Drives modal dialogs as a user would: the action runs once the dialog is up and
// its nested event loop is running.
#include <functional>

class QWidget;

namespace kx::test {

// Runs action on the next modal widget that appears (polling every 20 ms, giving up after
// timeoutMs). Call it before the code that opens the dialog.
void WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// The same for the next modal widget that match accepts, so a test can answer a dialog that
// opens over another modal one.
void WhenModalShownMatching(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> action,
                            int timeoutMs = 5000);

// Drops every action still waiting for its dialog, so a test cannot answer the next test's.
void CancelModalActions();

} // namespace kx::test
