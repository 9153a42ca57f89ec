#include "framework/reports/factory_access_code.h"

#include "framework/core/framework_settings.h"

#include <QByteArray>

namespace kx {

bool FactoryAccessCodeMatches(const QString& answer)
{
    const QByteArray code = FrameworkSetting("KX_FACTORY_REPORT_CODE",
                                             QStringLiteral("Reports/FactoryReportCode"),
                                             QStringLiteral("QD-4270"))
                                .toUpper()
                                .toUtf8();
    const QByteArray given = answer.toUpper().toUtf8();
    // Every byte of the longer text is looked at, so a near miss takes as long as a far one.
    const qsizetype length = std::max(code.size(), given.size());
    unsigned difference = code.size() == given.size() ? 0u : 1u;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char a = i < code.size() ? uchar(code[i]) : 0;
        const unsigned char b = i < given.size() ? uchar(given[i]) : 0;
        difference |= unsigned(a ^ b);
    }
    return difference == 0 && !code.isEmpty();
}

} // namespace kx
