// The library's small modal dialogs: a content's details, the delete choice (registration
// only, or files too, remembered), the expiry in days from today, and a link's title, URL
// and image.
#pragma once

#include <string>

#include "platform/framework/dialog.h"

namespace libactions {

// The expiry dialog's days text as typed: at least 1, below 1000.
int ClampExpiryDays(const std::string& typed);

// Why a link item cannot be taken: "" when it can. The title is checked first.
std::string LinkItemRefusal(const std::string& title, const std::string& url);
inline constexpr const char* kNoTitle = "タイトル欄が未入力です．\n入力してください．";
inline constexpr const char* kNoUrl = "ＵＲＬ欄が未入力です．\n入力してください．";

}  // namespace libactions

class CLibraryDetailDlg : public CDialog {
 public:
  static constexpr UINT IDD = 608;
  enum : int { kTitle = 1177, kChannel = 1179, kStart = 1181, kEnd = 1183, kPlace = 1186, kPerformers = 1187,
               kDescription = 1189 };
  explicit CLibraryDetailDlg(CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  std::string m_Title, m_Channel, m_Start, m_End, m_Place, m_Performers, m_Description;

 protected:
  BOOL OnInitDialog() override;
};

class CLibraryDeleteDlg : public CDialog {
 public:
  static constexpr UINT IDD = 705;
  enum : int { kIcon = 1251, kMessage = 1252, kRegistrationOnly = 1249, kWithFiles = 1250 };
  CLibraryDeleteDlg(std::string caption, std::string message, std::string secondChoice, CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  // 0 the registration only, 1 the files too; read after OK.
  int m_Choice = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string caption_, message_, secondChoice_;
  int shown_ = 0;  // the choice the radio buttons show: the one confirmed last
};

class CExpiryDlg : public CDialog {
 public:
  static constexpr UINT IDD = 703;
  enum : int { kDays = 1235, kSpin = 1234, kCurrent = 1242 };
  // `daysLeft` and `expiry` matter only with `hasExpiry`.
  CExpiryDlg(int daysLeft, int year, int month, int day, bool hasExpiry, CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  std::string m_Days;     // read after OK
  std::string m_Current;  // "2004/03/08" or "設定なし"

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void OnDaysChanged();
  LRESULT OnSpin(WPARAM, LPARAM);
  bool initialised_ = false;
  bool writing_ = false;
};

class CLinkItemDlg : public CDialog {
 public:
  static constexpr UINT IDD = 654;
  enum : int { kImage = 32807, kTitle = 1177, kUrl = 32806, kBrowse = 1188 };
  enum Mode { kAdd = 1, kEdit = 2 };
  explicit CLinkItemDlg(CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  void SetTitle(const std::string& s) { m_Title = s; }
  void SetUrl(const std::string& s) { m_Url = s; }
  void SetImage(const std::string& s) { m_Image = s; }
  std::string GetTitle() const { return m_Title; }
  std::string GetUrl() const { return m_Url; }
  std::string GetImage() const { return m_Image; }
  int m_Mode = kAdd;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();
  // In field order: image, title, URL. The mail account dialog keeps account, server and
  // password in these three places.
  std::string m_Image, m_Title, m_Url;
};
