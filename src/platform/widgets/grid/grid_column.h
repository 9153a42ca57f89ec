#pragma once
// One column of the data grid as the grid shows it.
#include "platform/widgets/grid/control_types.h"

#include <QString>
#include <QStringList>

namespace kx {

class Field;

struct GridColumn {
    QString fieldName;
    Field* field = nullptr; // resolved while the dataset is open
    QString title; // empty: the field's display label
    int width = 10; // characters
    bool tabStop = true;
    bool readOnly = false;
    QStringList further; // parts of the selected-columns line after the title
    ControlTypeEntry control;
};

} // namespace kx
