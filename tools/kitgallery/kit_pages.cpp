/*
 * Holds the gallery pages for lists, sliders, the volume popup, the name dialog and the error box.
 * Each page places its fixed children in Populate, which runs before the window is shown, and uses
 * Stage to set focus, move the pointer or open popups afterwards. Pages that open windows of their
 * own ask for a shot of the whole screen. The destructors take windows down while the member
 * objects behind them still exist, and the factory functions at the end share one template.
 */
#include "tools/kitgallery/kit_pages.h"

#include "app/common/kit/lists/list_panel_dlg.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/kit/lists/report_list_ctrl.h"
#include "app/common/kit/popups/caption_static.h"
#include "app/common/kit/popups/error_message_dlg.h"
#include "app/common/kit/popups/name_edit_dlg.h"
#include "app/common/kit/popups/skin_slider_ctrl.h"
#include "app/common/kit/popups/slider_popup_dlg.h"
#include "platform/framework/message_box.h"

namespace {

// Construction and window creation are separate steps because CreatePage calls the virtual
// Populate, which a base constructor could not dispatch to the page. On failure the page object is
// freed and the caller gets null.
template <class Page>
std::unique_ptr<CGalleryPage> Make(const char* title, const RECT& r) {
  auto page = std::make_unique<Page>();
  if (!page->CreatePage(title, r)) return nullptr;
  return page;
}

// The reservation list window's part of a list page: the video view (none here).
struct CPageOwner : CWnd, IListPageOwner {
  CWnd* GetListPageVideoView() const override { return nullptr; }
};

class CListsPage : public CGalleryPage {
 public:
  // The panel goes first, while the owner it was built on is still there. Destroying the page
  // window then takes the child windows of list_ and owner_ before those members are destroyed.
  ~CListsPage() override {
    panel_.reset();
    if (m_hWnd) DestroyWindow();
  }
  bool ShotsTheScreen() const override { return true; }  // the title tip is a popup
  bool Stage(int tick) override {
    if (tick == 0) {
      list_.SetFocus();
      // The pointer on the cut title of the first row: its title tip.
      CRect cell;
      // The cell is in the list's client coordinates, while the injected pointer needs screen
      // ones, hence the conversion below. The point lies 20 pixels into the cell at half its
      // height.
      list_.GetSubItemRect(0, 0, LVIR_LABEL, &cell);
      POINT p{cell.left + 20, (cell.top + cell.bottom) / 2};
      ::ClientToScreen(list_.m_hWnd, &p);
      plat::ui::InjectMouseMove(p);
    }
    // One tick more than the default, which gives the title tip time to come up.
    return tick >= 3;
  }

 protected:
  void Populate() override {
    Label({16, 30}, "レポートリスト (現在行・選択行・格子・並べ替え・タイトルチップ)");
    list_.Create(
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED,
        RECT{16, 50, 376, 200}, this, 100);
    // Starting values, which remain in any entry that GetEpgColors does not write. Entry 1 is not
    // passed on to the list.
    COLORREF epg[5] = {RGB(255, 255, 255), 0, RGB(0, 0, 0), RGB(192, 192, 192), RGB(236, 236, 236)};
    kit::GetEpgColors(epg);
    list_.SetColors(epg[0], epg[4], epg[2], epg[3]);
    list_.SetDrawFlags(CReportListCtrl::kGridLines);
    // The 140 pixels are too narrow for the first row's title, and that cut is what makes its
    // title tip appear.
    list_.InsertColumn(0, "番組名", LVCFMT_LEFT, 140);
    list_.InsertColumn(1, "ch", LVCFMT_RIGHT, 40);
    list_.InsertColumn(2, "時間", LVCFMT_LEFT, 120);
    const char* rows[][3] = {{"世界のドキュメンタリー 海の生きものたち", "1", "19:30-20:45"},
                             {"ニュース", "3", "21:00-21:30"},
                             {"天気予報", "8", "21:30-21:35"},
                             {"映画 劇場版 夏の終わりに", "12", "21:35-23:30"}};
    for (int i = 0; i < 4; ++i) {
      // The row must exist before SetItemText can fill its other columns; InsertItem itself sets
      // column 0.
      list_.InsertItem(i, rows[i][0]);
      list_.SetItemText(i, 1, rows[i][1]);
      list_.SetItemText(i, 2, rows[i][2]);
    }
    // The current row and the selected row are different ones (1 and 2), so that both markings can
    // be seen.
    list_.SetCurrentItem(1);
    list_.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list_.SetSortArrow(2, +1);

    Label({400, 30}, "リストページ");
    // The class name must equal kClass in gallery_page.cpp. It is registered by then, since
    // CreatePage does so before it calls Populate.
    owner_.CreateEx(0, "KitGalleryPage", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{400, 50, 660, 300}, this,
                    0xE900);
    panel_ = std::make_unique<CListPanelDlg>(&owner_);
    // If the panel cannot be made, the page still comes up, with this part left empty.
    if (panel_->Create()) {
      panel_->ShowWindow(SW_SHOW);
      panel_->AddColumnAuto("チャンネル", 0, 0, "テレビ東西");
      panel_->InsertColumn("ch", 1, 1, 40);
      const char* names[] = {"ＮＨＫ総合", "テレビ東西", "放送大学"};
      for (int i = 0; i < 3; ++i) {
        panel_->GetList()->InsertItem(i, names[i]);
        panel_->GetList()->SetItemText(i, 1, std::to_string(i * 2 + 1));
      }
      panel_->GetList()->SetCurrentItem(0);
    }
  }

