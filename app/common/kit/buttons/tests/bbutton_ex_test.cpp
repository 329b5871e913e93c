// The image-set skin buttons on the headless screen: which face a draw request shows, the
// setters' fallbacks, faces after a design change, key forwarding, Enter and the video view,
// focus groups and hover.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/buttons/focus_report_button.h"
#include "app/common/kit/buttons/skin_image_cache.h"
#include "app/common/kit/buttons/tests/kit_button_fixture.h"
#include "app/common/kit/buttons/tri_image_button.h"
#include "platform/framework/templates.h"

namespace {

using kit::testing::At;
using kit::testing::CRecordingParent;
using kit::testing::kUnpainted;
using kit::testing::SkinTable;
using kit::testing::KitButtonTest;

// Every image of the three sets of "B_", each its own colour.
const std::map<std::string, COLORREF>& Colours() {
  static const std::map<std::string, COLORREF> colours = [] {
    std::map<std::string, COLORREF> m;
    const char* sets[] = {"", "2", "3"};
    const char* states[] = {"U", "D", "F", "X"};
    for (int s = 0; s < 3; ++s)
      for (int i = 0; i < 4; ++i) m[std::string(sets[s]) + states[i]] = RGB(BYTE(40 + 80 * s), BYTE(30 + 60 * i), 99);
    return m;
  }();
  return colours;
}

// The images that exist: "all", or a list of suffixes.
std::set<std::string> Present(const std::string& which) {
  std::set<std::string> present;
  if (which == "all") {
    for (const auto& [suffix, colour] : Colours()) present.insert(suffix);
    return present;
  }
  std::size_t start = 0;
  while (start < which.size()) {
    std::size_t end = which.find(' ', start);
    if (end == std::string::npos) end = which.size();
    if (end > start) present.insert(which.substr(start, end - start));
    start = end + 1;
  }
  return present;
}

void AddImages(SkinTable& table, const std::set<std::string>& present, COLORREF tint = 0) {
  for (const std::string& suffix : present) table.Add("B_" + suffix, Colours().at(suffix) ^ tint);
}

void SetAllImages(CTriImageButton& b) {
  b.SetImages("B_U", "B_D", "B_F", "B_X");
  b.SetImages2("B_2U", "B_2D", "B_2F", "B_2X");
  b.SetImages3("B_3U", "B_3D", "B_3F", "B_3X");
}

class SkinButtonTest : public KitButtonTest {
 protected:
  // A three-set button over `parent` with the images `present` of `table` (joined now).
  static void MakeSkinned(CTriImageButton& b, SkinTable& table, const char* present, CWnd& parent, UINT id) {
    AddImages(table, Present(present));
    table.Join();
    MakeButton(b, parent, id);
    SetAllImages(b);
  }
};

// The suffix of the image whose colour is at (1, 1); "" when nothing was drawn.
std::string DrawnImage(const gfx::Canvas& c) {
  const COLORREF at = At(c, 1, 1);
  for (const auto& [suffix, colour] : Colours())
    if (colour == at) return suffix;
  return at == kUnpainted ? "" : "?";
}

TEST_F(SkinButtonTest, FaceByStateCheckedHoverMissingImagesAndMode) {
  struct Case {
    const char* present;
    int mode;
    UINT state;
    bool checked, hover;
    const char* drawn;
  } cases[] = {
      {"all", 0, 0, false, false, "U"},
      {"all", 0, ODS_SELECTED, false, false, "D"},
      {"all", 0, ODS_CHECKED, false, false, "D"},
      {"all", 0, ODS_DISABLED, false, false, "X"},
      {"all", 0, ODS_DISABLED | ODS_SELECTED, false, false, "D"},  // the first rule that matches wins
      {"all", 0, ODS_FOCUS, false, false, "F"},
      {"all", 0, 0, false, true, "F"},
      {"all", 0, ODS_DISABLED, false, true, "X"},
      {"all", 0, 0, true, false, "D"},
      {"all", 0, ODS_FOCUS, true, false, "F"},  // focus before the checked flag
      {"all", 0, ODS_DISABLED, true, false, "X"},
      {"all", 1, 0, false, false, "2U"},
      {"all", 1, ODS_SELECTED, false, false, "2D"},
      {"all", 1, 0, false, true, "2F"},
      {"all", 2, ODS_DISABLED, false, false, "3X"},
      {"all", 7, ODS_FOCUS, false, false, "3F"},  // any other mode: the third set
      // Missing images: the set's up image, then the set before's.
      {"U", 0, ODS_SELECTED, false, false, "U"},
      {"U", 0, ODS_DISABLED, false, false, "U"},
      {"U", 0, 0, false, true, "U"},
      {"U D", 0, 0, true, false, "D"},
      {"U", 1, ODS_SELECTED, false, false, "U"},
      {"U 2U", 1, ODS_FOCUS, false, false, "2U"},
      {"U 2U 2F", 1, ODS_FOCUS, false, false, "2F"},
      {"U 2U", 2, ODS_SELECTED, false, false, "2U"},
      {"U", 2, 0, false, false, "U"},
      {"U 3U", 2, ODS_DISABLED, false, false, "3U"},
      // No up image: the button stays blank, whatever else exists.
      {"D F X", 0, ODS_SELECTED, false, false, ""},
      {"", 1, 0, false, false, ""},
  };
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.present << " mode " << c.mode << " state " << c.state << " checked "
                                      << c.checked << " hover " << c.hover);
    SkinTable table("kittest");
    CTriImageButton b;
    MakeSkinned(b, table, c.present, parent, UINT(++id));
    b.m_Mode = c.mode;
    b.SetCheck(c.checked);
    if (c.hover) {
      b.SetHover(TRUE);
      b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
      ASSERT_TRUE(b.IsHovering());
    }
    EXPECT_EQ(DrawnImage(DrawFace(b, c.state)), c.drawn);
    b.DestroyWindow();
  }
}

