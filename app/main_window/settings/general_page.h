// The general page "全般": layout, docked mini screen, full-screen options, silent recording
// and the design, one for all day or three by the time of day, chosen from swatch lists.
#pragma once

#include "app/main_window/settings/design_list.h"
#include "app/main_window/settings/settings_save.h"
#include "platform/framework/property_sheet.h"

namespace sheet {

class CSettingGNRLDlg : public CPropertyPage {
 public:
  static constexpr UINT kTemplateId = 671;
  enum : UINT {
    kHorizontal = 1194, kVertical = 1196, kOneDesign = 1221, kByTime = 1222,
    kAppBar = 1204, kSilentRec = 1077, kSqueeze = 1200, kSqueeze2 = 1203,
    kOneList = 1197, kDayList = 1201, kNightList = 1202, kLateList = 1205,
    kDayLabel = 1223, kNightLabel = 1224, kLateLabel = 1225, kDayTime = 1226, kNightTime = 1227, kLateTime = 1228,
  };

  struct Env {
    std::vector<std::string> libraries;  // the design files beside the program
    COLORREF loadedBackground = 0;       // the loaded design's first background colour
    bool hasMainView = true;
    bool resolutionSwitch = true;  // the start-up model value allows 1024x768
    bool tvSupported = true;
    std::function<void(const std::string&)> show;  // a message box
  };

  CSettingGNRLDlg(SheetValues& values, Env env);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

  const DesignScan& Scan() const { return scan_; }
  CColorComboBox& List(UINT id);

 private:
  void Changed();
  void OnOneDesign();
  void OnByTime();
  void EnableDesignControls();
  SheetValues& values_;
  Env env_;
  DesignScan scan_;
  CColorComboBox one_, day_, night_, late_;
};

}  // namespace sheet
