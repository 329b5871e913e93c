// Dialogs from templates: modal (DoModal runs its own loop, timers and painting keep going,
// the owner is disabled meanwhile) and modeless (Create). Keys: Tab and Shift+Tab move
// between tab stops, arrows within a group, Enter presses the focused push button or the
// default one (IDOK when there is none), Escape is IDCANCEL.
#pragma once

#include <optional>
#include <string_view>

#include "platform/framework/ddx.h"
#include "platform/framework/templates.h"

namespace fw {

// The dialog's own caption strip, drawn inside the window (no desktop frame needed); a
// template without a caption makes a plain framed popup.
constexpr int kCaptionHeight = 28;

// Makes the template's controls as children of `parent`, shifted by `offset` pixels.
void CreateTemplateControls(HWND parent, const DialogTemplate& t, POINT offset);
// Registers the framework's window classes (dialogs, frames, views); safe to repeat.
void RegisterFrameworkClasses();
inline constexpr const char* kDialogClass = "TarvoDialog";

// The mnemonic a control's text marks ("&T" in "タイトル(&T)"), upper-cased; 0 for none ("&&"
// is a literal "&").
char MnemonicOf(std::string_view text);
// Alt plus the key `vk` under `root`: a push button with that mnemonic is pressed, a check
// box or radio button takes the focus and is clicked, a label gives the focus to the next tab
// stop after it; with several, the focus steps to the next of them. False when none has it.
// Labels with SS_NOPREFIX and owner-drawn buttons have no mnemonic.
bool GoToMnemonic(HWND root, UINT vk);

// Runs messages with pre-translation until `done` or WM_QUIT (posted again for the outer
// loop). Answers false when WM_QUIT ended it.
bool RunModalLoop(const std::function<bool()>& done);

}  // namespace fw

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  // Modeless: the window stays until DestroyWindow.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual void EndDialog(int result);

  virtual BOOL OnInitDialog();  // TRUE: the first tab stop gets the focus
  virtual void OnOK();          // UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)

  BOOL PreTranslateMessage(MSG* msg) override;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  // The id Enter presses when the focus is not on a push button.
  UINT GetDefID() const;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

  // The template made in code (message boxes and the like), used instead of the chain's.
  void SetTemplate(fw::DialogTemplate t) { own_ = std::move(t); }

 protected:
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  void OnClose() override { OnCancel(); }
  void OnPaint() override;
  // Makes the window from the template: a captioned popup, or a child (pages, forms).
  BOOL CreateFromTemplate(CWnd* parent, bool child);
  const fw::DialogTemplate* Template() const;
  // Where the focus goes when the dialog starts: the first tab stop.
  virtual HWND FirstTabStop() const { return GetNextDlgTabItem(m_hWnd, nullptr, FALSE); }
  bool IsModal() const { return modal_; }
  bool ended_ = false;
  int result_ = 0;

 private:
  friend class CPropertySheet;  // hands a page's arrows and buttons to the page
  // Dialog keys for the focus window `focus`; answers whether it took the key.
  bool DialogKey(const MSG& msg);
  bool modal_ = false;
  bool child_ = false;
  bool caption_ = true;  // the caption strip is drawn at the top of the client area
  std::optional<fw::DialogTemplate> own_;
};
