// System paths and host paths. The system's paths keep their own form ("C:\Record\a.mpg",
// relative "Res\NAME.bmp"); ToHostPath is the only way from them to the host's. A path
// that begins with "/" is a host path already.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::fs {

// Maps a system path to the host: the drive letter through the drive table, '\' and '/'
// both separators, a relative path against the current directory. Each component that
// does not exist with the exact name is matched without case against the folder's entries
// ("Kc000001.kct" finds "KC000001.KCT"), then by CP932 form, so that a name read back from
// a CP932 record finds its entry ("～" U+FF5E finds "〜" U+301C). An entry with characters
// CP932 cannot hold is never found that way. "." and ".." are resolved as text. Returns ""
// for an undefined drive or an empty path.
std::string ToHostPath(std::string_view path);

// Whether a path names an existing entry. Unknown when that cannot be told: the drive is
// undefined or not ready, a folder on the way cannot be read, or the folder of the missing
// name holds an entry that CP932 cannot spell with the name's CP932 form ("caf?.jpg", read
// back from a record, may stand for "café.jpg").
enum class PathPresence { kPresent, kMissing, kUnknown };
PathPresence ProbePath(std::string_view path);

// The system form of a host path below a drive's folder ("C:\Record\a.mpg"), or the host
// path itself when no drive holds it.
std::string ToSystemPath(std::string_view hostPath);

// The current directory (a system or host path as last set; initially the program folder).
std::string GetCurrentDirectory();
bool SetCurrentDirectory(std::string_view path);

// Path text helpers working on either separator.
std::string JoinPath(std::string_view folder, std::string_view name);  // one '\' between (or '/' for host paths)
std::string FileNameOf(std::string_view path);                         // after the last separator
std::string FolderOf(std::string_view path);                           // before the last separator
std::string ExtensionOf(std::string_view path);                        // ".mpg", or ""
std::string StemOf(std::string_view path);                             // file name without extension
bool IsAbsoluteSystemPath(std::string_view path);                      // "X:\..." or "/..."

// `name`, taken relative to `folder`, when it stays inside it: a name that is absolute,
// has a drive letter, or climbs out with ".." (after resolving links on the host) is
// refused with std::nullopt. The result is a host path.
std::optional<std::string> ConfineToFolder(std::string_view folder, std::string_view name);

// Matches a file name against a pattern with '*' and '?' ('?' exactly one character) as
// the other platform does, without case; "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace plat::fs
