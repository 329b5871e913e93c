#include "epg/loader/download/fuzz/service_lists_entry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "epg/loader/download/service_paths.h"
#include "platform/testing/fuzz_check.h"

namespace epgdl::fuzz {

namespace {

// A local name as the downloader joins it below a folder ("folder\\name"): no part of it
// (split at either separator, as the file layer splits paths) steps out, and no drive or
// NUL. Empty parts are skipped by the file layer.
bool StaysInside(std::string_view name) {
  if (name.empty() || name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find_first_of("\\/", start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    if (part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

void ServiceLists(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (std::string_view prefix : {"data/", ""}) {
    for (const std::string& line : ParseLineList(body, prefix)) {
      TARVO_FUZZ_CHECK(IsConfinedServicePath(line));
      // Per channel and per prefecture: the last part in the EPG data folder ...
      const std::string name = LastPart(line);
      TARVO_FUZZ_CHECK(name.empty() || StaysInside(name));
      // ... and the messages below "required".
      const std::string message = MapUrlToPath(line, "data/msg/");
      TARVO_FUZZ_CHECK(message.empty() || StaysInside(message));
    }
  }
  // The full mirror: each confined link of a page is a file or a folder of that page's folder.
  for (const std::string& link : ParseAnchorList(body)) {
    TARVO_FUZZ_CHECK(!link.empty() && std::string_view("/\\?*#").find(link.front()) == std::string_view::npos);
    if (!IsConfinedLink(link)) continue;
    const std::string_view name = link.back() == '/' ? std::string_view(link).substr(0, link.size() - 1) : link;
    TARVO_FUZZ_CHECK(StaysInside(name) && name.find_first_of("\\/") == std::string_view::npos);
  }
}

}  // namespace epgdl::fuzz
