/*
 * Drives the design window: a canvas in the middle, an inspector, two trees and a page list around
 * it, all working on one Report held by reference. Commands built here go onto a single undo stack
 * and carry DesignChanged as their callback, which brings canvas, inspector, report tree and
 * caption back in line with the report. Commands, tree items and the selection hold raw pointers
 * to report objects, so whoever replaces those objects has to call ReloadReport afterwards.
 * Closing, opening and starting a new report first pass through AskSaveChanges, whose false answer
 * stops them.
 */
#include "platform/report/designer/report_designer.h"

#include "platform/data/dataset.h"
#include "platform/report/designer/design_commands.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/model/template_io.h"
#include "platform/report/model/view.h"
#include "platform/report/texts/report_texts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace kx::report {

namespace {

QString T(const QString& key) { return ReportText(key); }

} // namespace

ReportDesigner::ReportDesigner(Report& report, QWidget* parent) : Form(parent), report_(report)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    resize(1100, 760);
    undo_ = new QUndoStack(this);
    main_ = new QMainWindow(this);
    // QMainWindow makes itself a window; here it is the inside of ours.
    main_->setWindowFlags(Qt::Widget);
    main_->setObjectName(QStringLiteral("designerMain"));
    // The whole window is the inner main window (menus, tool bars, docks), so a layout holds it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);

    // The canvas gets the same undo stack as the window, so there is one history for both. It has
    // no parent here because setWidget below hands it to the scroll area.
    canvas_ = new DesignCanvas(undo_);
    canvas_->setObjectName(QStringLiteral("designPage"));
    // The hook is looked up when a caption is needed, not now, so an owner can set BandCaption
    // after the window is built.
    canvas_->BandCaption = [this](const Band& band) { return BandCaption ? BandCaption(band) : QString(); };
    scroll_ = new QScrollArea(main_);
    scroll_->setWidget(canvas_);
    // The canvas keeps its own size and the scroll area shows scroll bars; if it were resizable,
    // the page would be stretched to the viewport.
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Dark);
    main_->setCentralWidget(scroll_);

    inspector_ = new PropertyPanel;
    inspector_->setObjectName(QStringLiteral("inspector"));
    inspector_->OnEdited = [this](ReportObject& object, std::vector<Attribute> before,
                                  std::vector<Attribute> after) {
        try {
            // A trial run: a value the object refuses throws here, before a command exists, so a
            // rejected edit leaves no entry in the undo history.
            PropertiesCommand::Apply(object, after);
        } catch (const PropertyError& e) {
            QMessageBox::warning(this, T(QStringLiteral("designer.inspector")), e.Message());
            return;
        }
        // push runs the command's redo at once, so the accepted values are applied a second time;
        // applying them has to give the same result when repeated.
        undo_->push(new PropertiesCommand(T(QStringLiteral("designer.undo.property")), &object,
                                          std::move(before), std::move(after), [this] { DesignChanged(); }));
    };
    reportTree_ = new QTreeWidget;
    reportTree_->setObjectName(QStringLiteral("reportTree"));
    reportTree_->setHeaderHidden(true);
    dataTree_ = new QTreeWidget;
    dataTree_->setObjectName(QStringLiteral("dataTree"));
    dataTree_->setHeaderHidden(true);
    pageList_ = new QComboBox;
    pageList_->setObjectName(QStringLiteral("cbPage"));
    zoomLabel_ = new QLabel;
    zoomLabel_->setObjectName(QStringLiteral("lbZoom"));
    zoomLabel_->setMinimumWidth(48);
    zoomLabel_->setAlignment(Qt::AlignCenter);

    BuildActions();
    BuildToolWindows();
    BuildMenus();
    BuildToolBars();
    FillPageList();

    connect(canvas_, &DesignCanvas::selectionChanged, this, &ReportDesigner::SelectionChanged);
    connect(canvas_, &DesignCanvas::editRequested, this, &ReportDesigner::EditObject);
    connect(canvas_, &DesignCanvas::contextMenuWanted, this, &ReportDesigner::ShowContextMenu);
    // The lambda looks up the "Select" action by name when it runs, so that action must exist
    // under this name in actions_.
    canvas_->OnChanged = [this] { actions_.value(QStringLiteral("Select"))->setChecked(true); };
    connect(undo_, &QUndoStack::indexChanged, this, [this] { RefreshCaption(); });
    // Clearing and refilling the tree also changes its current item; the fillingTree_ test keeps
    // those changes from moving the selection on the canvas.
    connect(reportTree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (fillingTree_ || !item)
            return;
        // The item holds a void pointer made from a ReportObject pointer in FillReportTree, so it
        // must be cast back to exactly that type before any dynamic_cast.
        auto* object = static_cast<ReportObject*>(item->data(0, Qt::UserRole).value<void*>());
        if (auto* page = dynamic_cast<ReportPage*>(object); page && page != canvas_->Page())
            canvas_->SetPage(page);
        if (object && object != &report_)
            canvas_->Select(object);
    });
    // activated comes only from a choice by the user. ShowPage sets the current index itself, and
    // with currentIndexChanged that would call it again.
    connect(pageList_, &QComboBox::activated, this, [this](int index) { ShowPage(index); });
    ReloadReport();
}

