/*
 * Entry point to the modal print dialog, returning true when confirmed.
 */
#pragma once
// TEMP
#include "platform/report/model/report.h"
namespace kx {
bool ExecPrintDialog(report::Report& report, report::DuplexMode& duplex);
}
