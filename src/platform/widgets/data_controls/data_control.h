#pragma once
// What every data-aware control offers the framework: its DataSource and field, the link that
// keeps them in step, its read-only switch and whether a drop-down of it is open (key handling
// leaves arrows to an open list).
#include "platform/widgets/data_controls/field_link.h"

#include <QWidget>

namespace kx {

class DataControl {
public:
    explicit DataControl(QWidget* control) : link_(new FieldLink(control)) { }
    // The control's own part is gone by now; the focus change of the widget's destruction must
    // not reach it.
    virtual ~DataControl() { link_->Detach(); }
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    FieldLink& DataLink() const { return *link_; }
    DataSource* GetDataSource() const { return link_->Source(); }
    void SetDataSource(DataSource* source) { link_->SetSource(source); }
    const QString& DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& name) { link_->SetFieldName(name); }
    Field* GetField() const { return link_->GetField(); }

    virtual bool ReadOnly() const { return false; }
    virtual bool DroppedDown() const { return false; }

private:
    FieldLink* link_; // child of the control
};

// The data-aware side of a control, or null for other widgets.
inline DataControl* AsDataControl(QWidget* widget) { return dynamic_cast<DataControl*>(widget); }

} // namespace kx