ReportDesigner::~ReportDesigner()
{
    // The commands point into the report: drop them before anything else goes.
    undo_->clear();
}

void ReportDesigner::ReloadReport()
{
    // The history describes edits to objects that are no longer the report's, so none of it can be
    // undone any more.
    undo_->clear();
    // The held clones go as well, so nothing copied before a reload can be pasted after it.
    clipboard_.clear();
    extraModified_ = false;
    FillPageList();
    ShowPage(0);
    FillDataTree();
    RefreshCaption();
}

void ReportDesigner::FillPageList()
{
    // Refilling loses the current entry, so ReloadReport calls ShowPage afterwards to set page and
    // list together.
    pageList_->clear();
    for (ReportPage* page : report_.ReportPages())
        pageList_->addItem(page->Name());
    // The constructor may call this before the list has a place on a tool bar, hence the null
    // test. With a single page there is nothing to choose and the list is hidden.
    if (pageListAction_)
        pageListAction_->setVisible(pageList_->count() > 1);
}

void ReportDesigner::ShowPage(int index)
{
    const std::vector<ReportPage*> pages = report_.ReportPages();
    // An index outside the report's pages, such as 0 in a report without any, gives the canvas a
    // null page. InsertBand therefore tests for one.
    canvas_->SetPage(index >= 0 && index < int(pages.size()) ? pages[index] : nullptr);
    pageList_->setCurrentIndex(index);
    // Sets the zoom the canvas already has, which brings the label up to date.
    SetZoom(canvas_->Zoom());
    FillReportTree();
}

void ReportDesigner::SetZoom(double zoom)
{
    canvas_->SetZoom(zoom);
    // The label is read back from the canvas rather than from the argument, so it shows the zoom
    // in effect: 1.25 becomes "125%".
    zoomLabel_->setText(QStringLiteral("%1%").arg(qRound(canvas_->Zoom() * 100)));
}

// The common callback of the commands: it rereads everything shown from the report instead of
// tracking what a command changed. The tree is rebuilt because names, children and their order may
// all be different.
void ReportDesigner::DesignChanged()
{
    canvas_->Refresh();
    inspector_->Reload();
    FillReportTree();
    RefreshCaption();
}

void ReportDesigner::SelectionChanged()
{
    const std::vector<ReportObject*>& selection = canvas_->Selection();
    // With several objects selected the inspector shows the first one; with none it is emptied
    // through a null object.
    inspector_->ShowObject(selection.empty() ? nullptr : selection.front());
}

void ReportDesigner::FillReportTree()
{
    fillingTree_ = true;
    reportTree_->clear();
    // A std::function, because the lambda calls itself for the children. It captures by reference
    // and is used only within this call.
    std::function<void(ReportObject&, QTreeWidgetItem*)> add = [&](ReportObject& object,
                                                                   QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(reportTree_);
        // An object without a name is shown with the report's own label, so the root row is never
        // blank.
        item->setText(0, object.Name().isEmpty() ? T(QStringLiteral("designer.report")) : object.Name());
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&object));
        for (const auto& child : object.Children())
            add(*child, item);
    };
    add(report_, nullptr);
    reportTree_->expandAll();
    fillingTree_ = false;
}

