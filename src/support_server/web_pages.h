#pragma once
// The two pages the launcher opens in the browser: the help page and the manual download page.
#include <string>

namespace kx::support_server {

class Catalogue;

std::string HelpPageHtml();

// Every tool's files (and the current program) as download links, read from the catalogue.
std::string DownloadPageHtml(const Catalogue& catalogue);

} // namespace kx::support_server
