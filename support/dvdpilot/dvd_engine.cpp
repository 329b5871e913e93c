/*
 * Plays DVDs by turning engine calls into method calls, queries and property writes on a control
 * hosted in a child of the video window. Begin creates that host, and End or the destructor
 * deletes it; without one, most calls answer kDvdFail. The functions in namespace dvd translate
 * between the control's numbers and the application's, and choose a drive when none is active. The
 * parental level and password live in a store apart from the control, so they work without a host,
 * and Begin hands the level over. CDvdEngine supplies simple defaults that CWinDvdxEngine
 * overrides.
 */
#include "support/dvdpilot/dvd_engine.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/drives.h"
#include "platform/registry/registry.h"
#include "support/dvdpilot/dvd_host.h"
#include "support/dvdpilot/dvd_languages.h"

using dvd::CDvdHostWnd;
using dvd::Method;

// --- defaults -----------------------------------------------------------------------------------

DWORD CDvdEngine::GetCurrentLocation(DWORD* title, DWORD* chapter, DWORD* position, DWORD* length) {
  // The order must match location_: title, chapter, position, length. Null pointers are skipped.
  DWORD* out[4] = {title, chapter, position, length};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = location_[i];
  return 0;
}

// A disc holds at most 99 titles; the count stops there, also when the chapter count never
// answers 0.
DWORD CDvdEngine::GetNumTitles() {
  DWORD n = 0;
  while (n < 99 && GetNumChapters(n + 1) != 0) ++n;
  return n;
}

DWORD CDvdEngine::GetKaraokeMode(DWORD* mode, DWORD* value) {
  if (mode) *mode = 0;
  if (value) *value = 0;
  return 0;
}

// --- mappings ---------------------------------------------------------------------------------------

namespace dvd {

// Pausing outranks the disc state, so (1, 0) is Paused although 0 alone means Playing. Codes
// outside 0 to 3, such as the -1 that Play looks for, count as Stopped.
CAvDeck::DVDStates_e StateOf(long paused, long discState) {
  if (paused == 1) return CAvDeck::DVD_State_Paused;
  switch (discState) {
    case 0: return CAvDeck::DVD_State_Playing;
    case 1: return CAvDeck::DVD_State_FastRewind;
    case 2: return CAvDeck::DVD_State_FastForward;
    case 3: return CAvDeck::DVD_State_Still;
    default: return CAvDeck::DVD_State_Stopped;
  }
}

// The control knows five levels, and those without a counterpart become 0. ParentalLevelOf turns 0
// into 8, so the round trip isn't exact: 6 becomes 4 and then 6 again, but 5 becomes 0 and then 8.
long ControlParentalLevel(DWORD level) {
  switch (level) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    case 7: return 5;
    default: return 0;
  }
}

DWORD ParentalLevelOf(long controlLevel) {
  switch (controlLevel) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    case 5: return 7;
    default: return 8;
  }
}

// Outputs 6 to 9 pick a channel and 13 to 16 a mix, both in mode 1: 7 gives channel 2, 15 gives
// mix 2. Output 4 clears set, which tells SetAudioOutput to write nothing.
AudioProperties AudioPropertiesOf(int output) {
  AudioProperties p;
  if (output == 4) {
    p.set = false;
  } else if (output >= 6 && output <= 9) {
    p.mode = 1, p.channel = output - 5, p.mix = 0;
  } else if (output >= 13 && output <= 16) {
    p.mode = 1, p.channel = 0, p.mix = output - 13;
  } else {
    p.mode = output == 1 ? 1 : output == 2 ? 2 : (output == 3 || output == 10) ? 3 : output == 5 ? 6
             : output == 11 ? 4 : output == 12 ? 5 : 0;
  }
  return p;
}

// Reverses AudioPropertiesOf where it can. Channel 2 without a mix gives 7, mix 2 gives 15, and
// the mode counts when both are 0. Several outputs share their properties, so 13 reads back as 1;
// modes 4 and 5, set by 11 and 12, read back as 0.
int AudioOutputOf(long mode, long channel, long mix) {
  if (channel != 0 && mix == 0) return int(5 + channel);
  if (mix >= 1 && mix <= 3) return int(13 + mix);
  if (channel == 0 && mix == 0) {
    switch (mode) {
      case 1: return 1;
      case 2: return 2;
      case 3: return 3;
      case 6: return 5;
      default: return 0;
    }
  }
  return 0;
}

