// The guide's button bars: the mode buttons (programme table, search list, automatic
// reservation), the bar under the programme table and the search list (reserve,
// data-service information, EPG data) and the bar under the automatic reservations
// (priority down and up, cancel, extra words, information, EPG data); and the start of the
// EPG loader program that the EPG-data buttons ask for.
#pragma once

#include "app/common/kit/buttons/bbutton_ex.h"
#include "platform/framework/doc_view.h"

namespace guideview {

inline constexpr const char* kConnectQuestion = "EPGデータを取得するために\nインターネットに接続しますか?";
inline constexpr const char* kLoaderDefault = "MTEPGVBI.exe";

// The button width for a screen width (60 up to 800 pixels, else 80) and the bars' heights:
// 68 on an 800-pixel screen in the side-by-side layout, else 40; the automatic-reservation
// bar also takes 68 when its right group would reach into the left group's next slot.
int GuideButtonWidth(int screenWidth);
int EpgButtonBarHeight(int screenWidth, bool horizontal);
// The same for this screen and the main view's layout (the multi layout or not).
int GetEpgButtonBarHeight(bool multiLayout);
int LeaveButtonBarHeight(int screenWidth, bool horizontal, int clientWidth);
// Where the right group (the information and EPG buttons) of a bar of `clientWidth` goes.
struct RightGroup {
  RECT info, epg;
};
RightGroup RightGroupOf(int screenWidth, bool horizontal, int clientWidth, bool leaveBar);
int GetEpgModeButtonWidth();
int GetEpgModeButtonHeight();

// Starts the EPG loader: the bare program name of the setting (machine value, the user's
// own over it; "MTEPGVBI.exe") from the program folder, without arguments and without
// waiting. A name with a folder in it is refused. True when a program was started.
bool StartEpgLoader();
// Asks whether to connect to the internet (No is the default) and then starts the loader.
bool StartEpgLoaderProgram(CWnd* owner);  // true when the loader was started

// The common part: a view with its own class and background, skin buttons on it.
class CGuideBarView : public CView {
 public:
  CGuideBarView();
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {}

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  // A skin button `base` + "_U" ... with command `id`; sized to its image when `sized`.
  void MakeButton(CBButtonEx& b, const char* base, UINT id, bool sized);
  // In a row in the main view's multi layout (the document's host tells), else in a column.
  bool Horizontal() const;
  CBrush background_;
};

class CEpgModeView : public CGuideBarView {
  DECLARE_DYNCREATE(CEpgModeView)
 public:
  CEpgModeView();
  void SetMode(int mode);
  CBButtonEx2 m_Buttons[3];

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  void OnModeButton(UINT id);
};

class CEpgBtnBarView : public CGuideBarView {
  DECLARE_DYNCREATE(CEpgBtnBarView)
 public:
  CEpgBtnBarView();
  void SetOwnerFrame(CWnd* frame) { owner_ = frame; }
  CBButtonEx m_Reserve, m_Info, m_Epg;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  CWnd* owner_ = nullptr;
};

class CLeaveBtnBarView : public CGuideBarView {
  DECLARE_DYNCREATE(CLeaveBtnBarView)
 public:
  CLeaveBtnBarView();
  CBButtonEx m_Up, m_Down, m_Cancel, m_Words, m_Info, m_Epg;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
};

}  // namespace guideview
