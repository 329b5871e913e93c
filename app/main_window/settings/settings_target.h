// What the settings sheet tells the running program when its values are applied: the video
// view's engine settings, the guide, the reservation lists, the library, the home screen and
// the design. The main view answers it; tests give a recorder of their own. Every call on a
// part that does not exist does nothing.
#pragma once

#include <string>

#include <optional>
#include <vector>

#include "app/main_window/settings/page_rules.h"
#include "app/screens/video/discs/dialogs/disc_access.h"
#include "platform/ui/messages.h"

namespace settings {
struct CSettingsMirror;
}

namespace sheet {

class CSettingsTarget {
 public:
  virtual ~CSettingsTarget() = default;

  // --- what the notices depend on --------------------------------------------------------------
  virtual HWND VideoWindow() const { return nullptr; }  // owner of the notices without the sheet
  virtual bool IsTvPaneCurrent() const { return false; }
  virtual bool IsRecording() const { return false; }  // the current pane
  virtual int ScreenMode() const { return -1; }
  virtual bool HasMainView() const { return false; }
  virtual bool HasFenPanel() const { return false; }
  virtual bool HasAudioChip() const { return true; }

  // --- the video view ----------------------------------------------------------------------------
  virtual void SetPicture(int /*brightness*/, int /*contrast*/, int /*hue*/, int /*saturation*/) {}
  virtual void SetVoiceMode(int /*mode*/) {}  // 1 main, 2 second, 3 both
  virtual void SetPlaySpeedValue(int /*index*/, double /*speed*/) {}
  virtual void SetBufferMinutes(int /*minutes*/) {}
  virtual void SetBufferFolder(const std::string& /*folder*/) {}
  virtual void SetRecordFolder(const std::string& /*folder*/) {}
  virtual void SetRecLevel(int /*level*/) {}
  virtual void SetAudioSamplingRate(int /*index*/) {}
  virtual void SetDvdAudioOutput(int /*code*/) {}
  // The engine's parental level; false when it refused. The level it reads back, negative
  // when unknown.
  virtual bool SetDvdParentalLevel(int /*level*/) { return false; }
  virtual int GetDvdRatingCode() const { return -1; }
  // The DVD engine's parental password, compared where it is kept and never handed out.
  virtual discs::ParentalPasswordAccess ParentalPassword() { return {}; }
  virtual int GetDvdAudioCapabilities() const { return 0; }
  virtual bool SpdifPresent() const { return false; }
  virtual bool HasDvdDecodeEngine() const { return false; }  // the drive choice is then the engine's
  // The media library's sound (or picture) catalogue as top nodes and their children; empty
  // when the catalogue cannot be reached.
  virtual std::optional<std::vector<CatalogueTop>> Catalogue(bool /*pictures*/) const { return std::nullopt; }
  // The search words of the guide's programme table.
  virtual std::vector<std::string> GuideKeywords() const { return {}; }
  virtual void SetMusicFolder(const std::string& /*category*/, int /*id*/) {}
  virtual void SetSlideFolder(const std::string& /*path*/) {}
  virtual void SetSlideInterval(int /*seconds*/) {}

  // --- the other screens ------------------------------------------------------------------------
  virtual void RefreshContentReservations() {}  // the content frame's lists
  virtual void RefreshReservedList() {}         // the reservation list beside the video
  virtual void RefreshGuide() {}
  virtual void SetLibrarySlideFolder(const std::string& /*category*/) {}
  virtual void SetFenMusicFolder(const std::string& /*category*/, int /*id*/) {}
  // The design (and the layout) chosen again from the record: the main view is made anew
  // when the layout or the loaded design changes.
  virtual void SelectDesign(const settings::CSettingsMirror& /*record*/) {}
  // The channel set-up accepted on the TV page: run it when the program ends.
  virtual void RequestChannelSetupAtExit() {}
};

}  // namespace sheet
