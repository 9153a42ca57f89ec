#pragma once
// The link between one data-aware control and a field of a DataSource's dataset: it reloads
// the control when the record, the field or the dataset changes, starts editing when the user
// types (AutoEdit), and writes the control's pending input into the field when the dataset
// asks for it (post, UpdateRecord) or the control loses the focus.
#include "platform/data/data_source.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace kx {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);

    DataSource* Source() const { return source_.data(); }
    void SetSource(DataSource* source);
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);

    // The bound field; null while the dataset is closed or has no such field.
    Field* GetField() const;
    Dataset* GetDataSet() const;
    bool Active() const;
    // Whether the dataset is in edit or insert state.
    bool Editing() const;
    // Whether the user may change the value: a field that is not read-only on an open dataset.
    bool CanModify() const;
    // What a control calls before it takes a change: puts the dataset into edit state (when
    // its source allows) without reloading the control. False when it cannot edit.
    bool Edit();

    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    // Shows the field's value again, dropping pending input.
    void Reset();
    // Writes pending input into the field. Errors reach the caller; the input stays pending.
    void UpdateRecord();
    // Stops calling the control: for its destructor.
    void Detach();

    // Set by the control: show the field (null when inactive); write the input into the field.
    std::function<void(Field*)> OnLoad;
    std::function<void(Field&)> OnSave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void DataChanged(Field* field);

    QWidget* control_;
    QPointer<DataSource> source_;
    QString fieldName_;
    QList<QMetaObject::Connection> connections_;
    bool modified_ = false;
    bool quiet_ = false; // no reloads while this link starts an edit or writes its field
};

} // namespace kx
