#include "output/csv.h"
#include "batch/project_run.h"
