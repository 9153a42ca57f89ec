/*
 * Keeps one layout row for each company, program, form and user in SET_F, with a default file
 * behind it. LoadFormSet fixes the two options on first use, looks for the row and then the file,
 * and applies place, splitters, grids and settings in that order. SaveFormSet takes a snapshot of
 * the form and writes it to the row and, for one author account, to the file. The database helpers
 * here share query 1, so each must be done with it before the next one starts.
 */
#include "framework/core/layout_store.h"

#include "framework/core/form_place.h"
#include "framework/core/form_zoom.h"
#include "framework/core/layout_file.h"
#include "framework/core/layout_grids.h"
#include "framework/core/layout_splitters.h"
#include "framework/core/main_window.h"
#include "framework/core/module_caption.h"
#include "framework/core/session.h"
#include "framework/core/shared_queries.h"
#include "framework/core/sql_text.h"
#include "platform/widgets/forms/form.h"

#include <QGuiApplication>

namespace kx {

// The three hooks are optional and are tested before each call. This one supplies the settings
// text that is stored with the layout.
std::function<QString(Form&)> GetImmOfStringHook;
// Receives the settings text on each load that gets that far, also when no layout was found; the
// text is then empty.
std::function<void(Form&, const QString&)> SetImmOfStringHook;
// Asked after the row has been written; an answer of true deletes that row again.
std::function<bool(Form&)> ClearFormSetHook;

namespace {

// FR_W0 and FG_W0 as the first LoadFormSet of the process read them.
QString g_formOption;
QString g_gridOption;

bool SessionReady() { return !CompCode.isEmpty() && !PrgId.isEmpty(); }

// Positions of other forms are kept relative to the main window's corner.
QWidget* MainWindowBesides(const Form& form)
{
    QWidget* main = AppMainWindow();
    // Null for the main window itself and when there is none; positions are then plain screen
    // positions.
    return main && main != &form ? main : nullptr;
}

QString ClassName(const QObject& object)
{
    const QString name = QString::fromLatin1(object.metaObject()->className());
    // Drops the namespace: "kx::OrderForm" gives "OrderForm". Without a colon lastIndexOf returns
    // -1, so the whole name is kept.
    return name.mid(name.lastIndexOf(u':') + 1);
}

void ReadOptions()
{
    // Blank values are turned into "F" below, so after one successful read g_formOption is never
    // empty and can stand for both. If the query raises, both stay empty and the next load tries
    // again.
    if (!g_formOption.isEmpty())
        return;
    Query& query = SharedQuery(1);
    query.SetSQL(QStringLiteral("select FR_W0, FG_W0 from PAW0 where COMP_W0=") + QuotedN(CompCode));
    query.Open();
    const QString form = query.Fields(0).AsString();
    const QString grid = query.Fields(1).AsString();
    query.Close();
    g_formOption = form.isEmpty() ? QStringLiteral("F") : form;
    g_gridOption = grid.isEmpty() ? QStringLiteral("F") : grid;
}

FormLayout CurrentLayout(Form& form)
{
    FormLayout layout;
    const QRect frame = form.frameGeometry();
    layout.top = frame.y();
    layout.left = frame.x();
    // With the main window at y 100 and the form at y 160, 60 is stored. ApplyPlace adds the
    // corner back, so the form follows the main window when that has moved.
    if (QWidget* main = MainWindowBesides(form)) {
        layout.top -= main->frameGeometry().y();
        layout.left -= main->frameGeometry().x();
    }
    layout.height = frame.height();
    layout.width = frame.width();
    layout.maximized = form.Maximized();
    // A part whose option is not "T" stays empty and is stored that way.
    if (g_gridOption == u"T")
        layout.grids = BuildGridText(form);
    if (g_formOption == u"T")
        layout.splitters = BuildSplitterText(form);
    if (GetImmOfStringHook)
        layout.settings = GetImmOfStringHook(form);
    return layout;
}

void SetKeyParams(Query& query, const QString& formName, bool perProgram)
{
    query.ParamByName(QStringLiteral("COMP_F")).SetAsWideString(CompCode);
    // A layout shared by all programs leaves PRG_F blank; ReadRow has to build the same key.
    query.ParamByName(QStringLiteral("PRG_F")).SetAsWideString(perProgram ? PrgId : QString());
    query.ParamByName(QStringLiteral("FNAM_F")).SetAsWideString(formName);
    query.ParamByName(QStringLiteral("USER_F")).SetAsInteger(UserNo);
}

void WriteRow(const FormLayout& layout, const QString& formName, bool perProgram)
{
    Query& query = SharedQuery(1);
    // One batch updates or inserts, so the caller need not know whether the row exists. The key
    // parameters appear several times in the text but are set once by name.
    query.SetSQL(QStringLiteral(
        "if exists(select * from SET_F where COMP_F=:COMP_F and PRG_F=:PRG_F and FNAM_F=:FNAM_F and "
        "USER_F=:USER_F) update SET_F set T_F=:T_F, L_F=:L_F, H_F=:H_F, W_F=:W_F, MAX_F=:MAX_F, "
        "GRID_F=:GRID_F, CONTROL_F=:CONTROL_F , IMM_F=:IMM_F where COMP_F=:COMP_F and PRG_F=:PRG_F and "
        "FNAM_F=:FNAM_F and USER_F=:USER_F else insert into SET_F (COMP_F, PRG_F, FNAM_F, USER_F, T_F, L_F, "
        "H_F, W_F, MAX_F, GRID_F, CONTROL_F,IMM_F) values (:COMP_F, :PRG_F, :FNAM_F, :USER_F, :T_F, :L_F, "
        ":H_F, :W_F, :MAX_F, :GRID_F, :CONTROL_F,:IMM_F)"));
    SetKeyParams(query, formName, perProgram);
    query.ParamByName(QStringLiteral("T_F")).SetAsInteger(layout.top);
    query.ParamByName(QStringLiteral("L_F")).SetAsInteger(layout.left);
    query.ParamByName(QStringLiteral("H_F")).SetAsInteger(layout.height);
    query.ParamByName(QStringLiteral("W_F")).SetAsInteger(layout.width);
    query.ParamByName(QStringLiteral("MAX_F"))
        .SetAsWideString(layout.maximized ? QStringLiteral("T") : QStringLiteral("F"));
    query.ParamByName(QStringLiteral("GRID_F")).SetAsWideMemo(layout.grids);
    query.ParamByName(QStringLiteral("CONTROL_F")).SetAsWideMemo(layout.splitters);
    query.ParamByName(QStringLiteral("IMM_F")).SetAsWideMemo(layout.settings);
    query.ExecSQL();
}

void DeleteRow(const QString& formName, bool perProgram)
{
    Query& query = SharedQuery(1);
    query.SetSQL(QStringLiteral("Delete from SET_F where COMP_F=:COMP_F and PRG_F=:PRG_F and FNAM_F=:FNAM_F "
                                "and USER_F=:USER_F "));
    SetKeyParams(query, formName, perProgram);
    query.ExecSQL();
}

// Parts of a layout that fail on their own: a row that cannot be written still lets the default
// file be written, settings that cannot be applied leave the rest applied.
template <class Step>
void Swallowing(Step step)
{
    try {
        step();
    } catch (...) {
    }
}

// The stored row over layout; null numbers keep what layout holds. False without a row.
bool ReadRow(FormLayout& layout, const QString& formName, bool perProgram)
{
    Query& query = SharedQuery(1);
    query.SetSQL(QStringLiteral("select T_F, L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F ,IMM_F from SET_F where "
                                "COMP_F=")
                 + QuotedN(CompCode) + QStringLiteral(" and PRG_F=")
                 + (perProgram ? QuotedN(PrgId) : QStringLiteral("''")) + QStringLiteral(" and FNAM_F=")
                 + QuotedN(formName) + QStringLiteral(" and USER_F=") + QString::number(UserNo));
    query.Open();
    const bool found = !query.IsEmpty();
    if (found) {
        // The pointers follow the order of the first four columns in the select; the two must be
        // changed together.
        int* numbers[] = {&layout.top, &layout.left, &layout.height, &layout.width};
        for (int i = 0; i < 4; ++i) {
            if (!query.Fields(i).IsNull())
                *numbers[i] = int(query.Fields(i).AsInteger());
        }
        layout.maximized = query.Fields(4).AsString() == u"T";
        layout.grids = query.Fields(5).AsString();
        layout.splitters = query.Fields(6).AsString();
        layout.settings = query.Fields(7).AsString();
    }
    query.Close();
    return found;
}

// Works on its own copy of the layout, so the caller's values stay as they were read.
void ApplyPlace(Form& form, FormLayout layout)
{
    const QRect frame = form.frameGeometry();
    // A form of fixed size takes only its position from the layout and keeps its present size.
    if (!form.Sizeable()) {
        layout.height = frame.height();
        layout.width = frame.width();
    }
    // Returns before any bounds are set, so the stored position and size are not used for a
    // maximized form.
    if (layout.maximized) {
        form.SetMaximized(true);
        return;
    }
    if (QWidget* main = MainWindowBesides(form)) {
        layout.top += main->frameGeometry().y();
        layout.left += main->frameGeometry().x();
    }
    if (frame != QRect(layout.left, layout.top, layout.width, layout.height))
        form.SetBounds(layout.left, layout.top, layout.width, layout.height);
}

} // namespace

// Empty until the first load has read the options, and again after ResetLayoutOptions.
QString KeptFormOption() { return g_formOption; }
QString KeptGridOption() { return g_gridOption; }

// Makes the next LoadFormSet read both options from the database again.
void ResetLayoutOptions()
{
    g_formOption.clear();
    g_gridOption.clear();
}

QString LayoutFormName(const Form& form)
{
    if (!form.objectName().isEmpty())
        return form.objectName();
    const QString name = ClassName(form);
    // Any leading T is cut: "TOrderForm" gives "OrderForm". The result is part of the row key and
    // of the file name, so renaming a form parts it from its stored layout.
    return name.startsWith(u'T') ? name.mid(1) : name;
}

void SaveFormSet(Form& form, bool perProgram)
{
    // One option that is on is enough to write the whole row.
    if (!SessionReady() || (g_formOption == u"F" && g_gridOption == u"F"))
        return;
    const QString name = LayoutFormName(form);
    FormLayout layout;
    try {
        // The snapshot is complete before anything is written, so an error in it, for example from
        // the settings hook, leaves the stored layout as it was.
        layout = CurrentLayout(form);
    } catch (...) {
        return;
    }
    Swallowing([&] { WriteRow(layout, name, perProgram); });
    // Comes after WriteRow so that the row just written is removed too. The default file below is
    // written regardless of the answer.
    Swallowing([&] {
        if (ClearFormSetHook && ClearFormSetHook(form))
            DeleteRow(name, perProgram);
    });
    // Only this account writes the file that LoadFormSet falls back on for users who have no row.
    if (CompCode == LayoutAuthorCompany && UserCode == LayoutAuthorUserCode && !IniDir.isEmpty())
        Swallowing([&] { WriteDefaultLayout(DefaultLayoutPath(name, perProgram), layout); });
}

void LoadFormSet(Form& form, bool perProgram)
{
    if (!SessionReady())
        return;
    // Comes before the frame is measured below, so the values used are those of the zoomed form.
    if (ZoomFactor != 1.0)
        ZoomForm(form, false, -1);
    ReadOptions();
    const bool keepForm = g_formOption == u"T";
    const bool keepGrids = g_gridOption == u"T";
    const QString name = LayoutFormName(form);

    FormLayout layout;
    const QRect frame = form.frameGeometry();
    layout.top = frame.y();
    layout.left = frame.x();
    layout.height = frame.height();
    layout.width = frame.width();
    layout.maximized = form.Maximized();
    bool found = false;
    if (keepForm || keepGrids) {
        // The user's own row goes first and the file is tried only without one. With both options
        // off neither is read.
        found = ReadRow(layout, name, perProgram);
        if (!found)
            found = ReadDefaultLayout(DefaultLayoutPath(name, perProgram), layout);
    }
    if (keepForm && found) {
        // The place comes before the splitters because a new form size lays the docked controls
        // out again and would shift splitters already set.
        ApplyPlace(form, layout);
        Swallowing([&] { ApplySplitterText(form, layout.splitters); });
    }
    // Runs with or without a stored layout, and after the place is set so that it works on the
    // final bounds.
    FitToWorkArea(form);
    if (keepGrids && !layout.grids.isEmpty())
        ApplyGridText(form, layout.grids);
    if (SetImmOfStringHook)
        Swallowing([&] { SetImmOfStringHook(form, layout.settings); });
    // The main window also gives its caption to the application as the display name.
    if (&form == AppMainWindow()) {
        const QString caption = ModuleCaption(ClassName(form), QString());
        form.setWindowTitle(caption);
        QGuiApplication::setApplicationDisplayName(caption);
    }
}

} // namespace kx
