/*
 * Carries a program from its application object to its exit code. The constructor publishes the
 * object through gApp; Run registers the window classes, calls InitInstance and then pumps
 * messages through an AppLoop on its own stack. That loop hands pre-translation and idle time to
 * the CWinApp virtuals, and the default pre-translation returns to the loop's base class through
 * tLoop. Commands that CCmdTarget leaves unhandled fall to the built-in New and Exit.
 */
#include "platform/framework/app.h"

#include <algorithm>
#include <filesystem>

#include "platform/framework/dialog.h"
#include "platform/framework/doc_view.h"
#include "platform/registry/profile.h"
#include "platform/ui/message_loop.h"

namespace {
CWinApp* gApp = nullptr;

// BasePreTranslate names MessageLoop:: explicitly: a virtual call there would come back to the
// application and recurse without end.
class AppLoop : public plat::ui::MessageLoop {
 public:
  explicit AppLoop(CWinApp* app) : app_(app) {}
  BOOL PreTranslateMessage(MSG* msg) override { return app_->PreTranslateMessage(msg); }
  BOOL OnIdle(LONG count) override { return app_->OnIdle(count); }
  BOOL BasePreTranslate(MSG* msg) { return MessageLoop::PreTranslateMessage(msg); }

 private:
  CWinApp* app_;
};
// Set just while Run is inside the loop; at other times, and on other threads, the default
// pre-translation answers FALSE.
thread_local AppLoop* tLoop = nullptr;
}  // namespace

CWinApp* AfxGetApp() { return gApp; }
CWnd* AfxGetMainWnd() { return gApp ? gApp->m_pMainWnd : nullptr; }

CWinApp::CWinApp(std::string appName) : m_pszAppName(std::move(appName)) { gApp = this; }

CWinApp::~CWinApp() {
  // A newer object may have taken over gApp, and it stays published when an older one goes.
  if (gApp == this) gApp = nullptr;
}

// Count 0 answers TRUE and so asks for one more call; count 1 answers FALSE and ends the round.
BOOL CWinApp::OnIdle(LONG count) { return count < 1; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return tLoop ? tLoop->BasePreTranslate(msg) : FALSE; }

int CWinApp::Run() {
  fw::RegisterFrameworkClasses();
  if (!InitInstance()) return ExitInstance();
  AppLoop loop(this);
  tLoop = &loop;
  // Read once, after InitInstance, so the main window has to be set there for the loop to know it.
  loop.mainWindow = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  exitCode_ = loop.Run();
  tLoop = nullptr;
  return ExitInstance();
}

UINT CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int def) const {
  return plat::Profile(registryKey_, m_pszAppName).GetProfileInt(section, entry, def);
}
std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& def) const {
  return plat::Profile(registryKey_, m_pszAppName).GetProfileString(section, entry, def);
}
BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) const {
  return plat::Profile(registryKey_, m_pszAppName).WriteProfileInt(section, entry, value);
}
BOOL CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) const {
  return plat::Profile(registryKey_, m_pszAppName).WriteProfileString(section, entry, value);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> t) { templates_.push_back(std::move(t)); }

void CWinApp::OnFileNew() {
  if (CDocTemplate* t = GetFirstDocTemplate()) t->OpenDocumentFile(nullptr);
}

BOOL CWinApp::OnCmdMsg(UINT id, int code) {
  if (CCmdTarget::OnCmdMsg(id, code)) return TRUE;
  if (code != 0) return FALSE;
  if (id == ID_FILE_NEW) {
    OnFileNew();
    return TRUE;
  }
  if (id == ID_APP_EXIT && m_pMainWnd) {
    // Posted, not sent: the window closes after the current command has returned.
    m_pMainWnd->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return FALSE;
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  recent_.erase(std::remove(recent_.begin(), recent_.end(), path), recent_.end());
  recent_.insert(recent_.begin(), path);
  if (recent_.size() > 4) recent_.resize(4);
}

std::string CWinApp::ProgramFolder() {
  std::error_code ec;
  // The error_code overload reports failure without throwing; the answer is then an empty string.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