 private:
  CReportListCtrl list_;
  CPageOwner owner_;
  std::unique_ptr<CListPanelDlg> panel_;
};

class CSliderPage : public CGalleryPage {
 public:
  ~CSliderPage() override {
    if (m_hWnd) DestroyWindow();
  }
  bool Stage(int tick) override {
    if (tick == 0) slider_.SetFocus();
    return tick >= 2;
  }

 protected:
  void Populate() override {
    Label({16, 30}, "スキンスライダー (フォーカス) / 無効");
    // One set-up for both sliders; only the row and the position differ. The ids follow from y,
    // 250 and 290, and so stay below the captions' 300 to 303.
    for (CSkinSliderCtrl* s : {&slider_, &disabled_}) {
      const int y = s == &slider_ ? 50 : 90;
      s->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{16, y, 336, y + 24}, this, UINT(200 + y));
      s->SetRange(0, 100);
      s->SetPos(s == &slider_ ? 40 : 70);
      s->SetBackgroundImages("SEEK_BAR_BG_U", nullptr, nullptr, nullptr);
      s->SetThumbImages("SEEK_BAR_TB_U", "SEEK_BAR_TB_D", "SEEK_BAR_TB_F", "SEEK_BAR_TB_X");
    }
    disabled_.EnableWindow(FALSE);
    Label({16, 130}, "キャプション (番組表の時刻欄)");
    const char* hours[] = {"18", "19", "20", "21"};
    // The captions are 40 pixels high and touch each other: 150 to 190, 190 to 230, 230 to 270 and
    // 270 to 310.
    for (int i = 0; i < 4; ++i)
      captions_[i].Create(hours[i], RECT{16, 150 + i * 40, 46, 190 + i * 40}, this, UINT(300 + i));
  }

 private:
  CSkinSliderCtrl slider_, disabled_;
  CCaptionStatic captions_[4];
};

class CVolumePage : public CGalleryPage {
 public:
  ~CVolumePage() override {
    if (m_hWnd) DestroyWindow();  // the popup goes with its parent and deletes itself
  }
  bool ShotsTheScreen() const override { return true; }
  // The popup opens here rather than in Populate, when its parent is already visible. It is made
  // with new and kept in no member, because it deletes itself along with its window.
  bool Stage(int tick) override {
    if (tick == 0) {
      auto* popup = new CSliderPopupDlg(this);
      if (popup->Create(this)) {
        popup->Slider().SetRange(0, 100);
        popup->Slider().SetPos(30);
        // Only the position counts: SWP_NOSIZE makes the two zeros for the size irrelevant.
        popup->SetWindowPos(nullptr, 60, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        popup->ShowWindow(SW_SHOW);
        ::SetFocus(::GetDlgItem(popup->m_hWnd, CSliderPopupDlg::IDC_VOLUME_SLIDER));
      }
    }
    return tick >= 3;
  }

 protected:
  void Populate() override { Label({16, 30}, "音量ポップアップ (上が最大)"); }
};

class CNameDialogPage : public CGalleryPage {
 public:
  // The dialog window goes first, while both its parent window and the dialog_ object exist.
  ~CNameDialogPage() override {
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
    if (m_hWnd) DestroyWindow();
  }
  bool ShotsTheScreen() const override { return true; }
  bool Stage(int tick) override {
    if (tick == 0) {
      // Set before Create, so that the name is in place when the dialog initialises. Create is
      // modeless and returns at once, which lets the ticks go on; a modal call would hold up this
      // one.
      dialog_.m_strName = "夏休みの旅行";
      if (dialog_.Create(CNameEditDlg::IDD, this)) dialog_.ShowWindow(SW_SHOW);
    }
    return tick >= 3;
  }

 protected:
  void Populate() override { Label({16, 30}, "名前の入力"); }

 private:
  // Takes the page's address while the page is still being constructed and has no window; the
  // window is needed only at Create in Stage.
  CNameEditDlg dialog_{this};
};

class CErrorBoxPage : public CGalleryPage {
 public:
  ~CErrorBoxPage() override {
    if (box_.m_hWnd) box_.DestroyWindow();
    if (m_hWnd) DestroyWindow();
  }
  bool ShotsTheScreen() const override { return true; }
  // The two messages come on separate ticks, so the second arrives after the first has been taken
  // in, and the page is ready from tick 3.
  bool Stage(int tick) override {
    if (tick == 0)
      box_.ShowMessage("録画の準備ができませんでした。ディスクの空き容量を確認してください。", MB_ICONERROR);
    if (tick == 1) box_.ShowMessage("番組表を取得できませんでした。", MB_ICONINFORMATION);  // newest first
    return tick >= 3;
  }

 protected:
  void Populate() override { Label({16, 30}, "エラーボックス (未読のメッセージを新しい順に)"); }

 private:
  CErrorMessageDlg box_;
};

}  // namespace

// The rectangle holds edges, not a size: 20 to 700 and 20 to 340 give 680 by 320, which leaves
// room for the panel's owner, whose far corner is at 660, 300.
std::unique_ptr<CGalleryPage> MakeListsPage() { return Make<CListsPage>("リスト", RECT{20, 20, 700, 340}); }
std::unique_ptr<CGalleryPage> MakeSliderPage() { return Make<CSliderPage>("スライダー", RECT{20, 20, 380, 340}); }
std::unique_ptr<CGalleryPage> MakeVolumePage() { return Make<CVolumePage>("音量", RECT{20, 20, 300, 300}); }
std::unique_ptr<CGalleryPage> MakeNameDialogPage() { return Make<CNameDialogPage>("名前", RECT{20, 20, 500, 300}); }
std::unique_ptr<CGalleryPage> MakeErrorBoxPage() { return Make<CErrorBoxPage>("エラー", RECT{20, 20, 500, 300}); }
