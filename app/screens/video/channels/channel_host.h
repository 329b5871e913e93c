// What the channel windows (the guide's channel row, the channel list page, the channel
// panel) ask of the program around them: the video view's tuning, tuned source and input
// counts, the main frame's screen mode and arrow-key focus move, the reservation list's list
// page for the mode, and the programme being broadcast. The main window binds the program's
// answers (through its main frame and main view); a test binds its own with SetChannelHost.
#pragma once

#include <string>

#include "outside/chtable/channel_table.h"
#include "platform/base/win_types.h"

class CListPanelDlg;
class CTarvoEPGDoc;

namespace video {

class CChannelHost {
 public:
  // CVideoView::SelectChannel (code, n): nonzero when the pane tuned.
  virtual int SelectChannel(DWORD code, int n) = 0;
  // CVideoView::GetChannel (n): the number (or input code) the pane shows; 0 when none.
  virtual int GetChannel(int n) const = 0;
  // CVideoView::GetVideoInputCount; both stay as they were without a TV pane.
  virtual void GetVideoInputCount(WORD* composite, WORD* svideo, int kind) const = 0;
  // The main frame's screen mode, -1 without one.
  virtual int ScreenMode() const = 0;
  virtual int MoveFocusByArrow(UINT vk) = 0;
  // CReservedListWnd::GetListPageForMode; null without the window or a page for the mode.
  virtual CListPanelDlg* ListPageForMode() const = 0;
  // The title of the programme broadcast now on the channel; empty when there is none.
  virtual bool CurrentTitle(int number, std::string& title) const = 0;
  // The user's channel table and the program's document (the guide); null without them.
  virtual const chtable::CChannelTable* ChannelTable() const = 0;
  virtual const CTarvoEPGDoc* GuideDocument() const = 0;

 protected:
  ~CChannelHost() = default;
};

// The host the channel windows use: the one bound last, else the program's, else one that
// answers as a program without video, frame or reservation list would.
CChannelHost& ChannelHost();
// Binds a host (null: the program's again).
void SetChannelHost(CChannelHost* host);
// Binds the program's host (the main window, for its lifetime; null: none).
void SetProgramChannelHost(CChannelHost* host);

}  // namespace video
