// The mail reader against a real Dovecot POP3 server, and against a scripted server for
// what no real server does (refusing TOP, replies cut into pieces, hanging up, silence).
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "app/screens/library/home/mail/mail_chips.h"
#include "app/screens/library/home/mail/pop3.h"
#include "app/screens/library/home/mail/tests/pop3_servers.h"
#include "platform/base/text.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using home::CPOP3;
using home::MailAccount;
using home::MailHandOver;
using home::testing::DovecotServer;
using home::testing::ScriptedServer;

struct FakeItem : home::IMailItem {
  std::string caption = home::kMailReceivingCaption;
  std::string sender;
  std::vector<int> chips;
  void SetCaption(const std::string& s) override { caption = s; }
  void SetSender(const std::string& s) override { sender = s; }
  void SetChip(int n) override { chips.push_back(n); }
};

// Runs a reader to its end, as the home screen would: items made once the count is known,
// changes applied on this (the "UI") thread.
class ReaderRun {
 public:
  explicit ReaderRun(MailAccount account, home::Pop3Timeouts timeouts = {})
      : handOver([this] { Wake(); }), reader(std::move(account), timeouts) {}

  // `onHeader` runs on the worker after each header arrives (index of that header).
  std::function<void(int)> onHeader;

  void RunToEnd() {
    reader.Start(handOver);
    std::unique_lock<std::mutex> hold(lock_);
    ASSERT_TRUE(wake_.wait_for(hold, std::chrono::seconds(60), [this] { return handOver.Finished(); }));
    hold.unlock();
    reader.Stop();
    Apply();
  }
  void Apply() {
    int count = handOver.Count();
    while (static_cast<int>(items.size()) < count) items.push_back(std::make_unique<FakeItem>());
    std::vector<home::IMailItem*> view;
    for (auto& item : items) view.push_back(item.get());
    handOver.Apply(view);
  }

  MailHandOver handOver;
  CPOP3 reader;
  std::vector<std::unique_ptr<FakeItem>> items;

 private:
  void Wake() {
    // Count arriving headers for onHeader: a changed header is a slot not yet applied.
    if (onHeader) {
      std::lock_guard<std::mutex> hold(lock_);
      int headers = ++changes_ - 1;  // the first change is the count
      if (headers >= 1) onHeader(headers - 1);
    }
    std::lock_guard<std::mutex> hold(lock_);
    wake_.notify_all();
  }
  std::mutex lock_;
  std::condition_variable wake_;
  int changes_ = 0;
};

std::string Message(const std::string& from, const std::string& subject) {
  return "Return-Path: <x@example.jp>\r\nFrom: " + from + "\r\nTo: reader@example.jp\r\nSubject: " + subject +
         "\r\nDate: Mon, 1 Jan 2024 09:00:00 +0900\r\n\r\nHello.\r\n..\r\nBye.\r\n";
}

std::string BytesFromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// A Japanese header made by Python's email package, with the subject and sender it gives.
struct JapaneseMail {
  std::string header, subject, sender;
};
JapaneseMail LongFoldedJapaneseMail() {
  std::ifstream in(std::string(MAIL_TEST_DATA) + "/encoded_words.txt");
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string x; std::getline(s, x, '\t');) f.push_back(x);
    if (f.size() == 4 && f[0] == "iso-2022-jp long folded") {
      return {BytesFromHex(f[1]), plat::Cp932ToUtf8(BytesFromHex(f[2])), plat::Cp932ToUtf8(BytesFromHex(f[3]))};
    }
  }
  ADD_FAILURE() << "fixture missing";
  return {};
}

class DovecotReaderTest : public plat::testing::MachineRootTest {
 protected:
  void StartServer(const std::vector<std::string>& messages) {
    if (!DovecotServer::Installed()) {
      GTEST_SKIP() << "dovecot is not installed (" << DovecotServer::kBinary
                   << "); scripts/install-deps installs dovecot-pop3d";
    }
    std::string error;
    ASSERT_TRUE(server.Start(messages, &error)) << error;
  }
  MailAccount Account(const std::string& password = "secret") {
    return {"127.0.0.1", server.port(), "reader", password};
  }
  DovecotServer server;
};

