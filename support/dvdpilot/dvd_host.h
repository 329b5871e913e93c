// The host of the DVD player control: the wrapper that turns each method and property into
// the dispatch identifier of the installed control's generation (engine type 1, 2 or 3), and
// the child window that makes the control, records its events and offers its operations,
// each harmless while no control exists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outside/WinDVDX/windvdx.h"
#include "platform/framework/wnd.h"

namespace dvd {

// Methods by their engine-type-1 dispatch identifier; the wrapper adds 7 (type 2) or 8 (type 3).
enum class Method : long {
  Pause = 16, FastForward = 17, FastRewind = 18, PrevChapter = 19, NextChapter = 20, Stop = 21, Eject = 22,
  Play = 24, SetChapter = 25, TimeSearch = 28, ListSubpictures = 29, ListAudio = 30, SetAudio = 31,
  SetSubpicture = 32, SetAngle = 33, ListAngles = 34, ListChapters = 35, ListTitles = 36, SetTitle = 37,
  ShowMenu = 39, Query = 54, Key = 55,
  // Types 2 and 3 only; identifiers of their own.
  ButtonUp = 100, ButtonDown, ButtonLeft, ButtonRight, Activate, DeviceChange,
};

enum Property : long {
  kKaraoke = 4, kAudioOutput = 5, kActiveDrive = 10, kCaptionsOff = 11, kParentalLevel = 12,
  kChannelMode = 13, kParentalPassword = 14, kMixMode = 15, kStartFlag = 16,
};

// The engine type of an installed control's version text (HKLM "SOFTWARE\InterVideo\WinDVDX"
// "Version"): none or empty 1; "5..." with a fourth field above 496 3; otherwise 2.
int EngineTypeOfVersion(const std::string* version);
// The dispatch identifier of a method for an engine type; -1 when that type has none.
long DispatchId(Method m, int engineType);

// How the control is made: by default the library "WinDVDX.dll" is loaded by name. Tests put
// a fake in place; null goes back to the library.
void SetControlFactory(windvdx::CreateControlFn factory);

// The control's wrapper: fixes the engine type when made and owns the control.
class CWinDVDX {
 public:
  CWinDVDX();
  ~CWinDVDX();
  CWinDVDX(const CWinDVDX&) = delete;
  CWinDVDX& operator=(const CWinDVDX&) = delete;

  int engineType() const { return engineType_; }
  bool Create(HWND parent, const RECT& r, UINT id, windvdx::EventSink* sink);
  HWND hwnd() const { return control_ ? control_->hwnd() : nullptr; }

  long Call(Method m, std::vector<long> args = {});
  long GetNumber(Property p);
  std::string GetText(Property p);
  void SetNumber(Property p, long v);
  // The active drive is written as "D" with type 1 and "D:" with types 2 and 3.
  void SetActiveDrive(char letter);
  void SetText(Property p, const std::string& v);

 private:
  int engineType_ = 1;
  std::unique_ptr<windvdx::Control> control_;
};

class CDvdHostWnd : public CWnd, public windvdx::EventSink {
 public:
  static constexpr UINT kControlId = 1;

  CDvdHostWnd();
  ~CDvdHostWnd() override;

  // Makes the control (destroying one that exists); with types 2 and 3 it starts playback,
  // framed by the start flag property when `start` is set.
  bool CreateControl(bool start);
  void DestroyControl();
  bool hasControl() const { return wrapper_ != nullptr; }
  int EngineType() const { return wrapper_ ? wrapper_->engineType() : 1; }

  // Methods; nothing without a control.
  void Call(Method m, std::vector<long> args = {});
  long Query(short item);  // -1 without a control
  long GetNumber(Property p);  // 0 without a control; the parental level -1
  std::string GetText(Property p);  // "" without a control
  void SetNumber(Property p, long v);
  void SetText(Property p, const std::string& v);
  void SetActiveDrive(char letter);
  // Virtual key 37 left, 38 up, 39 right, 40 down; others do nothing.
  long SelectButton(int vk);
  long ActivateButton();
  bool DeviceChange(long a, long b);

  // Counting: the counter is cleared, the list method called, and the events it raised counted.
  int CountSubpictures();
  int CountAudioStreams();
  int CountAngles();
  int CountChapters(short title);  // 0: the current title
  int CountTitles();
  std::string SubpictureName(int n);  // "" at an index not below the count
  std::string AudioStreamName(int n);

  short chapter() const { return chapter_; }
  long position() const { return position_; }
  long length() const { return length_; }
  short currentSubpicture() const { return currentSubpicture_; }
  short currentAudioStream() const { return currentAudio_; }
  long currentAngle() const { return currentAngle_; }
  POINT lastMouse() const { return mouse_; }

  void OnControlEvent(UINT controlId, int event, const std::vector<windvdx::Value>& args) override;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnMouseMove(UINT flags, CPoint point) override;

 private:
  void OnSubpictureEvent(short v);

  std::unique_ptr<CWinDVDX> wrapper_;
  short chapter_ = 0;
  long position_ = 0, length_ = 0;
  short chapterCount_ = 0;
  long angleCount_ = 0, titleCount_ = 0;
  short audioCount_ = 0;
  std::vector<std::string> audioNames_;
  short subpictureCount_ = 0;
  std::vector<std::string> subpictureNames_;
  long otherCount_ = 0;
  std::vector<std::string> otherNames_;
  short currentSubpicture_ = 0, currentAudio_ = 0;
  long currentAngle_ = 0;
  POINT mouse_{0, 0};
  bool inSubpictureEvent_ = false;
};

}  // namespace dvd
