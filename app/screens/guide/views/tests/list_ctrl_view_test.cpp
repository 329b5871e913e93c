// The programme search condition pane: the matcher as a table over real CP932 text (made
// with iconv, read the way the guide reads its files), the genre tree and keyword box, the
// modes driving the search result list, the stored condition, and its painting.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/guide/views/list_ctrl_view.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/kit/lists/tests/lists_fixture.h"
#include "app/common/settings/settings_readers.h"
#include "platform/base/text.h"
#include "platform/testing/iconv_reference.h"

// The guide's search result list as far as the pane sees it: a view of the document found
// by its class, rebuilt from the programmes the pane accepts.
class CReserveListView : public CView {
  DECLARE_DYNAMIC(CReserveListView)
 public:
  void OnUpdate(CView* sender, LPARAM hint, CObject*) override {
    ++updates;
    auto* pane = dynamic_cast<CListCtrlView*>(sender);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(hint, 0);
    found.clear();
    for (const guide::CEpgProgram& p : programs)
      if (pane->MatchItem(p)) found.push_back(p.text.str());
  }
  std::vector<guide::CEpgProgram> programs;
  std::vector<std::string> found;
  int updates = 0;
};
IMPLEMENT_DYNAMIC(CReserveListView, CView)

namespace {

using liststest::ListsTest;

// CP932 bytes of a UTF-8 text, by glibc's iconv itself.
std::string Cp932(const std::string& utf8) { return plat::testing::IconvCp932(utf8); }

// A programme as the guide holds it: its texts read from CP932.
guide::CEpgProgram Program(const std::string& title, const std::string& detail = "", std::uint16_t genre = 0,
                           std::uint32_t marks = 0, std::vector<std::string> words = {}) {
  guide::CEpgProgram p;
  p.text = plat::Cp932ToUtf8(Cp932(title));
  p.detail = plat::Cp932ToUtf8(Cp932(detail));
  p.genre = genre;
  p.marks = marks;
  for (const auto& w : words) p.words.push_back(plat::Cp932ToUtf8(Cp932(w)));
  return p;
}

constexpr std::uint16_t Code(char genre, char sub) { return std::uint16_t(genre << 8 | std::uint8_t(sub)); }

TEST(MatchCondition, Table) {
  const DWORD G = CListCtrlView::kModeGenre, T = CListCtrlView::kModeTeletext, W = CListCtrlView::kModeWord,
              F = CListCtrlView::kModeFreeText;
  struct Case {
    const char* what;
    guide::CEpgProgram program;
    DWORD condition;
    std::string text;
    bool match;
  } cases[] = {
      {"genre exact", Program("試合", "", Code('B', '1')), G | Code('B', '1'), "", true},
      {"other sub-genre", Program("試合", "", Code('B', '2')), G | Code('B', '1'), "", false},
      {"main genre", Program("試合", "", Code('B', '7')), G | Code('B', '*'), "", true},
      {"other main genre", Program("試合", "", Code('C', '7')), G | Code('B', '*'), "", false},
      {"genre code 0 matches nothing", Program("試合", "", 0, 0x8, {"野球"}), G, "野球", false},
      {"a genre decides alone", Program("試合", "", Code('B', '2'), 0x8), G | T | Code('B', '1'), "", false},
      {"teletext mark", Program("ニュース", "", 0, 0x8), T, "", true},
      {"other mark", Program("ニュース", "", 0, 0x4), T, "", false},
      {"word equal", Program("中継", "", 0, 0, {"野球", "中継"}), W, "野球", true},
      {"word part", Program("中継", "", 0, 0, {"野球"}), W, "野", false},
      {"word empty", Program("中継", "", 0, 0, {""}), W, "", false},
      {"free text in the title", Program("ＮＨＫニュース７", "全国の天気"), F, "ニュース", true},
      {"free text in the detail", Program("ＮＨＫニュース７", "全国の天気"), F, "天気", true},
      {"free text ASCII", Program("NHK news", ""), F, "news", true},
      {"free text absent", Program("ＮＨＫニュース７", "全国の天気"), F, "野球", false},
      {"free text empty", Program("ＮＨＫニュース７", ""), F, "", false},
      // CP932 trail bytes: "表" is 95 5C, "フ" 83 74, and "画ア" (89 E6 83 41) holds E6 83, "諠".
      {"trail byte 0x5C", Program("番組表", ""), F, "\\", false},
      {"trail byte 't'", Program("ソフトクリーム", ""), F, "t", false},
      {"across two characters", Program("映画アニメ", ""), F, "諠", false},
      {"the real character", Program("諠譁", ""), F, "諠", true},
      {"no condition", Program("ニュース", "", Code('B', '1'), 0x8, {"x"}), 0, "x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CListCtrlView::MatchCondition(c.program, c.condition, c.text), c.match ? TRUE : FALSE) << c.what;
  // The trail-byte cases are real traps: a byte search of the CP932 forms would hit them.
  for (auto [title, part] : {std::pair{"番組表", "\\"}, {"ソフトクリーム", "t"}, {"映画アニメ", "諠"}})
    EXPECT_NE(Cp932(title).find(Cp932(part)), std::string::npos) << title;
}

// --- the pane -----------------------------------------------------------------------------------

class ListCtrlViewTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    LoadDesign(0);
    doc_ = std::make_unique<CTarvoEPGDoc>(app_.get());
    auto& table = doc_->m_EpgTable;
    for (const char* k : {"野球", "映画", "ニュース"}) table.AddKeyword(k);
    table.genres = {{Code('Z', '1'), "その他"}, {Code('A', '*'), "ニュース"}, {Code('A', '1'), "国内"},
                    {Code('A', '2'), "海外"},   {Code('B', '*'), "スポーツ"}, {Code('B', '1'), "野球"}};
    results_.programs = {Program("朝のニュース", "", Code('A', '1'), 0x8, {"ニュース"}),
                         Program("海外ニュース", "", Code('A', '2')), Program("プロ野球", "中継", Code('B', '1'), 0, {"野球"}),
                         Program("名作映画", "ニュースなし", Code('C', '1'), 0, {"映画"})};
    doc_->AddView(&results_);
  }
  void TearDown() override {
    if (view_ && view_->m_hWnd) view_->DestroyWindow();
    doc_->RemoveView(&results_);
    Pump();
    doc_.reset();
    ListsTest::TearDown();
  }
  void StoreCondition(DWORD condition, const std::string& keyword = "") {
    ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_ListStatus", condition));
    ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_KeyWord2", keyword));
  }
  void MakeView() {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CListCtrlView);
    context.m_pCurrentDoc = doc_.get();
    view_ = dynamic_cast<CListCtrlView*>(fw::CreateView(&context, host_.get(), 0xE901, RECT{0, 0, 200, 420}));
    ASSERT_NE(view_, nullptr);
    view_->OnInitialUpdate();
    Pump();
  }
  HWND Item(int id) const { return GetDlgItem(view_->m_hWnd, id); }
  void Command(int id, WORD code = 0) {
    view_->SendMessage(WM_COMMAND, MAKELONG(id, code), reinterpret_cast<LPARAM>(Item(id)));
    Pump();
  }
  bool Shown(int id) const { return IsWindowVisible(Item(id)); }

