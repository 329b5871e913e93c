// Names of a recording's side files: the recording's extension replaced ("abc.mpg" ->
// "abc.MTV"). Works on CP932 bytes, so a trail byte 0x5C is never taken for a '\'.
#pragma once

#include <string>
#include <string_view>

namespace sidefiles {

// The side file's full path: only the last component's extension is replaced (a name
// without one gets `extension` appended).
std::string SideFilePath(std::string_view recordingPath, std::string_view extension);
// The side file's name without its folder.
std::string SideFileName(std::string_view recordingPath, std::string_view extension);

}  // namespace sidefiles
