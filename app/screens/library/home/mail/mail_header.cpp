#include "app/screens/library/home/mail/mail_header.h"

#include <string_view>
#include <vector>

#include "platform/base/text.h"

namespace home {

namespace {

// The header's lines without their "\r\n"; a header that begins with an empty line is
// taken as one line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.starts_with("\r\n")) {
    lines.push_back(text);
    return lines;
  }
  while (!text.empty()) {
    std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

bool StartsWithNoCase(std::string_view line, std::string_view name) {
  return line.size() >= name.size() && plat::EqualsNoCase(line.substr(0, name.size()), name);
}

}  // namespace

void CMailHeader::ParseFields() {
  static constexpr std::string_view kFrom = "From: ";
  static constexpr std::string_view kSubject = "Subject: ";
  std::vector<std::string_view> lines = SplitLines(header);
  for (std::size_t i = 0; i < lines.size() && (sender.empty() || subject.empty()); ++i) {
    std::string* field = nullptr;
    std::size_t skip = 0;
    if (StartsWithNoCase(lines[i], kFrom)) {
      field = &sender;
      skip = kFrom.size();
    } else if (StartsWithNoCase(lines[i], kSubject)) {
      field = &subject;
      skip = kSubject.size();
    }
    if (!field) continue;
    std::string value(lines[i].substr(skip));
    // Folded lines are joined without their first blank; nothing is put in its place.
    while (i + 1 < lines.size() && !lines[i + 1].empty() && (lines[i + 1][0] == ' ' || lines[i + 1][0] == '\t')) {
      value.append(lines[i + 1].substr(1));
      ++i;
    }
    *field = std::move(value);
  }
}

void CMailHeader::UnstuffBody() {
  if (body.starts_with("..\r\n")) body.erase(0, 1);
  // Every line that is exactly ".." loses one dot; neighbouring such lines share their
  // "\r\n", so the scan resumes on the line end it just kept.
  std::string out;
  out.reserve(body.size());
  std::size_t from = 0;
  for (;;) {
    std::size_t at = body.find("\r\n..\r\n", from);
    if (at == std::string::npos) break;
    out.append(body, from, at - from).append("\r\n.");
    from = at + 4;
  }
  out.append(body, from, std::string::npos);
  body = std::move(out);
}

}  // namespace home
