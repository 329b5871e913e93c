/*
 * Creates the pane's buttons as child windows and owns them in a map keyed by command id, through
 * which Button() finds them later. A second map holds an on/off flag per id. The popup, marking
 * and image functions do nothing here.
 */
#include "app/video/pane/pane_controls.h"

namespace {

struct ButtonSpec {
  UINT id;
  const char* caption;
};
constexpr ButtonSpec kButtons[] = {{CVideoViewBase::kMiniPlayerCommand, "MiniScrenn"},
                                   {CVideoViewBase::kFullScreenCommand, "FullScreen"},
                                   {CVideoViewBase::kBigVideoCommand, "Top"},
                                   {CVideoViewBase::kVolumeCommand, "Volume"},
                                   {CVideoViewBase::kMuteCommand, "Mute"}};

}  // namespace

void CVideoViewBase::Controls::CreateButtons(CWnd* pane, CVideoContainer*) {
  for (const ButtonSpec& s : kButtons) {
    auto b = std::make_unique<CButton>();
    b->Create(s.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 32, 32}, pane, s.id);
    // The map owns the button from here on; creating the same id again deletes the earlier object.
    buttons[s.id] = std::move(b);
  }
}

void CVideoViewBase::Controls::CreateTunerButtons(CWnd* pane, CVideoContainer*) {
  for (const ButtonSpec& s : {ButtonSpec{kTv1Command, "TV1"}, ButtonSpec{kTv2Command, "TV2"}}) {
    auto b = std::make_unique<CButton>();
    b->Create(s.caption, WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{0, 0, 19, 19}, pane, s.id);
    buttons[s.id] = std::move(b);
  }
}

void CVideoViewBase::Controls::CreateVolumePopup(CWnd*, CVideoContainer*) {}

void CVideoViewBase::Controls::ShowVolumePopup(int, int) {}

void CVideoViewBase::Controls::MarkTunerButtons(int) {}

void CVideoViewBase::Controls::ReloadImages() {}

CWnd* CVideoViewBase::Controls::Button(UINT id) const {
  // find() leaves the map unchanged for an unknown id, and the caller gets null. The pointer stays
  // owned by the map.
  auto it = buttons.find(id);
  return it == buttons.end() ? nullptr : it->second.get();
}

bool CVideoViewBase::Controls::IsSecondSet(UINT id) const {
  // An id that was never set counts as off.
  auto it = secondSet.find(id);
  return it != secondSet.end() && it->second;
}

void CVideoViewBase::Controls::SetSecondSet(UINT id, bool on) { secondSet[id] = on; }
