#pragma once
// The object inspector: every stored property of the selected object (the framework's KX
// properties among them) as name and value; a changed value goes back as one undo step.
#include "platform/report/model/property_exchange.h"

#include <QTableWidget>
#include <functional>
#include <vector>

namespace kx::report {

class ReportObject;

class PropertyPanel : public QTableWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(QWidget* parent = nullptr);

    // Shows the object's properties; null empties the panel.
    void ShowObject(ReportObject* object);
    ReportObject* Object() const { return object_; }
    // Reads the object again (after an undo, a drag).
    void Reload() { ShowObject(object_); }

    // Row of the property, -1 when the object lacks it.
    int RowOf(const QString& name) const;
    // Sets a value as the user would by typing it.
    void EditValue(const QString& name, const QString& value);

    // Called with the object and its listing before and after a change the user typed.
    std::function<void(ReportObject&, std::vector<Attribute> before, std::vector<Attribute> after)> OnEdited;

private:
    void CellChanged(int row, int column);

    ReportObject* object_ = nullptr;
    std::vector<Attribute> shown_;
    bool loading_ = false;
};

} // namespace kx::report
