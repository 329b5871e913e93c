// CP932 to UTF-8 for the programme table build: the same result as plat::Cp932ToUtf8, with
// runs of ASCII copied whole and every other character converted once per process and then
// looked up, so that a week of titles does not go through iconv character by character.
#pragma once

#include <string>
#include <string_view>

namespace guide {

std::string EpgCp932ToUtf8(std::string_view cp932);
// Appends the conversion to `out`.
void AppendEpgCp932ToUtf8(std::string& out, std::string_view cp932);

}  // namespace guide
