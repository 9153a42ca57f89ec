#pragma once
// Everything of the report model in one include.
#include "platform/report/model/band.h"
#include "platform/report/model/line_view.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/object_registry.h"
#include "platform/report/model/ole_view.h"
#include "platform/report/model/picture_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/model/report_units.h"
#include "platform/report/model/shape_view.h"
#include "platform/report/model/template_io.h"
