/*
 * Defines the two process-wide settings objects, which start with their struct defaults.
 */
#include "framework/change_log/decimal_places.h"

namespace kx {

DecimalSettings DecimalPlaces;
ReportModuleValues ReportValues;

} // namespace kx
