/*
 * Carries values between a control and its field through OnLoad and OnSave. Data changes in the
 * source reload the control and drop pending input. In the other direction a control calls Edit,
 * then SetModified, and UpdateRecord later writes the input when the source asks or the focus
 * leaves. While the link itself starts an edit or writes, quiet_ holds back the reloads this would
 * cause.
 */
#include "platform/widgets/data_controls/field_link.h"

#include "platform/data/data_source.h"
#include "platform/widgets/application.h"

#include <QEvent>
#include <QWidget>

namespace kx {

namespace {
// Restores the earlier value instead of false, so nested uses keep the outer one quiet, and an
// exception still resets the flag.
struct Quiet {
    explicit Quiet(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Quiet() { flag_ = old_; }
    bool& flag_;
    bool old_;
};
} // namespace

FieldLink::FieldLink(QWidget* control) : QObject(control), control_(control)
{
    control->installEventFilter(this);
}

void FieldLink::SetSource(DataSource* source)
{
    if (source_ == source)
        return;
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        connections_ << connect(source, &DataSource::dataChanged, this, &FieldLink::DataChanged);
        connections_ << connect(source, &DataSource::stateChanged, this, [this] {
            // Only a change to a state outside edit and insert reloads; entering edit state leaves
            // the input alone.
            if (!Editing() && !quiet_)
                Reset();
        });
        connections_ << connect(source, &DataSource::updateData, this, &FieldLink::UpdateRecord);
    }
    Reset();
}

void FieldLink::SetFieldName(const QString& name)
{
    fieldName_ = name;
    Reset();
}

Dataset* FieldLink::GetDataSet() const
{
    return source_ && source_->State() != DatasetState::Inactive ? source_->DataSet() : nullptr;
}

Field* FieldLink::GetField() const
{
    Dataset* ds = GetDataSet();
    return ds ? ds->FindField(fieldName_) : nullptr;
}

bool FieldLink::Active() const { return GetField() != nullptr; }

bool FieldLink::Editing() const
{
    const DatasetState s = source_ ? source_->State() : DatasetState::Inactive;
    return s == DatasetState::Edit || s == DatasetState::Insert;
}

bool FieldLink::CanModify() const
{
    const Field* f = GetField();
    return f && !f->ReadOnly();
}

bool FieldLink::Edit()
{
    if (!CanModify())
        return false;
    // Signals sent while the edit starts would otherwise reload the control over the text just
    // typed.
    Quiet quiet(quiet_);
    return source_->Edit();
}

void FieldLink::Reset()
{
    modified_ = false;
    Load();
}

void FieldLink::Load()
{
    if (OnLoad)
        OnLoad(GetField());
}

void FieldLink::DataChanged(Field* field)
{
    if (quiet_)
        return;
    // A null field stands for a change not limited to one field, so it reloads; a change of
    // another field does not.
    if (field && field != GetField())
        return;
    Reset();
}

void FieldLink::UpdateRecord()
{
    if (!modified_)
        return;
    Field* f = GetField();
    if (!f || !Editing() || !OnSave)
        return;
    {
        Quiet quiet(quiet_);
        OnSave(*f);
    }
    // Skipped when OnSave throws, which is what keeps the input pending.
    modified_ = false;
    Load();
}

void FieldLink::Detach()
{
    // As a child of the control, the link is deleted only after the control's derived parts are
    // gone, so the callbacks must not run any more.
    control_->removeEventFilter(this);
    OnLoad = nullptr;
    OnSave = nullptr;
}

bool FieldLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_) {
        if (event->type() == QEvent::FocusOut) {
            // A value the field refuses keeps the input and the focus, as the form expects.
            try {
                UpdateRecord();
            } catch (...) {
                // Qt does not support exceptions passing through its event handling, so the error
                // is reported here.
                Application::HandleException(std::current_exception());
                if (control_->isVisible() && control_->window()->isActiveWindow())
                    control_->setFocus();
            }
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (!modified_)
                Load(); // edit text while focused, display text otherwise
        }
    }
    // The control still handles the event itself.
    return false;
}

} // namespace kx
