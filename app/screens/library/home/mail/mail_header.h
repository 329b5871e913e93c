// One fetched mail: its header and body as received, and the sender and subject taken from
// the header. Decoded texts are CP932, as the mail items draw them.
#pragma once

#include <string>

namespace home {

class CMailHeader {
 public:
  std::string sender;
  std::string subject;
  std::string header;
  std::string body;

  // Fills sender and subject from the "From: " and "Subject: " lines of the header,
  // joining their continuation lines.
  void ParseFields();

  // Undoes the dot-stuffing of the body: a line ".." becomes ".".
  void UnstuffBody();
};

}  // namespace home
