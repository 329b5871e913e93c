// The mosaic band: drawing from cached columns, clicks, and mail from a real POP3 server
// reaching the cells through the UI thread only.
#include "app/screens/library/home/mosaic/fen_mosaic_panel.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <random>

#include "app/screens/library/home/mail/tests/pop3_servers.h"
#include "app/screens/library/home/mosaic/tests/home_fakes.h"
#include "platform/framework/wnd.h"
#include "platform/testing/window_fixture.h"

namespace home {
namespace {

using testing::CountingItem;
using testing::SeededRandom;

class MosaicPanelTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    skin_.unit = skin_.tileHeight = 96;
    lists_.resize(kFenListSlots);
    lists_[1] = std::make_unique<CFenItemList>(2);
    lists_[4] = std::make_unique<CFenItemList>(-1);
    for (int i = 0; i < 4; ++i) {
      auto item = std::make_unique<CountingItem>("video " + std::to_string(i));
      items_.push_back(item.get());
      lists_[1]->AddItem(std::move(item));
    }
    for (int i = 0; i < 3; ++i) {
      links_.push_back(std::make_unique<CountingItem>("link " + std::to_string(i)));
      lists_[4]->AddLink(links_.back().get());
    }
    screen_.CreateCompatibleDC(nullptr);
    target_.CreateCompatibleBitmap(screen_, 1280, 800);
  }
  CFenMosaicPanel::Hooks Hooks(std::optional<MailAccount> account = std::nullopt) {
    CFenMosaicPanel::Hooks h;
    h.random = [] { return std::make_unique<SeededRandom>(11); };
    h.account = [account] { return account; };
    h.mailChanged = [this] {
      std::lock_guard<std::mutex> hold(lock_);
      wake_.notify_all();
    };
    return h;
  }
  void DrawInto(CFenMosaicPanel& panel) {
    CSelectGuard use(screen_, target_);
    panel.Draw(&screen_, 0, 0);
  }
  void WaitForMail(const CFenMosaicPanel& panel) {
    std::unique_lock<std::mutex> hold(lock_);
    wake_.wait(hold, [&] { return panel.HandOver() && panel.HandOver()->Finished(); });
  }

  FenSkinSet skin_;
  FenItemTable lists_;
  std::vector<CountingItem*> items_;
  std::vector<std::unique_ptr<CountingItem>> links_;
  CDC screen_;
  CBitmap target_;
  std::mutex lock_;
  std::condition_variable wake_;
};

TEST_F(MosaicPanelTest, VisibleColumnsAreCachedAndClicksOpenTheirItem) {
  CFenMosaicPanel panel(&lists_, false, true, Hooks());
  panel.SetGeometry(1024, 4 * 96, &skin_);
  const int visible = 1024 / 96 + 2;
  for (int tick = 0; tick < 3 * panel.Layout().TotalWidth(96) + 50; tick += 7) {
    for (int i = 0; i < 7; ++i) panel.Tick();
    DrawInto(panel);
    ASSERT_LE(panel.CachedColumns(), visible);
  }
  // Every item placed can be clicked open where it shows, whatever the offset.
  const MosaicLayout& layout = panel.Layout();
  const int offset = panel.Scroll().offset;
  int opened = 0;
  for (int x = 0; x < 1024; x += 96)
    for (int r = 0; r < layout.rows; ++r) {
      int column = 0, row = 0;
      ASSERT_TRUE(CellAt(layout, offset, x + 5, r * 96 + 5, 96, 96, column, row));
      const MosaicCell& cell = layout.columns[std::size_t(column)].cells[std::size_t(row)];
      auto* item = static_cast<CountingItem*>(panel.Item(cell.item));
      if (!item) continue;
      const int before = item->opened;
      panel.Click(x + 5, r * 96 + 5);
      EXPECT_EQ(item->opened, before + 1);
      ++opened;
    }
  EXPECT_GT(opened, 0);
  // A drag back past the start wraps to the strip's end.
  panel.DragBegin();
  panel.DragMove(-(offset + 10));
  EXPECT_EQ(panel.Scroll().offset, panel.Layout().TotalWidth(96) - 10);
  panel.DragEnd();
}

TEST_F(MosaicPanelTest, PhaseTwoColumnsReachIntoTheNewsRowsGap) {
  CFenMosaicPanel withNews(&lists_, false, true, Hooks());
  withNews.SetGeometry(1024, 3 * 96, &skin_);
  EXPECT_EQ(withNews.ColumnHeight(0), 3 * 96);
  EXPECT_EQ(withNews.ColumnHeight(1), 3 * 96);
  EXPECT_EQ(withNews.ColumnHeight(2), 4 * 96 + 9);
  CFenMosaicPanel without(&lists_, false, false, Hooks());
  without.SetGeometry(1024, 3 * 96, &skin_);
  for (int phase : {0, 1, 2}) EXPECT_EQ(without.ColumnHeight(phase), 3 * 96 + 9);
}

