#pragma once
// The access code that opens a delivered report itself in the designer. A site may change it
// (KX_FACTORY_REPORT_CODE, or Reports/FactoryReportCode in KXFramework.ini); it is compared
// here and never shown, logged or handed out.
#include <QString>

namespace kx {

// True when answer, upper-cased, is the access code. The time taken does not depend on how
// much of the answer matches.
bool FactoryAccessCodeMatches(const QString& answer);

} // namespace kx
