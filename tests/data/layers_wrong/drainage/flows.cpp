// A core that reaches for a screen: the layer check refuses it.
#include "drainage/flows_screen.h"
#include "ui/context.h"
