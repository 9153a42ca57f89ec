/*
 * Turns the events a dataset sends into Qt signals and keeps the link between the two correct on
 * both sides. A source enters itself in the dataset's sources_ when linked and leaves it when
 * relinked or destroyed, while DatasetGone covers the dataset going first. Dataset events are
 * dropped while enabled_ is false.
 */
#include "platform/data/data_source.h"

namespace kx {

DataSource::DataSource(QObject* parent) : QObject(parent) { }

DataSource::~DataSource()
{
    if (dataset_)
        dataset_->sources_.removeAll(this);
}

void DataSource::SetDataSet(Dataset* dataset)
{
    if (dataset_ == dataset)
        return;
    if (dataset_)
        dataset_->sources_.removeAll(this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->sources_.append(this);
    // The new link is complete before the signals go out, so handlers that ask for the state or
    // dataset get the new one.
    if (enabled_) {
        emit stateChanged();
        emit datasetChanged();
        emit dataChanged(nullptr);
    }
}

void DataSource::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Emitted directly, since DatasetEvent would drop them when the source has just been disabled.
    emit stateChanged();
    emit datasetChanged();
    emit dataChanged(nullptr);
}

bool DataSource::Edit()
{
    if (!enabled_ || !dataset_ || !dataset_->Active())
        return false;
    const DatasetState s = dataset_->State();
    // Checked before autoEdit_, so a dataset already being edited accepts input even with AutoEdit
    // off.
    if (s == DatasetState::Edit || s == DatasetState::Insert)
        return true;
    if (!autoEdit_)
        return false;
    dataset_->Edit();
    return true;
}

DatasetState DataSource::State() const
{
    if (!enabled_ || !dataset_)
        return DatasetState::Inactive;
    return dataset_->State();
}

void DataSource::DatasetEvent(DataEvent event, Field* field)
{
    if (!enabled_)
        return;
    switch (event) {
    case DataEvent::StateChange:
        emit stateChanged();
        break;
    case DataEvent::FieldChange:
        emit recordChanged(field);
        emit dataChanged(field);
        break;
    case DataEvent::RecordChange:
        emit recordChanged(nullptr);
        emit dataChanged(nullptr);
        break;
    case DataEvent::DatasetChange:
        emit datasetChanged();
        emit dataChanged(nullptr);
        break;
    case DataEvent::Scroll:
        emit scrolled();
        emit dataChanged(nullptr);
        break;
    case DataEvent::UpdateData:
        emit updateData();
        break;
    }
}

void DataSource::DatasetGone()
{
    // Cleared by hand because the QPointer resets itself only in the QObject destructor, which
    // runs after this call.
    dataset_ = nullptr;
    if (enabled_) {
        emit stateChanged();
        emit datasetChanged();
        emit dataChanged(nullptr);
    }
}

} // namespace kx