void ReportDesigner::FillDataTree()
{
    dataTree_->clear();
    for (const QString& name : report_.DatasetNames()) {
        auto* node = new QTreeWidgetItem(dataTree_);
        const QString text = DataNodeText ? DataNodeText(name, QString()) : QString();
        // An empty answer from the hook, or no hook at all, falls back to the dataset's name;
        // fields below follow the same rule.
        node->setText(0, text.isEmpty() ? name : text);
        // A name whose dataset cannot be found still gets its node, just without fields under it.
        if (Dataset* dataset = report_.FindDataset(name)) {
            for (int i = 0; i < dataset->FieldCount(); ++i) {
                const QString field = dataset->Fields(i)->FieldName();
                const QString fieldText = DataNodeText ? DataNodeText(name, field) : QString();
                (new QTreeWidgetItem(node))->setText(0, fieldText.isEmpty() ? field : fieldText);
            }
        }
    }
    dataTree_->expandAll();
}

void ReportDesigner::SetCaptionSuffix(const QString& suffix)
{
    captionSuffix_ = suffix;
    RefreshCaption();
}

void ReportDesigner::RefreshCaption()
{
    const QString file = report_.FileName().isEmpty() ? T(QStringLiteral("designer.untitled"))
                                                      : QFileInfo(report_.FileName()).fileName();
    // For a file "reports/sales.tpl", the suffix " (draft)" and unsaved changes, the title is the
    // caption text followed by " - sales.tpl (draft) *".
    setWindowTitle(T(QStringLiteral("designer.caption")) + QStringLiteral(u" - ") + file + captionSuffix_
                   + (Modified() ? QStringLiteral(u" *") : QString()));
}

// Two sources count: the undo stack, which becomes clean again when the user undoes back to the
// saved state, and extraModified_, for changes outside the stack, which undoing does not reset.
bool ReportDesigner::Modified() const { return extraModified_ || !undo_->isClean(); }

void ReportDesigner::SetModified(bool modified)
{
    extraModified_ = modified;
    // Marks the present position in the history as the saved one; the entries stay, so the user
    // can still undo past a save. Setting modified to true leaves the stack alone.
    if (!modified)
        undo_->setClean();
    RefreshCaption();
}

bool ReportDesigner::Save()
{
    // A cancelled file dialog makes this false, just like a failed write, so AskSaveChanges treats
    // both as "do not go on".
    if (report_.FileName().isEmpty())
        return SaveAsDialog();
    return SaveToFile(report_.FileName());
}

bool ReportDesigner::SaveToFile(const QString& fileName)
{
    try {
        report_.lastChange = QDateTime::currentDateTime();
        report_.SaveToFile(fileName);
    } catch (const TemplateError& e) {
        QMessageBox::critical(this, T(QStringLiteral("designer.saveFailed")),
                              T(QStringLiteral("designer.saveFailed")) + QStringLiteral("\n") + e.Message());
        return false;
    }
    // The modified state is reset before the hook runs, so the owner's OnSaved already sees an
    // unmodified designer.
    SetModified(false);
    if (OnSaved)
        OnSaved(*this);
    return true;
}

bool ReportDesigner::LoadFile(const QString& fileName)
{
    try {
        report_.LoadFromFile(fileName);
    } catch (const TemplateError& e) {
        QMessageBox::critical(this, T(QStringLiteral("designer.openFailed")),
                              T(QStringLiteral("designer.openFailed")) + QStringLiteral("\n") + e.Message());
        return false;
    }
    // Reached only after a successful load; after a failure the history, clipboard and selection
    // stay usable, since the report is still the old one.
    ReloadReport();
    return true;
}

void ReportDesigner::NewReport()
{
    if (!AskSaveChanges())
        return;
    report_.Clear();
    report_.AddDataPage();
    report_.AddReportPage(QStringLiteral("Page1"));
    // Without a file name the next Save asks for one instead of writing over the file of the
    // previous report.
    report_.SetFileName(QString());
    ReloadReport();
}

void ReportDesigner::OpenDialog()
{
    if (!AskSaveChanges())
        return;
    const QString file = QFileDialog::getOpenFileName(this, T(QStringLiteral("designer.open")),
                                                      QFileInfo(report_.FileName()).absolutePath(),
                                                      T(QStringLiteral("designer.fileFilter")));
    if (!file.isEmpty())
        LoadFile(file);
}

