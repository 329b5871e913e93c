// The camera import's progress dialog: it starts the import worker when it opens, runs the
// worker's catalogue calls and messages on its own (the UI) thread, and closes when the
// worker has ended, never before.
#pragma once

#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/screens/library/home/import/photo_import.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/dialog.h"

class CPhotoImportDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 683;
  enum : UINT { kProgress = 1219, kText = 1220 };

  CPhotoImportDlg(CWnd* parent, std::vector<home::ImportEntry> entries, home::PhotoImportSettings settings,
                  home::IPhotoCatalog& catalog, home::PhotoImportUi ui = {});
  ~CPhotoImportDlg() override;

  BOOL OnInitDialog() override;
  int Imported() const { return m_Imported; }
  int BarPosition() const { return m_Bar.GetPos(); }
  const std::vector<std::string>& Messages() const { return m_Messages; }

 protected:
  void OnCancel() override;  // the import is not cut short: Escape waits for its end
  void OnOK() override;

 private:
  LRESULT OnCall(WPARAM, LPARAM);
  LRESULT OnTell(WPARAM, LPARAM);
  LRESULT OnStep(WPARAM, LPARAM);
  LRESULT OnDone(WPARAM, LPARAM);

  CProgressCtrl m_Bar;
  std::vector<home::ImportEntry> m_Entries;
  home::PhotoImportSettings m_Settings;
  home::IPhotoCatalog& m_Catalog;
  home::PhotoImportUi m_Ui;
  home::PhotoImportProgress m_Progress;
  std::atomic<bool> m_Stop{false};
  std::thread m_Worker;
  std::atomic<bool> m_Finished{false};  // the worker's last step: only then is its end taken
  bool m_Done = false;
  int m_Imported = 0;
  std::vector<std::string> m_Messages;
  // Calls and texts the worker hands over, taken by the UI thread's handlers.
  std::mutex m_Lock;
  std::vector<std::pair<std::function<bool()>, std::promise<bool>>> m_Calls;
  std::vector<std::string> m_Texts;
};
