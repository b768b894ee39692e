// The lifecycle may include the services below it.
#include "services/clock_random/pace.h"
#include "services/input/pause.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"
