// One fuzz input through CDib's loaders (the fuzz target and the corpus replay test share it).
#pragma once

#include <string_view>

// Loads `input` as a ".bmp" file and, from byte 14 on, as a packed DIB of its real size, and
// draws whatever loaded into a small memory DC.
void LoadFuzzInput(std::string_view input);