TEST_F(SkinButtonTest, FocusIsSeenWhenTheFaceCannotShowIt) {
  // A focused face that is the focus image needs nothing more; a focused button drawn with
  // another face (checked, pressed, no focus image) gets an inverted frame inside its edge.
  struct Case {
    const char* present;
    UINT state;
    bool checked;
    bool framed;
  } cases[] = {
      {"all", ODS_FOCUS, false, false},
      {"all", 0, true, false},
      {"all", ODS_FOCUS | ODS_CHECKED, false, true},
      {"all", ODS_FOCUS | ODS_SELECTED, false, true},
      {"all", ODS_FOCUS | ODS_DISABLED, false, true},
      {"U D", ODS_FOCUS, false, true},
      {"U", ODS_FOCUS, false, true},
      {"U", 0, false, false},
  };
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  int id = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.present << " state " << c.state << " checked " << c.checked);
    SkinTable table("kittest");
    CTriImageButton b;
    MakeSkinned(b, table, c.present, parent, UINT(++id));
    b.SetCheck(c.checked);
    const gfx::Canvas face = DrawFace(b, c.state);
    const COLORREF inside = At(face, 1, 1);  // the face itself, outside the frame
    EXPECT_EQ(At(face, 2, 5) == (inside ^ 0xFFFFFF), c.framed);
    EXPECT_EQ(At(face, 10, 2) == (inside ^ 0xFFFFFF), c.framed);
    EXPECT_EQ(At(face, 10, 5), inside) << "the frame leaves the middle alone";
    b.DestroyWindow();
  }
}

