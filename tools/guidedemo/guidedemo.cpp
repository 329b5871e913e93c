// guidedemo [--design TarvoRes0N.DLL]
// The programme guide's windows on the machine of TARVO_MACHINE_ROOT (the demo machine): the
// date bar, the mode buttons, the hour column and the grid, the search pane and its result
// list, and the button bar, in a frame that stands for the content frame until the main view
// holds them. For people who work on the guide, on the desktop or driven by a script
// (shots.txt: the grid, a day change and a selection, a search).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/screens/guide/views/date_bar_view.h"
#include "app/screens/guide/views/epg_bars.h"
#include "app/screens/guide/views/guide_frame.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/reserve_list_view.h"
#include "app/screens/guide/views/time_view.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/main_window/resources/program_resources.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/dialog.h"
#include "platform/fs/known_folders.h"

// The search condition pane, made apart: its header and the skin buttons' both name the
// focus report message.
CView* MakeSearchPane(CDocument* doc, CWnd* parent, const RECT& r, UINT id);

namespace {

using namespace guideview;

constexpr int kWidth = 1024, kHeight = 768;

class CGuideFrame : public CWnd, public IGuideContentFrame {
 public:
  explicit CGuideFrame(CTarvoEPGDoc* doc) : doc_(doc) {}
  template <class T, class... Args>
  T* Add(const RECT& r, UINT id, Args... args) {
    auto view = std::make_unique<T>(args...);
    T* raw = view.get();
    raw->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, r, this, id);
    fw::Adopt(std::move(view));
    doc_->AddView(raw);
    return raw;
  }
  void Build() {
    const int bar = CDateBarView::BarSize(true).cy, hours = doc_->m_HourColumnWidth;
    dates_ = Add<CDateBarView>(CRect(0, 0, kWidth, bar), 0xE901, 1);  // across the top
    modes_ = Add<CEpgModeView>(CRect(0, bar, hours + 100, kHeight - 40), 0xE902);
    const int left = hours + 100;
    hours_ = Add<CTimeView>(CRect(left, bar, left + hours, kHeight - 40), 0xE903);
    grid_ = Add<CProgramListView>(CRect(left + hours, bar, kWidth, kHeight - 40), 0xE904);
    pane_ = MakeSearchPane(doc_, this, CRect(left, bar, left + 220, kHeight - 40), 0xE905);
    results_ = Add<CReserveListView>(CRect(left + 220, bar, kWidth, kHeight - 40), 0xE906);
    buttons_ = Add<CEpgBtnBarView>(CRect(0, kHeight - 40, kWidth, kHeight), 0xE907);
    buttons_->SetOwnerFrame(this);
    for (CView* v : std::vector<CView*>(doc_->Views())) v->OnInitialUpdate();
    SetEpgMode(0);
  }
  void OnReserve() override { std::printf("guidedemo: reserve\n"); }
  void ReserveSelectedListItem() override { std::printf("guidedemo: reserve a search row\n"); }
  int GetEpgMode() const override { return mode_; }
  void SetEpgMode(int mode) override {
    mode_ = mode == 1 ? 1 : 0;
    for (CWnd* w : {static_cast<CWnd*>(hours_), static_cast<CWnd*>(grid_)}) w->ShowWindow(mode_ == 0 ? SW_SHOW : SW_HIDE);
    for (CWnd* w : {static_cast<CWnd*>(pane_), static_cast<CWnd*>(results_)})
      w->ShowWindow(mode_ == 1 ? SW_SHOW : SW_HIDE);
    modes_->SetMode(mode_);
  }
  void ResetPanes() override { ResetGuidePanes(doc_); }
  void MoveAutoReserveConditionUp() override {}
  void MoveAutoReserveConditionDown() override {}
  void DeleteAutoReserveCondition() override {}
  void EditAutoReserveKeywords() override {}
  // The grid scrolls itself.
  bool ScrollProgramTable(int, int) override { return false; }

 protected:
  void OnClose() override { PostQuitMessage(0); }

 private:
  CTarvoEPGDoc* doc_;
  int mode_ = 0;
  CDateBarView* dates_ = nullptr;
  CEpgModeView* modes_ = nullptr;
  CTimeView* hours_ = nullptr;
  CProgramListView* grid_ = nullptr;
  CView* pane_ = nullptr;
  CReserveListView* results_ = nullptr;
  CEpgBtnBarView* buttons_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  std::string design = "TarvoRes00.DLL";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--design") && i + 1 < argc) {
      design = argv[++i];
    } else {
      std::fprintf(stderr, "usage: guidedemo [--design TarvoRes0N.DLL]\n");
      return 2;
    }
  }
  plat::res::SetProgramResources(&shell::ProgramResources());
  fw::RegisterFrameworkClasses();
  CTarvoEPGApp app;
  std::string folder;
  settings::GetProgramFolder(folder);
  app.m_Skin.folder = folder;
  if (!app.m_Skin.LoadResourceLibrary(folder + "\\" + design)) {
    std::fprintf(stderr, "guidedemo: %s does not load\n", design.c_str());
    return 1;
  }
  app.m_ChannelTable.Load(chtable::GetChannelTablePath());
  CTarvoEPGDoc doc(&app);
  if (!doc.OnNewDocument()) return 1;

  WNDCLASS wc;
  wc.lpszClassName = "GuideDemo";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClass(&wc);
  auto frame = std::make_unique<CGuideFrame>(&doc);
  frame->CreateEx(0, "GuideDemo", "guidedemo", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight),
                  nullptr, 0);
  CGuideFrame* raw = fw::Adopt(std::move(frame));
  raw->Build();
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    if (!plat::ui::WalkPreTranslateTree(nullptr, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  if (IsWindow(raw->m_hWnd)) raw->DestroyWindow();
  return 0;
}
