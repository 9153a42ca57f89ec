#pragma once
// The error every export filter raises: a bad page range, a file that cannot be written, a
// library that refused the document. The message is meant for the user.
#include "platform/base/error.h"

#include <QString>

#include <stdexcept>

namespace kx::report {

class ExportError : public Error {
public:
    using Error::Error;
};

} // namespace kx::report
