#pragma once
// The link between a Dataset and the data-aware controls of a form: controls connect to its
// signals instead of to the dataset, so a form can switch or disable a whole group at once.
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QObject>
#include <QPointer>

namespace kx {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* DataSet() const { return dataset_.data(); }
    void SetDataSet(Dataset* dataset);

    // A disabled source relays nothing and reports its dataset as inactive.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Whether typing into a control may put the dataset into edit state.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    // What a control calls before it changes a field: starts editing when AutoEdit allows.
    // Returns whether the dataset is now editing.
    bool Edit();

    DatasetState State() const;

signals:
    void stateChanged();
    // Anything a control shows may have changed: field set for one field's value, null else.
    void dataChanged(kx::Field* field);
    // The current record changed in place (a field assigned, an edit started or cancelled).
    void recordChanged(kx::Field* field);
    // Rows were added, removed, reloaded or their layout changed.
    void datasetChanged();
    // The cursor moved to another record.
    void scrolled();
    // Controls write their pending input into the record now.
    void updateData();

private:
    friend class Dataset;
    void DatasetEvent(DataEvent event, Field* field);
    void DatasetGone();

    QPointer<Dataset> dataset_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

} // namespace kx
