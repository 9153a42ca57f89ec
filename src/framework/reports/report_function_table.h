#pragma once
// The framework's functions in the process-wide function registry of the report engine, with
// their declarations and descriptions as the designer lists them. They carry no implementation:
// the preview's FRUserFunction runs them.
#include <QString>

namespace kx {

namespace report {
class FunctionRegistry;
}

inline constexpr char16_t kReportFunctionCategory[] = u"KX";

// Adds (or puts back in place) every framework function; registering twice changes nothing.
void AddReportFunctionTable(report::FunctionRegistry& registry);
void RegisterReportFunctionTable();

} // namespace kx
