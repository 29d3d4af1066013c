#include "routing/routing.h"
#include "document/figure.h"
