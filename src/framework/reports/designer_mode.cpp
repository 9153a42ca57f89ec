/*
 * Sets up the designer window for full or simplified use and adds the framework's own commands to
 * it. KXSetFormCreate has to run before KXSetFormMode, because it sets FullDesignMode, which the
 * later functions read. KXSetFormMode takes commands away in simplified mode, inserts the
 * report-file commands in either mode and hands DesignBandCaption and KXDesignContextMenu to the
 * designer as callbacks. Both callbacks look at FullDesignMode again each time they run. Commands
 * added here reach their functions through Connect, which wraps them in RunDesignerCommand.
 */
#include "framework/reports/designer_mode.h"

#include "framework/core/session.h"
#include "framework/reports/designer_object_commands.h"
#include "framework/reports/designer_texts.h"
#include "framework/reports/report_designer_hook.h"
#include "framework/reports/report_file_commands.h"
#include "framework/reports/report_folders.h"
#include "platform/os/keyboard.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/texts/report_texts.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kx {

bool FullDesignMode = false;
QString FSaveDir;

namespace {

using report::ReportDesigner;

// Takes the named actions off this one widget. QWidget::removeAction does not delete an action, so
// it goes on working wherever else it is shown. A name the designer has no action for is skipped,
// which lets one list serve several tool bars.
void Remove(QWidget* from, ReportDesigner& designer, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (QAction* action = designer.Action(QString::fromLatin1(name)))
            from->removeAction(action);
}

// Runs a framework command from a menu: its errors are reported, never thrown through the
// event loop.
template <class F>
void Connect(QAction* action, ReportDesigner& designer, F command)
{
    // The designer is the context object of the connection, so Qt drops the connection when the
    // designer is destroyed and the captured reference is not used after that. The command itself
    // is copied into the lambda.
    QObject::connect(action, &QAction::triggered, &designer,
                     [&designer, command] { RunDesignerCommand(designer, command); });
}

QAction* FileCommand(ReportDesigner& designer, const QString& name, const QString& caption,
                     void (*command)(ReportDesigner&))
{
    // The designer is the parent and so owns the action; the menu it is inserted into does not.
    auto* action = new QAction(caption, &designer);
    action->setObjectName(name);
    Connect(action, designer, command);
    return action;
}

// The Report folder below the program folder, by whatever case it was made in.
QString SaveDirectory()
{
    // On a case-sensitive file system "Report" and "REPORT" are two different folders, so the
    // existing entry is returned with its own spelling: a folder named "Report" gives ExeDir +
    // "/Report".
    for (const QString& entry : QDir(ExeDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(QStringLiteral("REPORT"), Qt::CaseInsensitive) == 0)
            return ExeDir + u'/' + entry;
    // With no such folder the path is still returned, but nothing is created here.
    return ExeDir + QStringLiteral("/REPORT");
}

// KXDesTB: one drop-down button that sets the width of the selected memos.
void AddWidthToolBar(ReportDesigner& designer)
{
    // KXSetFormMode may run again for the same designer; without this test a second bar with the
    // same name would be added.
    if (designer.ToolBar(QStringLiteral("KXDesTB")))
        return;
    QToolBar* bar = designer.AddToolBar(QStringLiteral("KXDesTB"), DesignerText("setWidth"));
    // QToolButton::setMenu does not take ownership of its menu, so the popup is given the bar as
    // its parent.
    auto* popup = new QMenu(bar);
    popup->setObjectName(QStringLiteral("KXSetWidthPopup"));
    QAction* byField = popup->addAction(DesignerText("widthByDataField"));
    byField->setObjectName(QStringLiteral("KXSWByDataFieldMI"));
    // The tags 102 and 103 select the way KXMenuSetWidth finds the character count: from the data
    // field or by asking. The context menu of a memo passes the same two values.
    Connect(byField, designer, [](ReportDesigner& d) { KXMenuSetWidth(d, 102); });
    QAction* byChars = popup->addAction(DesignerText("widthByChars"));
    byChars->setObjectName(QStringLiteral("KXSWBySetCharsMI"));
    Connect(byChars, designer, [](ReportDesigner& d) { KXMenuSetWidth(d, 103); });
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("KXSetWidthB"));
    button->setText(DesignerText("setWidth"));
    button->setToolTip(DesignerText("setWidth"));
    // The button has no command of its own, so a press opens the menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(popup);
    bar->addWidget(button);
}

} // namespace

