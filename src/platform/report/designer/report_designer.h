#pragma once
// The report designer window: the design page of a report page in the middle, menus and tool
// bars around it, and three tool windows (object inspector, data tree, report tree). Every
// menu entry, tool button and tool window has a name, so an owner can hide what its users
// should not see, and add entries of its own. Files are read and written in the template format.
#include "platform/report/designer/design_canvas.h"
#include "platform/report/designer/memo_editor.h"
#include "platform/widgets/forms/form.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QScrollArea;
class QToolBar;
class QTreeWidget;
class QUndoStack;

namespace kx::report {

class PropertyPanel;
class Report;
class ReportObject;

class ReportDesigner : public Form {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    Report& DesignedReport() const { return report_; }
    DesignCanvas* Canvas() const { return canvas_; }
    PropertyPanel* Inspector() const { return inspector_; }
    QUndoStack* UndoStack() const { return undo_; }
    QMainWindow* MainArea() const { return main_; }

    // Named parts: actions "New", "Open", "Save", "SaveAs", "Preview", "Exit", "Undo", "Redo",
    // "Cut", "Copy", "Paste", "Delete", "SelectAll", "Edit", "BringToFront", "SendToBack",
    // "Select", "InsertMemo", "InsertLine", "InsertPicture", "InsertBand", "ShowGrid",
    // "AlignToGrid", "SetToGrid", "AlignLeft", "AlignHCenters", "AlignRight", "AlignTop",
    // "AlignVCenters", "AlignBottom", "CenterHorizontally", "CenterVertically", "SameWidth",
    // "SameHeight", "ZoomIn", "ZoomOut", "Zoom100", "PageSettings", "About"; menus "File", "Edit",
    // "Insert", "Report", "View", "Help"; tool bars "Standard", "Objects", "Alignment"; tool
    // windows "Inspector", "DataTree", "ReportTree". Null when there is no such part.
    QAction* Action(const QString& name) const { return actions_.value(name); }
    QMenu* Menu(const QString& name) const { return menus_.value(name); }
    QToolBar* ToolBar(const QString& name) const { return toolBars_.value(name); }
    QDockWidget* ToolWindow(const QString& name) const { return toolWindows_.value(name); }
    // A new named tool bar; shown below the others.
    QToolBar* AddToolBar(const QString& name, const QString& title);
    // Hides or shows a tool window and its entry in the View menu.
    void SetToolWindowVisible(const QString& name, bool visible);

    // --- Caption: the designer's name, the file name and a suffix the owner sets.
    void SetCaptionSuffix(const QString& suffix);
    void RefreshCaption();

    // --- Files. Saving writes a temporary file and renames it, so a failed save keeps the old
    // file. Failures tell the user and answer false.
    // The Save command: to the report's file name (asking for one when it has none).
    bool Save();
    bool SaveToFile(const QString& fileName);
    // Loads a template into the report; a file that cannot be read leaves the report as it was.
    bool LoadFile(const QString& fileName);
    // The report's objects were replaced from outside: start the design over.
    void ReloadReport();
    bool Modified() const;
    void SetModified(bool modified);

    // --- Editing.
    void EditObject(ReportObject* object);
    void DeleteSelection();
    void SetZoom(double zoom);
    // Shows the page of the report at index (among its report pages).
    void ShowPage(int index);

    MemoEditorOptions memoOptions;

    // --- Owner hooks, per window.
    // After the window is first shown (the window system is up: keyboard state can be read).
    std::function<void(ReportDesigner&)> OnDesignerShow;
    // After every successful Save or SaveToFile.
    std::function<void(ReportDesigner&)> OnSaved;
    // The context menu of the design page is about to show, its entries already in it.
    std::function<void(ReportDesigner&, QMenu&)> OnContextMenu;
    // The preview from the designer; the Preview entry is visible only while it is set.
    std::function<void(ReportDesigner&)> OnPreview;
    // The caption of a band strip; empty: the band's description, else its kind and name.
    std::function<QString(const Band&)> BandCaption;
    // The text of a data-tree node: dataset (field empty) or field; empty: the name itself.
    std::function<QString(const QString& dataset, const QString& field)> DataNodeText;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildToolWindows();
    QAction* AddAction(const QString& name, const QString& textKey, std::function<void()> run,
                       const QKeySequence& shortcut = {});
    void DesignChanged();
    void SelectionChanged();
    void FillReportTree();
    void FillDataTree();
    void FillPageList();
    void ShowContextMenu(const QPoint& globalPos);
    void ApplyRects(const QString& textKey,
                    const std::function<std::vector<QRectF>(const std::vector<QRectF>&)>& f);
    void CopySelection(bool cut);
    void Paste();
    void InsertBand(int type);
    void ChangeOrder(bool front);
    void NewReport();
    void OpenDialog();
    bool SaveAsDialog();
    bool AskSaveChanges();

    Report& report_;
    QMainWindow* main_;
    QScrollArea* scroll_;
    DesignCanvas* canvas_;
    PropertyPanel* inspector_;
    QTreeWidget* reportTree_;
    QTreeWidget* dataTree_;
    QComboBox* pageList_;
    QAction* pageListAction_ = nullptr; // the list's place on the tool bar
    QLabel* zoomLabel_;
    QUndoStack* undo_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QToolBar*> toolBars_;
    QHash<QString, QDockWidget*> toolWindows_;
    std::vector<std::unique_ptr<ReportObject>> clipboard_;
    QString captionSuffix_;
    bool extraModified_ = false;
    bool shownOnce_ = false;
    bool fillingTree_ = false;
};

} // namespace kx::report
