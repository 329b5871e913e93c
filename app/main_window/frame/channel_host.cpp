/*
 * Answers the channel windows by forwarding their questions to the application, the main view, the
 * video view and the reservation list. Nothing is cached: the path from the application object
 * down to the target is walked again at each call, so views can come and go in between. Where a
 * link on that path is missing, a getter gives a neutral result such as 0, -1, null or false. One
 * object without state of its own serves every caller.
 */
#include "app/main_window/frame/channel_host.h"

#include "app/screens/video/channels/channel_host.h"

#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/time.h"

namespace video {

namespace {

CTarvoEPGView* MainView() {
  CTarvoEPGApp* app = TarvoApp();
  return app ? app->m_pView : nullptr;
}

CVideoView* VideoView() {
  CTarvoEPGView* view = MainView();
  CVideoView* video = view ? view->VideoView() : nullptr;
  // A view object without a window counts as no view, so the methods below need only a null test.
  return video && video->m_hWnd ? video : nullptr;
}

class ProgramHost : public CChannelHost {
 public:
  int SelectChannel(DWORD code, int n) override {
    CVideoView* video = VideoView();
    return video ? video->SelectChannel(code, n) : 0;
  }
  int GetChannel(int n) const override {
    CVideoView* video = VideoView();
    return video ? video->GetChannel(n) : 0;
  }
  void GetVideoInputCount(WORD* composite, WORD* svideo, int kind) const override {
    // Without a video view nothing is written, and both counts keep what the caller put there.
    if (CVideoView* video = VideoView()) video->GetVideoInputCount(composite, svideo, kind);
  }
  int ScreenMode() const override {
    CTarvoEPGApp* app = TarvoApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    // -1 lies outside the modes 0 to 5 that SetLayout accepts, so it cannot be taken for a screen.
    return frame ? frame->m_CurrentMode : -1;
  }
  int MoveFocusByArrow(UINT vk) override { return CMainFrame::MoveFocusByArrow(vk); }
  CListPanelDlg* ListPageForMode() const override {
    CTarvoEPGView* view = MainView();
    CReservedListWnd* list = view ? view->m_pReservedList : nullptr;
    return list && list->m_hWnd ? list->GetListPageForMode() : nullptr;
  }
  bool CurrentTitle(int number, std::string& title) const override {
    // The main frame's lookup, on the document the channel windows read.
    const CTarvoEPGDoc* doc = GuideDocument();
    if (!doc) return false;
    const shell::CurrentProgram now = shell::FindCurrentProgram(doc->m_EpgTable, number, plat::GetLocalTime());
    // A channel can be found and still have a gap now; the title is then left untouched.
    if (!now.program) return false;
    title = now.program->text;
    return true;
  }
  const chtable::CChannelTable* ChannelTable() const override {
    CTarvoEPGApp* app = TarvoApp();
    return app ? &app->m_ChannelTable : nullptr;
  }
  const CTarvoEPGDoc* GuideDocument() const override {
    CTarvoEPGApp* app = TarvoApp();
    return app ? app->Document() : nullptr;
  }
};

ProgramHost gProgramHost;

}  // namespace

CChannelHost& ProgramChannelHost() { return gProgramHost; }

}  // namespace video
