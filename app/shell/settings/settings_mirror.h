// The settings record: one field per setting the settings object loads, with its code
// default. Where each is read from and written to is in setting_dlg.cpp.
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
  // TV page
  int m_VoiceMode = 0;
  int m_TvBrightness_Px = 0;
  int m_TvContrast_Px = 32;
  int m_TvHue_Px = 0;
  int m_TvSaturation_Px = 2070;
  // Playback page
  int m_VCRPlaySpeed2 = 12;  // tenths
  int m_VCRPlaySpeed3 = 25;
  int m_VCRSeekBarSec = 15;
  int m_VCRPlayBufferMin = 5;
  int m_VCRPlayRtTvplay = 0;
  int m_VCRPlayTsMinitv = 1;
  std::string m_VCRPlayBufferDir;
  // Quality page: the hard-disk group
  int m_TrqNHBitrate = 1;
  int m_TrqHHBitrate = 0;
  int m_TrqLHBitrate = 0;
  int m_TrqLHResolution = 0;
  int m_TrqLHEncodingmode = 1;
  int m_TrqLHVariance = 100;
  // The DVD-RAM group: loaded from the same values as the group above and never stored
  // on its own, so it always mirrors it after a load.
  int m_TrqNRBitrate = 1;
  int m_TrqLRBitrate = 0;
  int m_TrqLRResolution = 0;
  int m_TrqLREncodingmode = 1;
  int m_TrqLRVariance = 100;
  // Recording page
  int m_RemindTime = 0;
  std::string m_VCRRecFileDir;
  std::string m_VCRRecFileDir2;
  int m_VCRRecFileDrv3 = 3;  // drive number, 0 = A:
  int m_VCRRecWarnMin = 5;
  int m_Quality = 0;
  int m_RecLevel = 0;
  int m_RecAudio = 1;
  int m_RecNoTs = 0;
  int m_RecVrRec = 0;
  int m_RecVrLpcm = 0;
  int m_AutoReserveDelete = 0;
  // Programme guide page
  int m_DisplayAttrib = 248;  // bits 0-1 colouring, 3 news, 4 music, 5 sports, 6 films, 7 drama
  int m_Color = 0;
  int m_FontSize = 2;
  std::string m_KeyWord;
  // DVD page
  int m_DVDAudio = 1;
  int m_DVDRating = 5;
  int m_CDDriveNo = 0;
  int m_DVDDriveNo = 0;  // 0 = D:
  // Library page
  std::string m_Lib_PlayFilePath;
  int m_Lib_Interval = 3;
  int m_Lib_FullScreen = 0;
  std::string m_LibMusicFolder;
  std::string m_LibSlideFolder;
  int m_Lib_AutoDelete = 0;
  // Home screen page
  int m_FenTV = 0;
  int m_FenMTV = 0;
  int m_FenNews = 1;
  std::string m_FenNewsName[5];  // m_FenNewsName1 to m_FenNewsName5
  std::string m_FenNewsLink[5];  // m_FenNewsLink1 to m_FenNewsLink5
  int m_FenFullScreen = 0;
  int m_FenMail = 0;
  std::string m_FenMail_Account;
  std::string m_FenMail_POP3Server;
  std::string m_FenMail_Password;  // in the clear in memory only; sealed at rest
  std::string m_FenMusicFolder;
  // General page
  int m_MultLayout = 0;
  int m_bAppBar = 0;
  std::string m_ResDLLName = "TarvoRes00.DLL";
  int m_DspSqueeze = 0;
  int m_DspSqueeze2 = 0;
  int m_SilentRec = 0;
  int m_Res2UsedRes2 = 0;
  std::string m_Res2DLLName = "TarvoRes00.DLL";
  std::string m_NightResDLLName = "TarvoRes00.DLL";
  std::string m_MidnightResDLLName = "TarvoRes00.DLL";
  int m_DesignChangeTime1 = kDefaultDesignTime1;
  int m_DesignChangeTime2 = kDefaultDesignTime2;
  int m_DesignChangeTime3 = kDefaultDesignTime3;
  // Picture page
  std::string m_Pic_DcfCopyPath;
  int m_Pic_YMFolder = 0;
  int m_Pic_DelOrg = 0;
  int m_Pic_SaveOrg = 1;
};

// The design-time check of LoadSettings: true when the three stored times rise strictly
// as points on the clock (see above); otherwise they are to be reset to the defaults.
bool DesignTimesValid(int time1, int time2, int time3);

}  // namespace settings