TEST_F(SkinButtonTest, SettersReportMissingImages) {
  struct Case {
    const char* present;
    BOOL first, second, third;
  } cases[] = {
      {"all", TRUE, TRUE, TRUE},
      {"U 2U 3U", FALSE, FALSE, FALSE},
      {"U D F X", TRUE, FALSE, FALSE},  // 2U and 3U fall back on U, yet were not found
      {"D F X 2U 2D 2F 2X", FALSE, TRUE, FALSE},
      {"2D 2F 2X", FALSE, FALSE, FALSE},  // no up image anywhere
  };
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    SkinTable table("kittest");
    AddImages(table, Present(c.present));
    table.Join();
    CTriImageButton b;
    MakeButton(b, parent, 100);
    EXPECT_EQ(b.SetImages("B_U", "B_D", "B_F", "B_X"), c.first);
    EXPECT_EQ(b.SetImages2("B_2U", "B_2D", "B_2F", "B_2X"), c.second);
    EXPECT_EQ(b.SetImages3("B_3U", "B_3D", "B_3F", "B_3X"), c.third);
    b.DestroyWindow();
  }
}

TEST_F(SkinButtonTest, DesignChangeShowsTheNewDesignsFaces) {
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  constexpr COLORREF kInvert = 0x00FFFFFF;
  SkinTable morning("morning"), night("night");
  AddImages(morning, Present("U F"));
  AddImages(night, Present("U D F 2U"), kInvert);  // every colour inverted
  morning.Join();
  CTriImageButton b;
  MakeButton(b, parent, 100);
  b.SetImages("B_U", "B_D", "B_F", "B_X");
  b.SetImages2("B_2U", "B_2D", "B_2F", "B_2X");
  EXPECT_EQ(DrawnImage(DrawFace(b, 0)), "U");
  EXPECT_EQ(DrawnImage(DrawFace(b, ODS_SELECTED)), "U");  // no down image in this design
  // The design library is swapped; the owner sets its first set again, as a skin reload does.
  morning.Leave();
  night.Join();
  b.SetImages("B_U", "B_D", "B_F", "B_X");
  EXPECT_EQ(At(DrawFace(b, ODS_SELECTED), 1, 1), Colours().at("D") ^ kInvert);  // now it has one
  b.m_Mode = 1;
  EXPECT_EQ(At(DrawFace(b, 0), 1, 1), Colours().at("2U") ^ kInvert);  // the second set follows by itself
  // Swapped back with nobody asking: the next paint shows the design's faces.
  night.Leave();
  morning.Join();
  EXPECT_EQ(DrawnImage(DrawFace(b, 0)), "U");
  b.m_Mode = 0;
  EXPECT_EQ(DrawnImage(DrawFace(b, ODS_FOCUS)), "F");
  // A design without the button's images leaves it blank rather than showing the old one.
  morning.Leave();
  EXPECT_EQ(DrawnImage(DrawFace(b, 0)), "");
  b.DestroyWindow();
}

// Buttons showing the same face draw one copy of it, kept while any of them holds it and
// loaded again in place for all of them when the design changes.
TEST_F(SkinButtonTest, ButtonsShareOneCopyOfEachImage) {
  SkinTable morning("morning"), night("night");
  AddImages(morning, Present("U"));
  AddImages(night, Present("U"), 0x00FFFFFF);
  morning.Join();
  auto first = std::make_unique<CSkinImageCache>();
  CSkinImageCache second;
  CDib* image = first->Get("B_U");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(second.Get("B_U"), image);
  EXPECT_EQ(first->Get("B_U"), image);
  EXPECT_EQ(first->GetCount(), 1u);
  const std::vector<BYTE> before(image->GetData(), image->GetData() + image->GetDataSize());
  first.reset();  // the other cache still holds it
  morning.Leave();
  night.Join();
  ASSERT_EQ(second.Get("B_U"), image);
  EXPECT_NE(std::vector<BYTE>(image->GetData(), image->GetData() + image->GetDataSize()), before);
}

