#include "tools/reg/fuzz/import_lines_entry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/testing/fuzz_check.h"
#include "tools/reg/reg_text.h"

namespace reg::fuzz {

namespace {

void CheckRoundTrip(const Line& first) {
  std::string text = first.path.Text();
  if (first.hasValue) {
    std::string word, valueText;
    FormatValue(first.value, &word, &valueText);
    Value again;
    std::string error;
    TARVO_FUZZ_CHECK(ParseValue(word, valueText, &again, &error));
    TARVO_FUZZ_CHECK(again.type == first.value.type && again.data == first.value.data);
    text += "\t" + first.name + "\t" + word + "\t" + valueText;
  }
  Line second;
  std::string error;
  TARVO_FUZZ_CHECK(ParseLine(text, &second, &error));
  TARVO_FUZZ_CHECK(second.isKey && second.hasValue == first.hasValue);
  TARVO_FUZZ_CHECK(second.path.root == first.path.root && second.path.subKey == first.path.subKey);
  TARVO_FUZZ_CHECK(second.name == first.name);
  TARVO_FUZZ_CHECK(second.value.type == first.value.type && second.value.data == first.value.data);
}

}  // namespace

void ImportLines(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    // As import reads them: cut at LF.
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    Line line;
    std::string error;
    if (!ParseLine(text, &line, &error)) {
      TARVO_FUZZ_CHECK(!error.empty());
      continue;
    }
    // A key line ending in CR loses it when read again, as any line does: export cannot
    // carry such a name, so the round trip is not asked of it.
    if (line.isKey && (line.hasValue || !line.path.Text().ends_with('\r'))) CheckRoundTrip(line);
  }
}

}  // namespace reg::fuzz
