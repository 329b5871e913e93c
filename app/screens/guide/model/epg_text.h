// CP932 to UTF-8 for the programme table build: plat::Cp932ToUtf8 (table-driven), appending
// where the caller has a text to add to.
#pragma once

#include <string>
#include <string_view>

namespace guide {

std::string EpgCp932ToUtf8(std::string_view cp932);
// Appends the conversion to `out`.
void AppendEpgCp932ToUtf8(std::string& out, std::string_view cp932);

}  // namespace guide