bool ReportDesigner::SaveAsDialog()
{
    const QString file = QFileDialog::getSaveFileName(this, T(QStringLiteral("designer.saveAs")),
                                                      report_.FileName(),
                                                      T(QStringLiteral("designer.fileFilter")));
    return !file.isEmpty() && SaveToFile(file);
}

bool ReportDesigner::AskSaveChanges()
{
    if (!Modified())
        return true;
    const auto answer = QMessageBox::question(this, T(QStringLiteral("designer.caption")),
                                              T(QStringLiteral("designer.saveChanges")),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // No goes on and drops the changes. Yes goes on only if the save succeeded, so a failed write
    // cannot lose the work.
    return answer == QMessageBox::No || Save();
}

void ReportDesigner::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // A window gets a show event each time it reappears, but the owner's hook is meant for the
    // first. OnPreview has to be set by then, because the visibility of its entry is decided here.
    if (!shownOnce_) {
        shownOnce_ = true;
        actions_.value(QStringLiteral("Preview"))->setVisible(bool(OnPreview));
        if (OnDesignerShow)
            OnDesignerShow(*this);
    }
}

void ReportDesigner::closeEvent(QCloseEvent* event)
{
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void ReportDesigner::EditObject(ReportObject* object)
{
    auto* memo = dynamic_cast<MemoView*>(object);
    // Anything but a memo, null included, has no editor of its own; the inspector is brought up
    // instead.
    if (!memo) {
        SetToolWindowVisible(QStringLiteral("Inspector"), true);
        return;
    }
    MemoEditor editor(*memo, &report_, memoOptions, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    MemoContentCommand::Content before{memo->text, memo->formats};
    MemoContentCommand::Content after{editor.Text(), editor.Formats()};
    // Accepting the dialog without a change adds no undo step and leaves the modified state as it
    // was.
    if (before.text == after.text && before.formats == after.formats)
        return;
    undo_->push(
        new MemoContentCommand(memo, std::move(before), std::move(after), [this] { DesignChanged(); }));
}

void ReportDesigner::DeleteSelection()
{
    std::vector<ReportObject*> doomed;
    for (ReportObject* object : canvas_->Selection()) {
        if (dynamic_cast<ReportPage*>(object) || object == &report_)
            continue;
        // One object that may not be deleted stops the whole operation. Objects are only collected
        // in this loop, so nothing has been removed when it returns.
        if (object->DontDelete() || object->HoldsProtected()) {
            QMessageBox::warning(this, T(QStringLiteral("designer.delete")),
                                 T(QStringLiteral("designer.cannotDelete")).arg(object->Name()));
            return;
        }
        doomed.push_back(object);
    }
    if (doomed.empty())
        return;
    // The selection is dropped before the command runs, so the canvas does not keep pointers to
    // objects that are being taken out of the report.
    canvas_->ClearSelection();
    undo_->push(new DeleteObjectsCommand(std::move(doomed), [this] { DesignChanged(); }));
}

void ReportDesigner::ApplyRects(const QString& textKey,
                                const std::function<std::vector<QRectF>(const std::vector<QRectF>&)>& f)
{
    const std::vector<View*> views = canvas_->SelectedViews();
    if (views.empty())
        return;
    std::vector<QRectF> rects;
    for (View* view : views)
        rects.push_back(view->Rect());
    // f must return one rectangle for each it was given, in the same order, because the results
    // are matched to the views by index.
    const std::vector<QRectF> after = f(rects);
    std::vector<GeometryCommand::Change> changes;
    // Only views that really move are recorded. Aligning left edges 10, 10 and 25 to the first
    // records just the third; if none moves, no undo step is made.
    for (size_t i = 0; i < views.size(); ++i)
        if (after[i] != rects[i])
            changes.push_back({views[i], rects[i], after[i]});
    if (!changes.empty())
        undo_->push(new GeometryCommand(T(textKey), std::move(changes), [this] { DesignChanged(); }));
}

void ReportDesigner::CopySelection(bool cut)
{
    const std::vector<View*> views = canvas_->SelectedViews();
    if (views.empty())
        return;
    // Emptied only once there is something to copy, so copying with no view selected keeps the
    // earlier contents.
    clipboard_.clear();
    for (View* view : views)
        clipboard_.push_back(view->Clone());
    // The clones are taken first, since deleting clears the selection. If the deletion is refused,
    // the copies remain on the clipboard.
    if (cut)
        DeleteSelection();
}

void ReportDesigner::Paste()
{
    // The target is the first selected band, or the band of the first selected view that has one;
    // failing that, the first band in the canvas layout.
    Band* band = nullptr;
    for (ReportObject* object : canvas_->Selection()) {
        band = dynamic_cast<Band*>(object);
        if (!band)
            if (auto* view = dynamic_cast<View*>(object))
                band = view->ParentBand();
        if (band)
            break;
    }
    if (!band && !canvas_->Layout().Slots().empty())
        band = canvas_->Layout().Slots().front().band;
    if (!band || clipboard_.empty())
        return;
    // The macro joins all the additions into one step, so a single undo removes everything pasted.
    undo_->beginMacro(T(QStringLiteral("designer.paste")));
    std::vector<ReportObject*> pasted;
    for (const auto& held : clipboard_) {
        // A clone of the clone: the report takes this copy, and the clipboard keeps its own for
        // further pastes.
        std::unique_ptr<ReportObject> copy = held->Clone();
        QString prefix = copy->Name();
        // Trailing digits are removed to get a base for a new unique name: "Memo12" gives "Memo",
        // while a name made only of digits gives "Object".
        while (!prefix.isEmpty() && prefix.back().isDigit())
            prefix.chop(1);
        copy->SetName(report_.UniqueName(prefix.isEmpty() ? QStringLiteral("Object") : prefix));
        if (auto* view = dynamic_cast<View*>(copy.get()))
            view->SetRect(view->Rect().translated(canvas_->Grid() * 2, canvas_->Grid() * 2));
        auto* command = new AddObjectCommand(T(QStringLiteral("designer.paste")), band, std::move(copy),
                                             [this] { DesignChanged(); });
        // The pointer is fetched before push, which hands the command to the stack; after that the
        // command must not be relied on.
        pasted.push_back(command->Object());
        undo_->push(command);
    }
    undo_->endMacro();
    canvas_->ClearSelection();
    for (ReportObject* object : pasted)
        canvas_->Select(object, true);
}

void ReportDesigner::InsertBand(int type)
{
    ReportPage* page = canvas_->Page();
    if (!page)
        return;
    auto band = std::make_unique<Band>(BandType(type));
    band->SetName(report_.UniqueName(band->TypeName().left(1).toUpper() + band->TypeName().mid(1)));
    band->height = 10;
    // The new band starts below the lowest bottom edge. Bands at top 0, height 20 and top 30,
    // height 15 give 45; an empty page gives 0.
    double bottom = 0;
    for (Band* other : page->Bands())
        bottom = std::max(bottom, other->top + other->height);
    band->top = bottom;
    undo_->push(new AddObjectCommand(T(QStringLiteral("designer.insertBand")), page, std::move(band),
                                     [this] { DesignChanged(); }));
}

void ReportDesigner::ChangeOrder(bool front)
{
    const std::vector<View*> views = canvas_->SelectedViews();
    if (views.empty())
        return;
    undo_->beginMacro(T(QString::fromLatin1(front ? "designer.bringToFront" : "designer.sendToBack")));
    for (View* view : views) {
        // Positions count from 0 among the parent's children, so with four children front means 3
        // and back means 0. The commands have no text because the macro's is the one shown.
        const int last = view->Parent()->ChildCount() - 1;
        undo_->push(new ReorderCommand(QString(), view, front ? last : 0, [this] { DesignChanged(); }));
    }
    undo_->endMacro();
    DesignChanged();
}

void ReportDesigner::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmDesign"));
    // An empty name stands for a separator. The menu borrows the window's own actions without
    // owning them, so they outlive this local menu and keep their state.
    for (const char* name : {"Cut", "Copy", "Paste", "Delete", "", "Edit", "BringToFront", "SendToBack"}) {
        if (*name)
            menu.addAction(actions_.value(QString::fromLatin1(name)));
        else
            menu.addSeparator();
    }
    if (OnContextMenu)
        OnContextMenu(*this, menu);
    menu.exec(globalPos);
}

} // namespace kx::report