namespace {
std::string Root(char letter) { return std::string(1, letter) + ":\\"; }

bool IsOptical(char letter) { return plat::fs::GetDriveType(Root(letter)) == plat::fs::DriveKind::Optical; }

std::string FileSystemOf(char letter) {
  std::string fs;
  // A drive whose volume can't be read gets an empty name, which matches none of the file systems
  // the callers look for.
  if (!plat::fs::GetVolumeInformation(Root(letter), nullptr, nullptr, &fs)) return {};
  return fs;
}
}  // namespace

// Takes the first optical drive, by letter, that holds one of these file systems. The 0 for "none"
// makes Play fail.
char PlayableDrive() {
  for (char l = 'A'; l <= 'Z'; ++l) {
    if (!IsOptical(l)) continue;
    std::string fs = FileSystemOf(l);
    if (fs == "UDF" || fs == "UDFFS" || fs == "CDFS") return l;
  }
  return 0;
}

// A lower rank is better, and a later drive has to beat the best so far, so ties keep the earlier
// letter. With CDFS in D and UDF in both E and F, D gets rank 3, E takes over with rank 2, and F
// changes nothing. Without a match it falls back to the first optical drive, then to 'D', so it
// never returns 0.
char PreferredDrive() {
  static const char* kOrder[] = {"UDFFS20", "UDFFS", "UDF", "CDFS"};
  char best = 0, firstOptical = 0;
  int bestRank = 4;
  for (char l = 'A'; l <= 'Z'; ++l) {
    if (!IsOptical(l)) continue;
    if (!firstOptical) firstOptical = l;
    std::string fs = FileSystemOf(l);
    for (int r = 0; r < bestRank; ++r)
      if (fs == kOrder[r]) best = l, bestRank = r;
  }
  return best ? best : firstOptical ? firstOptical : 'D';
}

}  // namespace dvd

// --- the engine over the control ---------------------------------------------------------------------

CWinDvdxEngine::CWinDvdxEngine(HINSTANCE instance, HWND first, HWND video) : CDvdEngine(instance, first, video) {}

CWinDvdxEngine::~CWinDvdxEngine() { Terminate(); }

int CWinDvdxEngine::Terminate() {
  delete host_;
  // Cleared so that later calls see there is no host and a second Terminate, as when the
  // destructor follows End, deletes nothing.
  host_ = nullptr;
  return 1;
}

DWORD CWinDvdxEngine::Begin(int flag) {
  // One host at a time: a second Begin fails until End or Terminate has removed the first.
  if (host_ || !video_ || !::IsWindow(video_)) return kDvdFail;
  char className[256] = {};
  if (::GetClassName(video_, className, sizeof className) <= 0) return kDvdFail;
  RECT client{};
  ::GetClientRect(video_, &client);
  // Kept in a local until both the window and its control exist. A failure deletes it and leaves
  // host_ null, so Begin can be tried again.
  auto* host = new CDvdHostWnd;
  if (!host->Create(className, "WinDVDX Window", WS_CHILD | WS_VISIBLE, client, CWnd::FromHandle(video_), 0) ||
      !host->CreateControl(flag != 0)) {
    delete host;
    return kDvdFail;
  }
  host_ = host;
  flag_ = flag != 0;
  // The level may have been changed while there was no control to tell, so each new control gets
  // the stored one.
  host_->SetNumber(dvd::kParentalLevel, dvd::ControlParentalLevel(parental_.Level()));
  return 0;
}

DWORD CWinDvdxEngine::End() {
  if (!host_) return kDvdFail;
  // The state has to be asked before Terminate, which removes the host that answers.
  CAvDeck::DVDStates_e state = GetCurrentState();
  if (state != CAvDeck::DVD_State_Unknown && state != CAvDeck::DVD_State_Stopped) host_->Call(Method::Stop);
  Terminate();
  return 0;
}

