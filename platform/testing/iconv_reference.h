// glibc's iconv as an outside reference for the program's own text conversions in tests.
#pragma once

#include <optional>
#include <string>

namespace plat::testing {

// Strict conversion; nothing when the input is not whole characters of `from` or has no
// form in `to`.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& in);
// The CP932 bytes of a UTF-8 text (a test failure, and what could be converted, when it has
// no CP932 form).
std::string IconvCp932(const std::string& utf8);

}  // namespace plat::testing
