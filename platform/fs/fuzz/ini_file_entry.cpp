/*
 * Checks the private profile functions against a file made from arbitrary bytes. The input is cut
 * into section, key and value, and what remains becomes the host file behind C:\fuzz.ini. The
 * write then has two accepted outcomes: refused with the file unchanged, or done with the value
 * readable again.
 */
#include "platform/fs/fuzz/ini_file_entry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/fs/ini.h"
#include "platform/testing/fuzz_check.h"

namespace plat::fs::fuzz {

namespace {

// Without a newline the line is all that is left and later calls give "": the input "a\nb" yields
// "a", "b" and "".
std::string_view TakeLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

std::string_view Trim(std::string_view s, std::string_view back) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && back.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

void IniFile(const std::uint8_t* data, std::size_t size) {
  const char* root = std::getenv("TARVO_MACHINE_ROOT");
  TARVO_FUZZ_CHECK(root != nullptr);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string section(TakeLine(rest)), key(TakeLine(rest)), value(TakeLine(rest));
  const std::string host = std::string(root) + "/drives/c/fuzz.ini";
  std::filesystem::create_directories(std::string(root) + "/drives/c");
  {
    // The block closes the stream, so the bytes are in the file before the profile functions open
    // it.
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(rest.data(), static_cast<std::streamsize>(rest.size()));
  }
  const char* file = "C:\\fuzz.ini";
  GetPrivateProfileString(section, key, "none", file);
  GetPrivateProfileString(section, key, "none", file, 7);
  GetPrivateProfileInt(section, key, -1, file);

  if (!WritePrivateProfileString(section, key, value, file)) {
    TARVO_FUZZ_CHECK(Contents(host) == rest);
    return;
  }
  // A key line that starts like a section header or a comment is not read as a key.
  const std::string_view bareKey = Trim(key, " \t\r");
  if (!bareKey.empty() && (bareKey.front() == '[' || bareKey.front() == ';')) return;
  // The default "\x01" comes back when the key is not found, so a lost value fails the comparison
  // unless the value is itself that byte.
  TARVO_FUZZ_CHECK(GetPrivateProfileString(section, key, "\x01", file, 1 << 20) == Trim(value, " \t\r"));
}

}  // namespace plat::fs::fuzz
