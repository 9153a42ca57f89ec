#include "framework/core/number_mask.h"

#include <algorithm>

namespace kx {

QString NumberMask(int digits, int decimals, bool grouped, bool sign)
{
    QString mask;
    if (decimals != 0) {
        mask = QStringLiteral(u"[.*%1[#]]").arg(decimals);
        --digits; // the decimal point takes one place
    }
    int places = sign ? digits - decimals - 1 : digits - decimals;
    if (grouped)
        places -= places / 4; // room for the thousands separators
    // A field too narrow for its decimals still gets a valid mask rather than "*-1[#]".
    places = std::clamp(places, 0, 14);
    mask = QStringLiteral(u"*%1[#]").arg(places) + mask;
    if (sign)
        mask.prepend(QStringLiteral(u"[-]"));
    return mask;
}

} // namespace kx
