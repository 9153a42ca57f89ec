// The designer window's actions, menus, tool bars and tool windows.
#include "platform/report/designer/property_panel.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/designer/view_alignment.h"
#include "platform/report/model/band.h"
#include "platform/report/model/report_page.h"
#include "platform/report/model/view.h"
#include "platform/report/report_types.h"
#include "platform/report/texts/report_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>

namespace kx::report {

namespace {

QString T(const QString& key) { return ReportText(key); }

// One alignment command. The name serves as the key in actions_, as the end of the text key and as
// the base of the object names: AlignLeft gives designer.AlignLeft, aAlignLeft and the tool button
// btAlignLeft.
struct AlignEntry {
    const char* name;
    AlignOp op;
};
// The order here is also the order of the buttons on the alignment tool bar. A new row gets its
// action and button from the loops below, but it needs a text under its designer key.
constexpr AlignEntry kAlignEntries[] = {
    {"AlignLeft", AlignOp::Left},
    {"AlignHCenters", AlignOp::HCenters},
    {"AlignRight", AlignOp::Right},
    {"AlignTop", AlignOp::Top},
    {"AlignVCenters", AlignOp::VCenters},
    {"AlignBottom", AlignOp::Bottom},
    {"CenterHorizontally", AlignOp::CenterInBandH},
    {"CenterVertically", AlignOp::CenterInBandV},
    {"SameWidth", AlignOp::SameWidth},
    {"SameHeight", AlignOp::SameHeight},
};

// Band types offered in the insert menu, in menu order.
constexpr BandType kInsertableBands[] = {
    BandType::ReportTitle, BandType::PageHeader,    BandType::ColumnHeader, BandType::MasterData,
    BandType::DetailData,  BandType::GroupHeader,   BandType::GroupFooter,  BandType::Footer,
    BandType::PageFooter,  BandType::ReportSummary, BandType::Child};

} // namespace

// Creates an action and files it in actions_ under its name, which is how the menus and tool bars
// find it later. The action is also added to the window itself, so its shortcut works even when no
// menu or tool bar shows it.
QAction* ReportDesigner::AddAction(const QString& name, const QString& textKey, std::function<void()> run,
                                   const QKeySequence& shortcut)
{
    auto* action = new QAction(T(textKey), this);
    action->setObjectName(QStringLiteral("a") + name);
    action->setToolTip(T(textKey));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // An empty run is allowed: InsertBand passes one because its action just carries a submenu.
    if (run)
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    actions_.insert(name, action);
    addAction(action);
    return action;
}

// Has to run before BuildMenus and BuildToolBars, which look the actions up by name. The undo
// stack must exist by now because it creates two of the actions; the canvas is reached from the
// handlers when they run.
void ReportDesigner::BuildActions()
{
    AddAction(QStringLiteral("New"), QStringLiteral("designer.new"), [this] { NewReport(); });
    AddAction(
        QStringLiteral("Open"), QStringLiteral("designer.open"), [this] { OpenDialog(); },
        QKeySequence::Open);
    AddAction(
        QStringLiteral("Save"), QStringLiteral("designer.save"), [this] { Save(); }, QKeySequence::Save);
    AddAction(QStringLiteral("SaveAs"), QStringLiteral("designer.saveAs"), [this] { SaveAsDialog(); });
    AddAction(QStringLiteral("Preview"), QStringLiteral("designer.preview"), [this] {
        // The callback is looked up at the click, so it may be set after the actions are built.
        // While it is unset the command does nothing.
        if (OnPreview)
            OnPreview(*this);
    });
    AddAction(QStringLiteral("Exit"), QStringLiteral("designer.exit"), [this] { close(); });

    // The stack makes this action itself and keeps its text and enabled state in step with the
    // history. It therefore bypasses AddAction, and the object name, the entry in actions_ and the
    // link to the window are set by hand, as for redo below.
    QAction* undoAction = undo_->createUndoAction(this, T(QStringLiteral("designer.undo")));
    undoAction->setObjectName(QStringLiteral("aUndo"));
    undoAction->setShortcut(QKeySequence::Undo);
    // The menu entry names the step; the tool button keeps its short caption.
    undoAction->setIconText(T(QStringLiteral("designer.undo")));
    actions_.insert(QStringLiteral("Undo"), undoAction);
    addAction(undoAction);
    QAction* redoAction = undo_->createRedoAction(this, T(QStringLiteral("designer.redo")));
    redoAction->setObjectName(QStringLiteral("aRedo"));
    // Ctrl+Y is added to the platform's own redo keys, which do not include it everywhere.
    redoAction->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redoAction->setIconText(T(QStringLiteral("designer.redo")));
    actions_.insert(QStringLiteral("Redo"), redoAction);
    addAction(redoAction);

    AddAction(
        QStringLiteral("Cut"), QStringLiteral("designer.cut"), [this] { CopySelection(true); },
        QKeySequence::Cut);
    AddAction(
        QStringLiteral("Copy"), QStringLiteral("designer.copy"), [this] { CopySelection(false); },
        QKeySequence::Copy);
    AddAction(
        QStringLiteral("Paste"), QStringLiteral("designer.paste"), [this] { Paste(); }, QKeySequence::Paste);
    AddAction(
        QStringLiteral("Delete"), QStringLiteral("designer.delete"), [this] { DeleteSelection(); },
        QKeySequence::Delete);
    AddAction(
        QStringLiteral("SelectAll"), QStringLiteral("designer.selectAll"),
        [this] {
            // Drops the earlier selection first, then goes through the views band by band in the
            // layout's order from top to bottom.
            canvas_->ClearSelection();
            for (const BandSlot& slot : canvas_->Layout().Slots())
                for (View* view : slot.band->Views())
                    canvas_->Select(view, true);
        },
        QKeySequence::SelectAll);
    AddAction(QStringLiteral("Edit"), QStringLiteral("designer.edit"), [this] {
        // With several objects selected, the editor opens for the first one; with none, nothing
        // happens.
        if (!canvas_->Selection().empty())
            EditObject(canvas_->Selection().front());
    });
    AddAction(QStringLiteral("BringToFront"), QStringLiteral("designer.bringToFront"),
              [this] { ChangeOrder(true); });
    AddAction(QStringLiteral("SendToBack"), QStringLiteral("designer.sendToBack"),
              [this] { ChangeOrder(false); });

    // Makes a checkable action that switches the canvas tool. The tool is captured by value
    // because the handler outlives this call.
    auto tool = [this](const QString& name, const QString& key, DesignTool designTool) {
        QAction* action = AddAction(name, key, [this, designTool] { canvas_->SetTool(designTool); });
        action->setCheckable(true);
        return action;
    };
    // A QActionGroup is exclusive by default, so checking one tool unchecks the one before it and
    // the buttons show a single current tool.
    auto* tools = new QActionGroup(this);
    tools->addAction(tool(QStringLiteral("Select"), QStringLiteral("designer.select"), DesignTool::Select));
    tools->addAction(
        tool(QStringLiteral("InsertMemo"), QStringLiteral("designer.insertMemo"), DesignTool::Memo));
    tools->addAction(
        tool(QStringLiteral("InsertLine"), QStringLiteral("designer.insertLine"), DesignTool::Line));
    tools->addAction(
        tool(QStringLiteral("InsertPicture"), QStringLiteral("designer.insertPicture"), DesignTool::Picture));
    // setChecked emits toggled and not triggered, so this marks the button without calling
    // SetTool. The canvas has to start with the Select tool for the two to agree.
    actions_.value(QStringLiteral("Select"))->setChecked(true);
    QAction* band = AddAction(QStringLiteral("InsertBand"), QStringLiteral("designer.insertBand"), {});
    auto* bandMenu = new QMenu(this);
    for (BandType type : kInsertableBands) {
        // A temporary band, made just to ask for the type's name, which completes the text key of
        // the menu entry.
        Band probe(type);
        bandMenu->addAction(T(QStringLiteral("designer.band.") + probe.TypeName()), this,
                            [this, type] { InsertBand(int(type)); });
    }
    band->setMenu(bandMenu);

    QAction* grid = AddAction(QStringLiteral("ShowGrid"), QStringLiteral("designer.showGrid"), [this] {
        // The action is looked up by name because the local pointer has no value yet when the
        // lambda is created. Qt flips the check mark before it emits triggered, so isChecked
        // already gives the new state.
        canvas_->SetShowGrid(actions_.value(QStringLiteral("ShowGrid"))->isChecked());
    });
    grid->setCheckable(true);
    // As with the Select tool, this does not run the handler, so the check mark relies on the
    // canvas starting with its grid shown. The same holds for snapping below.
    grid->setChecked(true);
    QAction* snap = AddAction(QStringLiteral("AlignToGrid"), QStringLiteral("designer.alignToGrid"), [this] {
        canvas_->SetSnap(actions_.value(QStringLiteral("AlignToGrid"))->isChecked());
    });
    snap->setCheckable(true);
    snap->setChecked(true);
    AddAction(QStringLiteral("SetToGrid"), QStringLiteral("designer.setToGrid"), [this] {
        const double g = canvas_->Grid();
        // ApplyRects receives a function from old rectangles to new ones. It returns one result
        // per input in the same order, so results can be matched to views by position. The grid
        // step is read at the click and copied into the function.
        ApplyRects(QStringLiteral("designer.setToGrid"), [g](const std::vector<QRectF>& rects) {
            std::vector<QRectF> out;
            for (const QRectF& r : rects)
                out.push_back(SnapRect(r, g));
            return out;
        });
    });
    for (const AlignEntry& entry : kAlignEntries) {
        const QString name = QString::fromLatin1(entry.name);
        const AlignOp op = entry.op;
        AddAction(name, QStringLiteral("designer.") + name, [this, name, op] {
            std::vector<View*> views = canvas_->SelectedViews();
            // The band of the first selected view stands for the whole selection, even when other
            // views lie in other bands. Without a selection the size stays empty.
            const Band* band = views.empty() ? nullptr : views.front()->ParentBand();
            // The slot's width is in pixels and includes the zoom, so dividing by the scale gives
            // millimetres again: about 718 px at zoom 1 and 1436 px at zoom 2 both give 190 mm.
            // The height comes from the model, which is already in millimetres.
            const QSizeF size = band
                ? QSizeF(canvas_->Layout().SlotOf(band)->area.width() / canvas_->Layout().Scale(),
                         band->height)
                : QSizeF();
            ApplyRects(QStringLiteral("designer.") + name,
                       [op, size](const std::vector<QRectF>& rects) { return AlignRects(rects, op, size); });
        });
    }
    AddAction(
        QStringLiteral("ZoomIn"), QStringLiteral("designer.zoomIn"),
        [this] { SetZoom(canvas_->Zoom() * 1.25); }, QKeySequence::ZoomIn);
    AddAction(
        QStringLiteral("ZoomOut"), QStringLiteral("designer.zoomOut"),
        [this] { SetZoom(canvas_->Zoom() / 1.25); }, QKeySequence::ZoomOut);
    AddAction(QStringLiteral("Zoom100"), QStringLiteral("designer.zoom100"), [this] { SetZoom(1.0); });
    // There is no separate dialog: the page becomes the selected object and the inspector is
    // brought up to edit it.
    AddAction(QStringLiteral("PageSettings"), QStringLiteral("designer.pageSettings"), [this] {
        canvas_->Select(canvas_->Page());
        SetToolWindowVisible(QStringLiteral("Inspector"), true);
    });
    AddAction(QStringLiteral("About"), QStringLiteral("designer.about"), [this] {
        QMessageBox::information(this, T(QStringLiteral("designer.about")),
                                 T(QStringLiteral("designer.aboutText")));
    });
}

// Needs the actions from BuildActions and the docks from BuildToolWindows. The View menu asks the
// docks for their toggle actions without a null check, so a dock missing from toolWindows_ would
// crash here.
void ReportDesigner::BuildMenus()
{
    auto menu = [this](const QString& name, const QString& key, const QStringList& entries) {
        QMenu* m = main_->menuBar()->addMenu(T(key));
        m->setObjectName(QStringLiteral("m") + name);
        for (const QString& entry : entries) {
            // An empty string in a list stands for a separator; other entries are names in
            // actions_.
            if (entry.isEmpty())
                m->addSeparator();
            else
                m->addAction(actions_.value(entry));
        }
        menus_.insert(name, m);
        return m;
    };
    menu(QStringLiteral("File"), QStringLiteral("designer.menu.file"),
         {QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("SaveAs"),
          QString(), QStringLiteral("Preview"), QString(), QStringLiteral("Exit")});
    // The Edit entry inside this menu is the action that opens the selected object's editor. Menus
    // and actions are kept in separate maps, so the shared name does not clash.
    menu(QStringLiteral("Edit"), QStringLiteral("designer.menu.edit"),
         {QStringLiteral("Undo"), QStringLiteral("Redo"), QString(), QStringLiteral("Cut"),
          QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete"),
          QStringLiteral("SelectAll"), QString(), QStringLiteral("Edit"), QStringLiteral("BringToFront"),
          QStringLiteral("SendToBack")});
    menu(QStringLiteral("Insert"), QStringLiteral("designer.menu.insert"),
         {QStringLiteral("InsertMemo"), QStringLiteral("InsertLine"), QStringLiteral("InsertPicture"),
          QStringLiteral("InsertBand")});
    menu(QStringLiteral("Report"), QStringLiteral("designer.menu.report"), {QStringLiteral("PageSettings")});
    QMenu* view = menu(QStringLiteral("View"), QStringLiteral("designer.menu.view"),
                       {QStringLiteral("ZoomIn"), QStringLiteral("ZoomOut"), QStringLiteral("Zoom100"),
                        QString(), QStringLiteral("ShowGrid"), QStringLiteral("AlignToGrid"), QString()});
    // A dock's own toggle action carries its title and follows its visibility, so closing the
    // window by its button also clears the check mark. The empty string ending the list above
    // separates these entries from the rest.
    for (const QString& name :
         {QStringLiteral("Inspector"), QStringLiteral("DataTree"), QStringLiteral("ReportTree")})
        view->addAction(toolWindows_.value(name)->toggleViewAction());
    menu(QStringLiteral("Help"), QStringLiteral("designer.menu.help"), {QStringLiteral("About")});
}

QToolBar* ReportDesigner::AddToolBar(const QString& name, const QString& title)
{
    auto* bar = new QToolBar(title, main_);
    bar->setObjectName(QStringLiteral("tb") + name);
    // Text-only buttons show an action's icon text, which is why undo and redo set theirs to a
    // short caption.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    main_->addToolBar(Qt::TopToolBarArea, bar);
    toolBars_.insert(name, bar);
    return bar;
}

// Needs the finished actions as well as the zoom label and page list, which are placed on the
// standard bar after its buttons.
void ReportDesigner::BuildToolBars()
{
    auto fill = [this](QToolBar* bar, const QStringList& entries) {
        for (const QString& entry : entries) {
            if (entry.isEmpty()) {
                bar->addSeparator();
            } else {
                bar->addAction(actions_.value(entry));
                // The bar creates the button for an action itself, so it has to be asked for it
                // before the button can get a name such as btSave.
                if (QWidget* button = bar->widgetForAction(actions_.value(entry)))
                    button->setObjectName(QStringLiteral("bt") + entry);
            }
        }
    };
    QToolBar* standard = AddToolBar(QStringLiteral("Standard"),
                                    T(QStringLiteral("designer.toolbar.standard")));
    fill(standard,
         {QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("Preview"),
          QString(), QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
          QStringLiteral("Delete"), QString(), QStringLiteral("Undo"), QStringLiteral("Redo"), QString(),
          QStringLiteral("ShowGrid"), QStringLiteral("AlignToGrid"), QStringLiteral("SetToGrid"), QString(),
          QStringLiteral("ZoomOut"), QStringLiteral("ZoomIn")});
    standard->addWidget(zoomLabel_);
    // Inside a QToolBar a widget is shown or hidden through the action that addWidget returns, so
    // that action is kept.
    pageListAction_ = standard->addWidget(pageList_);
    QToolBar* objects = AddToolBar(QStringLiteral("Objects"), T(QStringLiteral("designer.toolbar.objects")));
    fill(objects,
         {QStringLiteral("Select"), QStringLiteral("InsertMemo"), QStringLiteral("InsertLine"),
          QStringLiteral("InsertPicture"), QStringLiteral("InsertBand")});
    QToolBar* alignment = AddToolBar(QStringLiteral("Alignment"),
                                     T(QStringLiteral("designer.toolbar.alignment")));
    QStringList alignNames;
    for (const AlignEntry& entry : kAlignEntries)
        alignNames << QString::fromLatin1(entry.name);
    fill(alignment, alignNames);
}

// Wraps the ready-made inspector and trees in docks and files them by name. It must run before
// BuildMenus, and the three content widgets must exist already.
void ReportDesigner::BuildToolWindows()
{
    auto dock = [this](const QString& name, const QString& key, QWidget* content, Qt::DockWidgetArea area) {
        auto* window = new QDockWidget(T(key), main_);
        window->setObjectName(QStringLiteral("dw") + name);
        window->setWidget(content);
        main_->addDockWidget(area, window);
        toolWindows_.insert(name, window);
    };
    dock(QStringLiteral("Inspector"), QStringLiteral("designer.inspector"), inspector_,
         Qt::LeftDockWidgetArea);
    dock(QStringLiteral("ReportTree"), QStringLiteral("designer.reportTree"), reportTree_,
         Qt::RightDockWidgetArea);
    // Shares the right area with the report tree, which was added first.
    dock(QStringLiteral("DataTree"), QStringLiteral("designer.dataTree"), dataTree_, Qt::RightDockWidgetArea);
}

// Shows or hides a dock together with its entry in the View menu, so a hidden window cannot be
// reopened from there until this is called with true. An unknown name is ignored.
void ReportDesigner::SetToolWindowVisible(const QString& name, bool visible)
{
    if (QDockWidget* window = toolWindows_.value(name)) {
        window->setVisible(visible);
        window->toggleViewAction()->setVisible(visible);
    }
}

} // namespace kx::report
