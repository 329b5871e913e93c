// Tooltips: a small plain popup that shows a line of text for a tool (a control, or a
// rectangle of a window) when the mouse rests on it. The owner registers its tools and
// passes its mouse messages on (RelayEvent); after the initial delay the tip asks for the
// text when it has none (WM_NOTIFY TTN_NEEDTEXT to the tool's window) and shows below the
// cursor, above every other window. Moving from one tool to another while a tip is up shows
// the next after the shorter reshow delay. With a maximum width the text wraps onto more
// lines. Without TTS_ALWAYSTIP a tip shows only while the tool's window is active; without
// TTS_NOPREFIX an "&" marks a mnemonic as in menus. It hides when the mouse leaves the tool, on a click, or
// when its auto-pop timer (timer kAutoPopTimer of the tip's window) fires; a subclass that
// kills that timer when it fires keeps the tip up while the mouse rests.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/control.h"

inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr DWORD TTS_ALWAYSTIP = 0x1;
constexpr DWORD TTS_NOPREFIX = 0x2;

constexpr UINT TTF_IDISHWND = 0x1;  // uId is the tool's window, hwnd its parent
constexpr UINT TTF_SUBCLASS = 0x10;

constexpr int TTDT_AUTOMATIC = 0;
constexpr int TTDT_RESHOW = 1;
constexpr int TTDT_AUTOPOP = 2;
constexpr int TTDT_INITIAL = 3;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
constexpr UINT TTM_DELTOOLA = WM_USER + 5;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;  // lParam pixels (-1: one line); answers the old
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_POP = WM_USER + 28;

// The tip asks the tool's window for its text; the ANSI form is the one this system uses.
constexpr UINT TTN_FIRST = UINT(-520);
constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXTW = TTN_FIRST - 10;
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

// The text of a tool that asks its window each time.
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(-1);

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;  // the window that holds the tool and is asked for the text
  UINT_PTR uId = 0;     // the tool's id, or its window with TTF_IDISHWND
  RECT rect{};          // in hwnd's client area, without TTF_IDISHWND
  void* hinst = nullptr;
  const char* lpszText = nullptr;  // the text, or LPSTR_TEXTCALLBACK
  LPARAM lParam = 0;
};

// TTN_NEEDTEXT: the receiver points lpszText at its text or fills szText; idFrom is the
// tool's id (its window with TTF_IDISHWND, given in uFlags).
struct NMTTDISPINFO {
  NMHDR hdr;
  const char* lpszText = nullptr;
  char szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
using TOOLTIPTEXT = NMTTDISPINFO;

namespace ctl {

class ToolTip : public Control {
 public:
  static constexpr UINT_PTR kInitialTimer = 1;  // waiting to show
  static constexpr UINT_PTR kLeaveTimer = 3;    // while shown or waiting: is the mouse still on the tool
  static constexpr UINT_PTR kAutoPopTimer = 4;  // hides a shown tip
  static constexpr int kDefaultInitial = 500;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  BOOL AddTool(const TOOLINFO& ti);
  void DelTool(HWND hwnd, UINT_PTR id);
  int ToolCount() const { return int(tools_.size()); }
  void RelayEvent(const MSG& msg);
  // TTDT_AUTOMATIC sets the others from one value: initial = ms, auto-pop = 10 ms,
  // reshow = ms / 5; a negative value brings back the default of one.
  void SetDelayTime(int which, int ms);
  int GetDelayTime(int which) const;
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const { return maxWidth_; }
  void Activate(bool on);
  void Pop();
  bool Shown() const;
  // The text shown (empty while hidden).
  const std::string& ShownText() const { return shownText_; }

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }

 private:
  struct Tool {
    TOOLINFO info;
    std::string text;
  };
  int ToolAt(HWND hwnd, POINT client) const;
  bool OnTool(int tool, POINT screen) const;
  void Show();
  void Hide();
  UINT TextFormat() const;

  std::vector<Tool> tools_;
  int current_ = -1;      // the tool under the mouse
  bool waiting_ = false;  // the initial timer runs
  bool popped_ = false;   // hidden by a click or auto-pop: not again until another tool
  bool active_ = true;
  int initial_ = kDefaultInitial, autoPop_ = kDefaultInitial * 10, reshow_ = kDefaultInitial / 5;
  int maxWidth_ = -1;
  std::string shownText_;
};

}  // namespace ctl
