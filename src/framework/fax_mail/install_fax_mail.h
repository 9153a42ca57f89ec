#pragma once
// Puts the fax and e-mail commands behind the report preview's export menu.
namespace kx {

void InstallFaxMail();

} // namespace kx
