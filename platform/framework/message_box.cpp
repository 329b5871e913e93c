/*
 * Turns a type value into a modal dialog built in memory and answers with a button id. Separate
 * bit fields of the type pick the buttons, the icon and the default button, and the text is
 * measured first because the box is sized around it. On an unattended screen no window opens: the
 * message and the default button's label go to stderr and that button's id is the answer.
 */
#include "platform/framework/message_box.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/controls/static_text.h"
#include "platform/framework/app.h"
#include "platform/framework/dialog.h"
#include "platform/ui/screen.h"

namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

struct ButtonSpec {
  int id;
  const char* text;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止"}, {IDRETRY, "再試行"}, {IDIGNORE, "無視"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい"}, {IDNO, "いいえ"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい"}, {IDNO, "いいえ"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "再試行"}, {IDCANCEL, "キャンセル"}};
    // MB_OK and unlisted values both give one OK button, so the list is never empty and the
    // constructor can index it.
    default: return {{IDOK, "OK"}};
  }
}

// The system icon of the box's type; 0 for none.
UINT_PTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return IDI_ERROR;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONWARNING: return IDI_WARNING;
    case MB_ICONINFORMATION: return IDI_INFORMATION;
    default: return 0;
  }
}

// Dialog units that hold `text` wrapped at most 240 units wide.
SIZE TextSizeInUnits(const std::string& text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Declared after the DC, so the old font is selected back before the DC goes away.
  CSelectGuard font(dc, ctl::theme::DialogFont());
  RECT r{0, 0, fw::DluToPixelsX(240), 0};
  dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // Adding the base unit less one rounds up, so the last pixels of the text still fit. With a base
  // of 6, 100 pixels would give (400 + 5) / 6 = 67 units, plus 2 spare.
  return {(r.right * 4 + fw::kBaseUnitX - 1) / fw::kBaseUnitX + 2,
          (r.bottom * 8 + fw::kBaseUnitY - 1) / fw::kBaseUnitY};
}

class CMessageBoxDlg : public CDialog {
 public:
  CMessageBoxDlg(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
      : CDialog(0, owner), type_(type), buttons_(ButtonsOf(type)) {
    SIZE t = TextSizeInUnits(text);
    bool icon = IconOf(type) != 0;
    int textX = icon ? 44 : 12;
    // A button is 50 units wide with a gap of 6, and the last has no gap after it: three buttons
    // take 162, so the box is at least 186 wide.
    int buttonsWidth = int(buttons_.size()) * 56 - 6;
    int cx = std::max(textX + int(t.cx) + 12, buttonsWidth + 24);
    int textH = std::max<int>(t.cy, icon ? 22 : 8);
    int cy = 12 + textH + 12 + 14 + 10;
    fw::DialogTemplate tpl{0, caption, cx, cy, {}};
    if (icon) tpl.controls.push_back({WC_STATIC, "", kIconId, 12, 12, 22, 22, SS_ICON, {}});
    // The text is centred beside a taller icon: 8 units of text in a height of 22 start at 12 + 7
    // = 19.
    tpl.controls.push_back(
        {WC_STATIC, text, kTextId, textX, 12 + (textH - int(t.cy)) / 2, int(t.cx), int(t.cy), SS_NOPREFIX, {}});
    // Clamped to the last button: MB_DEFBUTTON3 gives index 2, which becomes 1 in a box with two
    // buttons.
    int defIndex = std::min<int>(int((type & MB_DEFMASK) >> 8), int(buttons_.size()) - 1);
    int x = (cx - buttonsWidth) / 2;
    for (int i = 0; i < int(buttons_.size()); ++i, x += 56) {
      DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      tpl.controls.push_back({WC_BUTTON, buttons_[i].text, buttons_[i].id, x, cy - 24, 50, 14, style, {}});
    }
    defId_ = buttons_[defIndex].id;
    SetTemplate(std::move(tpl));
  }

  int DefaultId() const { return defId_; }

  BOOL OnInitDialog() override {
    if (UINT_PTR icon = IconOf(type_))
      ::SendMessage(::GetDlgItem(m_hWnd, kIconId), STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon)), 0);
    ::SetFocus(::GetDlgItem(m_hWnd, defId_));
    // FALSE because the focus was set here; TRUE would let the dialog choose it.
    return FALSE;
  }

 protected:
  BOOL OnCommand(WPARAM wp, LPARAM) override {
    int id = LOWORD(wp);
    if (id == IDCANCEL && !::GetDlgItem(m_hWnd, IDCANCEL)) {
      // Escape closes a box without Cancel only when it has just OK.
      if (buttons_.size() == 1) EndDialog(IDOK);
      return TRUE;
    }
    // Only the ids of this box's own buttons close it; another command is swallowed.
    for (const auto& b : buttons_)
      if (b.id == id) EndDialog(id);
    return TRUE;
  }

 private:
  UINT type_;
  std::vector<ButtonSpec> buttons_;
  int defId_ = IDOK;
};

}  // namespace

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  fw::RegisterFrameworkClasses();
  CMessageBoxDlg box(owner ? CWnd::FromHandle(owner) : nullptr, text, caption, type);
  if (plat::ui::ScreenUnattended()) {
    // Nobody could answer it: the default button, said where someone may look.
    const auto buttons = ButtonsOf(type);
    // The search cannot fail: the default id was taken from the same list for the same type.
    const auto it =
        std::find_if(buttons.begin(), buttons.end(), [&](const ButtonSpec& b) { return b.id == box.DefaultId(); });
    std::fprintf(stderr, "%s: message box \"%s\": %s -> %s\n", program_invocation_short_name, caption.c_str(),
                 text.c_str(), it->text);
    return box.DefaultId();
  }
  return int(box.DoModal());
}

int AfxMessageBox(const std::string& text, UINT type) {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  return MessageBox(main ? main->m_hWnd : nullptr, text, app ? app->m_pszAppName : std::string(), type);
}
