// What the settings sheet tells the running program when its values are applied: the video
// view's engine settings, the guide, the reservation lists, the library, the home screen and
// the design. The main view answers every operation (a part that does not exist yet takes
// its stored value when it is made); tests give a recorder of their own.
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
  virtual HWND VideoWindow() const = 0;  // owner of the notices without the sheet
  virtual bool IsTvPaneCurrent() const = 0;
  virtual bool IsRecording() const = 0;  // the current pane
  virtual int ScreenMode() const = 0;
  virtual bool HasMainView() const = 0;
  virtual bool HasFenPanel() const = 0;
  virtual bool HasAudioChip() const = 0;

  // --- the video view ----------------------------------------------------------------------------
  virtual void SetPicture(int brightness, int contrast, int hue, int saturation) = 0;
  virtual void SetVoiceMode(int mode) = 0;  // 1 main, 2 second, 3 both
  virtual void SetPlaySpeedValue(int index, double speed) = 0;
  virtual void SetBufferMinutes(int minutes) = 0;
  virtual void SetBufferFolder(const std::string& folder) = 0;
  virtual void SetRecordFolder(const std::string& folder) = 0;
  virtual void SetRecLevel(int level) = 0;
  virtual void SetAudioSamplingRate(int index) = 0;
  // The DVD engine's audio output, and the shown pane's output button with it.
  virtual void SetDvdAudioOutput(int code) = 0;
  // The DVD engine's parental level; false when it refused (or there is no DVD pane). The
  // level it reads back, negative when unknown.
  virtual bool SetDvdParentalLevel(int level) = 0;
  virtual int GetDvdRatingCode() const = 0;
  // The DVD engine's parental password, compared where it is kept and never handed out.
  virtual discs::ParentalPasswordAccess ParentalPassword() = 0;
  virtual int GetDvdAudioCapabilities() const = 0;
  virtual bool SpdifPresent() const = 0;
  virtual bool HasDvdDecodeEngine() const = 0;  // the drive choice is then the engine's
  // The media library's sound (or picture) catalogue as top nodes and their children; nothing
  // when the catalogue cannot be reached.
  virtual std::optional<std::vector<CatalogueTop>> Catalogue(bool pictures) const = 0;
  // The search words of the guide's programme table.
  virtual std::vector<std::string> GuideKeywords() const = 0;
  virtual void SetMusicFolder(const std::string& category, int id) = 0;
  virtual void SetSlideFolder(const std::string& path) = 0;
  virtual void SetSlideInterval(int seconds) = 0;

  // --- the other screens ------------------------------------------------------------------------
  virtual void RefreshContentReservations() = 0;  // the content frame's lists
  virtual void RefreshReservedList() = 0;         // the reservation list beside the video
  virtual void RefreshGuide() = 0;
  virtual void SetLibrarySlideFolder(const std::string& category) = 0;
  virtual void SetFenMusicFolder(const std::string& category, int id) = 0;
  // The design (and the layout) chosen again from the record: the main view is made anew
  // when the layout or the loaded design changes.
  virtual void SelectDesign(const settings::CSettingsMirror& record) = 0;
  // The channel set-up accepted on the TV page: run it when the program ends.
  virtual void RequestChannelSetupAtExit() = 0;
};

}  // namespace sheet