  std::unique_ptr<CTarvoEPGDoc> doc_;
  CReserveListView results_;
  CListCtrlView* view_ = nullptr;
};

TEST_F(ListCtrlViewTest, FillsTheKeywordsAndTheGenreTreeAndSelectsTheStoredGenre) {
  StoreCondition(CListCtrlView::kModeGenre | Code('A', '2'), "映画");
  MakeView();
  CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandlePermanent(Item(kit::IDC_KEYWORD_COMBO)));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "映画");
  CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(Item(kit::IDC_GENRE_TREE)));
  ASSERT_NE(tree, nullptr);
  // Top level: the lone first genre, then each main genre with its sub-genres below it.
  std::vector<std::string> roots;
  std::map<std::string, std::vector<std::string>> children;
  for (HTREEITEM r = tree->GetRootItem(); r; r = tree->GetNextSiblingItem(r)) {
    roots.push_back(tree->GetItemText(r));
    for (HTREEITEM c = tree->GetChildItem(r); c; c = tree->GetNextSiblingItem(c))
      children[tree->GetItemText(r)].push_back(tree->GetItemText(c));
  }
  EXPECT_EQ(roots, (std::vector<std::string>{"その他", "ニュース", "スポーツ"}));
  EXPECT_EQ(children["ニュース"], (std::vector<std::string>{"国内", "海外"}));
  EXPECT_EQ(children["スポーツ"], (std::vector<std::string>{"野球"}));
  EXPECT_TRUE(children["その他"].empty());
  ASSERT_NE(tree->GetSelectedItem(), nullptr);
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "海外");
  EXPECT_EQ(tree->GetItemData(tree->GetSelectedItem()), Code('A', '2'));
  // Genre mode: the tree alone is shown; the search runs with the stored genre.
  EXPECT_EQ(view_->GetMode(), 2);
  EXPECT_TRUE(Shown(kit::IDC_GENRE_TREE));
  EXPECT_FALSE(Shown(kit::IDC_KEYWORD_COMBO));
  EXPECT_FALSE(Shown(kit::IDC_WORD_EDIT));
  EXPECT_EQ(results_.found, (std::vector<std::string>{"海外ニュース"}));
}

