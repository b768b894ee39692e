// A tree whose includes all run downward.
#include "game/walk.h"

#include "services/input/pause.h"
