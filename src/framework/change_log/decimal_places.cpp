#include "framework/change_log/decimal_places.h"

namespace kx {

DecimalSettings DecimalPlaces;

} // namespace kx