TEST_F(SkinButtonTest, ForwardsRemoteAndMediaKeysAndTurnsEnterIntoItsCommand) {
  constexpr LPARAM kAlt = LPARAM(1) << 29, kRepeat = LPARAM(1) << 30, kUp = LPARAM(1) << 31;
  struct Case {
    UINT msg;
    WPARAM vk;
    LPARAM lp;
    BOOL postsCommand, closesParent;
    BOOL handled;
    UINT posted;  // what reaches the parent (0: nothing)
  } cases[] = {
      {WM_KEYDOWN, 0x80, 1, TRUE, FALSE, TRUE, WM_KEYDOWN},            // F17
      {WM_KEYDOWN, 0x87, 1, TRUE, FALSE, TRUE, WM_KEYDOWN},            // F24
      {WM_KEYDOWN, 0x7F, 1, TRUE, FALSE, FALSE, 0},                    // F16 is no remote key
      {WM_KEYDOWN, 0xAD, 1, TRUE, FALSE, TRUE, WM_KEYDOWN},            // volume mute
      {WM_KEYDOWN, 0xB3, 1 | kRepeat, TRUE, FALSE, TRUE, WM_KEYDOWN},  // play/pause, repeated too
      {WM_KEYDOWN, 0xB4, 1, TRUE, FALSE, FALSE, 0},
      {WM_KEYUP, 0x80, 1 | kRepeat | kUp, TRUE, FALSE, FALSE, 0},
      {WM_SYSKEYDOWN, 0x80, 1 | kAlt, TRUE, FALSE, TRUE, WM_SYSKEYDOWN},  // Alt+F17
      {WM_SYSKEYDOWN, 0x80, 1, TRUE, FALSE, FALSE, 0},                    // a system key without Alt
      {WM_SYSKEYDOWN, 0xAD, 1 | kAlt, TRUE, FALSE, FALSE, 0},             // Alt+media key
      {WM_KEYDOWN, VK_RETURN, 1, TRUE, FALSE, TRUE, WM_COMMAND},
      {WM_KEYDOWN, VK_RETURN, 1 | kRepeat, TRUE, FALSE, FALSE, 0},  // Enter held down
      {WM_KEYUP, VK_RETURN, 1 | kRepeat | kUp, TRUE, FALSE, FALSE, 0},
      {WM_KEYDOWN, VK_RETURN, 1, FALSE, TRUE, TRUE, WM_CLOSE},
      {WM_KEYDOWN, VK_RETURN, 1, FALSE, FALSE, TRUE, 0},
      {WM_KEYDOWN, VK_SPACE, 1, TRUE, FALSE, FALSE, 0},
  };
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  CBButtonEx2 b;
  MakeButton(b, parent, 321);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.msg << " " << c.vk << " " << c.lp);
    parent.got.clear();
    b.m_EnterPostsCommand = c.postsCommand;
    b.m_EnterClosesParent = c.closesParent;
    MSG m{b.m_hWnd, c.msg, c.vk, c.lp};
    EXPECT_EQ(b.PreTranslateMessage(&m), c.handled);
    Pump();
    if (!c.posted) {
      EXPECT_TRUE(parent.got.empty());
      continue;
    }
    ASSERT_EQ(parent.got.size(), 1u);
    const CRecordingParent::Got want = c.posted == WM_COMMAND
                                           ? CRecordingParent::Got{WM_COMMAND, 321, reinterpret_cast<LPARAM>(b.m_hWnd)}
                                       : c.posted == WM_CLOSE ? CRecordingParent::Got{WM_CLOSE, 0, 0}
                                                              : CRecordingParent::Got{c.msg, c.vk, c.lp};  // unchanged
    EXPECT_EQ(parent.got[0], want);
  }
  // The same through the keyboard: the focused button passes F17 on and once only.
  b.SetFocus();
  parent.got.clear();
  Key(0x80);
  Pump();
  ASSERT_EQ(parent.got.size(), 1u);
  EXPECT_EQ(parent.got[0].msg, UINT(WM_KEYDOWN));
  EXPECT_EQ(parent.got[0].wp, WPARAM(0x80));
  b.DestroyWindow();
}

