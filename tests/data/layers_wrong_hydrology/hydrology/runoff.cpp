#include "hydrology/runoff.h"
#include "batch/csv.h"
#include "routing/routing_screen.h"
