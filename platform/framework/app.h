// The application object: one per program, made as a global. Run() calls InitInstance,
// runs the message loop with the program's pre-translation and idle processing, and answers
// ExitInstance's code. Profile settings live under the registry key SetRegistryKey names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/wnd.h"

class CDocTemplate;

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(std::string appName);
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return exitCode_; }
  // While the queue is empty, with count 0, 1, 2 ... as long as it answers TRUE.
  virtual BOOL OnIdle(LONG count);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual int Run();

  void SetRegistryKey(const std::string& key) { registryKey_ = key; }
  UINT GetProfileInt(const std::string& section, const std::string& entry, int def) const;
  std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def = {}) const;
  BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value) const;
  BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) const;

  void AddDocTemplate(std::unique_ptr<CDocTemplate> t);
  CDocTemplate* GetFirstDocTemplate() const { return templates_.empty() ? nullptr : templates_.front().get(); }
  // A new document in the first template (the frame becomes the main window when there is none).
  virtual void OnFileNew();
  BOOL OnCmdMsg(UINT id, int code) override;

  // Most recent first, at most four.
  void AddToRecentFileList(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return recent_; }

  // The folder of the program file, without a trailing separator.
  static std::string ProgramFolder();

  std::string m_pszAppName;
  std::string m_pszRegistryKey() const { return registryKey_; }
  CWnd* m_pMainWnd = nullptr;

 private:
  std::string registryKey_;
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::vector<std::string> recent_;
  int exitCode_ = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
