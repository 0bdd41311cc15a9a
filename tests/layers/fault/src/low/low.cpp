#include "low/low.h"

#include "high/high.h"  // the fault: low reaches up