void KXSetFormCreate(ReportDesigner&)
{
    // Either source is enough. queryKeyboardModifiers asks for the present state of the keys,
    // whereas keyboardModifiers would give the state known from the last event.
    FullDesignMode = os::KeyHeld(os::ModifierKey::Shift)
        || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void KXSetFormMode(ReportDesigner& designer)
{
    FSaveDir = SaveDirectory();
    new TKXFRDesigner_f(designer);
    AddWidthToolBar(designer);

    if (!FullDesignMode) {
        // Taken out of menus and tool bars, not disabled: the same commands stay on the context
        // menu and the tool buttons that remain.
        QMenu* file = designer.Menu(QStringLiteral("File"));
        // actions() returns a copy of the list, so removing entries does not disturb the loop.
        // Exit is recognised by its action pointer, not by its caption.
        for (QAction* action : file->actions())
            if (action != designer.Action(QStringLiteral("Exit")))
                file->removeAction(action);
        // A menu's menuAction is its title in the menu bar; hiding it removes the way into the
        // menu but leaves the actions inside as they are.
        for (const char* menu : {"Report", "View", "Help"})
            designer.Menu(QString::fromLatin1(menu))->menuAction()->setVisible(false);
        Remove(designer.Menu(QStringLiteral("Edit")), designer, {"Edit", "BringToFront", "SendToBack"});
        for (const char* bar : {"Standard", "Alignment"}) {
            QToolBar* toolBar = designer.ToolBar(QString::fromLatin1(bar));
            Remove(toolBar, designer,
                   {"New", "Open", "Cut", "Copy", "Paste", "ShowGrid", "AlignToGrid", "SetToGrid",
                    "AlignHCenters", "AlignVCenters", "CenterHorizontally", "CenterVertically", "SameWidth",
                    "SameHeight"});
            // With most buttons gone the separators would be left standing side by side, so they
            // are taken out after the named actions.
            for (QAction* action : toolBar->actions())
                if (action->isSeparator())
                    toolBar->removeAction(action);
        }
        for (const char* window : {"Inspector", "DataTree", "ReportTree"})
            designer.SetToolWindowVisible(QString::fromLatin1(window), false);
        // AddWidthToolBar has built this bar in either mode; here it is merely hidden. The two
        // width commands stay within reach through the context menu of a memo.
        if (QToolBar* extra = designer.ToolBar(QStringLiteral("KXDesTB")))
            extra->setVisible(false);
        designer.memoOptions.simplified = true;
    }
    // Each entry holds a label and a date pattern parted by a semicolon, such as 年/月 and yyyy/mm.
    // The list is set in both modes and replaces what was there before.
    designer.memoOptions.extraDateFormats = {
        QStringLiteral(u"年月日;yyyymmdd"),     QStringLiteral(u"年/月/日;yyyy/mm/dd"),
        QStringLiteral(u"年.月.日;yyyy.mm.dd"), QStringLiteral(u"年月;yyyymm"),
        QStringLiteral(u"年/月;yyyy/mm"),       QStringLiteral(u"年.月;yyyy.mm")};
    // Installed in both modes; the functions themselves decide what differs in simplified mode.
    designer.BandCaption = DesignBandCaption;
    designer.OnContextMenu = KXDesignContextMenu;

    QMenu* file = designer.Menu(QStringLiteral("File"));
    // Before New; in the simplified menu, where New is gone, before Exit.
    QAction* before = designer.Action(QStringLiteral("New"));
    // In simplified mode the loop above has left nothing but Exit in the menu, so front() is Exit.
    // For an empty menu before becomes null, and insertActions then appends.
    if (!file->actions().contains(before))
        before = file->actions().isEmpty() ? nullptr : file->actions().front();
    QAction* openDef = FileCommand(designer, QStringLiteral("MOpenDefReport"), DesignerText("openDefReport"),
                                   KXMenuOpenDefReport);
    // The command is created and inserted in both modes and merely hidden in simplified mode, so
    // the menu is built the same way for both.
    openDef->setVisible(FullDesignMode);
    file->insertActions(
        before,
        {FileCommand(designer, QStringLiteral("MSaveAs"), DesignerText("saveAs"), KXMenuSaveAs),
         FileCommand(designer, QStringLiteral("MChangeFileName"), DesignerText("changeFileName"),
                     KXMenuChangeFileName),
         FileCommand(designer, QStringLiteral("MSetDefaultReport"), DesignerText("setDefaultReport"),
                     KXMenuSetDefaultReport),
         FileCommand(designer, QStringLiteral("MDeleteReport"), DesignerText("deleteReport"),
                     KXMenuDeleteReport),
         openDef});
    if (QToolBar* alignment = designer.ToolBar(QStringLiteral("Alignment")))
        alignment->show();
    KXSetFormTools(designer);
    designer.Canvas()->unsetCursor();
    designer.Canvas()->Refresh();
}

void KXSetFormTools(ReportDesigner& designer)
{
    if (FullDesignMode)
        return;
    // Of the object tools only select, add field, drawing and picture stay.
    QToolBar* objects = designer.ToolBar(QStringLiteral("Objects"));
    // The loop keeps actions by object name. An action without a name, as separators usually are,
    // matches none of the four and is removed too.
    for (QAction* action : objects->actions()) {
        const QString name = action->objectName();
        if (name != u"aSelect" && name != u"aInsertMemo" && name != u"aInsertLine"
            && name != u"aInsertPicture")
            objects->removeAction(action);
    }
}

QString DesignBandCaption(const report::Band& band)
{
    // A description given to the band wins over the derived captions in both modes.
    if (!band.description.isEmpty())
        return band.description;
    if (!FullDesignMode) {
        using report::BandType;
        // Tested before the band type, so a band of this name gets 表底 whatever its type is.
        if (band.Name().compare(QStringLiteral("ReportNote"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(u"表底");
        switch (band.Type()) {
        case BandType::PageFooter:
            return QStringLiteral(u"每頁尾");
        case BandType::PageHeader:
        case BandType::GroupHeader:
        case BandType::ColumnHeader:
            return QStringLiteral(u"表頭");
        case BandType::Footer:
        case BandType::GroupFooter:
            return QStringLiteral(u"表尾");
        case BandType::MasterData:
            return QStringLiteral(u"資料欄位");
        case BandType::Child:
            return QStringLiteral("Child");
        // Types without a case, such as ReportTitle, leave the switch and get the general caption
        // below, even in simplified mode.
        default:
            break;
        }
    }
    // Type text and name together, as in full mode: the text is looked up under "designer.band."
    // plus the type name, and the band's name follows after a colon.
    return report::ReportText(QStringLiteral("designer.band.") + band.TypeName()) + QStringLiteral(u": ")
        + band.Name();
}

void KXDesignContextMenu(ReportDesigner& designer, QMenu& menu)
{
    // The test for an empty selection must come before the calls of front() below.
    const auto& selection = designer.Canvas()->Selection();
    if (selection.empty())
        return;
    if (!FullDesignMode) {
        Remove(&menu, designer, {"BringToFront", "SendToBack"});
        // This changes the shared action and not a copy, so the new caption shows wherever the
        // Edit action appears.
        designer.Action(QStringLiteral("Edit"))->setText(DesignerText("editContent"));
    }
    // The first selected object alone decides which entries are offered; the commands then work on
    // the selection themselves. A band followed by memos therefore gets the band entries.
    if (auto* band = dynamic_cast<report::Band*>(selection.front())) {
        menu.addSeparator();
        QAction* master = menu.addAction(DesignerText("exportMaster"));
        master->setObjectName(QStringLiteral("KXMasterMI"));
        master->setCheckable(true);
        // The mark shows the first band's state while the menu is open. KXMenuMaster reads that
        // state from the band again and does not use the check mark.
        master->setChecked(band->KXExportClass == report::TKXExportClass::ebcMaster);
        Connect(master, designer, KXMenuMaster);
        if (band->Type() == report::BandType::PageHeader) {
            QAction* header = menu.addAction(DesignerText("companyHeader"));
            header->setObjectName(QStringLiteral("KXPageHeaderMI"));
            Connect(header, designer, KXMenuGetDefPageHeader);
        }
    }
    if (auto* memo = dynamic_cast<report::MemoView*>(selection.front())) {
        menu.addSeparator();
        QAction* autoWidth = menu.addAction(DesignerText("autoWidth"));
        autoWidth->setObjectName(QStringLiteral("KXAutoWidthMI"));
        Connect(autoWidth, designer, [](ReportDesigner& d) { KXMenuSetWidth(d, 102); });
        QAction* givenWidth = menu.addAction(DesignerText("givenWidth"));
        givenWidth->setObjectName(QStringLiteral("KXGivenWidthMI"));
        Connect(givenWidth, designer, [](ReportDesigner& d) { KXMenuSetWidth(d, 103); });
        // The sign-off entry depends on the memo's name, ignoring case, because KXMenuGetDefSignin
        // looks up its target by the same name.
        if (memo->Name().compare(QStringLiteral("mmNoteSignin"), Qt::CaseInsensitive) == 0) {
            QAction* signin = menu.addAction(DesignerText("chooseSignin"));
            signin->setObjectName(QStringLiteral("KXSigninMI"));
            Connect(signin, designer, KXMenuGetDefSignin);
            menu.addSeparator();
        }
    }
}

} // namespace kx
