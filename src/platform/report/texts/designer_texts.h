#pragma once
// The designer window's shipped Traditional Chinese texts, part of the engine's shipped set.
#include <QHash>
#include <QString>

namespace kx::report {

QHash<QString, QString> DesignerTexts();

} // namespace kx::report
