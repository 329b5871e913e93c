// The home screen's middle band: the mosaic of contents, links, unwatched recordings and the
// newest mail, laid out anew on every geometry change and scrolled a pixel a tick. Each
// visible column is drawn once into a bitmap of its own and only copied afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/screens/library/home/items/fen_item.h"
#include "app/screens/library/home/mail/mail_items.h"
#include "app/screens/library/home/mail/pop3.h"
#include "app/screens/library/home/mosaic/mosaic_layout.h"
#include "app/screens/library/home/panel/fen_panel.h"

namespace home {

// The mail account when the home screen's mail is on (settings "m_FenMail" and the account;
// the server may be given as "host:port").
std::optional<MailAccount> ReadFenMailAccount();

struct MosaicHooks {
  std::function<std::unique_ptr<FenRandom>()> random = MakeClockRandom;
  std::function<std::optional<MailAccount>()> account = ReadFenMailAccount;
  // Runs on the reader's worker after each hand-over (it may only wake someone up).
  std::function<void()> mailChanged;
};

class CFenMosaicPanel : public CFenPanel {
 public:
  using Hooks = MosaicHooks;
  // `lists` (slots may be empty) stay the caller's; from the first one the unwatched
  // recordings (at most 10) come first in the layout.
  CFenMosaicPanel(const FenItemTable* lists, bool tv, bool news, Hooks hooks = {});
  ~CFenMosaicPanel() override;

  void SetGeometry(int width, int height, const FenSkinSet* skin) override;  // lays out anew
  void Tick() override;
  void Click(int x, int y) override;
  void Draw(CDC* dc, int x, int y) override;
  void Stop() override;
  void DragBegin() override { m_Scroll.DragBegin(); }
  void DragMove(int delta) override;
  void DragEnd() override { m_Scroll.DragEnd(); }
  int GetHeaderJump(int x, int y) const;

  // Takes what the mail reader has handed over: makes the mail items when their count is
  // known (laying the mosaic out with them) and redraws the columns of changed items.
  // True when anything changed. The tick calls it.
  bool TakeMail();

  const MosaicLayout& Layout() const { return m_Layout; }
  const BandScroll& Scroll() const { return m_Scroll; }
  int CachedColumns() const { return int(m_Cache.size()); }
  const std::vector<std::unique_ptr<CMailItem>>& MailItems() const { return m_Mail; }
  const MailHandOver* HandOver() const { return m_HandOver.get(); }
  CFenItem* Item(int number) const { return number >= 0 && number < int(m_Items.size()) ? m_Items[std::size_t(number)] : nullptr; }
  // Column bitmap height for a phase (the news row's gap cells belong to phase 2 columns).
  int ColumnHeight(int phase) const;

 private:
  void StopMail();
  void StartMail();
  void LayOut();
  void RenderColumn(int column, int phase, CDC* like);
  void DropColumn(int column);

  const FenItemTable* m_Lists;
  bool m_Tv, m_News;
  Hooks m_Hooks;
  std::vector<CFenItem*> m_Unwatched;
  std::vector<CFenItem*> m_Items;  // numbered as the layout knows them
  MosaicLayout m_Layout;
  BandScroll m_Scroll;
  struct Cached {
    CBitmap bitmap;
    int phase = 0;
  };
  std::map<int, Cached> m_Cache;
  // The reader's worker writes only into the hand-over; items are the UI thread's.
  std::unique_ptr<MailHandOver> m_HandOver;
  std::unique_ptr<CPOP3> m_Pop3;
  std::vector<std::unique_ptr<CMailItem>> m_Mail;
};

}  // namespace home
