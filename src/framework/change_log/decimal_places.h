#pragma once
// The framework's decimal places and the related number settings, kept here with the master
// code checks; the report output reads them and publishes them to report templates (_QTI,
// _PTI, _MTI, _UTI, _MTIX). A module changes them once after start-up when its company differs.
// Beside them: the texts and values an ERP module sets for its reports.
#include <QString>
#include <QVariantList>

namespace kx {

struct DecimalSettings {
    int QTI = 2; // quantities
    int PTI = 2; // prices
    int MTI = 2; // amounts
    int UTI = 6; // unit costs
    int ACMTI = 0; // accounting amounts
    int MTIX = 0; // foreign-currency amounts
    int Digits = 11; // digits of a numeric entry
    QString CodeMask = QStringLiteral("*6[@]"); // picture of a short code entry
};

extern DecimalSettings DecimalPlaces;

// What a module hands its report templates besides the decimal places; all empty until a
// module sets them.
struct ReportModuleValues {
    QString PKG_UNIT; // package unit
    QString QDFmt; // display formats of quantities, prices, amounts, foreign-currency amounts
    QString PDFmt;
    QString MDFmt;
    QString MDFmtX;
    QString COIN; // base currency code (VEW4)
    QString UserPNO; // the user's employee number
    QString KV; // free texts of the module's reports
    QString CV;
    QString GV;
    QString UserName; // shown after 製表: in report footers
    QVariantList ControlParams; // program control parameters, read by _C(n)
};

extern ReportModuleValues ReportValues;

} // namespace kx
