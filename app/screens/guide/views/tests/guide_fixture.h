// Guide views on the headless screen: an application, a document whose table the test fills
// by hand, and a frame of their own to put the guide's windows in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/guide/views/guide_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "platform/framework/app.h"
#include "platform/testing/window_fixture.h"

namespace guidetest {

// A programme "HHMM"-"HHMM" of `height` pixels on `channel` of `date`.
struct Prog {
  const char* date;
  const char* channel;
  const char* start;  // "" for an all-day filler
  const char* end;
  const char* title;
  unsigned height = 40;
  const char* detail = "";
  std::uint16_t genre = 0;
};

// Files the programmes as the build does (day, channel, hour slots) and retimes the slots.
void FillTable(guide::CEpgTable& table, std::initializer_list<Prog> programmes);

// The frame: stands for the content frame and remembers what the views asked of it.
class TestFrame : public CWnd, public guideview::IGuideContentFrame {
 public:
  void OnReserve() override { calls.push_back("reserve"); }
  void ReserveSelectedListItem() override { calls.push_back("reserve row"); }
  int GetEpgMode() const override { return mode; }
  void SetEpgMode(int m) override {
    calls.push_back("mode " + std::to_string(m));
    mode = m;
  }
  void ResetPanes() override {
    calls.push_back("reset");
    guideview::ResetGuidePanes(doc);
  }
  void MoveAutoReserveConditionUp() override { calls.push_back("up"); }
  void MoveAutoReserveConditionDown() override { calls.push_back("down"); }
  void DeleteAutoReserveCondition() override { calls.push_back("delete"); }
  void EditAutoReserveKeywords() override { calls.push_back("words"); }
  // The grid scrolls itself.
  bool ScrollProgramTable(int, int) override { return false; }
  int mode = 0;
  CDocument* doc = nullptr;
  std::vector<std::string> calls;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    commands.push_back(UINT(LOWORD(wp)));
    return CWnd::OnCommand(wp, lp);
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_APP + 2) selects.push_back({wp, lp});
    if (msg == WM_SETMESSAGESTRING)
      prompts.push_back(lp ? std::string(reinterpret_cast<const char*>(lp)) : "idle " + std::to_string(wp));
    return CWnd::WindowProc(msg, wp, lp);
  }
  std::vector<UINT> commands;
  std::vector<std::pair<WPARAM, LPARAM>> selects;  // the cells' selection messages
  std::vector<std::string> prompts;                // the status prompts the frame was given
};

class GuideViewTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A top-level window of `w` x `h` at the screen's origin to hold the views.
  HWND MakeFrame(int w, int h);
  // Binds a design library of the build ("TarvoRes00" ...) as the program's skin.
  void BindDesign(const std::string& design);
  // Writes a sample EPG folder of `days` days from the date and builds the document from it
  // (the clock set to noon of the first day).
  void BuildSample(int year, int month, int day, int days, int channels);
  // A view of class T as a child of the frame over `r`, on the document, initially updated.
  template <class T, class... Args>
  T* AddView(const RECT& r, UINT id = 0xE900, Args&&... args) {
    auto view = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = view.get();
    raw->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, r, frame_, id);
    fw::Adopt(std::move(view));
    doc_->AddView(raw);
    raw->OnInitialUpdate();
    return raw;
  }

  std::unique_ptr<CTarvoEPGApp> app_;
  std::unique_ptr<CTarvoEPGDoc> doc_;
  TestFrame* frame_ = nullptr;
  HWND frameWnd_ = nullptr;
};

}  // namespace guidetest
