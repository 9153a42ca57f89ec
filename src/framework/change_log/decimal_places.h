#pragma once
// The framework's decimal places and the related number settings, kept here with the master
// code checks; the report output reads them and publishes them to report templates (_QTI,
// _PTI, _MTI, _UTI). A module changes them once after start-up when its company differs.
#include <QString>

namespace kx {

struct DecimalSettings {
    int QTI = 2; // quantities
    int PTI = 2; // prices
    int MTI = 2; // amounts
    int UTI = 6; // unit costs
    int ACMTI = 0; // accounting amounts
    int Digits = 11; // digits of a numeric entry
    QString CodeMask = QStringLiteral("*6[@]"); // picture of a short code entry
};

extern DecimalSettings DecimalPlaces;

} // namespace kx