DWORD CWinDvdxEngine::Play() {
  if (!host_) return kDvdFail;
  // With no disc state to report, the control is first given a drive that holds a readable disc.
  // If there is none, Play fails without calling the control further.
  if (host_->Query(3) == -1) {
    char drive = dvd::PlayableDrive();
    if (!drive) return kDvdFail;
    host_->SetActiveDrive(drive);
  }
  // A 1 from Query(7) is what StateOf takes for paused; then a ShowMenu call goes out in place of
  // Play. The two sevens are unrelated: one numbers a query, the other a menu kind.
  if (host_->Query(7) == 1) host_->Call(Method::ShowMenu, {7});
  else host_->Call(Method::Play);
  return 0;
}

// Generates the methods that just forward one call. They report success once the call is made,
// whatever the control does with it.
#define DVD_METHOD(name, method)              \
  DWORD CWinDvdxEngine::name() {              \
    if (!host_) return kDvdFail;              \
    host_->Call(method);                      \
    return 0;                                 \
  }
DVD_METHOD(Stop, Method::Stop)
DVD_METHOD(Pause, Method::Pause)
DVD_METHOD(FastForward, Method::FastForward)
DVD_METHOD(FastRewind, Method::FastRewind)
DVD_METHOD(NextChapter, Method::NextChapter)
DVD_METHOD(PrevChapter, Method::PrevChapter)
#undef DVD_METHOD

#define DVD_MENU(name, kind)                  \
  DWORD CWinDvdxEngine::name() {              \
    if (!host_) return kDvdFail;              \
    host_->Call(Method::ShowMenu, {kind});    \
    return 0;                                 \
  }
DVD_MENU(Menu, 2)
DVD_MENU(TitleMenu, 1)
DVD_MENU(AngleMenu, 5)
DVD_MENU(ChapterMenu, 6)
#undef DVD_MENU

DWORD CWinDvdxEngine::GetPosition(long& seconds) {
  if (!host_) return kDvdFail;
  seconds = host_->position();
  return 0;
}

DWORD CWinDvdxEngine::GetLength(long& seconds) {
  if (!host_) return kDvdFail;
  seconds = host_->length();
  return 0;
}

// The chapters of the title asked for (0: the current one).
DWORD CWinDvdxEngine::GetNumChapters(DWORD title) {
  if (!host_) return kDvdFail;
  // Limited to 99 before narrowing to short; otherwise 65537 would wrap to 1 and return the
  // chapters of a different title.
  return DWORD(host_->CountChapters(short(std::min<DWORD>(title, 99))));
}

DWORD CWinDvdxEngine::GetChapter() { return host_ ? DWORD(host_->chapter()) : kDvdFail; }

DWORD CWinDvdxEngine::SetChapter(DWORD chapter) {
  if (!host_) return kDvdFail;
  host_->Call(Method::SetChapter, {long(short(chapter))});
  return 0;
}

// Answers 0 without a host, unlike GetChapter, which returns kDvdFail in the same place.
DWORD CWinDvdxEngine::GetTitle() { return host_ ? DWORD(host_->Query(9)) : 0; }

DWORD CWinDvdxEngine::SetTitle(DWORD title) {
  if (!host_) return kDvdFail;
  host_->Call(Method::SetTitle, {long(short(title))});
  return 0;
}

DWORD CWinDvdxEngine::GetAngle(DWORD* count, DWORD* current) {
  if (!host_) return kDvdFail;
  DWORD n = DWORD(host_->CountAngles());
  if (count) *count = n;
  if (current) *current = DWORD(host_->currentAngle());
  return 0;
}

DWORD CWinDvdxEngine::SetAngle(DWORD angle) {
  if (!host_) return kDvdFail;
  host_->Call(Method::SetAngle, {long(short(angle))});
  return 0;
}

// Both outputs receive the same language id. Audio streams and subpictures share this step.
DWORD CWinDvdxEngine::LanguageOf(const std::string& name, DWORD* a, DWORD* b) {
  DWORD id = dvd::MatchLanguage(name);
  if (a) *a = id;
  if (b) *b = id;
  return 0;
}

