// The POP3 mail reader of the home screen: it counts the messages of one account, then
// fetches the headers of the newest ten into the mail items and gives them chip colours.
// Both sessions run on the reader's worker, so the UI thread never waits on the network.
#pragma once

#include <string>

#include "app/screens/library/home/mail/mail_header.h"
#include "app/screens/library/home/mail/mail_items.h"
#include "platform/net/tcp_socket.h"
#include "platform/sync/thread.h"

namespace home {

// The account as the settings hold it. The settings store keeps the password sealed and
// unseals it into this struct; it is sent only in the PASS command.
struct MailAccount {
  std::string server;
  int port = 110;
  std::string account;
  std::string password;
};

struct Pop3Timeouts {
  int connectMs = 10000;
  int replyMs = 20000;
  int quitOnCloseMs = 500;  // the QUIT the destructor sends on the UI thread
};

class CPOP3 {
 public:
  explicit CPOP3(MailAccount account, Pop3Timeouts timeouts = {});
  ~CPOP3();
  CPOP3(const CPOP3&) = delete;
  CPOP3& operator=(const CPOP3&) = delete;

  // 1 when logged in (at once when already), else 0.
  int Connect();
  // The message count, -1 on failure.
  int Stat();
  // 1 when not logged in, else whether the QUIT reply was good; closes the connection.
  int Quit();
  // 1 when the message's header was read (TOP, else RETR).
  int Fetch(int number, CMailHeader& mail);

  bool IsLoggedIn() const { return loggedIn_; }
  int MessageCount() const { return count_; }
  const std::string& LastReply() const { return reply_; }

  // Starts the worker: count the messages, announce the items, fetch their headers, give
  // the chips; everything reaches the UI thread through `handOver`. Once per object.
  void Start(MailHandOver& handOver);
  // Sets the stop event and waits for the worker, ending any network wait it is in.
  void Stop();
  // Sets the stop event without waiting; safe from any thread, the worker's included.
  void RequestStop() { worker_.RequestStop(); }

 private:
  bool ReadReply();
  bool Command(const std::string& line);
  void Run(MailHandOver& handOver);
  void FetchHeaders(MailHandOver& handOver, int items);
  bool ReadMultiLine(std::string& text);

  MailAccount account_;
  Pop3Timeouts timeouts_;
  plat::TcpSocket socket_;
  std::string reply_;
  bool loggedIn_ = false;
  int count_ = 0;
  bool StopWait(int milliseconds) const;  // true when the stop event is set within the time

  plat::Thread worker_;
  bool started_ = false;
};

}  // namespace home
