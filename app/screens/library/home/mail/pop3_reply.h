// The POP3 server's replies as the reader takes them apart, apart from the socket: the
// message count of a STAT reply and the header and body of a TOP or RETR answer.
#pragma once

#include <string>
#include <string_view>

#include "app/screens/library/home/mail/mail_header.h"

namespace home {

// The end of a multi-line answer.
inline constexpr std::string_view kMultiLineEnd = "\r\n.\r\n";

// The first number of the reply, at most 10^9; -1 when it holds none or it is negative.
int ParseStatReply(std::string_view reply);

// A TOP or RETR answer as read (status line, the message, the end mark when it came) into
// the mail's header and body, with the sender and subject taken and the body unstuffed.
void ParseMessageReply(std::string text, CMailHeader& mail);

}  // namespace home
