/*
 * Shows the skin buttons side by side in their states, groups and sizes. Populate makes every
 * button as a child of the page window and fixes the states that can be set directly, while Stage
 * adds the real focus and pointer position once the page is up. The button objects are owned by
 * one container, and the page keeps plain pointers to the two that Stage needs.
 */
#include "tools/kitgallery/buttons_page.h"

#include <deque>

#include "app/common/kit/buttons/channel_button.h"
#include "app/common/kit/buttons/focus_report_button.h"
#include "app/common/kit/buttons/scaled_button.h"
#include "app/common/kit/buttons/tri_image_button.h"

namespace {

class CButtonsPage : public CGalleryPage {
 public:
  // The base destructor would destroy the window as well, but it runs only after buttons_ has been
  // freed.
  ~CButtonsPage() override {
    if (m_hWnd) DestroyWindow();  // the buttons' windows go before their objects
  }
  // Relies on Populate having set focused_ and hovered_. Ticks 0 and 1 answer false, which leaves
  // the message loop time to paint the new focus and hover before the shot.
  bool Stage(int tick) override {
    if (tick == 0) {
      focused_->SetFocus();
      // The pointer rests on the hover button.
      RECT r;
      // Screen coordinates, as the injected pointer position needs; 4 pixels in puts it inside the
      // button rather than on its edge.
      hovered_->GetWindowRect(&r);
      plat::ui::InjectMouseMove(POINT{r.left + 4, r.top + 4});
    }
    return tick >= 2;
  }

 protected:
  void Populate() override {
    Label({16, 30}, "状態: 通常 / フォーカス / ホバー / 押下(チェック) / 無効");
    // The index selects the state in the label's order, one button every 56 pixels: 0 stays
    // normal, 1 gets the focus in Stage, 2 hovers, 3 is checked, 4 is disabled.
    for (int i = 0; i < 5; ++i) {
      auto& b = Image("PLAY_BTN_", 16 + i * 56, 50);
      if (i == 1) focused_ = &b;
      if (i == 2) {
        b.SetHover(TRUE);
        hovered_ = &b;
      }
      if (i == 3) b.SetCheck(TRUE);
      if (i == 4) b.EnableWindow(FALSE);
    }
    // The text button in the states that need no pointer or focus: normal, checked, disabled.
    for (int i = 0; i < 3; ++i) {
      auto& b = Image("RESERVE_BTN_", 16 + i * 100, 94);
      b.SetCheck(i == 1);
      b.EnableWindow(i != 2);
    }
    Label({16, 140}, "フォーカスグループ (選択中は2番目の画像)");
    const char* modes[] = {"MODE_T_", "MODE_G_", "MODE_K_", "MODE_W_"};
    CFocusReportButton* ring[4];
    for (int i = 0; i < 4; ++i) {
      auto& b = buttons_.emplace_back(std::make_unique<CFocusReportButton>());
      auto* f = static_cast<CFocusReportButton*>(b.get());
      Make(*f, 16 + i * 96, 160, 90, 28);
      SetNamed(*f, modes[i]);
      f->m_GroupId = 1;
      f->m_ReportIndex = i;
      f->m_Mode = i == 1;
      f->SetCheck(i == 1);
      ring[i] = f;
    }
    // A second loop, because each button needs its successor to exist already: 0 leads to 1, 1 to
    // 2, 2 to 3, and (3 + 1) % 4 closes the ring at 0.
    for (int i = 0; i < 4; ++i) ring[i]->SetGroupList(ring[(i + 1) % 4]);

    Label({16, 200}, "ストレッチ / チャンネル (無効)");
    auto* stretch = Add<CStretchButton>(16, 220, 160, 28);
    stretch->LoadImages("PROG_CH_BTN_U", "PROG_CH_BTN_D", "PROG_CH_BTN_F", "PROG_CH_BTN_X");
    const char* names[] = {"テレビ東西", "ＮＨＫ総合"};
    for (int i = 0; i < 2; ++i) {
      auto& b = buttons_.emplace_back(std::make_unique<CChannelButton>());
      auto* ch = static_cast<CChannelButton*>(b.get());
      // Created directly rather than through Make, since this Create takes no caption. The ids 300
      // and 301 stay clear of Make's, which run from 201 to 219 on this page.
      ch->Create(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{192 + i * 176, 220, 352 + i * 176, 248}, this,
                 UINT(300 + i));
      ch->LoadImages("PROG_CH_BTN_U", "PROG_CH_BTN_D", "PROG_CH_BTN_F", "PROG_CH_BTN_X");
      ch->m_NumberText = i ? "1" : "12";
      ch->m_NameText = names[i];
      if (i) ch->EnableWindow(FALSE);
    }

    Label({16, 262}, "拡大 / 3画像 (モード0・1・2)");
    auto* scaled = Add<CScaledButton>(16, 282, 80, 64);
    scaled->SetImages("PLAY_BTN_U", "PLAY_BTN_D", "PLAY_BTN_F", "PLAY_BTN_X");
    // All three buttons get the same three image sets and differ only in m_Mode.
    for (int mode = 0; mode < 3; ++mode) {
      auto* tri = Add<CTriImageButton>(112 + mode * 64, 282, 56, 26);
      tri->SetImages("LIB_REPEAT_NO_BTN_U", "LIB_REPEAT_NO_BTN_D", "LIB_REPEAT_NO_BTN_F", "LIB_REPEAT_NO_BTN_X");
      tri->SetImages2("LIB_REPEAT_1_BTN_U", "LIB_REPEAT_1_BTN_D", "LIB_REPEAT_1_BTN_F", "LIB_REPEAT_1_BTN_X");
      tri->SetImages3("LIB_REPEAT_ALL_BTN_U", "LIB_REPEAT_ALL_BTN_D", "LIB_REPEAT_ALL_BTN_F", "LIB_REPEAT_ALL_BTN_X");
      tri->m_Mode = mode;
    }
  }

