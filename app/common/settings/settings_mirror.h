// The settings record: one field per setting the settings object loads. Its code default,
// where it is read from and where it is written to are in the one table of settings_table.cpp.
#pragma once

#include <string>

namespace settings {

// Design-change times are minutes after midnight (0-1440). The record keeps them as
// stored: a later time that lies past midnight stays a small number (1200, 1320, 360
// keeps 360, never 1800); LoadSettings only checks that they rise as points on the clock
// and otherwise resets all three. Readers place them on the clock themselves: the first
// with 1440 read as 0, the others with 1440 added when below the first.
inline constexpr int kDefaultDesignTime1 = 360;
inline constexpr int kDefaultDesignTime2 = 1080;
inline constexpr int kDefaultDesignTime3 = 1440;

struct CSettingsMirror {
  CSettingsMirror();  // every field at its code default

  // TV page
  int m_VoiceMode{};
  int m_TvBrightness_Px{};
  int m_TvContrast_Px{};
  int m_TvHue_Px{};
  int m_TvSaturation_Px{};
  // Playback page
  int m_VCRPlaySpeed2{};  // tenths
  int m_VCRPlaySpeed3{};
  int m_VCRSeekBarSec{};
  int m_VCRPlayBufferMin{};
  int m_VCRPlayRtTvplay{};
  int m_VCRPlayTsMinitv{};
  std::string m_VCRPlayBufferDir;
  // Quality page: the hard-disk group
  int m_TrqNHBitrate{};
  int m_TrqHHBitrate{};
  int m_TrqLHBitrate{};
  int m_TrqLHResolution{};
  int m_TrqLHEncodingmode{};
  int m_TrqLHVariance{};
  // The DVD-RAM group: loaded from the same values as the group above and never stored
  // on its own, so it always mirrors it after a load.
  int m_TrqNRBitrate{};
  int m_TrqLRBitrate{};
  int m_TrqLRResolution{};
  int m_TrqLREncodingmode{};
  int m_TrqLRVariance{};
  // Recording page
  int m_RemindTime{};
  std::string m_VCRRecFileDir;
  std::string m_VCRRecFileDir2;
  int m_VCRRecFileDrv3{};  // drive number, 0 = A:
  int m_VCRRecWarnMin{};
  int m_Quality{};
  int m_RecLevel{};
  int m_RecAudio{};
  int m_RecNoTs{};
  int m_RecVrRec{};
  int m_RecVrLpcm{};
  int m_AutoReserveDelete{};
  // Programme guide page
  int m_DisplayAttrib{};  // bits 0-1 colouring, 3 news, 4 music, 5 sports, 6 films, 7 drama
  int m_Color{};
  int m_FontSize{};
  std::string m_KeyWord;
  // DVD page
  int m_DVDAudio{};
  int m_DVDRating{};
  int m_CDDriveNo{};
  int m_DVDDriveNo{};  // 0 = D:
  // Library page
  std::string m_Lib_PlayFilePath;
  int m_Lib_Interval{};
  int m_Lib_FullScreen{};
  std::string m_LibMusicFolder;
  std::string m_LibSlideFolder;
  int m_Lib_AutoDelete{};
  // Home screen page
  int m_FenTV{};
  int m_FenMTV{};
  int m_FenNews{};
  std::string m_FenNewsName[5];  // m_FenNewsName1 to m_FenNewsName5
  std::string m_FenNewsLink[5];  // m_FenNewsLink1 to m_FenNewsLink5
  int m_FenFullScreen{};
  int m_FenMail{};
  std::string m_FenMail_Account;
  std::string m_FenMail_POP3Server;
  std::string m_FenMail_Password;  // in the clear in memory only; sealed at rest
  std::string m_FenMusicFolder;
  // General page
  int m_MultLayout{};
  int m_bAppBar{};
  std::string m_ResDLLName;
  int m_DspSqueeze{};
  int m_DspSqueeze2{};
  int m_SilentRec{};
  int m_Res2UsedRes2{};
  std::string m_Res2DLLName;
  std::string m_NightResDLLName;
  std::string m_MidnightResDLLName;
  int m_DesignChangeTime1{};
  int m_DesignChangeTime2{};
  int m_DesignChangeTime3{};
  // Picture page
  std::string m_Pic_DcfCopyPath;
  int m_Pic_YMFolder{};
  int m_Pic_DelOrg{};
  int m_Pic_SaveOrg{};
};

// The design-time check of LoadSettings: true when the three stored times rise strictly
// as points on the clock (see above); otherwise they are to be reset to the defaults.
bool DesignTimesValid(int time1, int time2, int time3);

}  // namespace settings