DWORD CWinDvdxEngine::GetAudioLanguage(DWORD* a, DWORD* b, DWORD stream) {
  if (!host_) return kDvdFail;
  return LanguageOf(host_->AudioStreamName(int(std::min<DWORD>(stream, 0x7FFF))), a, b);
}

DWORD CWinDvdxEngine::GetAudioStream(DWORD* count, DWORD* current) {
  if (!host_) return kDvdFail;
  DWORD n = DWORD(host_->CountAudioStreams());
  if (count) *count = n;
  if (current) *current = DWORD(host_->currentAudioStream());
  return 0;
}

DWORD CWinDvdxEngine::SetAudioStream(DWORD stream) {
  if (!host_) return kDvdFail;
  host_->Call(Method::SetAudio, {long(short(stream))});
  return 0;
}

DWORD CWinDvdxEngine::SetAudioOutput(CAvDeck::DVD_AudioOutput_e output) {
  if (!host_) return kDvdFail;
  dvd::AudioProperties p = dvd::AudioPropertiesOf(int(output));
  if (p.set) {
    // All three are written together because AudioOutputOf reads all three. If mix stayed at 1
    // from output 14, a change to 7 would still read back as 14.
    host_->SetNumber(dvd::kAudioOutput, p.mode);
    host_->SetNumber(dvd::kChannelMode, p.channel);
    host_->SetNumber(dvd::kMixMode, p.mix);
  }
  return 0;
}

DWORD CWinDvdxEngine::GetAudioOutput(CAvDeck::DVD_AudioOutput_e& output) {
  if (!host_) {
    output = CAvDeck::DVD_AudioOutput_None;
    return kDvdFail;
  }
  output = CAvDeck::DVD_AudioOutput_e(dvd::AudioOutputOf(host_->GetNumber(dvd::kAudioOutput),
                                                         host_->GetNumber(dvd::kChannelMode),
                                                         host_->GetNumber(dvd::kMixMode)));
  return 0;
}

// The property is the opposite of the question: 0 means captions are on.
bool CWinDvdxEngine::IsClosedCaptionsEnabled() { return host_ && host_->GetNumber(dvd::kCaptionsOff) == 0; }

DWORD CWinDvdxEngine::EnableClosedCaptions(bool on) {
  if (!host_) return kDvdFail;
  host_->SetNumber(dvd::kCaptionsOff, on ? 0 : 1);
  return 0;
}

DWORD CWinDvdxEngine::GetSubpicture(DWORD* count, DWORD* current, bool* off) {
  if (!host_) return kDvdFail;
  int n = host_->CountSubpictures();
  // The control's list starts with entries that aren't selectable subpictures, two for engine type
  // 1 and otherwise one. With type 1, five entries and entry 3 current, the count is 3 and the
  // current one is 1, counted from 0. Entry 0 means off; current then wraps below zero, so look at
  // off first.
  int extra = host_->EngineType() == 1 ? 2 : 1;
  int cur = host_->currentSubpicture();
  if (n > 1) {
    if (count) *count = DWORD(n - extra);
    if (current) *current = DWORD(cur - extra);
    if (off) *off = cur == 0;
  } else {
    if (count) *count = 0;
    if (current) *current = 0;
    if (off) *off = true;
  }
  return 0;
}

DWORD CWinDvdxEngine::SetSubpicture(DWORD n, bool on) {
  if (!host_) return kDvdFail;
  // Switching off is sent as -1. The offset here is one lower than in GetSubpicture: for n = 2 the
  // control gets 3 with engine type 1 and 2 otherwise.
  long v = on ? long(short(n)) + (host_->EngineType() == 1 ? 1 : 0) : -1;
  host_->Call(Method::SetSubpicture, {v});
  return 0;
}

DWORD CWinDvdxEngine::GetSubpictureLanguage(DWORD* a, DWORD* b, bool* flag, DWORD n) {
  if (!host_) return kDvdFail;
  if (flag) *flag = IsClosedCaptionsEnabled();
  // The same offset as in GetSubpicture, so n counts from 0. The limit comes before the addition,
  // which therefore can't overflow.
  int index = int(std::min<DWORD>(n, 0x7FFF)) + (host_->EngineType() == 1 ? 2 : 1);
  return LanguageOf(host_->SubpictureName(index), a, b);
}

