// The TV page (picture, sound channel, channel set-up) and the playback page (speeds,
// time-shift length and folder, seek step), shown on models with TV.
#pragma once

#include "app/main_window/settings/page_rules.h"
#include "app/main_window/settings/sheet_page.h"

namespace sheet {

class CSettingTVDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 500;
  enum : UINT {
    kBrightness = 1578, kContrast = 1579, kHue = 1581, kSaturation = 1580,
    kMain = 1531, kSecond = 1532, kBoth = 1533, kChannelSetup = 1135,
  };
  // The question before the channel set-up (the program must end for it).
  static constexpr const char* kChannelSetupQuestion =
      "チャンネル設定プログラムを起動するために\nアプリケーションを終了します. よろしいですか?";

  CSettingTVDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;

 private:
  void OnVoice();
  void OnChannelSetup();
};

class CSettingPlayDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 501;
  enum : UINT {
    kSpeed2 = 1537, kSpeed2Spin = 1540, kSpeed3 = 1544, kSpeed3Spin = 1541,
    kHours = 1538, kHoursSpin = 1542, kMinutes = 1539, kMinutesSpin = 1543,
    kSeek = 1153, kSeekSpin = 1546, kFolder = 1545, kBrowse = 1574,
    kTsMiniTv = 1202, kTsOff = 1203,
  };

  CSettingPlayDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void TakeTyped() override;
  void ShowSpins() override;

 private:
  void OnBrowse();
  void OnFolderTyped();
  void OnTsMiniTv();
  void OnTsOff();
  Length length_{0, 5};
  SpeedState speed2_{1.2, 12}, speed3_{2.5, 25};
};

}  // namespace sheet
