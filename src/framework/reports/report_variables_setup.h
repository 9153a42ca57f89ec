#pragma once
// The framework's variables of a report, under the category " KX": decimal places, session
// values, the module's report values, the preview's texts and the company's names, addresses
// and telephone from PAW0. Texts are kept as quoted literals, as report variables hold texts.
namespace kx {

namespace report {
class Report;
}

void SetReportVariables(report::Report& report);

} // namespace kx