 private:
  template <class B>
  B* Add(int x, int y, int w, int h) {
    auto& b = buttons_.emplace_back(std::make_unique<B>());
    Make(*b, x, y, w, h);
    return static_cast<B*>(b.get());
  }
  // Call it after the button has joined buttons_: the id comes from the container's size, so the
  // first button gets 201 and each later one a new id.
  void Make(CBButtonEx& b, int x, int y, int w, int h) {
    b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{x, y, x + w, y + h}, this, UINT(200 + buttons_.size()));
  }
  // Builds the resource names from a stem: "PLAY_BTN_" gives "PLAY_BTN_U" for the first set and
  // "PLAY_BTN_2U" for the second. The images must be set before SizeToImage, which takes the size
  // from them.
  static void SetNamed(CBButtonEx2& b, const std::string& base) {
    b.SetImages((base + "U").c_str(), (base + "D").c_str(), (base + "F").c_str(), (base + "X").c_str());
    b.SetImages2((base + "2U").c_str(), (base + "2D").c_str(), (base + "2F").c_str(), (base + "2X").c_str());
    b.SizeToImage();
  }
  CBButtonEx2& Image(const std::string& base, int x, int y) {
    // The 10 by 10 size is only provisional; SetNamed fits the window to its image.
    auto* b = Add<CBButtonEx2>(x, y, 10, 10);
    SetNamed(*b, base);
    return *b;
  }

  // Holds pointers, so a button object stays at its address while more are added, and focused_,
  // hovered_ and the group links remain valid.
  std::deque<std::unique_ptr<CBButtonEx>> buttons_;
  CBButtonEx* focused_ = nullptr;
  CBButtonEx* hovered_ = nullptr;
};

}  // namespace

std::unique_ptr<CGalleryPage> MakeButtonsPage() {
  auto page = std::make_unique<CButtonsPage>();
  if (!page->CreatePage("スキンボタン", RECT{20, 20, 580, 380})) return nullptr;
  return page;
}