TEST_F(ListCtrlViewTest, EachModeShowsItsControlAndRebuildsTheResults) {
  StoreCondition(CListCtrlView::kModeGenre | Code('B', '1'));
  MakeView();
  EXPECT_EQ(results_.found, (std::vector<std::string>{"プロ野球"}));
  // Teletext mark: no control, the marked programmes.
  Command(kit::IDC_MODE_T);
  EXPECT_EQ(view_->GetCondition(), CListCtrlView::kModeTeletext | Code('B', '1'));
  EXPECT_FALSE(Shown(kit::IDC_GENRE_TREE) || Shown(kit::IDC_KEYWORD_COMBO) || Shown(kit::IDC_WORD_EDIT));
  EXPECT_EQ(results_.found, (std::vector<std::string>{"朝のニュース"}));
  // Free text: the edit, typed into.
  Command(kit::IDC_MODE_W);
  EXPECT_TRUE(Shown(kit::IDC_WORD_EDIT));
  EXPECT_TRUE(IsWindowEnabled(Item(kit::IDC_WORD_EDIT)));
  EXPECT_FALSE(IsWindowEnabled(Item(kit::IDC_GENRE_TREE)));
  EXPECT_EQ(GetFocus(), Item(kit::IDC_MODE_W));
  EXPECT_TRUE(results_.found.empty());  // an empty text matches nothing
  SetFocus(Item(kit::IDC_WORD_EDIT));
  Text("ニュース");
  Pump();
  EXPECT_EQ(view_->GetWord(), "ニュース");
  EXPECT_EQ(results_.found, (std::vector<std::string>{"朝のニュース", "海外ニュース", "名作映画"}));
  // Word list entry: the keyword box; a chosen keyword is read once the box has taken it.
  Command(kit::IDC_MODE_K);
  EXPECT_TRUE(Shown(kit::IDC_KEYWORD_COMBO));
  CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandlePermanent(Item(kit::IDC_KEYWORD_COMBO)));
  combo->SetCurSel(combo->FindStringExact(-1, "野球"));
  const int before = results_.updates;
  Command(kit::IDC_KEYWORD_COMBO, CBN_SELENDOK);
  EXPECT_EQ(results_.updates, before + 1);
  EXPECT_EQ(view_->GetKeyWord(), "野球");
  EXPECT_EQ(results_.found, (std::vector<std::string>{"プロ野球"}));
  // The same mode again changes nothing.
  Command(kit::IDC_MODE_K);
  EXPECT_EQ(results_.updates, before + 1);
  // Right on a mode button moves the focus to the nearest window to the right.
  SetFocus(Item(kit::IDC_MODE_T));
  Pump();
  plat::ui::InjectKey(VK_RIGHT, true);
  plat::ui::InjectKey(VK_RIGHT, true, true);
  plat::ui::InjectKey(VK_RIGHT, false);
  Pump();
  EXPECT_EQ(GetFocus(), Item(kit::IDC_MODE_K));
  // A mode button getting the focus changes the mode like its click.
  view_->SendMessage(WM_APP_CHILD_FOCUS, 0, 2);
  EXPECT_EQ(view_->GetMode(), 2);
  EXPECT_EQ(view_->GetCondition() & ~CListCtrlView::kGenreMask, CListCtrlView::kModeGenre);
}

