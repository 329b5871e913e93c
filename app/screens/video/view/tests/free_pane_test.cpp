// The TV pane the channel strip may take: one that records nothing, whether the recording is
// reserved (its slot busy) or one-touch (its slot idle).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/video_view.h"
#include "app/screens/video/view/tests/fake_video_hosts.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace {

// A pane whose recording state is set by the test and which logs its kind at each button update,
// so the log shows which panes the search touched and in what order.
class RecordingPane : public CVideoViewBase {
 public:
  explicit RecordingPane(std::vector<int>* updated) : updated_(updated) {}
  int IsRecording() override { return recording; }
  void UpdateButtons(int flag) override {
    updated_->push_back(GetViewKind());
    CVideoViewBase::UpdateButtons(flag);
  }
  int recording = 0;

 private:
  // Shared by the panes and owned by the fixture, so one list keeps their updates in call order.
  std::vector<int>* updated_;
};

using Host = video::testing::FakeVideoHosts;

class FreePaneTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
    view_ = new CVideoView;
    host_.mode = 5;  // the Fen screen, where the strip asks
    // Hosts and pane factory are set before Create, so the panes made for the window are the
    // recording ones.
    view_->SetHosts(host_.Hosts());
    view_->SetPaneFactory([this](int, int) { return std::make_unique<RecordingPane>(&updated_); });
    ASSERT_TRUE(view_->Create(WS_VISIBLE, RECT{23, 48, 549, 404}, CWnd::FromHandle(parent_), 0));
    Pump();
  }
  void TearDown() override {
    // The view goes before its parent window, and its own window before the object. The check
    // covers a Create that failed or a window already gone.
    if (view_->m_hWnd) view_->DestroyWindow();
    delete view_;
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  // The cast holds because the factory makes nothing but RecordingPane.
  RecordingPane* Pane(int kind) { return static_cast<RecordingPane*>(view_->GetChildView(kind)); }

  Host host_;
  HWND parent_ = nullptr;
  CVideoView* view_ = nullptr;
  std::vector<int> updated_;
};

// The main pane is tried first and the search ends at the first free one, so an idle main leaves
// {1} in the log and a recording main leaves {1, 2}. The slot does not decide: state 3 without a
// recording is still free, and a recording with slot 0 is not.
TEST_F(FreePaneTest, OnlyAPaneThatRecordsNothingIsFree) {
  struct Case {
    const char* what;
    int mainRecording, mainSlot, secondRecording, secondSlot;
    int freeKind;  // 0: none
    std::vector<int> updated;
  } const cases[] = {
      {"both idle", 0, 0, 0, 0, 1, {1}},
      {"main armed, not yet recording", 0, 3, 0, 0, 1, {1}},
      {"main records a reservation", 1, 5, 0, 0, 2, {1, 2}},
      {"main records one-touch", 1, 0, 0, 0, 2, {1, 2}},
      {"both record one-touch", 1, 0, 1, 0, 0, {1, 2}},
      {"main reserved, second one-touch", 1, 5, 1, 0, 0, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pane(1)->recording = c.mainRecording;
    Pane(2)->recording = c.secondRecording;
    host_.slots[0] = c.mainSlot;
    host_.slots[1] = c.secondSlot;
    // Drops updates from window creation and earlier rows, so the log holds this search alone.
    updated_.clear();
    CVideoViewBase* pane = view_->GetFreeTvPane();
    EXPECT_EQ(pane ? pane->GetViewKind() : 0, c.freeKind);
    EXPECT_EQ(updated_, c.updated);
  }
}

}  // namespace