TEST_F(SkinButtonTest, EnterGoesToTheVideoPaneOnlyFromInsideTheVideoView) {
  CRecordingParent top, video, bar;
  ASSERT_TRUE(top.Create(nullptr, RECT{0, 0, 600, 400}));
  ASSERT_TRUE(video.Create(top.m_hWnd, RECT{0, 0, 300, 200}));
  ASSERT_TRUE(bar.Create(top.m_hWnd, RECT{0, 300, 600, 340}));
  CBButtonEx2 inVideo, inBar;
  MakeButton(inVideo, video, 11);
  MakeButton(inBar, bar, 12);
  int offered = 0;
  bool menuTakesEnter = true;  // a DVD menu showing
  CBButtonEx::SetVideoEnterHandler(video.m_hWnd, [&] {
    ++offered;
    return menuTakesEnter;
  });
  struct Case {
    CBButtonEx* focus;
    bool menu;
    int offered;
    bool command;
  } cases[] = {
      {&inVideo, true, 1, false},  // the pane used Enter
      {&inVideo, false, 1, true},  // the pane did not: the button's command
      {&inBar, true, 0, true},     // outside the video view the pane is never asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus->GetDlgCtrlID());
    offered = 0;
    menuTakesEnter = c.menu;
    video.got.clear();
    bar.got.clear();
    c.focus->SetFocus();
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(offered, c.offered);
    auto& got = c.focus == &inVideo ? video.got : bar.got;
    EXPECT_EQ(got.size(), c.command ? 1u : 0u);
    if (c.command && !got.empty()) {
      EXPECT_EQ(got[0].msg, UINT(WM_COMMAND));
    }
  }
  CBButtonEx::SetVideoEnterHandler(nullptr, nullptr);
  offered = 0;
  inVideo.SetFocus();
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(offered, 0);
  inVideo.DestroyWindow();
  inBar.DestroyWindow();
}

TEST_F(SkinButtonTest, FocusGroupKeepsOneCheckedMemberWithTheTabStop) {
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create(nullptr, RECT{0, 0, 400, 100}));
  CFocusReportButton ring[4];
  CBButtonEx2 outside, otherGroup;
  for (int i = 0; i < 4; ++i) {
    MakeButton(ring[i], parent, UINT(10 + i), RECT{10 + 30 * i, 10, 30 + 30 * i, 20});
    ring[i].m_GroupId = 1;
    ring[i].m_ReportIndex = 40 + i;
    ring[i].SetGroupList(&ring[(i + 1) % 4]);
  }
  MakeButton(outside, parent, 20, RECT{200, 10, 220, 20});
  MakeButton(otherGroup, parent, 21, RECT{230, 10, 250, 20});
  otherGroup.m_GroupId = 2;
  otherGroup.SetGroupList(&otherGroup);
  // The owner checked none and gave every member a tab stop.
  for (auto& b : ring) b.ModifyStyle(0, WS_TABSTOP);
  auto state = [&] {
    std::string s;
    for (auto& b : ring)
      s += b.GetCheck() ? ((b.GetStyle() & WS_TABSTOP) ? 'T' : 'c') : ((b.GetStyle() & WS_TABSTOP) ? 't' : '.');
    return s;
  };
  struct Step {
    CWnd* focus;
    const char* after;  // per member: T checked with tab stop, c checked, t tab stop only, . neither
  } steps[] = {
      {&outside, "tttt"},    {&ring[0], "Tttt"},  // from outside, none checked: the first focused becomes the choice
      {&ring[2], ".tTt"},                         // within the group: the choice moves with the focus and the tab stop
      {&ring[3], ".t.T"},    {&outside, ".t.T"},  // leaving the group keeps the choice
      {&ring[1], ".T.."},                         // from outside to another member: the old choice gives way
      {&otherGroup, ".T.."},                      // another group is outside too
      {&ring[1], ".T.."},                         // back to the choice: nothing changes
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    s.focus->SetFocus();
    Pump();
    EXPECT_EQ(state(), s.after);
  }
  // Each member told the parent when it got the focus, with its index.
  std::vector<LPARAM> reports;
  for (const auto& g : parent.got) {
    if (g.msg != WM_APP_CHILD_FOCUS) continue;
    reports.push_back(g.lp);
    EXPECT_EQ(g.wp, 0u);
  }
  EXPECT_EQ(reports, (std::vector<LPARAM>{40, 42, 43, 41, 41}));
  for (auto& b : ring) b.DestroyWindow();
}

