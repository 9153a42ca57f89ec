#pragma once
// Per-user form layouts in SET_F: position, size, maximised state, splitter positions, grid
// columns and the form's control input settings, per company, program, form and user. The
// company options FR_W0 and FG_W0 of PAW0 decide what is kept. The layouts of the layout author
// of company 021 also go to files in the ini folder, the default of every user without a row.
#include <QString>
#include <functional>

namespace kx {

class Form;

// The user code whose layouts of company LayoutAuthorCompany become the default-layout files.
inline const QString LayoutAuthorUserCode = QStringLiteral("KXLAYOUT");
inline const QString LayoutAuthorCompany = QStringLiteral("021");

// The control input settings carry their own part of a layout; until they are installed these
// are empty and the part stays empty.
// The form's settings text (IMM_F).
extern std::function<QString(Form&)> GetImmOfStringHook;
// Applies a stored settings text to the form.
extern std::function<void(Form&, const QString&)> SetImmOfStringHook;
// True when the form asks for its stored row to be removed again as it is saved.
extern std::function<bool(Form&)> ClearFormSetHook;

// Stores the form's layout: the current program's row (perProgram) or the row all programs
// share. Does nothing without company and program id; every error is swallowed.
void SaveFormSet(Form& form, bool perProgram);

// Applies the stored layout (or the default-layout file when the user has no row). Does nothing
// without company and program id. Database errors and grid errors reach the caller; a broken
// file, splitter line or settings text is applied as far as it goes.
void LoadFormSet(Form& form, bool perProgram);

// The FR_W0 / FG_W0 values this process keeps: empty until the first LoadFormSet read them.
QString KeptFormOption();
QString KeptGridOption();
// Forgets them, so the next LoadFormSet reads PAW0 again (tests, a session that changes company).
void ResetLayoutOptions();

// The name a form's layout is stored under: its object name, else its class name without the
// leading "T".
QString LayoutFormName(const Form& form);

} // namespace kx
