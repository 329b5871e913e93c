// An empty resource table: the library built with it has no bitmaps at all.
#include "skin/res_table.h"

const plat::res::Table kTarvoResTable = {"TarvoResBare", nullptr, 0, nullptr, 0};