TEST_F(SkinButtonTest, HoverEndsWhenThePointerLeavesAndTheHandShows) {
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create(nullptr, RECT{0, 0, 300, 100}));
  SkinTable table("kittest");
  AddImages(table, Present("all"));
  table.Join();
  CBButtonEx2 plain, hovering;
  MakeButton(plain, parent, 1, RECT{10, 10, 30, 20});
  MakeButton(hovering, parent, 2, RECT{50, 10, 70, 20});
  plain.SetImages("B_U", "B_D", "B_F", "B_X");
  hovering.SetImages("B_U", "B_D", "B_F", "B_X");
  hovering.SetHover(TRUE);
  plat::ui::InjectMouseMove(Centre(plain.m_hWnd));
  plat::ui::InjectMouseMove(Centre(hovering.m_hWnd));
  Pump();
  EXPECT_FALSE(plain.IsHovering());
  EXPECT_TRUE(hovering.IsHovering());
  const HCURSOR hand = LoadCursor(&parent, HCURSOR(CBButtonEx::kCursorId));
  EXPECT_NE(hand, HCURSOR(0));
  EXPECT_EQ(GetCursor(), hand);  // the program's hand
  RECT r;
  hovering.GetWindowRect(&r);
  EXPECT_EQ(ScreenAt(r.left + 1, r.top + 1), Colours().at("F"));
  // Off the button onto its parent: no mouse message reaches the button, its timer notices.
  plat::ui::InjectMouseMove(POINT{150, 80});
  Pump();
  hovering.SendMessage(WM_TIMER, CBButtonEx::kHoverTimer, 0);
  Pump();
  EXPECT_FALSE(hovering.IsHovering());
  // A tick queued before the hover ended (the timer may have fired already) starts nothing.
  hovering.SendMessage(WM_TIMER, CBButtonEx::kHoverTimer, 0);
  Pump();
  EXPECT_FALSE(hovering.IsHovering());
  EXPECT_EQ(ScreenAt(r.left + 1, r.top + 1), Colours().at("U"));
  // A tick still queued from before lights nothing while the pointer is away.
  hovering.SendMessage(WM_TIMER, CBButtonEx::kHoverTimer, 0);
  Pump();
  EXPECT_FALSE(hovering.IsHovering());
  plain.DestroyWindow();
  hovering.DestroyWindow();
}

TEST_F(SkinButtonTest, SubclassSkinTakesTheNamesFromTheControlText) {
  SkinTable table("kittest");
  table.Add("B_U", Colours().at("U"), 33, 17);
  table.Add("B_2U", Colours().at("2U"), 33, 17);
  table.Join();
  fw::TemplateTable templates{
      "kittest",
      {{700,
        "",
        200,
        100,
        {{WC_BUTTON, "B_", 1, 0, 0, 40, 16, BS_OWNERDRAW}, {WC_BUTTON, "NONE_", 2, 0, 30, 40, 16, BS_OWNERDRAW}}}}};
  fw::SetProgramTemplates(&templates);
  CDialog dlg(700);
  ASSERT_TRUE(dlg.Create(700));
  CBButtonEx2 named, missing;
  EXPECT_TRUE(named.SubclassSkin(1, &dlg));
  EXPECT_FALSE(missing.SubclassSkin(2, &dlg));
  RECT r;
  named.GetClientRect(&r);
  EXPECT_EQ(r.right, 33);
  EXPECT_EQ(r.bottom, 17);
  named.m_Mode = 1;
  EXPECT_EQ(At(DrawFace(named, ODS_SELECTED, 33, 17), 1, 1), Colours().at("2U"));
  dlg.DestroyWindow();
  fw::SetProgramTemplates(nullptr);
}

}  // namespace
