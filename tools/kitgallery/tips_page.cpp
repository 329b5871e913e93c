/*
 * Shows a title tip over a cut list cell and a tool tip over a button, both open at the same time.
 * Stage works as a small sequence: it moves the pointer onto the button, waits for the tool tip,
 * then opens the title tip and finally reports ready. The tool tip depends on PreTranslateMessage
 * passing mouse moves on to it.
 */
#include "tools/kitgallery/tips_page.h"

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/tips/auto_hide_tool_tip.h"
#include "app/common/kit/tips/title_tip.h"
#include "platform/framework/common_controls.h"

namespace {

class CTipsPage : public CGalleryPage {
 public:
  // Runs before the list, button and tip members are destroyed, so their windows go first.
  ~CTipsPage() override {
    if (m_hWnd) DestroyWindow();
  }
  bool ShotsTheScreen() const override { return true; }
  bool Stage(int tick) override {
    auto* tip = ctl::ControlOf<ctl::ToolTip>(toolTip_.m_hWnd);
    if (tick == 0) {
      RECT r;
      play_.GetWindowRect(&r);
      plat::ui::InjectMouseMove(POINT{r.left + 10, r.top + 10});
      return false;
    }
    // Remembers the tick at which the tool tip appeared. Seen at tick 5, it leads to the title tip
    // at 9 and the shot at 11. If it never appears, tick 41 ends the wait and no title tip is
    // opened.
    if (!tipShown_) {
      // The tool tip, then its auto-pop time; it stays (or the page gives up after 2 s).
      if (tip && tip->Shown() && ++tipShown_) tipTick_ = tick;
      return tick > 40;
    }
    // Compared for equality, so that the title tip is opened once and not again on each later
    // tick.
    if (tick == tipTick_ + 4) {
      list_.SetFocus();
      RECT cell;
      list_.GetSubItemRect(1, 0, LVIR_LABEL, &cell);
      titleTip_.Show(cell, list_.GetItemText(1, 0), 2, 0, FALSE);
    }
    return tick >= tipTick_ + 6;
  }
  // The tool tip learns of the pointer only through these relayed moves; the message then takes
  // its normal way.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_MOUSEMOVE && toolTip_.m_hWnd) toolTip_.RelayEvent(msg);
    return CGalleryPage::PreTranslateMessage(msg);
  }

 protected:
  void Populate() override {
    Label({16, 30}, "タイトルチップ (切れたセルの全文)");
    list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{16, 50, 296, 170}, this, 100);
    list_.InsertColumn(0, "番組名", LVCFMT_LEFT, 120);
    list_.InsertColumn(1, "時間", LVCFMT_LEFT, 120);
    const char* titles[][2] = {
        {"ニュース", "19:00"}, {"世界のドキュメンタリー 海の生きものたち", "19:30"}, {"天気予報", "20:45"}};
    for (int i = 0; i < 3; ++i) {
      list_.InsertItem(i, titles[i][0]);
      list_.SetItemText(i, 1, titles[i][1]);
    }
    titleTip_.Create(&list_);

    Label({16, 190}, "ツールチップ (自動で消えない)");
    play_.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{16, 210, 56, 242}, this, 101);
    play_.SetImages("PLAY_BTN_U", "PLAY_BTN_D", "PLAY_BTN_F", "PLAY_BTN_X");
    play_.SizeToImage();
    toolTip_.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    toolTip_.AddTool(&play_, "再生");
    toolTip_.SetDelayTime(TTDT_INITIAL, 1);
    // The shot comes six ticks of 50 ms after the tip is seen, 300 ms, well past this auto-pop
    // time of 100 ms, so it shows whether the tip stays.
    toolTip_.SetDelayTime(TTDT_AUTOPOP, 100);
  }

 private:
  CListCtrl list_;
  ZTitleTip titleTip_;
  CBButtonEx2 play_;
  CAutoHideToolTip toolTip_;
  int tipShown_ = 0;
  int tipTick_ = 0;
};

}  // namespace

std::unique_ptr<CGalleryPage> MakeTipsPage() {
  auto page = std::make_unique<CTipsPage>();
  if (!page->CreatePage("チップ", RECT{20, 20, 420, 300})) return nullptr;
  return page;
}
