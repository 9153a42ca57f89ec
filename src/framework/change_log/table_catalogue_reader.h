#pragma once
// Reads the logged table catalogue from its text form: a "type" line per log type and a "table"
// line per table of its document. Any malformed input is refused with CatalogueError naming
// the line; nothing half-read is returned.
#include "framework/change_log/table_catalogue.h"
#include "platform/base/error.h"

namespace kx {

class CatalogueError : public Error {
public:
    using Error::Error;
};

std::vector<CatalogueEntry> ReadCatalogue(const QString& text);

} // namespace kx
