// Text handling of the data service's answers: list files, folder index pages, and the
// mapping of service paths to local names. Everything taken from the service is checked
// here before it becomes a request or a file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace epgdl {

// A relative service path that stays inside the service tree: not empty, not absolute
// (no leading "/" and no scheme or drive ":"), no backslash or control character, and no
// "." or ".." part, also when percent-decoded.
bool IsConfinedServicePath(std::string_view path);

// One link of an index page that names an entry of that page's own folder: a confined
// path of one part, with a trailing "/" for a folder.
bool IsConfinedLink(std::string_view link);

// The lines of a list file: cut at LF, a trailing CR removed, empty lines skipped, a
// leading `prefix` removed (compared without case). Lines that are not confined service
// paths are dropped.
std::vector<std::string> ParseLineList(std::string_view body, std::string_view prefix);

// The href values of the anchors of an index page, in page order, without the links that
// start with "/", "\", "?", "*" or "#" (the confinement check is the caller's).
std::vector<std::string> ParseAnchorList(std::string_view body);

// The part after the last "/".
std::string LastPart(std::string_view path);
// The part of `path` after `prefix` (compared without case) with "/" turned into "\"; the
// whole path when it does not begin with `prefix`.
std::string MapUrlToPath(std::string_view path, std::string_view prefix);

}  // namespace epgdl
