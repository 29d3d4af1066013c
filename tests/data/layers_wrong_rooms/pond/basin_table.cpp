#include "pond/basin_table.h"
#include "batch/product_files.h"
#include "routing/basin_files.h"
