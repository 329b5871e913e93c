// The application object's settings, folder and screen state: the machine-key-writable
// flag, the console session it started in, the cached shared folder, the values of the
// BIOS-string library, the display aspect code and the layout scale. The application
// object owns one and registers it with SetServices; the readers of
// settings_readers.h and the settings object use the registered one (a
// process-wide default until then).
#pragma once

#include <optional>
#include <string>

#include "platform/base/win_types.h"

namespace settings {

// The display aspect code for the machine value m_DisplayAspect and a screen size: the
// high digit is the setting (1-3), the low bit depends on whether the screen is exactly
// 1280 x 1024 (set for 2 and 3 there, set for 1 elsewhere); 0 for any other setting.
int DisplayAspectCode(DWORD aspectSetting, int screenWidth, int screenHeight);

struct UiScale {
  double x = 1.0;
  double y = 1.0;
};
// The layout scale for a screen size: 1.0/1.0 up to 1024 x 768, 1.125/1.125 up to
// 1152 x 864, else 1.25/1.272.
UiScale UiScaleFor(int screenWidth, int screenHeight);

class CSettingsServices {
 public:
  // Records the session the program runs in now.
  CSettingsServices();

  // The machine-key-writable flag: the write test runs on the first question and its
  // answer is kept. TestMachineKeyWritable runs it again (start-up) and keeps the answer.
  bool IsMachineKeyWritable();
  bool TestMachineKeyWritable();

  BOOL IsConsoleSession() const;

  // The shared data folder, computed on the first call that succeeds and kept.
  std::string GetSharedDataFolder();

  // Reads the three values of the BIOS-string library MTGTBIOS (ordinals 9, 10, 12); the
  // defaults (0, -1, -1) stay when the library or an export is missing. False then.
  bool LoadBiosValues();
  int ResolutionSwitchAllowed() const { return resolutionSwitch_; }
  int RecordDrive1() const { return recordDrive1_; }
  int RecordDrive2() const { return recordDrive2_; }
  void SetRecordDrives(int first, int second) {
    recordDrive1_ = first;
    recordDrive2_ = second;
  }

  // The display aspect code from the machine value m_DisplayAspect and the primary
  // screen's size; the layout scale from the same size. Both at start and on every size
  // change of the main view.
  void ReadDisplayAspect(int screenWidth, int screenHeight);
  int DisplayAspect() const { return displayAspect_; }
  void ComputeUiScale(int screenWidth, int screenHeight);
  UiScale Scale() const { return scale_; }

  // Whether the main TV pane's engine is a PCI board: the start takes it from the video view;
  // without a TV pane it counts as one.
  bool IsPciBoard() const { return pciBoard_; }
  void SetPciBoard(bool pci) { pciBoard_ = pci; }

 private:
  std::optional<bool> machineKeyWritable_;
  int consoleSession_ = 0;
  std::string sharedDataFolder_;
  int resolutionSwitch_ = 0;
  int recordDrive1_ = -1;
  int recordDrive2_ = -1;
  int displayAspect_ = 0;
  UiScale scale_;
  bool pciBoard_ = true;
};

// The registered services (the application's), else a process-wide default.
CSettingsServices& Services();
// Registers the application's services; null goes back to the default.
void SetServices(CSettingsServices* services);

}  // namespace settings
