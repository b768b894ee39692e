// Drawing may include its own folder, the screen and the stops.
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"
