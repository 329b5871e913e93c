/*
 * Converts a whole string with one iconv call and tells whether all of it went through; one caller
 * turns a partial result into nothing, the other into a test failure.
 */
#include "platform/testing/iconv_reference.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace plat::testing {

namespace {

// The converted text and whether all of the input went through.
std::pair<std::string, bool> Convert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = ::iconv_open(to, from);
  EXPECT_NE(cd, iconv_t(-1)) << from << " -> " << to;
  if (cd == iconv_t(-1)) return {std::string(), false};
  // Room for four bytes per input byte and 4 more: 3 bytes in give 16.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  const std::size_t r = ::iconv(cd, &src, &left, &dst, &room);
  ::iconv_close(cd);
  // iconv lowers room by what it wrote: 16 with 10 left keeps 6 bytes.
  out.resize(out.size() - room);
  return {out, r != std::size_t(-1) && left == 0};
}

}  // namespace

std::optional<std::string> Iconv(const char* to, const char* from, const std::string& in) {
  auto [out, whole] = Convert(to, from, in);
  if (!whole) return std::nullopt;
  return out;
}

std::string IconvCp932(const std::string& utf8) {
  auto [out, whole] = Convert("CP932", "UTF-8", utf8);
  EXPECT_TRUE(whole) << utf8;
  return out;
}

}  // namespace plat::testing
