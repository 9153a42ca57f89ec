#pragma once
// The designer's undoable changes. Each holds the objects it changes by pointer: the designer
// clears its undo stack whenever the report's objects are replaced (opening a file).
#include "platform/report/model/property_exchange.h"
#include "platform/report/report_types.h"

#include <QRectF>
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <memory>
#include <vector>

namespace kx::report {

class Band;
class MemoView;
class ReportObject;
class View;

// Called after every do and undo, so the canvas and the property panel show the new state.
using DesignChanged = std::function<void()>;

// New rectangles (mm) of views that were moved or resized together.
class GeometryCommand : public QUndoCommand {
public:
    struct Change {
        View* view;
        QRectF before;
        QRectF after;
    };
    GeometryCommand(const QString& text, std::vector<Change> changes, DesignChanged changed);
    void undo() override;
    void redo() override;

private:
    std::vector<Change> changes_;
    DesignChanged changed_;
};

// A band's new height (mm).
class BandHeightCommand : public QUndoCommand {
public:
    BandHeightCommand(Band* band, double before, double after, DesignChanged changed);
    void undo() override;
    void redo() override;

private:
    Band* band_;
    double before_, after_;
    DesignChanged changed_;
};

// Puts a new object into a parent; undo takes it out again (and keeps it for redo).
class AddObjectCommand : public QUndoCommand {
public:
    AddObjectCommand(const QString& text, ReportObject* parent, std::unique_ptr<ReportObject> object,
                     DesignChanged changed);
    void undo() override;
    void redo() override;
    ReportObject* Object() const { return object_; }

private:
    ReportObject* parent_;
    ReportObject* object_;
    std::unique_ptr<ReportObject> held_;
    DesignChanged changed_;
};

// Takes objects out of their parents; undo puts each back at its old place.
class DeleteObjectsCommand : public QUndoCommand {
public:
    DeleteObjectsCommand(std::vector<ReportObject*> objects, DesignChanged changed);
    void undo() override;
    void redo() override;

private:
    struct Entry {
        ReportObject* object;
        ReportObject* parent;
        int index;
        std::unique_ptr<ReportObject> held;
    };
    std::vector<Entry> entries_;
    DesignChanged changed_;
};

// An object's place among its siblings (the drawing order: later is in front).
class ReorderCommand : public QUndoCommand {
public:
    ReorderCommand(const QString& text, ReportObject* object, int newIndex, DesignChanged changed);
    void undo() override;
    void redo() override;

private:
    void MoveTo(int index);
    ReportObject* object_;
    int oldIndex_, newIndex_;
    DesignChanged changed_;
};

// Stored properties of one object, before and after (the full listing of each).
class PropertiesCommand : public QUndoCommand {
public:
    PropertiesCommand(const QString& text, ReportObject* object, std::vector<Attribute> before,
                      std::vector<Attribute> after, DesignChanged changed);
    void undo() override;
    void redo() override;

    // Reads the listed properties into object; throws PropertyError for a value that does not
    // parse, leaving the object as it was.
    static void Apply(ReportObject& object, const std::vector<Attribute>& attributes);
    static std::vector<Attribute> Listing(ReportObject& object);

private:
    ReportObject* object_;
    std::vector<Attribute> before_, after_;
    DesignChanged changed_;
};

// A memo's text and display formats.
class MemoContentCommand : public QUndoCommand {
public:
    struct Content {
        QString text;
        std::vector<DisplayFormat> formats;
    };
    MemoContentCommand(MemoView* memo, Content before, Content after, DesignChanged changed);
    void undo() override;
    void redo() override;

private:
    void Set(const Content& content);
    MemoView* memo_;
    Content before_, after_;
    DesignChanged changed_;
};

} // namespace kx::report