TEST_F(DovecotReaderTest, TwelveMessagesGiveTheTenNewestInOrderWithChipsBySender) {
  JapaneseMail japanese = LongFoldedJapaneseMail();
  std::vector<std::string> messages;
  const char* senders[] = {"a@example.jp", "b@example.jp", "a@example.jp", "c@example.jp"};
  for (int i = 1; i <= 11; ++i) {
    messages.push_back(Message(senders[i % 4], "Message " + std::to_string(i)));
  }
  messages.push_back(japanese.header + "\r\n\r\nbody\r\n");
  StartServer(messages);
  if (IsSkipped()) return;

  ReaderRun run(Account());
  run.RunToEnd();
  ASSERT_EQ(run.handOver.Count(), 10);
  ASSERT_EQ(run.items.size(), 10u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(run.items[i]->caption, "Message " + std::to_string(i + 3)) << i;
    EXPECT_EQ(run.items[i]->sender, senders[(i + 3) % 4]) << i;
  }
  EXPECT_EQ(run.items[9]->caption, japanese.subject);
  EXPECT_EQ(run.items[9]->sender, japanese.sender);

  // One chip each; mails of one sender share it, and the numbers follow the order in
  // which the senders first appear.
  std::vector<std::string> itemSenders;
  for (auto& item : run.items) {
    ASSERT_EQ(item->chips.size(), 1u);
    itemSenders.push_back(item->sender);
  }
  const int offset = run.items[0]->chips[0];
  EXPECT_GE(offset, 0);
  EXPECT_LT(offset, 12);
  std::vector<int> expected = home::AssignMailChips(itemSenders, offset);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(run.items[i]->chips[0], expected[i]) << i;
}

TEST_F(DovecotReaderTest, WrongPasswordGivesNoItems) {
  StartServer({Message("a@example.jp", "One")});
  if (IsSkipped()) return;
  // One attempt only: Dovecot slows down repeated failures from one address.
  ReaderRun run(Account("wrong"));
  run.RunToEnd();
  EXPECT_EQ(run.handOver.Count(), 0);
  EXPECT_FALSE(run.reader.IsLoggedIn());
  EXPECT_TRUE(run.reader.LastReply().starts_with("-ERR")) << run.reader.LastReply();
  EXPECT_TRUE(run.items.empty());
}

TEST_F(DovecotReaderTest, HeaderOverOneKilobyteIsReadWhole) {
  std::string received;
  for (int i = 0; i < 40; ++i) {
    received += "Received: from relay" + std::to_string(i) +
                ".example.jp (relay.example.jp [192.0.2.1]) by mx.example.jp; Mon, 1 Jan 2024\r\n";
  }
  ASSERT_GT(received.size(), 3000u);
  StartServer({received + Message("last@example.jp", "After a long chain")});
  if (IsSkipped()) return;

  CPOP3 direct(Account());
  ASSERT_EQ(direct.Connect(), 1);
  EXPECT_EQ(direct.Stat(), 1);
  home::CMailHeader mail;
  ASSERT_EQ(direct.Fetch(1, mail), 1);
  EXPECT_EQ(mail.subject, "After a long chain");
  EXPECT_EQ(mail.sender, "last@example.jp");
  EXPECT_TRUE(mail.header.starts_with("Received: from relay0."));
  EXPECT_TRUE(mail.body.empty());  // TOP n 0 gives no body lines
  EXPECT_EQ(direct.Quit(), 1);
  EXPECT_FALSE(direct.IsLoggedIn());
}

TEST_F(DovecotReaderTest, StopDuringTheFetchEndsItBeforeTheNextMessage) {
  std::vector<std::string> messages;
  for (int i = 1; i <= 12; ++i) messages.push_back(Message("a@example.jp", "M" + std::to_string(i)));
  StartServer(messages);
  if (IsSkipped()) return;

  ReaderRun run(Account());
  run.onHeader = [&](int index) {
    if (index == 2) run.reader.RequestStop();  // on the worker, right after the third header
  };
  run.RunToEnd();
  ASSERT_EQ(run.items.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(run.items[i]->caption, i < 3 ? "M" + std::to_string(i + 3) : home::kMailReceivingCaption) << i;
    EXPECT_TRUE(run.items[i]->chips.empty()) << i;
  }
}

// The scripted server: a mailbox of two messages whose server refuses TOP.
std::vector<std::string> Greeting() { return {"+OK ready\r\n"}; }

TEST(ScriptedReaderTest, RefusedTopFallsBackToRetr) {
  std::map<std::string, std::vector<std::string>> replies = {
      {"USER reader", {"+OK\r\n"}},
      {"PASS secret", {"+OK logged in\r\n"}},
      {"STAT", {"+OK 2 400\r\n"}},
      {"TOP 1 0", {"-ERR no TOP here\r\n"}},
      {"TOP 2 0", {"-ERR no TOP here\r\n"}},
      {"RETR 1", {"+OK\r\n" + Message("a@example.jp", "First") + ".\r\n"}},
      {"RETR 2", {"+OK\r\n", Message("b@example.jp", "Second"), ".\r\n"}},
      {"QUIT", {"+OK bye\r\n", "<close>"}},
  };
  ScriptedServer server(Greeting(), [&](const std::string& c) {
    auto found = replies.find(c);
    return found != replies.end() ? found->second : std::vector<std::string>{"-ERR\r\n"};
  });
  ReaderRun run({"127.0.0.1", server.port(), "reader", "secret"});
  run.RunToEnd();
  ASSERT_EQ(run.items.size(), 2u);
  EXPECT_EQ(run.items[0]->caption, "First");
  EXPECT_EQ(run.items[1]->caption, "Second");
  EXPECT_EQ(run.items[1]->sender, "b@example.jp");
  EXPECT_EQ(server.connections(), 2);
}

