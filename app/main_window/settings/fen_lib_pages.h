// The home screen page (TV strip, links, start at logon, mail, music), the library page (slide
// show and music) and the picture page (camera import), with the mail account dialog.
#pragma once

#include "app/main_window/settings/page_rules.h"
#include "app/main_window/settings/sheet_page.h"
#include "platform/framework/dialog.h"

namespace sheet {

// Whether the home screen's TV strip can show a moving picture: asked once of the outside
// library beside the program, which is freed again at once.
bool RealTimePreviewSupported();

// The mail account dialog "メール設定": POP3 server, account name and a new password. OK
// refuses an empty account or server with a warning and stays open. The stored password is
// never shown: an empty password box keeps it.
class CMailAccountDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 704;
  enum : UINT { kAccount = 1244, kServer = 1245, kPassword = 1246 };
  static constexpr const char* kNoAccountText = "[アカウント名]を入力してください.";
  static constexpr const char* kNoServerText = "[POP3サーバ]を入力してください.";
  explicit CMailAccountDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  std::string m_Account, m_Server, m_NewPassword;
};

class CSettingFenDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 629;
  enum : UINT {
    kTv = 32802, kMovingTv = 1077, kLinks = 32803, kStartAtLogon = 32819, kFullScreen = 32822,
    kMail = 1078, kMailSettings = 1243, kMusic = 1217,
  };
  static constexpr UINT kNameIds[5] = {32805, 32808, 32811, 32814, 32817};
  static constexpr UINT kLinkIds[5] = {32806, 32809, 32812, 32815, 32818};

  CSettingFenDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool shown_ = false;
  void OnChanged() { Changed(); }
  void OnLinks();
  void OnMail();
  void OnMailSettings();
  void OnMusic();
  void EnableLinks();
  std::vector<CategoryItem> music_;
};

class CSettingLibDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 505;
  enum : UINT {
    kRecTypes = 1514, kMovieTypes = 1517, kImageTypes = 1515, kSoundTypes = 1516, kSlide = 1218,
    kInterval = 1195, kIntervalSpin = 1184, kMusic = 1217, kFullScreen = 1201, kAutoDelete = 1077,
  };

  CSettingLibDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void TakeTyped() override;
  void ShowSpins() override;

 private:
  void OnChanged() { Changed(); }
  void OnMusic();
  void OnSlide();
  std::vector<CategoryItem> music_, slides_;
};

class CSettingPicDlg : public CSheetPage {
 public:
  static constexpr UINT kTemplateId = 679;
  enum : UINT { kFolder = 1210, kBrowse = 1211, kMonthFolders = 1077, kKeepOriginal = 1078, kDeleteSource = 1079 };

  CSettingPicDlg(SheetValues& values, const PageEnv& env);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnChanged() { Changed(); }
  void OnBrowse();
};

// Fills a category list and answers what the page now holds: the selected text and id.
CategoryItem FillCategoryList(CWnd* list, const std::optional<std::vector<CatalogueTop>>& catalogue,
                              const std::string& current, const std::string& preferred,
                              std::vector<CategoryItem>& items);

}  // namespace sheet
