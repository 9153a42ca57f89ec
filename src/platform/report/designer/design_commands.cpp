/*
 * Implements the designer's undo steps, which store absolute states or places, or own the objects
 * currently out of the tree. QUndoStack runs redo on push, so a change may first be applied there,
 * and repeating a state that a drag already reached does no harm. Undo and redo finish the model
 * change before they call the changed callback, so it reads the new state. Add and delete move the
 * same object out and back instead of recreating it, which keeps raw pointers in other commands
 * usable.
 */
#include "platform/report/designer/design_commands.h"

#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/view.h"

namespace kx::report {

namespace {

void Notify(const DesignChanged& changed)
{
    // Calling an empty std::function would throw, so a command may be given no callback.
    if (changed)
        changed();
}

} // namespace

GeometryCommand::GeometryCommand(const QString& text, std::vector<Change> changes, DesignChanged changed)
    : QUndoCommand(text), changes_(std::move(changes)), changed_(std::move(changed))
{
}

void GeometryCommand::undo()
{
    for (const Change& change : changes_)
        change.view->SetRect(change.before);
    Notify(changed_);
}

void GeometryCommand::redo()
{
    for (const Change& change : changes_)
        change.view->SetRect(change.after);
    Notify(changed_);
}

BandHeightCommand::BandHeightCommand(Band* band, double before, double after, DesignChanged changed)
    : band_(band), before_(before), after_(after), changed_(std::move(changed))
{
}

void BandHeightCommand::undo()
{
    band_->height = before_;
    Notify(changed_);
}

void BandHeightCommand::redo()
{
    band_->height = after_;
    Notify(changed_);
}

AddObjectCommand::AddObjectCommand(const QString& text, ReportObject* parent,
                                   std::unique_ptr<ReportObject> object, DesignChanged changed)
    : QUndoCommand(text), parent_(parent), object_(object.get()), held_(std::move(object)),
      changed_(std::move(changed))
{
}

void AddObjectCommand::undo()
{
    // While the object is out of its parent, held_ owns it and object_ stays valid for redo.
    held_ = parent_->TakeChild(object_);
    Notify(changed_);
}

void AddObjectCommand::redo()
{
    parent_->AddChild(std::move(held_));
    Notify(changed_);
}

DeleteObjectsCommand::DeleteObjectsCommand(std::vector<ReportObject*> objects, DesignChanged changed)
    : changed_(std::move(changed))
{
    for (ReportObject* object : objects)
        entries_.push_back({object, object->Parent(), 0, nullptr});
}

void DeleteObjectsCommand::undo()
{
    // Back in reverse order, so every object returns to the index it had.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        it->parent->AddChild(std::move(it->held), it->index);
    Notify(changed_);
}

void DeleteObjectsCommand::redo()
{
    for (Entry& entry : entries_) {
        // Each index is read after the earlier removals. Deleting B and C from A, B, C, D records
        // 1 for both; undo inserts C at 1, then B at 1, restoring the order.
        entry.index = entry.parent->IndexOf(entry.object);
        entry.held = entry.parent->TakeChild(entry.object);
    }
    Notify(changed_);
}

// The object must already have a parent, since its old index is read here.
ReorderCommand::ReorderCommand(const QString& text, ReportObject* object, int newIndex, DesignChanged changed)
    : QUndoCommand(text), object_(object), oldIndex_(object->Parent()->IndexOf(object)), newIndex_(newIndex),
      changed_(std::move(changed))
{
}

void ReorderCommand::MoveTo(int index)
{
    ReportObject* parent = object_->Parent();
    std::unique_ptr<ReportObject> held = parent->TakeChild(object_);
    // The index counts the siblings without the object. Moving A to 2 in A, B, C leaves B, C, so
    // it goes last.
    parent->AddChild(std::move(held), std::min(index, parent->ChildCount()));
    Notify(changed_);
}

void ReorderCommand::undo() { MoveTo(oldIndex_); }

void ReorderCommand::redo() { MoveTo(newIndex_); }

PropertiesCommand::PropertiesCommand(const QString& text, ReportObject* object, std::vector<Attribute> before,
                                     std::vector<Attribute> after, DesignChanged changed)
    : QUndoCommand(text), object_(object), before_(std::move(before)), after_(std::move(after)),
      changed_(std::move(changed))
{
}

std::vector<Attribute> PropertiesCommand::Listing(ReportObject& object)
{
    PropertyExchange x = PropertyExchange::ForListing();
    object.Exchange(x);
    return x.Attributes();
}

void PropertiesCommand::Apply(ReportObject& object, const std::vector<Attribute>& attributes)
{
    // Reading may fail after some properties have been set, so the earlier listing is taken first
    // and read back before the exception goes on.
    const std::vector<Attribute> old = Listing(object);
    try {
        PropertyExchange x = PropertyExchange::ForReading(attributes);
        object.Exchange(x);
    } catch (...) {
        PropertyExchange back = PropertyExchange::ForReading(old);
        object.Exchange(back);
        throw;
    }
}

void PropertiesCommand::undo()
{
    Apply(*object_, before_);
    Notify(changed_);
}

void PropertiesCommand::redo()
{
    Apply(*object_, after_);
    Notify(changed_);
}

MemoContentCommand::MemoContentCommand(MemoView* memo, Content before, Content after, DesignChanged changed)
    : memo_(memo), before_(std::move(before)), after_(std::move(after)), changed_(std::move(changed))
{
}

void MemoContentCommand::Set(const Content& content)
{
    // Text and formats change together before the callback, so it never sees a mixture of two
    // states.
    memo_->text = content.text;
    memo_->formats = content.formats;
    Notify(changed_);
}

void MemoContentCommand::undo() { Set(before_); }

void MemoContentCommand::redo() { Set(after_); }

} // namespace kx::report
