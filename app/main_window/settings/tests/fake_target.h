// A running program that only writes down what the sheet tells it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/common/settings/settings_mirror.h"
#include "app/main_window/settings/settings_target.h"

namespace sheet::testing {

// Stands in for the running program behind the settings sheet and keeps a log instead of acting.
// The getters answer from the public fields, which a test sets before it opens the sheet. The
// setters and refresh requests each append one line of text to calls: a short name, then the
// arguments in order, parted by spaces. Tests look these lines up afterwards with Has or
// HasPrefix. Nothing here empties the log, so a test that needs an empty one takes a fresh object.
class FakeTarget : public CSettingsTarget {
 public:
  bool tvPane = false, recording = false, mainView = true, fenPanel = false, levelAccepted = true;
  int mode = 1, ratingRead = -1;
  bool audioChip = true, spdif = false, decodeEngine = false;
  int audioCapabilities = 0;
  // Unset and set-but-empty are different answers; both catalogues start unset.
  std::optional<std::vector<CatalogueTop>> sounds, pictures;
  std::vector<std::string> keywords;
  std::vector<std::string> calls;

  HWND VideoWindow() const override { return nullptr; }
  bool IsTvPaneCurrent() const override { return tvPane; }
  bool HasAudioChip() const override { return audioChip; }
  discs::ParentalPasswordAccess ParentalPassword() override { return {}; }
  int GetDvdAudioCapabilities() const override { return audioCapabilities; }
  bool SpdifPresent() const override { return spdif; }
  bool HasDvdDecodeEngine() const override { return decodeEngine; }
  std::optional<std::vector<CatalogueTop>> Catalogue(bool p) const override { return p ? pictures : sounds; }
  std::vector<std::string> GuideKeywords() const override { return keywords; }
  bool IsRecording() const override { return recording; }
  int ScreenMode() const override { return mode; }
  bool HasMainView() const override { return mainView; }
  bool HasFenPanel() const override { return fenPanel; }
  void SetPicture(int b, int c, int h, int s) override { Call("picture", b, c, h, s); }
  void SetVoiceMode(int m) override { Call("voice", m); }
  // The speed is logged in whole tenths, with 0.5 added so that the cut to int rounds to the
  // nearest: index 2 at 1.2 gives "speed 2 12".
  void SetPlaySpeedValue(int i, double s) override { Call("speed", i, int(s * 10 + 0.5)); }
  void SetBufferMinutes(int m) override { Call("bufferMinutes", m); }
  void SetBufferFolder(const std::string& f) override { calls.push_back("bufferFolder " + f); }
  void SetRecordFolder(const std::string& f) override { calls.push_back("recordFolder " + f); }
  void SetRecLevel(int l) override { Call("recLevel", l); }
  void SetAudioSamplingRate(int i) override { Call("sampling", i); }
  void SetDvdAudioOutput(int c) override { Call("dvdAudio", c); }
  bool SetDvdParentalLevel(int l) override {
    // Logged before the answer is given, so a refused level still leaves its line.
    Call("parental", l);
    return levelAccepted;
  }
  // Not tied to SetDvdParentalLevel: whatever level was sent, this stays -1 until a test sets
  // ratingRead.
  int GetDvdRatingCode() const override { return ratingRead; }
  void SetMusicFolder(const std::string& c, int id) override { calls.push_back("music " + c + " " + std::to_string(id)); }
  void SetSlideFolder(const std::string& p) override { calls.push_back("slideFolder " + p); }
  void SetSlideInterval(int s) override { Call("slideInterval", s); }
  void RefreshContentReservations() override { calls.push_back("refreshContent"); }
  void RefreshReservedList() override { calls.push_back("refreshList"); }
  void RefreshGuide() override { calls.push_back("refreshGuide"); }
  void SetLibrarySlideFolder(const std::string& c) override { calls.push_back("librarySlide " + c); }
  void SetFenMusicFolder(const std::string& c, int id) override { calls.push_back("fenMusic " + c + " " + std::to_string(id)); }
  void SelectDesign(const settings::CSettingsMirror& r) override {
    calls.push_back("design " + std::to_string(r.m_MultLayout) + " " + r.m_ResDLLName);
  }
  void RequestChannelSetupAtExit() override { calls.push_back("channelSetup"); }

  // Compares whole lines, arguments included: "voice 1" does not match a logged "voice 12".
  bool Has(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
  // rfind from position 0 can match only at the start of a line. Short prefixes are ambiguous:
  // "rec" matches both "recLevel" and "recordFolder" lines.
  bool HasPrefix(const std::string& prefix) const {
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  }

 private:
  template <class... A>
  void Call(const char* name, A... a) {
    // The fold appends each argument after a space, left to right. std::to_string would write a
    // double with six decimals, so callers pass whole numbers.
    std::string s = name;
    ((s += " " + std::to_string(a)), ...);
    calls.push_back(s);
  }
};

}  // namespace sheet::testing