bool CWinDvdxEngine::IsSubpictureEnabled() { return host_ && host_->currentSubpicture() != 0; }

// The level and the password are the engine's own for the user (ParentalStore), so they hold
// across discs and answer when no disc plays; the control is given the level. The password
// never comes out: the buffer gets a row of stars while there is one, else an empty text.
DWORD CWinDvdxEngine::GetParentalSettings(DWORD& level, char* password, USHORT&) {
  // No buffer size is passed, so the caller must provide room for the mask and its terminating
  // zero.
  if (password) std::strcpy(password, parental_.HasPassword() ? dvd::kPasswordMask : "");
  level = parental_.Level();
  return 0;
}

// While there is a password the level changes only after SetParentalPassword was given it
// (one change per giving).
DWORD CWinDvdxEngine::SetParentalLevel(DWORD level) {
  if (parental_.HasPassword() && !unlocked_) return kDvdFail;
  // The permission is spent before the store is tried, so it is gone even if saving fails.
  unlocked_ = false;
  const long control = dvd::ControlParentalLevel(level);
  // The level is stored as the control understands it: asking for 5 saves 8. The store comes
  // first, so a failed save leaves the control at its former level.
  if (!parental_.SetLevel(dvd::ParentalLevelOf(control))) return kDvdFail;
  if (host_) host_->SetNumber(dvd::kParentalLevel, control);
  return 0;
}

// Without a password this sets it. With one, the right password allows the next change (of
// the level, or of the password: a further call with another text then sets that one); a
// wrong one is refused.
DWORD CWinDvdxEngine::SetParentalPassword(const char* password) {
  if (!password) return kDvdFail;
  if (!parental_.HasPassword()) {
    unlocked_ = false;
    return parental_.SetPassword(password) ? 0 : kDvdFail;
  }
  // Tested before unlocked_, so giving the current password again just renews the permission and
  // never counts as a change.
  if (parental_.Matches(password)) {
    unlocked_ = true;
    return 0;
  }
  if (!unlocked_) return kDvdFail;
  unlocked_ = false;
  return parental_.SetPassword(password) ? 0 : kDvdFail;
}

CAvDeck::DVDStates_e CWinDvdxEngine::GetCurrentState() {
  if (!host_) return CAvDeck::DVD_State_Unknown;
  return dvd::StateOf(host_->Query(7), host_->Query(3));
}

DWORD CWinDvdxEngine::GetCurrentLocation(DWORD* title, DWORD* chapter, DWORD* position, DWORD* length) {
  if (!host_) return kDvdFail;
  if (title) *title = GetTitle();
  if (chapter) *chapter = GetChapter();
  if (position) *position = DWORD(host_->position());
  if (length) *length = DWORD(host_->length());
  return 0;
}

// Runs fn with `drive` made the active drive, then makes the former active drive active again.
template <typename Fn>
auto CWinDvdxEngine::OnDrive(char drive, Fn fn) {
  // Callers check host_ first. The former drive is read before the switch, and the result is held
  // so that the drive is restored before returning. If no drive was active, the new one stays. The
  // deduced return type requires this definition to stay above its callers.
  std::string former = host_->GetText(dvd::kActiveDrive);
  host_->SetActiveDrive(drive);
  auto result = fn();
  if (!former.empty()) host_->SetActiveDrive(former[0]);
  return result;
}

DWORD CWinDvdxEngine::Eject(char drive) {
  if (!host_) return kDvdFail;
  return OnDrive(drive, [&] {
    host_->Call(Method::Eject);
    return DWORD(0);
  });
}

DWORD CWinDvdxEngine::Eject() {
  if (!host_) return kDvdFail;
  host_->Call(Method::Eject);
  return 0;
}

bool CWinDvdxEngine::IsDriveDoorOpen(char drive) {
  // Without a host the door counts as open, here and in the overload without a drive.
  if (!host_) return true;
  return OnDrive(drive, [&] { return host_->Query(11) == 1; });
}

bool CWinDvdxEngine::IsDriveDoorOpen() { return !host_ || host_->Query(11) == 1; }

