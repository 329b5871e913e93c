// The reservation list window made in a test: every hook answered as a program without a
// main frame, content frame or library would answer, and a recorder without a video view.
// A test sets the hooks it looks at after Fill.
#pragma once

#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "outside/chtable/channel_table.h"

namespace guide::testing {

struct ListWiring {
  FakeRecorder recorder;
  chtable::CChannelTable channels;

  void Fill(CReservedListWnd& list) {
    CReservedListWnd::Hooks& h = list.hooks();
    h.screenMode = [] { return 0; };
    h.startSlotIfIdle = [](int) {};
    h.slotState = [](int) { return 0; };
    h.fillReservationRecord = [](EpgReservation&, int) { return false; };
    h.refreshContentFrame = [] { return false; };
    h.updateAutoStatus = [] {};
    h.reserveSelectedProgramme = [] {};
    h.moveFocusByArrow = [](UINT) {};
    h.wideLayout = [] { return false; };
    h.notifyRemote = [](int) {};
    h.videoView = []() -> CWnd* { return nullptr; };
    h.fadeCover = [](HWND, const RECT&, COLORREF) { return false; };
    h.channels = &channels;
    h.folderCaptions = [] { return std::vector<std::string>{}; };
    list.SetRecorder(recorder);
  }
};

}  // namespace guide::testing
