/*
 * Drives the DVD control through numbered methods and properties and collects what it reports
 * back. A call goes from CDvdHostWnd to its CWinDVDX wrapper, which translates the method for the
 * installed generation and invokes the control. Answers return in two ways: as a result number, or
 * as events that OnControlEvent stores in members. The counting methods join both, since they
 * clear a counter, call a list method and read what the events added meanwhile. While there is no
 * wrapper, the operations return a neutral value instead of failing.
 */
#include "support/dvdpilot/dvd_host.h"

#include <cstdlib>

#include "platform/process/library.h"
#include "platform/registry/registry.h"

namespace dvd {
namespace {

// Shared by the whole process and read at each Create, so a change affects controls made
// afterwards and not those that exist. Access is not locked.
windvdx::CreateControlFn gFactory = nullptr;

constexpr const char* kControlLibrary = "WinDVDX.dll";
constexpr const char* kVersionKey = "SOFTWARE\\InterVideo\\WinDVDX";

}  // namespace

void SetControlFactory(windvdx::CreateControlFn factory) { gFactory = factory; }

int EngineTypeOfVersion(const std::string* version) {
  if (!version || version->empty()) return 1;
  if ((*version)[0] != '5') return 2;
  std::size_t pos = 0;
  // Each round steps past one dot, so after three rounds pos stands at the fourth field. A text
  // with fewer dots, such as "5.0", leaves early with 2.
  for (int field = 0; field < 3; ++field) {
    pos = version->find('.', pos);
    if (pos == std::string::npos) return 2;
    ++pos;
  }
  // strtol stops at the first character that is not a digit and gives 0 for an empty field, so
  // "5.0.11." ends as type 2.
  return std::strtol(version->c_str() + pos, nullptr, 10) > 496 ? 3 : 2;
}

// Example: Play is 24 and becomes 24, 31 or 32 for types 1, 2 and 3.
long DispatchId(Method m, int engineType) {
  long v = long(m);
  // Values from 100 up are placeholders, not identifiers, and must not reach the addition at the
  // end. Type 1 has no such methods; the -1 makes CWinDVDX::Call skip the invocation.
  if (v >= long(Method::ButtonUp)) {
    if (engineType == 1) return -1;
    // Type 3 numbers these methods one higher than type 2: ButtonUp is 78 or 79.
    long own = engineType == 2 ? 0 : 1;
    switch (m) {
      case Method::ButtonUp: return 78 + own;
      case Method::ButtonDown: return 79 + own;
      case Method::ButtonLeft: return 80 + own;
      case Method::ButtonRight: return 81 + own;
      case Method::Activate: return 87 + own;
      // Every other value from 100 up lands here, so a method added to the enum after DeviceChange
      // needs its own case or it would be sent as a device change.
      default: return 86 + own;  // device change
    }
  }
  return v + (engineType == 1 ? 0 : engineType == 2 ? 7 : 8);
}

// --- the wrapper --------------------------------------------------------------------------------

// The decoder's version value of the other generation's installation is another program's
// setting: it is left as it is (never deleted and written back), so nothing is lost when this
// process ends before it could restore it.
CWinDVDX::CWinDVDX() {
  std::string version;
  bool found = plat::RegReadString(HKEY_LOCAL_MACHINE, kVersionKey, "Version", &version);
  // A failed read is passed as null and counts as type 1. The type is then fixed for this wrapper;
  // a changed installation is noticed when the next one is made.
  engineType_ = EngineTypeOfVersion(found ? &version : nullptr);
}

CWinDVDX::~CWinDVDX() = default;

bool CWinDVDX::Create(HWND parent, const RECT& r, UINT id, windvdx::EventSink* sink) {
  // A factory that was set comes first, and then the library is not loaded at all.
  windvdx::CreateControlFn create = gFactory;
  if (!create) {
    // Loaded once and kept: the window classes the control registers hold its code.
    static HMODULE module = plat::LoadLibrary(kControlLibrary);
    // The static above also remembers a failed load: module stays null and later calls do not try
    // again within this process.
    if (module)
      create = reinterpret_cast<windvdx::CreateControlFn>(plat::GetProcAddress(module, "WinDVDX_CreateControl"));
  }
  if (!create) return false;
  control_.reset(create(parent, &r, id, sink));
  return control_ != nullptr;
}

// The 0 is ambiguous: it stands for no control, no identifier for this type, a failed invocation,
// or a true result of 0.
long CWinDVDX::Call(Method m, std::vector<long> args) {
  long id = DispatchId(m, engineType_);
  if (!control_ || id < 0) return 0;
  std::vector<windvdx::Value> values;
  for (long a : args) values.push_back({a, {}});
  windvdx::Value result;
  return control_->Invoke(id, values, &result) ? result.num : 0;
}

long CWinDVDX::GetNumber(Property p) {
  windvdx::Value v;
  return control_ && control_->GetProperty(p, &v) ? v.num : 0;
}

std::string CWinDVDX::GetText(Property p) {
  windvdx::Value v;
  return control_ && control_->GetProperty(p, &v) ? v.text : std::string();
}

void CWinDVDX::SetNumber(Property p, long v) {
  if (control_) control_->SetProperty(p, {v, {}});
}

void CWinDVDX::SetText(Property p, const std::string& v) {
  if (control_) control_->SetProperty(p, {0, v});
}

void CWinDVDX::SetActiveDrive(char letter) {
  std::string text(1, letter);
  if (engineType_ != 1) text += ":";
  SetText(kActiveDrive, text);
}

// --- the host window --------------------------------------------------------------------------------

CDvdHostWnd::CDvdHostWnd() = default;

// The control goes first because it reports to this object and its window lies inside this one.
// The window may already be gone with its parent, hence the IsWindow test.
CDvdHostWnd::~CDvdHostWnd() {
  DestroyControl();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// The old control is dropped before the new one is tried, so after a failure there is none at all.
bool CDvdHostWnd::CreateControl(bool start) {
  DestroyControl();
  // Kept local until Create succeeds. Events raised during creation therefore still find wrapper_
  // empty, and calls made from them do nothing.
  auto wrapper = std::make_unique<CWinDVDX>();
  RECT client{};
  GetClientRect(&client);
  if (!wrapper->Create(m_hWnd, client, kControlId, this)) return false;
  wrapper_ = std::move(wrapper);
  if (HWND c = wrapper_->hwnd()) ::SetFocus(c);
  if (wrapper_->engineType() != 1) {
    if (start) wrapper_->SetNumber(kStartFlag, 0);
    wrapper_->Call(Method::Play);
    // wrapper_ is tested again because events handled during Play could have led to the control
    // being destroyed.
    if (start && wrapper_) wrapper_->SetNumber(kStartFlag, 1);
  }
  return true;
}

// The recorded chapter, position, counts and names are not cleared and keep their last values.
void CDvdHostWnd::DestroyControl() {
  // The control owns its window and destroys it with itself.
  wrapper_.reset();
}

void CDvdHostWnd::Call(Method m, std::vector<long> args) {
  if (wrapper_) wrapper_->Call(m, std::move(args));
}

long CDvdHostWnd::Query(short item) { return wrapper_ ? wrapper_->Call(Method::Query, {item}) : -1; }

long CDvdHostWnd::GetNumber(Property p) {
  // Zero is a value the parental level can really hold, so -1 marks the missing control.
  if (!wrapper_) return p == kParentalLevel ? -1 : 0;
  return wrapper_->GetNumber(p);
}

std::string CDvdHostWnd::GetText(Property p) { return wrapper_ ? wrapper_->GetText(p) : std::string(); }

void CDvdHostWnd::SetNumber(Property p, long v) {
  if (wrapper_) wrapper_->SetNumber(p, v);
}

void CDvdHostWnd::SetText(Property p, const std::string& v) {
  if (wrapper_) wrapper_->SetText(p, v);
}

void CDvdHostWnd::SetActiveDrive(char letter) {
  if (wrapper_) wrapper_->SetActiveDrive(letter);
}

// Type 1 has no button methods and gets the key itself; the range test ensures that the last
// branch below can only mean 40.
long CDvdHostWnd::SelectButton(int vk) {
  if (!wrapper_ || vk < 37 || vk > 40) return 0;
  if (wrapper_->engineType() == 1) {
    wrapper_->Call(Method::Key, {vk, 1});
    return 1;
  }
  Method m = vk == 37 ? Method::ButtonLeft : vk == 38 ? Method::ButtonUp : vk == 39 ? Method::ButtonRight
                                                                                    : Method::ButtonDown;
  // Only the low 16 bits count, read as signed: 65535 becomes -1.
  return short(wrapper_->Call(m));
}

long CDvdHostWnd::ActivateButton() {
  if (!wrapper_) return 0;
  if (wrapper_->engineType() == 1) {
    wrapper_->Call(Method::Key, {13, 1});
    return 1;
  }
  return short(wrapper_->Call(Method::Activate));
}

bool CDvdHostWnd::DeviceChange(long a, long b) {
  if (!wrapper_ || wrapper_->engineType() == 1) return false;
  return wrapper_->Call(Method::DeviceChange, {a, b}) != 0;
}

// Relies on the control raising its events before the list call returns. Count and names are
// cleared together, or the names of an earlier listing would stay in front.
int CDvdHostWnd::CountSubpictures() {
  subpictureCount_ = 0;
  subpictureNames_.clear();
  Call(Method::ListSubpictures);
  return subpictureCount_;
}

int CDvdHostWnd::CountAudioStreams() {
  audioCount_ = 0;
  audioNames_.clear();
  Call(Method::ListAudio);
  return audioCount_;
}

int CDvdHostWnd::CountAngles() {
  angleCount_ = 0;
  Call(Method::ListAngles);
  return int(angleCount_);
}

int CDvdHostWnd::CountChapters(short title) {
  chapterCount_ = 0;
  Call(Method::ListChapters, {title});
  return chapterCount_;
}

int CDvdHostWnd::CountTitles() {
  titleCount_ = 0;
  Call(Method::ListTitles);
  return int(titleCount_);
}

// The index starts at 0. Each lookup lists the subpictures anew, so reading all names in a loop
// repeats the listing for every one.
std::string CDvdHostWnd::SubpictureName(int n) {
  int count = CountSubpictures();
  return n >= 0 && n < count && std::size_t(n) < subpictureNames_.size() ? subpictureNames_[std::size_t(n)]
                                                                          : std::string();
}

std::string CDvdHostWnd::AudioStreamName(int n) {
  int count = CountAudioStreams();
  return n >= 0 && n < count && std::size_t(n) < audioNames_.size() ? audioNames_[std::size_t(n)] : std::string();
}

void CDvdHostWnd::OnControlEvent(UINT controlId, int event, const std::vector<windvdx::Value>& args) {
  if (controlId != kControlId) return;
  // Arguments an event did not bring read as 0 or as empty text, so a short list cannot cause an
  // access past its end.
  auto num = [&](std::size_t i) { return i < args.size() ? args[i].num : 0; };
  auto text = [&](std::size_t i) { return i < args.size() ? args[i].text : std::string(); };
  switch (event) {
    case 1: chapter_ = short(num(0)); break;
    case 2: position_ = num(0), length_ = num(1); break;
    case 4: ++subpictureCount_, subpictureNames_.push_back(text(0)); break;
    case 5: ++audioCount_, audioNames_.push_back(text(0)); break;
    case 6: ++angleCount_; break;
    case 7: ++chapterCount_; break;
    case 8: ++titleCount_; break;
    case 9: ++otherCount_, otherNames_.push_back(text(0)); break;
    case 12: OnSubpictureEvent(short(num(0))); break;
    case 13: currentAudio_ = short(num(0)); break;
    case 14: currentAngle_ = num(0); break;
    case 15: {
      POINT cursor{};
      ::GetCursorPos(&cursor);
      // Posted, not sent, so the control's event call returns before the parent opens a menu.
      // WM_CONTEXTMENU expects screen coordinates, which GetCursorPos delivers.
      if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessage(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(parent), MAKELPARAM(cursor.x, cursor.y));
      break;
    }
    default: break;
  }
}

// The control may answer a set inside the call with this event again; the set made from here
// is not repeated from inside it, so the two can never call each other without end.
void CDvdHostWnd::OnSubpictureEvent(short v) {
  // Type 1 reports numbers from 0, the others from 1. An event of 2 stores 3 for type 1 and 2
  // otherwise, while -1 stores 0 for both.
  bool type1 = EngineType() == 1;
  short select = -2;  // nothing to set
  if (v < -1) {
    select = -1;
  } else if (type1) {
    if (v != 0) currentSubpicture_ = short(v + 1);
    else select = 1;
  } else {
    if (v == -1) currentSubpicture_ = 0;
    else if (v > 0) currentSubpicture_ = v;
    else select = 0;
  }
  // An event arriving during the set below has already updated currentSubpicture_ by this point;
  // only a further set is held back.
  if (select == -2 || inSubpictureEvent_) return;
  inSubpictureEvent_ = true;
  Call(Method::SetSubpicture, {select});
  inSubpictureEvent_ = false;
}

void CDvdHostWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (wrapper_) {
    // SWP_NOMOVE makes the two zeros meaningless, so only the size follows the host window.
    if (HWND c = wrapper_->hwnd(); c && ::IsWindow(c)) ::SetWindowPos(c, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
  }
}

void CDvdHostWnd::OnMouseMove(UINT flags, CPoint point) {
  // ClientToScreen overwrites its argument, so a copy is converted: mouse_ holds screen
  // coordinates, while the base class still gets the client point.
  POINT p = point;
  ::ClientToScreen(m_hWnd, &p);
  mouse_ = p;
  CWnd::OnMouseMove(flags, point);
}

}  // namespace dvd