// UTF-8 text as a MIME encoded word, as mail programs send Japanese headers.
std::string Encoded(const std::string& text) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "=?UTF-8?B?";
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const unsigned b0 = std::uint8_t(text[i]), b1 = i + 1 < text.size() ? std::uint8_t(text[i + 1]) : 0,
                   b2 = i + 2 < text.size() ? std::uint8_t(text[i + 2]) : 0;
    out += kDigits[b0 >> 2];
    out += kDigits[((b0 & 3) << 4) | (b1 >> 4)];
    out += i + 1 < text.size() ? kDigits[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out += i + 2 < text.size() ? kDigits[b2 & 63] : '=';
  }
  return out + "?=";
}

std::string Message(const std::string& from, const std::string& subject) {
  return "From: " + from + "\r\nSubject: " + Encoded(subject) + "\r\n\r\nbody\r\n";
}

TEST_F(MosaicPanelTest, MailFromDovecotReachesTheCellsOnTheUiThread) {
  if (!testing::DovecotServer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  std::vector<std::string> messages;
  for (int i = 1; i <= 12; ++i)
    messages.push_back(Message(i % 2 ? "\"" + Encoded("山田　太郎") + "\" <taro@example.jp>" : "hana@example.jp", "件名 " + std::to_string(i)));
  testing::DovecotServer server;
  std::string error;
  ASSERT_TRUE(server.Start(messages, &error)) << error;
  MailAccount account{"127.0.0.1", server.port(), "reader", "secret"};

  CFenMosaicPanel panel(&lists_, false, false, Hooks(account));
  panel.SetGeometry(1280, 5 * 96, &skin_);
  DrawInto(panel);
  WaitForMail(panel);
  // Nothing reached the items before the UI thread took it.
  EXPECT_TRUE(panel.MailItems().empty());
  ASSERT_TRUE(panel.TakeMail());
  ASSERT_EQ(panel.MailItems().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const CMailItem& item = *panel.MailItems()[std::size_t(i)];
    EXPECT_EQ(item.Caption(), "件名 " + std::to_string(i + 3));
    EXPECT_EQ(MailDisplayName(item.Sender()), (i + 3) % 2 ? "山田　太郎" : "hana");
    EXPECT_FALSE(item.Columns().empty());
    EXPECT_FALSE(item.Changed());  // its columns were let go for redrawing
  }
  EXPECT_EQ(panel.MailItems()[0]->Chip(), panel.MailItems()[2]->Chip());
  EXPECT_NE(panel.MailItems()[0]->Chip(), panel.MailItems()[1]->Chip());
  DrawInto(panel);
  // Stopping drops the columns and every reference to them; a new geometry lays out again.
  panel.Stop();
  for (const auto& item : panel.MailItems()) EXPECT_TRUE(item->Columns().empty());
  EXPECT_EQ(panel.CachedColumns(), 0);
  DrawInto(panel);
  EXPECT_FALSE(panel.TakeMail());
}

TEST_F(MosaicPanelTest, StoppedWhileTheReaderRunsNothingPointsAtTheColumns) {
  // A server that hangs up at the first command: the worker may still be running when the
  // band stops and lays out again.
  testing::ScriptedServer server({"+OK ready\r\n"}, [](const std::string&) { return std::vector<std::string>{"<close>"}; });
  MailAccount account{"127.0.0.1", server.port(), "reader", "secret"};
  {
    CFenMosaicPanel panel(&lists_, false, false, Hooks(account));
    panel.SetGeometry(1024, 4 * 96, &skin_);
    panel.Stop();
    EXPECT_TRUE(panel.Layout().columns.empty());
    panel.Tick();
    DrawInto(panel);
    panel.SetGeometry(1024, 4 * 96, &skin_);
    EXPECT_FALSE(panel.Layout().columns.empty());
  }
}

// A server that takes the connection and never greets: laying out must not wait for it.
TEST_F(MosaicPanelTest, LayingOutNeverWaitsForTheMailServer) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t size = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  MailAccount account{"127.0.0.1", ntohs(address.sin_port), "reader", "secret"};
  {
    CFenMosaicPanel panel(&lists_, false, false, Hooks(account));
    for (int i = 0; i < 3; ++i) {
      panel.SetGeometry(1024 + i, 4 * 96, &skin_);
      // Laid out and drawn while the reader is still waiting for the greeting.
      EXPECT_FALSE(panel.Layout().columns.empty());
      ASSERT_NE(panel.HandOver(), nullptr);
      EXPECT_EQ(panel.HandOver()->Count(), -1);
      DrawInto(panel);
    }
  }  // the band goes: its reader is stopped, its wait ended
  ::close(listener);
}

}  // namespace
}  // namespace home
