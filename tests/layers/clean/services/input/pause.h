// A tree whose includes all run downward.
#include "platform/platform.h"
