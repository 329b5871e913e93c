/*
 * Both CP932 to UTF-8 conversions use one platform appender; only the destination string differs.
 */
#include "app/screens/guide/model/epg_text.h"

#include "platform/base/text.h"

namespace guide {

void AppendEpgCp932ToUtf8(std::string& out, std::string_view s) { plat::AppendCp932AsUtf8(out, s); }

std::string EpgCp932ToUtf8(std::string_view s) {
  // Starts empty, so appending leaves just this conversion.
  std::string out;
  plat::AppendCp932AsUtf8(out, s);
  return out;
}

}  // namespace guide