TEST_F(ListCtrlViewTest, TheConditionIsKeptPerUserAndAWordWithoutModeLeavesModeZero) {
  StoreCondition(Code('A', '1'), "");  // no mode bit
  MakeView();
  EXPECT_EQ(view_->GetMode(), 0);
  // No stored mode gives no button the tab stop; only the focus the mode change gives the
  // teletext button makes it the group's tab stop.
  for (int id : {kit::IDC_MODE_K, kit::IDC_MODE_G, kit::IDC_MODE_W})
    EXPECT_FALSE(GetWindowLong(Item(id), GWL_STYLE) & WS_TABSTOP) << id;
  EXPECT_EQ(GetFocus(), Item(kit::IDC_MODE_T));
  Command(kit::IDC_MODE_W);
  SetFocus(Item(kit::IDC_WORD_EDIT));
  Text("天気");
  Pump();
  view_->DestroyWindow();
  view_ = nullptr;
  Pump();
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_ListStatus", 0),
            CListCtrlView::kModeFreeText | Code('A', '1'));
  // A stored mode gives its button the tab stop.
  StoreCondition(CListCtrlView::kModeWord, "映画");
  MakeView();
  EXPECT_EQ(view_->GetMode(), 1);
  EXPECT_TRUE(GetWindowLong(Item(kit::IDC_MODE_K), GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(GetWindowTextString(Item(kit::IDC_KEYWORD_COMBO)), "映画");
  view_->DestroyWindow();
  view_ = nullptr;
  Pump();
  EXPECT_EQ(settings::GetRegString(nullptr, settings::kSection, "m_KeyWord2", ""), "映画");
}

// The loader the pane sees: bitmaps made here for the mode backgrounds, the design's for the
// rest; every request counted.
std::map<std::string, int> gLoads;
PFN_LoadTarvoResource gDesignLoader = nullptr;
constexpr COLORREF kBottomTop = RGB(12, 34, 56), kBottomRest = RGB(90, 90, 90), kTBack = RGB(200, 10, 10);
BOOL CountingLoader(HBITMAP* bitmap, const char* name) {
  ++gLoads[name];
  const std::string n = name;
  if (n != "MODE_BACK_BOTTOM" && n != "MODE_T_BACK") return gDesignLoader(bitmap, name);
  *bitmap = CreateBitmap(n == "MODE_T_BACK" ? 60 : 100, n == "MODE_T_BACK" ? 20 : 22);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, *bitmap);
  RECT all{0, 0, 100, 22};
  HBRUSH b = CreateSolidBrush(n == "MODE_T_BACK" ? kTBack : kBottomRest);
  FillRect(dc, &all, b);
  DeleteObject(b);
  SetPixel(dc, 0, 0, kBottomTop);
  SelectObject(dc, old);
  DeleteDC(dc);
  return TRUE;
}

TEST_F(ListCtrlViewTest, PaintsTheModesBackgroundAndLoadsEachBitmapOnce) {
  gLoads.clear();
  gDesignLoader = app_->m_Skin.pfnLoadTarvoResource;
  app_->m_Skin.pfnLoadTarvoResource = &CountingLoader;
  HBITMAP g = nullptr;
  ASSERT_TRUE(gDesignLoader(&g, "MODE_G_U"));
  BITMAP bm{};
  GetObject(g, sizeof bm, &bm);
  DeleteObject(g);
  StoreCondition(CListCtrlView::kModeTeletext);
  MakeView();
  CRect window, client;
  view_->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 2 * bm.bmWidth + 39);
  for (int i = 0; i < 3; ++i) {
    view_->Invalidate();
    Pump();
  }
  view_->GetClientRect(&client);
  const int h = bm.bmHeight;
  EXPECT_EQ(At(*view_, 30, 2 * h + 6 + 10), kTBack);                        // the mode's background
  EXPECT_EQ(At(*view_, 10, 2 * h + 40), kBottomTop);                        // filled with the bottom's corner
  EXPECT_EQ(At(*view_, 50, client.bottom - 10), kBottomRest);               // the bottom bitmap
  for (const char* name : {"MODE_BACK_BOTTOM", "MODE_T_BACK", "MODE_G_U"}) EXPECT_EQ(gLoads[name], 1) << name;
  // Genre mode paints no background of its own.
  Command(kit::IDC_MODE_G);
  EXPECT_NE(At(*view_, 30, 2 * h + 6 + 10), kTBack);
  app_->m_Skin.pfnLoadTarvoResource = gDesignLoader;
}

}  // namespace
