/*
 * Keeps two host pointers, the program's own and one bound over it, and picks between them at the
 * moment a caller asks. With neither set, a static host answers with zero, -1, null or false, so
 * callers get a reference without a null check. Neither pointer owns its host.
 */
#include "app/screens/video/channels/channel_host.h"

#include "app/common/kit/lists/focus_by_arrow.h"

namespace video {

namespace {

// No program around the windows (a window alone): no video, no frame, no reservation list.
class NoProgramHost : public CChannelHost {
 public:
  int SelectChannel(DWORD, int) override { return 0; }
  int GetChannel(int) const override { return 0; }
  void GetVideoInputCount(WORD*, WORD*, int) const override {}
  int ScreenMode() const override { return -1; }
  int MoveFocusByArrow(UINT vk) override { return ::MoveFocusByArrow(vk); }
  CListPanelDlg* ListPageForMode() const override { return nullptr; }
  bool CurrentTitle(int, std::string&) const override { return false; }
  const chtable::CChannelTable* ChannelTable() const override { return nullptr; }
  const CTarvoEPGDoc* GuideDocument() const override { return nullptr; }
};

NoProgramHost gNoProgram;
CChannelHost* gProgram = nullptr;
CChannelHost* gBound = nullptr;

}  // namespace

// Chosen anew at each call, so a reference kept across a rebind still names the earlier host.
CChannelHost& ChannelHost() { return gBound ? *gBound : gProgram ? *gProgram : gNoProgram; }

void SetChannelHost(CChannelHost* host) { gBound = host; }

void SetProgramChannelHost(CChannelHost* host) { gProgram = host; }

}  // namespace video
