// The resource table of one design, written by skin_generator into the library.
#pragma once

#include "platform/resources/resources.h"

extern const plat::res::Table kTarvoResTable __attribute__((visibility("hidden")));
