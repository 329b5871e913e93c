// ProgramManager: stand-in for the desktop's program manager. Its top-level window, titled
// "Program Manager", is never shown (it is the desktop); closing it shows the shutdown
// question with the current user's "Shutdown Setting" preselected, and the answer goes to
// the power layer. The program runs until it is ended.
//
// The choices are those the power layer can do: shut down (2), stand by (0x10) and hibernate
// (0x40), the other platform's values. Any other setting (log off, 1, among them: there is
// no session of the other platform's to end here) preselects shutting down, as the other
// platform's dialog does for a choice it cannot offer.
#include "platform/controls/combo_box.h"
#include "platform/controls/controls.h"
#include "platform/framework/dialog.h"
#include "platform/power/power.h"
#include "platform/registry/registry.h"
#include "platform/ui/window.h"

namespace {

constexpr const char* kExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr UINT kAskShutdown = WM_APP + 1;
constexpr int kChoiceId = 100;

struct Choice {
  DWORD setting;
  const char* text;
  plat::power::Action action;
};
constexpr Choice kChoices[] = {{0x2, "シャットダウン", plat::power::Action::PowerOff},
                               {0x10, "スタンバイ", plat::power::Action::Suspend},
                               {0x40, "休止状態", plat::power::Action::Hibernate}};

int Preselected() {
  DWORD setting = 0;
  if (!plat::RegReadDword(HKEY_CURRENT_USER, kExplorerKey, "Shutdown Setting", &setting)) return 0;
  for (int i = 0; i < int(std::size(kChoices)); ++i) {
    if (kChoices[i].setting == setting) return i;
  }
  return 0;
}

class ShutdownDialog : public CDialog {
 public:
  explicit ShutdownDialog(int preselected) : choice(preselected) {
    std::vector<std::string> items;
    for (const Choice& c : kChoices) items.push_back(c.text);
    SetTemplate({0,
                 "シャットダウン",
                 200,
                 70,
                 {
                     {WC_STATIC, "コンピュータをどうしますか?", -1, 8, 8, 184, 10, SS_LEFT | SS_NOPREFIX, {}},
                     {WC_COMBOBOX, "", kChoiceId, 8, 22, 184, 60, WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, items},
                     {WC_BUTTON, "OK", IDOK, 88, 50, 50, 14, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
                     {WC_BUTTON, "キャンセル", IDCANCEL, 142, 50, 50, 14, WS_TABSTOP, {}},
                 }});
  }
  int choice;

  BOOL OnInitDialog() override {
    if (auto* box = Box()) box->SetCurSel(choice);
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    if (auto* box = Box()) choice = box->GetCurSel();
    EndDialog(IDOK);
  }

 private:
  ctl::ComboBox* Box() const { return ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(m_hWnd, kChoiceId)); }
};

void AskShutdown() {
  ShutdownDialog dialog(Preselected());
  if (dialog.DoModal() != IDOK || dialog.choice < 0 || dialog.choice >= int(std::size(kChoices))) return;
  plat::power::Request(kChoices[dialog.choice].action);
}

}  // namespace

int main() {
  fw::RegisterFrameworkClasses();
  bool asking = false;
  WNDCLASS wc;
  wc.lpszClassName = "Progman";
  wc.lpfnWndProc = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    switch (msg) {
      case WM_CLOSE:
        // The sender is not kept waiting for the question; one question at a time.
        if (!asking) PostMessage(hwnd, kAskShutdown, 0, 0);
        asking = true;
        return 0;
      case kAskShutdown:
        AskShutdown();
        asking = false;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  RegisterClass(&wc);
  HWND desktop = CreateWindowEx(0, "Progman", "Program Manager", WS_POPUP, 0, 0, 0, 0, nullptr, 0, nullptr);
  if (desktop == nullptr) return 1;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
