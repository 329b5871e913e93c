/*
 * Splits a CP932 path in one pass from left to right and builds side-file names from the parts.
 * The full path and the bare name use the same split, so they agree on where the extension starts.
 */
#include "support/sidefiles/side_paths.h"

#include "platform/base/text.h"

namespace sidefiles {
namespace {

// Byte offsets: in "C:\Rec\abc.mpg" nameStart is 7 and stemEnd is 10.
struct Parts {
  std::size_t nameStart = 0;
  std::size_t stemEnd = 0;
};

Parts Split(std::string_view path) {
  Parts parts;
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (plat::IsCp932LeadByte(c)) {
      ++i;  // its trail byte may be 0x5C or 0x2E
    } else if (c == '\\' || c == '/') {
      parts.nameStart = i + 1;
      // A dot seen so far belonged to a folder, as in "C:\Rec.v1\abc", and must not end the name.
      dot = std::string_view::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  parts.stemEnd = dot == std::string_view::npos ? path.size() : dot;
  return parts;
}

}  // namespace

std::string SideFilePath(std::string_view recordingPath, std::string_view extension) {
  Parts p = Split(recordingPath);
  return std::string(recordingPath.substr(0, p.stemEnd)) + std::string(extension);
}

std::string SideFileName(std::string_view recordingPath, std::string_view extension) {
  Parts p = Split(recordingPath);
  return std::string(recordingPath.substr(p.nameStart, p.stemEnd - p.nameStart)) + std::string(extension);
}

}  // namespace sidefiles
