// The programme guide page (cell colouring, genres, performer word, text size; on models with
// TV) and the DVD page (audio output, parental level behind the engine's password, drive).
#pragma once

#include "app/main_window/settings/page_rules.h"
#include "app/main_window/settings/sheet_page.h"

namespace sheet {

class CSettingEPGDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 503;
  enum : UINT {
    kGenre = 1554, kTeletext = 1555, kPerformer = 1556, kGenreGroup = 1565,
    kDrama = 1524, kFilms = 1529, kSports = 1525, kMusic = 1526, kNews = 1527,
    kKeyword = 1557, kHuge = 1558, kLarge = 1559, kSmall = 1560,
  };

  CSettingEPGDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnColouring();
  void OnFontSize();
  void OnChanged() { Changed(); }
  void EnableForColouring(int colouring);
  GuideGenres genres_;
};

class CSettingDVDDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 504;
  enum : UINT {
    kStereoRadio = 1511, kSurroundRadio = 1512, kSpdifRadio = 1513, kHeadphoneRadio = 1515, kSpeakerRadio = 1517,
    kHeadphoneList = 1143, kSpeakerList = 1144, kRatingG = 1518, kRatingU = 1523,
    kDriveGroup = 1207, kDriveList = 1208, kDriveLabel = 1209, kChangePassword = 1507,
  };
  static constexpr const char* kWrongPassword = "パスワードが違います. 視聴者管理の設定変更は保存されません.";
  static constexpr const char* kNotSaved = "視聴者管理の設定変更は保存されません.";

  CSettingDVDDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

  // The password question for a changed parental level; false when the change was undone.
  bool ConfirmParentalChange();
  int EntryLevel() const { return entryLevel_; }

 private:
  void OnAudio();
  void OnRating();
  void OnChanged() { Changed(); }
  void OnChangePassword();
  void EnableSubLists();
  void UndoParentalChange();
  AudioOutput audio_;
  int entryLevel_ = 5;
};

}  // namespace sheet
