// The mail reader's parsers of what a POP3 server sends, one entry per fuzz target; the
// corpus replay of the ordinary tests calls the same entries.
#pragma once

#include <cstddef>
#include <cstdint>

namespace home::fuzz {

// A header: the sender and subject taken (folded lines joined) and their encoded words
// decoded, and each decoding step on the raw bytes.
void MailHeader(const std::uint8_t* data, std::size_t size);

// A STAT reply and a TOP/RETR answer as read; then the bytes as a body, dot-stuffed, sent
// in an answer and read back, which must give the body again.
void Pop3Reply(const std::uint8_t* data, std::size_t size);

}  // namespace home::fuzz
