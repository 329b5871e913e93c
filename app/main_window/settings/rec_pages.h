// The recording page (folders, DVD-RAM drive, warning, quality, level, sampling, expiry of
// automatic reservations) and the quality page (the three bit rates), shown on models with TV.
#pragma once

#include "app/main_window/settings/page_rules.h"
#include "app/main_window/settings/sheet_page.h"

namespace sheet {

class CSettingRecDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 502;
  enum : UINT {
    kFolder = 1523, kFolder2 = 1524, kBrowse = 1575, kBrowse2 = 1576, kDrive = 1175, kVrRec = 1077,
    kWarnHours = 1546, kWarnHoursSpin = 1548, kWarnMinutes = 1547, kWarnMinutesSpin = 1549,
    kQuality = 1157, kLevel = 1550, kLevelSpin = 1554, kAudio = 1151, kRemind = 1553, kNoTs = 1205,
    kLpcm = 1078, kExpiry = 1079, kDays = 1246, kDaysSpin = 1245,
  };

  CSettingRecDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void TakeTyped() override;
  void ShowSpins() override;

 private:
  void OnExpiry();
  void OnBrowse();
  void OnBrowse2();
  void OnChanged() { Changed(); }
  Length warn_{0, 5};
  bool daysSet_ = false;  // the days text has held a value
};

class CSettingTrqDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 568;
  enum : UINT { kStandard = 1159, kHigh = 1087, kHighLabel = 1172, kLong = 1092 };

  CSettingTrqDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnChanged() { Changed(); }
};

}  // namespace sheet
