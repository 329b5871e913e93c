#include "app/screens/library/home/mail/pop3.h"

#include <algorithm>
#include <vector>

#include "app/screens/library/home/mail/mail_chips.h"
#include "app/screens/library/home/mail/mail_header_decoder.h"
#include "app/screens/library/home/mail/pop3_reply.h"

namespace home {

namespace {

constexpr int kMaxItems = 10;
constexpr std::size_t kMaxReplyLine = 8192;
// A fetched message is kept up to this size (a header is far smaller); the rest of a
// large message fetched by RETR is read to its end and dropped.
constexpr std::size_t kMaxMessageKept = 256 * 1024;

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

CPOP3::CPOP3(MailAccount account, Pop3Timeouts timeouts) : account_(std::move(account)), timeouts_(timeouts) {}

CPOP3::~CPOP3() {
  Stop();
  if (loggedIn_) {
    // Bounded: this runs on the UI thread.
    if (socket_.SendAll("QUIT\r\n", timeouts_.quitOnCloseMs) == plat::NetResult::Ok) {
      std::string line;
      socket_.ReadUntil(line, "\r\n", kMaxReplyLine, timeouts_.quitOnCloseMs);
    }
  }
  socket_.Close();
}

bool CPOP3::ReadReply() {
  reply_.clear();
  if (socket_.ReadUntil(reply_, "\r\n", kMaxReplyLine, timeouts_.replyMs) != plat::NetResult::Ok) {
    return false;
  }
  return !reply_.starts_with("-ERR");
}

bool CPOP3::Command(const std::string& line) {
  if (socket_.SendAll(line + "\r\n", timeouts_.replyMs) != plat::NetResult::Ok) return false;
  return ReadReply();
}

int CPOP3::Connect() {
  if (loggedIn_) return 1;
  // A line break in a setting would smuggle in a command of its own.
  if (HasLineBreak(account_.account) || HasLineBreak(account_.password)) return 0;
  if (socket_.Connect(account_.server, account_.port, timeouts_.connectMs) != plat::NetResult::Ok) {
    socket_.Close();
    return 0;
  }
  if (!ReadReply() || !Command("USER " + account_.account) || !Command("PASS " + account_.password)) {
    socket_.Close();
    return 0;
  }
  loggedIn_ = true;
  return 1;
}

int CPOP3::Stat() {
  if (!Command("STAT")) return -1;
  const int n = ParseStatReply(reply_);
  count_ = n < 0 ? 0 : n;
  return n;
}

int CPOP3::Quit() {
  if (!loggedIn_) return 1;
  bool good = Command("QUIT");
  socket_.Close();
  loggedIn_ = false;
  return good ? 1 : 0;
}

bool CPOP3::ReadMultiLine(std::string& text) {
  plat::NetResult r = socket_.ReadUntil(text, kMultiLineEnd, kMaxMessageKept, timeouts_.replyMs);
  if (r == plat::NetResult::TooLong) {
    // Keep what we have and read on to the end, holding only enough to see the end mark.
    std::string tail = text.substr(text.size() - (kMultiLineEnd.size() - 1));
    while ((r = socket_.ReadUntil(tail, kMultiLineEnd, 64 * 1024, timeouts_.replyMs)) == plat::NetResult::TooLong) {
      tail.erase(0, tail.size() - (kMultiLineEnd.size() - 1));
    }
  }
  return r == plat::NetResult::Ok;
}

int CPOP3::Fetch(int number, CMailHeader& mail) {
  if (!Command("TOP " + std::to_string(number) + " 0") && !Command("RETR " + std::to_string(number))) {
    return 0;
  }
  std::string text = reply_;  // the status line; the end mark may start with its "\r\n"
  if (!ReadMultiLine(text)) return 0;
  ParseMessageReply(std::move(text), mail);
  return 1;
}

void CPOP3::Start(MailHandOver& handOver) {
  if (started_) return;
  started_ = worker_.Start([this, &handOver] {
    Run(handOver);
    handOver.Finish();
  });
}

void CPOP3::Stop() {
  if (!started_) return;
  worker_.RequestStop();
  // The worker looks at the stop event between messages and quits politely; a worker
  // inside a network wait is cut loose at once instead.
  if (!worker_.Join(250)) {
    socket_.Abort();
    worker_.Join(INFINITE);
  }
}

bool CPOP3::StopWait(int milliseconds) const {
  return plat::WaitForSingleObject(worker_.StopEvent(), static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

void CPOP3::Run(MailHandOver& handOver) {
  // The count session.
  int n = -1;
  if (Connect()) {
    n = Stat();
    Quit();
  }
  if (n <= 0) {
    handOver.SetCount(0);
    return;
  }
  const int items = std::min(n, kMaxItems);
  handOver.SetCount(items);

  // The fetch session, after a pause that lets the home screen settle.
  StopWait(1000);
  if (!Connect()) return;
  FetchHeaders(handOver, items);
}

void CPOP3::FetchHeaders(MailHandOver& handOver, int items) {
  int number = count_ <= kMaxItems ? 1 : count_ - (kMaxItems - 1);
  std::vector<std::string> senders;
  for (int i = 0; i < items && !worker_.StopRequested(); ++i, ++number) {
    CMailHeader mail;
    if (!Fetch(number, mail)) return;  // still logged in: the destructor says QUIT
    CMailHeaderDecoder::DecodeText(mail.subject);
    CMailHeaderDecoder::DecodeText(mail.sender);
    handOver.SetHeader(i, mail.subject, mail.sender);
    senders.push_back(mail.sender);
  }
  Quit();
  if (worker_.StopRequested()) return;

  std::vector<int> chips = AssignMailChips(senders, RandomChipOffset());
  if (StopWait(200)) return;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    handOver.SetChip(static_cast<int>(i), chips[i]);
    if (StopWait(200)) break;
  }
}

}  // namespace home
