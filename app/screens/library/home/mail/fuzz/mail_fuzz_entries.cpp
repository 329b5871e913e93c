#include "app/screens/library/home/mail/fuzz/mail_fuzz_entries.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/screens/library/home/mail/mail_header.h"
#include "app/screens/library/home/mail/mail_header_decoder.h"
#include "app/screens/library/home/mail/pop3_reply.h"
#include "platform/testing/fuzz_check.h"

namespace home::fuzz {

namespace {

std::string Bytes(const std::uint8_t* d, std::size_t n) { return std::string(reinterpret_cast<const char*>(d), n); }

bool HasLine(std::string_view body, std::string_view line) {
  const std::string inner = "\r\n" + std::string(line) + "\r\n";
  return body.starts_with(inner.substr(2)) || body.find(inner) != std::string_view::npos;
}

// What a server sends: every line that is exactly "." doubled, so the end mark cannot occur.
std::string Stuffed(std::string_view body) {
  std::string out;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find("\r\n", start);
    end = end == std::string_view::npos ? body.size() : end + 2;
    const std::string_view line = body.substr(start, end - start);
    if (line == ".\r\n") out += '.';
    out += line;
    start = end;
  }
  return out;
}

}  // namespace

void MailHeader(const std::uint8_t* d, std::size_t n) {
  CMailHeader mail;
  mail.header = Bytes(d, n);
  mail.ParseFields();
  CMailHeaderDecoder::DecodeText(mail.subject);
  CMailHeaderDecoder::DecodeText(mail.sender);
  const std::string raw = Bytes(d, n);
  CMailHeaderDecoder::DecodeBase64(raw);
  CMailHeaderDecoder::ConvertJis(raw);
  CMailHeaderDecoder::ConvertUtf8(raw);
}

void Pop3Reply(const std::uint8_t* d, std::size_t n) {
  const std::string bytes = Bytes(d, n);
  const int count = ParseStatReply(bytes);
  TARVO_FUZZ_CHECK(count >= -1 && count <= 1000000000);
  CMailHeader any;
  ParseMessageReply(bytes, any);

  // The unstuffing undoes the server's stuffing for a body of whole lines; a line ".." of
  // the body itself cannot be told from a stuffed ".".
  std::string body = bytes;
  if (!body.empty() && !body.ends_with("\r\n")) body += "\r\n";
  if (HasLine(body, "..")) return;
  CMailHeader mail;
  ParseMessageReply("+OK message follows\r\nSubject: x\r\n\r\n" + Stuffed(body) + ".\r\n", mail);
  TARVO_FUZZ_CHECK(mail.header == "Subject: x");
  TARVO_FUZZ_CHECK(mail.subject == "x");
  TARVO_FUZZ_CHECK(mail.body == body);
}

}  // namespace home::fuzz
