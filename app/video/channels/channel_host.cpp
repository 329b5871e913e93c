/*
 * Answers the channel windows' requests by passing them to the running program's video view, main
 * frame, reserved list and guide document. ChannelHost() gives the host that was bound, or else
 * the program's own, which looks its targets up anew on each call and keeps no pointers, so it can
 * be used while the program's windows come and go.
 */
#include "app/video/channels/channel_host.h"

#include "app/guide/reserve/reserved_list_wnd.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/tarvo_epg_app.h"
#include "app/shell/frame/tarvo_epg_doc.h"
#include "app/shell/frame/tarvo_epg_view.h"
#include "app/video/view/video_view.h"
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
  // A view object without a window counts as absent, so callers need only a null test.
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
    // Without a video view both counts stay untouched, so the caller must set them beforehand.
    if (CVideoView* video = VideoView()) video->GetVideoInputCount(composite, svideo, kind);
  }
  int ScreenMode() const override {
    CTarvoEPGApp* app = TarvoApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    // -1 stands for no main frame.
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
    // The title is written only when a programme is found; on false it keeps its old text.
    const shell::CurrentProgram now = shell::FindCurrentProgram(doc->m_EpgTable, number, plat::GetLocalTime());
    if (!now.program) return false;
    title = now.program->text;
    return true;
  }
};

}  // namespace

const CTarvoEPGDoc* GuideDocument() {
  CTarvoEPGApp* app = TarvoApp();
  if (!app) return nullptr;
  if (app->m_pDoc) return app->m_pDoc;
  // The start tasks run inside the template's open, before the application takes the document.
  return app->m_pView ? dynamic_cast<const CTarvoEPGDoc*>(app->m_pView->GetDocument()) : nullptr;
}

namespace {

ProgramHost gProgramHost;
CChannelHost* gBound = nullptr;

}  // namespace

CChannelHost& ChannelHost() { return gBound ? *gBound : gProgramHost; }

// The host is not owned and must outlive its binding; null brings back the program's own.
void SetChannelHost(CChannelHost* host) { gBound = host; }

}  // namespace video
