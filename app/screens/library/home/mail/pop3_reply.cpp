/*
 * Works on plain strings: one function scans a status line for its count, the other cuts an answer
 * into header and body before the mail parses and unstuffs them.
 */
#include "app/screens/library/home/mail/pop3_reply.h"

#include <algorithm>

namespace home {

int ParseStatReply(std::string_view reply) {
  auto digit = std::find_if(reply.begin(), reply.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digit == reply.end()) return -1;
  // "-2147483648" is no count of messages (it would read as 2147483648, the most).
  if (digit != reply.begin() && digit[-1] == '-') return -1;
  long long n = 0;
  for (auto p = digit; p != reply.end() && *p >= '0' && *p <= '9'; ++p) {
    // Clamping at each digit keeps n * 10 within range however long the number is.
    n = std::min<long long>(n * 10 + (*p - '0'), 1000000000);
  }
  return static_cast<int>(n);
}

void ParseMessageReply(std::string text, CMailHeader& mail) {
  // The mark's first "\r\n" stays, as it also ends the last line: "+OK\r\n.\r\n" becomes
  // "+OK\r\n".
  if (text.ends_with(kMultiLineEnd)) text.resize(text.size() - 3);  // ".\r\n"
  std::size_t statusEnd = text.find("\r\n");
  text.erase(0, statusEnd == std::string::npos ? text.size() : statusEnd + 2);
  std::size_t split = text.find("\r\n\r\n");
  if (split == 0 || split == std::string::npos) {
    mail.header = text;
    mail.body.clear();
  } else {
    mail.header = text.substr(0, split);
    mail.body = text.substr(split + 4);
  }
  mail.ParseFields();
  mail.UnstuffBody();
}

}  // namespace home
