#pragma once
// Picture masks for numeric entry fields of the data grid pack.
#include <QString>

namespace kx {

// Mask for a number of `digits` places in all, `decimals` of them after the point, optionally
// with room for thousands separators and a leading minus. NumberMask(18, 6, true, true) gives
// "[-]*8[#][.*6[#]]". The integer places never go below 0 nor above 14.
QString NumberMask(int digits, int decimals, bool grouped, bool sign);

} // namespace kx
