#pragma once
// A widget that reaches into a report: refused.
#include "report/report_file.h"
#include "ui/context.h"
