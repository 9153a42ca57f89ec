#pragma once
// Amounts in English words for bills to foreign customers, e.g. 1234.56 gives
// "ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY SIX".
#include <QString>

namespace kx {

// Upper-case words of the amount, rounded to 15 significant digits; cents are rounded half
// to even (99.5 cents and up carry into the whole amount). Thousands of millions are read as
// such (1,000,000,000 gives ONE THOUSAND MILLION), millions of millions as MILLION MILLION.
// Zero gives an empty text; a negative amount gives "MINUS " and the words of its size.
// Throws std::out_of_range for more than 18 integer digits and std::invalid_argument for
// NaN or infinity: there are no words for them, and a blank total on a bill would pass unseen.
QString EnglishAmount(double amount);

} // namespace kx