DWORD CWinDvdxEngine::SetActiveDrive(char letter) {
  if (!host_) return kDvdFail;
  host_->SetActiveDrive(letter);
  return 0;
}

char CWinDvdxEngine::GetActiveDrive() {
  std::string text = host_ ? host_->GetText(dvd::kActiveDrive) : std::string();
  // When the control names no drive, or there is no control, the choice falls to PreferredDrive,
  // so the caller gets a letter either way.
  return text.empty() ? dvd::PreferredDrive() : text[0];
}

// The control reports what is allowed and the complement what is barred, so a set bit in the
// result forbids the operation. A query result of 0 bars everything. It uses host_ unchecked, so
// callers have to test it first.
DWORD CWinDvdxEngine::OperationFlags() { return ~DWORD(host_->Query(8)); }

DWORD CWinDvdxEngine::GetCurrentUOPS(CAvDeck::DVD_UOP_u& uops) {
  if (!host_) return kDvdFail;
  uops.value = OperationFlags();
  return 0;
}

DWORD CWinDvdxEngine::TimeShift(DWORD time, DWORD) {
  if (!host_) return kDvdFail;
  // A barred search is skipped and still answers 0, so the caller can't tell from the result that
  // nothing moved.
  if (!(OperationFlags() & CAvDeck::DVD_UOP_TimeShift)) host_->Call(Method::TimeSearch, {long(time)});
  return 0;
}

void CWinDvdxEngine::SetWndSize(int width, int height) {
  // The flags make the call ignore the null window and the 0, 0 position, so just the size
  // changes.
  if (host_) host_->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

DWORD CWinDvdxEngine::SelectButton(CAvDeck::DVDButtons_e button) {
  if (!host_) return kDvdFail;
  switch (button) {
    // 37 to 40 are the Windows virtual-key codes for the left, up, right and down arrows.
    case CAvDeck::DVD_Button_Up: host_->SelectButton(38); break;
    case CAvDeck::DVD_Button_Down: host_->SelectButton(40); break;
    case CAvDeck::DVD_Button_Left: host_->SelectButton(37); break;
    case CAvDeck::DVD_Button_Right: host_->SelectButton(39); break;
    default: return kDvdFail;
  }
  return 0;
}

DWORD CWinDvdxEngine::ActivateSelectedButton() {
  if (!host_) return kDvdFail;
  host_->ActivateButton();
  return 0;
}

DWORD CWinDvdxEngine::GetAudioCapabilities() {
  DWORD spdif = 0;
  bool set = plat::RegReadDword(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Tarvo Wendlemarch\\Settings", "m_SPDIFSupport",
                                &spdif) &&
             spdif != 0;
  // The two values differ by 8, a single bit, which is added when the setting exists and isn't 0.
  // No host is needed.
  return set ? 4031 : 4023;
}

// Asks the control directly, where the base class counts titles through their chapters.
DWORD CWinDvdxEngine::GetNumTitles() { return host_ ? DWORD(host_->CountTitles()) : kDvdFail; }

DWORD CWinDvdxEngine::GetKaraokeMode(DWORD* mode, DWORD* value) {
  if (!host_) return kDvdFail;
  // While karaoke is barred the answer is the fixed pair 0 and 3, and the control's own setting
  // isn't read.
  bool barred = OperationFlags() & CAvDeck::DVD_UOP_Karaoke;
  if (mode) *mode = barred ? 0 : 4;
  if (value) *value = barred ? 3 : DWORD(host_->GetNumber(dvd::kKaraoke));
  return 0;
}

DWORD CWinDvdxEngine::SetKaraokeMode(DWORD mode) {
  if (!host_) return kDvdFail;
  if (!(OperationFlags() & CAvDeck::DVD_UOP_Karaoke)) host_->SetNumber(dvd::kKaraoke, long(mode));
  return 0;
}

DWORD CWinDvdxEngine::DeviceChange(DWORD a, DWORD b) {
  if (!host_) return kDvdFail;
  // Here 1 means the control accepted the change and 0 that it didn't, unlike the methods where 0
  // is success.
  return host_->DeviceChange(long(a), long(b)) ? 1 : 0;
}
