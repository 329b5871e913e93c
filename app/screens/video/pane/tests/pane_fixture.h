// A container that records what the panes ask of it, the standard design's skin, and a
// parent window with one pane in it on the headless screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/common/app/skin_binding.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/pane/video_view_base.h"
#include "include/tarvores.h"
#include "platform/process/library.h"
#include "platform/testing/window_fixture.h"

namespace video::testing {

class FakeContainer : public CVideoContainer {
 public:
  HWND wnd = nullptr;
  HWND frame = nullptr;
  CVideoViewBase* current = nullptr;
  CVideoViewBase* library = nullptr;
  BOOL dual = FALSE, videoHidden = FALSE, miniOpen = FALSE, mainView = TRUE, bigVideo = FALSE, fenActive = FALSE;
  BOOL fenRequest = FALSE, mainViewAccepts = TRUE, modeAccepted = TRUE, dspSqueeze = FALSE;
  int muted = 0, mode = 1, pendingStep = 0, tuners = 2, panelFit = 0, reserved = 0;
  int recording[3] = {0, 0, 0};
  std::vector<int> queued, storedMutes, arrowMoves;
  std::vector<UINT> keys;  // key-down and system-key-down messages the container window got
  std::vector<std::pair<int, int>> modeRequests, mainViewRequests;
  std::vector<std::string> itemTexts;
  std::map<int, int> muteValues;
  int frontPanelUpdates = 0, miniPlayerOpens = 0, bigToggles = 0, fenReactivations = 0;
  // Overrides for skin bitmaps by name: a host BMP file.
  std::map<std::string, std::string> bitmapFiles;
  PFN_LoadTarvoResource loadResource = nullptr;
  PFN_GetTarvoColorForVideo videoColours = nullptr;

  HWND ContainerWnd() const override { return wnd; }
  CVideoViewBase* CurrentPane() const override { return current; }
  CVideoViewBase* LibraryPane() const override { return library; }
  void SetDualView(BOOL on) override { dual = on; }
  BOOL IsDualView() const override { return dual; }
  BOOL RequestMode(int m, int step) override {
    modeRequests.push_back({m, step});
    return modeAccepted;
  }
  int IsMuted() const override { return muted; }
  void SetMuteValue(int value, BOOL main) override { muteValues[main ? 1 : 2] = value; }
  void OpenMiniPlayer() override { ++miniPlayerOpens; }
  BOOL IsMiniPlayerOpen() const override { return miniOpen; }
  void UpdateMiniPlayerSurface() override {}
  void UpdateMiniPlayerButtons() override {}
  void UpdateFrontPanel() override { ++frontPanelUpdates; }
  int IsRecording(int tuner) const override { return tuner == 1 || tuner == 2 ? recording[tuner] : 0; }
  int GetTunerCount() const override { return tuners; }
  BOOL IsVideoHidden() const override { return videoHidden; }
  void SetVideoHidden(BOOL hidden) override { videoHidden = hidden; }
  void QueueLibraryRequest(int type) override { queued.push_back(type); }
  int IsReservedRecordingOn() const override { return reserved; }
  int IsBlankScreenEnabled() const override { return 0; }
  int IsBlankScreenShown() const override { return 0; }
  void ToggleBlankScreen(int) override {}
  void SetCurrentItemText(const std::string& text) override { itemTexts.push_back(text); }
  void ForwardLibraryMessage(WPARAM, LPARAM) override {}
  CCdAudioPlayer* GetCdAudioPlayer() const override { return nullptr; }
  void FillLibraryMenu(video::SurfaceMenuState*) const override {}
  // The facade's screen operations go to the current pane, as the video view's do.
  void SetVideoSize(int cx, int cy) override {
    if (current) current->SetVideoSize(cx, cy);
  }
  int GetScreenFit(int* capability, int* mode) override {
    if (current) current->GetScreenFit(capability, mode);
    return 0;
  }
  int SetScreenFit(int m) override {
    if (current) current->SetScreenFit(m);
    return 0;
  }
  HWND MainFrameWnd() const override { return frame; }
  int ScreenMode() const override { return mode; }
  int PendingStep() const override { return pendingStep; }
  BOOL IsFenFullScreenRequested() const override { return fenRequest; }
  BOOL IsFenActive() const override { return fenActive; }
  void ReactivateFenPanel() override { ++fenReactivations; }
  BOOL HasMainView() const override { return mainView; }
  BOOL IsBigVideo() const override { return bigVideo; }
  void ToggleBigVideo() override { ++bigToggles; }
  BOOL MainViewRequestMode(int m, int step) override {
    mainViewRequests.push_back({m, step});
    return mainViewAccepts;
  }
  BOOL HasTvSupport() const override { return TRUE; }
  int PanelFitCapability() const override { return panelFit; }
  BOOL IsDspSqueeze() const override { return dspSqueeze; }
  int GetChannelCount() const override { return 12; }
  void StoreMute(int mute) override { storedMutes.push_back(mute); }
  int MoveFocusByArrow(UINT vk) override {
    arrowMoves.push_back(int(vk));
    return 1;
  }
  HBITMAP LoadSkinBitmap(const char* name) const override;
  void GetVideoColours(COLORREF* background, COLORREF* text) const override {
    *background = RGB(16, 16, 48), *text = RGB(255, 255, 255);
    if (videoColours) videoColours(nullptr, background, text, nullptr);
  }
};

// A pane as the container makes one: the standard design bound, a frame window holding a
// container window holding the pane.
class PaneTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes the pane (a library engine unless told) at `r` in the container window.
  CVideoViewBase* MakePane(RECT r = {0, 0, 600, 420}, unsigned kind = kAvDeckKindLibrary, int index = 2);

  FakeContainer container_;
  shell::SkinFunctions kitSkin_;  // the kit's loader: the container's bitmaps
  HMODULE skin_ = nullptr;
  HWND frame_ = nullptr;
  HWND containerWnd_ = nullptr;
  CVideoViewBase* pane_ = nullptr;
};

}  // namespace video::testing
