#pragma once
// Outcome of a check on a downloaded file: accepted, or refused with a reason a person can read.
#include <QString>

namespace kx {

struct VerifyResult {
    bool ok = true;
    QString reason; // empty when ok

    static VerifyResult Accepted() { return {}; }
    static VerifyResult Refused(const QString& why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

} // namespace kx