// Every reply cut into single bytes, and the status line sharing a write with its data:
// the dialogue must not shift.
std::vector<std::string> Bytewise(const std::string& s) {
  std::vector<std::string> out;
  for (char c : s) out.emplace_back(1, c);
  return out;
}

TEST(ScriptedReaderTest, RepliesCutIntoPiecesKeepTheDialogueInStep) {
  ScriptedServer server(Bytewise("+OK ready\r\n"), [](const std::string& c) {
    if (c == "STAT") return Bytewise("+OK 12 34567\r\n");
    if (c == "TOP 3 0") return std::vector<std::string>{"+OK\r\nSubject: Th", "ree\r\n\r\n.", "\r\n"};
    if (c == "TOP 4 0") return std::vector<std::string>{"+OK\r\n.\r\n"};  // no header lines at all
    return Bytewise("+OK\r\n");
  });
  CPOP3 reader({"127.0.0.1", server.port(), "reader", "secret"});
  ASSERT_EQ(reader.Connect(), 1);
  EXPECT_EQ(reader.Stat(), 12);
  home::CMailHeader three, four;
  ASSERT_EQ(reader.Fetch(3, three), 1);
  EXPECT_EQ(three.subject, "Three");
  ASSERT_EQ(reader.Fetch(4, four), 1);
  EXPECT_EQ(four.header, "");
  EXPECT_EQ(reader.Quit(), 1);
}

// A STAT reply without a count, or with a negative one, gives no messages.
TEST(ScriptedReaderTest, StatWithoutACountFails) {
  for (const char* stat : {"+OK none\r\n", "+OK -2147483648 100\r\n", "+OK -1 0\r\n"}) {
    ScriptedServer server(Greeting(), [stat](const std::string& c) {
      return std::vector<std::string>{c == "STAT" ? stat : "+OK\r\n"};
    });
    CPOP3 reader({"127.0.0.1", server.port(), "reader", "secret"});
    ASSERT_EQ(reader.Connect(), 1);
    EXPECT_EQ(reader.Stat(), -1) << stat;
    EXPECT_EQ(reader.MessageCount(), 0) << stat;
  }
}

TEST(ScriptedReaderTest, AHangupIsAFailureNotALogin) {
  ScriptedServer server(Greeting(), [](const std::string& c) {
    return c.starts_with("USER") ? std::vector<std::string>{"+OK\r\n"} : std::vector<std::string>{"<close>"};
  });
  CPOP3 reader({"127.0.0.1", server.port(), "reader", "secret"});
  EXPECT_EQ(reader.Connect(), 0);
  EXPECT_FALSE(reader.IsLoggedIn());
}

TEST(ScriptedReaderTest, ALineBreakInASettingSendsNothing) {
  int commands = 0;
  ScriptedServer server(Greeting(), [&](const std::string&) {
    ++commands;
    return std::vector<std::string>{"+OK\r\n"};
  });
  CPOP3 reader({"127.0.0.1", server.port(), "reader\r\nDELE 1", "secret"});
  EXPECT_EQ(reader.Connect(), 0);
  EXPECT_EQ(commands, 0);
}

TEST(ScriptedReaderTest, SilentServerTimesOutAndStopReturnsAtOnce) {
  ScriptedServer silent({}, [](const std::string&) { return std::vector<std::string>{}; });
  {
    CPOP3 reader({"127.0.0.1", silent.port(), "reader", "secret"}, {5000, 100, 100});
    EXPECT_EQ(reader.Connect(), 0);  // no greeting within the time-out
  }
  // With a wait far longer than any test may take, Stop must still end the worker.
  MailHandOver handOver;
  CPOP3 reader({"127.0.0.1", silent.port(), "reader", "secret"}, {600000, 600000, 100});
  reader.Start(handOver);
  while (silent.connections() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  reader.Stop();
  EXPECT_TRUE(handOver.Finished());
  EXPECT_EQ(handOver.Count(), 0);
}

TEST(MailChips, SendersShareChipsInOrderOfFirstAppearance) {
  EXPECT_EQ(home::AssignMailChips({"A", "B", "A"}, 11), (std::vector<int>{11, 12, 11}));
  EXPECT_EQ(home::AssignMailChips({"x", "y", "z", "y"}, 0), (std::vector<int>{0, 1, 2, 1}));
  EXPECT_TRUE(home::AssignMailChips({}, 5).empty());
}

}  // namespace
