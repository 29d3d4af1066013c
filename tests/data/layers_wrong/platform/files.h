// The platform using a layer above it.
#include "project/numbers.h"
