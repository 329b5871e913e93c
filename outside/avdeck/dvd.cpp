// DVD playback. DVD-Video goes through the DVD stack's facade (DvdPilot, loaded by name) on
// the deck's video window; so do the DVD audio output, the audio capabilities and the
// parental level and password, which are the stack's (the password never comes out of it). An audio CD is an optical drive with the file system "CDFS" and
// the label "Audio CD" holding its tracks as sound files (".wav" or ".flac", in name order);
// it plays as one title whose chapters are the tracks. The pane polls; no notices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "outside/avdeck/deck_impl.h"
#include "platform/fs/drives.h"
#include "platform/process/library.h"

namespace {
using Lock = std::lock_guard<DeckMutex>;
using Impl = CAvDeck::Impl;

constexpr int kDvdNone = 0, kDvdStopped = 1, kDvdPlaying = 2, kDvdPaused = 3, kDvdForward = 5, kDvdRewind = 6;

bool IsAudioCd(const plat::fs::DriveInfo& info) {
  return info.kind == plat::fs::DriveKind::Optical && info.mediaPresent && info.fileSystem == "CDFS" &&
         info.label == "Audio CD";
}

bool LoadAudioCd(Impl& d) {
  d.titles.clear();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto info = plat::fs::GetDrive(letter);
    if (!info || !IsAudioCd(*info)) continue;
    std::vector<std::string> tracks;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(info->hostFolder, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (e.is_regular_file(ec) && (ext == ".wav" || ext == ".flac")) tracks.push_back(e.path().string());
    }
    if (tracks.empty()) continue;
    std::sort(tracks.begin(), tracks.end());
    Impl::Title title;
    for (const auto& t : tracks) {
      media::MediaReader r;
      title.chapters.push_back(t);
      title.lengths.push_back(r.Open(t) ? r.duration() : 0);
    }
    d.titles.push_back(std::move(title));
    d.dvdDrive = letter;
    return true;
  }
  return false;
}

// The facade's members are exported by their linker names (the library exports the class);
// each is called with the facade as its first argument. A missing member answers `none`.
template <class R, class... A>
R Call(const Impl& d, const char* member, R none, A... args) {
  auto fn = reinterpret_cast<R (*)(void*, A...)>(plat::GetProcAddress(d.pilotLib, member));
  return fn ? fn(d.pilot, args...) : none;
}
constexpr DWORD kFail = 0xFFFFFFFFu;
int Answer(DWORD r) { return r == 0 ? 0 : -1; }

// The facade, made and initialised on first need and kept for the deck's life; false when
// the stack is missing.
bool EnsurePilot(Impl& d) {
  if (d.pilot) return true;
  if (!d.pilotLib) d.pilotLib = plat::LoadLibrary("DvdPilot.dll");
  if (!d.pilotLib) return false;
  using Create = void* (*)(HINSTANCE, HWND, HWND);  // the library is never unloaded (its window classes)
  auto create = reinterpret_cast<Create>(plat::GetProcAddress(d.pilotLib, "CreateDvdPilot"));
  if (!create || !(d.pilot = create(nullptr, d.video, d.video))) return false;
  if (Call(d, "_ZN9CDvdPilot4InitEv", 0) != 1) {
    d.ReleasePilot();
    return false;
  }
  return true;
}

// A call into a running DVD-Video session.
template <class R, class... A>
R Pilot(const Impl& d, const char* member, R none, A... args) {
  return d.pilot && d.pilotBegun ? Call(d, member, none, args...) : none;
}

// A call to the stack that needs no session (settings kept by the stack).
template <class R, class... A>
R Stack(Impl& d, const char* member, R none, A... args) {
  return EnsurePilot(d) ? Call(d, member, none, args...) : none;
}

void EndPilot(Impl& d) {
  if (!d.pilotBegun) return;
  if (d.window) ::ShowWindow(d.window->hwnd(), SW_SHOWNA);
  Call(d, "_ZN9CDvdPilot3EndEv", kFail);
  d.pilotBegun = false;
}

// The facade begun on the deck's video window and the disc; false when the stack is missing
// or finds no disc.
bool BeginPilot(Impl& d) {
  if (!d.video || !EnsurePilot(d)) return false;
  if (Call(d, "_ZN9CDvdPilot5BeginEi", kFail, 0) != 0) return false;
  d.pilotBegun = true;
  if (Pilot(d, "_ZN9CDvdPilot15IsDriveDoorOpenEv", true) || int(Pilot(d, "_ZN9CDvdPilot12GetNumTitlesEv", kFail)) <= 0) {
    EndPilot(d);
    return false;
  }
  d.dvdDrive = Pilot(d, "_ZN9CDvdPilot14GetActiveDriveEv", char(0));
  // The stack draws in its own window; the deck's picture window would cover it.
  if (d.window) ::ShowWindow(d.window->hwnd(), SW_HIDE);
  return true;
}

bool PlayChapter(Impl& d, int title, int chapter, double offset) {
  if (title < 0 || title >= int(d.titles.size()) || chapter < 0 ||
      chapter >= int(d.titles[std::size_t(title)].chapters.size()))
    return false;
  auto g = std::make_unique<media::FilterGraph>();
  if (!g->RenderFile(d.titles[std::size_t(title)].chapters[std::size_t(chapter)])) return false;
  g->SetVideoWindow(d.window.get());
  g->SetPosition(offset);
  g->Run();
  d.graph = std::move(g);
  d.dvdTitle = title;
  d.dvdChapter = chapter;
  d.dvdState = kDvdPlaying;
  return true;
}

double ChapterStart(const Impl& d) {
  double s = 0;
  for (int c = 0; c < d.dvdChapter; ++c) s += d.titles[std::size_t(d.dvdTitle)].lengths[std::size_t(c)];
  return s;
}
}  // namespace

void Impl::PumpDvd() {
  if (kind != kAvDeckKindDvd || !graph) return;
  long code = 0;
  while (graph && graph->GetEvent(&code)) {
    if (code != media::kEventComplete) continue;
    // A chapter ended: the next one, or the end of the title.
    if (!PlayChapter(*this, dvdTitle, dvdChapter + 1, 0)) {
      graph.reset();
      dvdState = kDvdStopped;
    }
  }
}

void Impl::ReleasePilot() {
  if (!pilot) return;
  using Destroy = void (*)(void*);
  if (auto destroy = reinterpret_cast<Destroy>(plat::GetProcAddress(pilotLib, "DestroyDvdPilot"))) destroy(pilot);
  pilot = nullptr;
  pilotBegun = false;
}

// The pilot's member by its short name and parameter code.
#define PILOT(ret, name, none, ...) Pilot<ret>(*d_, "_ZN9CDvdPilot" name, none, ##__VA_ARGS__)

// A DVD-Video disc comes first, as the stack prefers its drives; an audio CD plays when no
// DVD-Video disc can. The pane's flag (the media-busy flag, set while an audio CD is in a
// drive) does not choose between them.
int CAvDeck::DVD_Begin(int) {
  Lock l(d_->mu);
  EndPilot(*d_);
  d_->graph.reset();
  d_->titles.clear();
  d_->dvdTitle = d_->dvdChapter = -1;
  d_->dvdDrive = 0;
  d_->dvdState = kDvdNone;
  if (BeginPilot(*d_)) return 0;
  if (!LoadAudioCd(*d_)) return -1;
  d_->dvdState = kDvdStopped;
  return 0;
}
int CAvDeck::DVD_End() {
  Lock l(d_->mu);
  EndPilot(*d_);
  d_->graph.reset();
  d_->titles.clear();
  d_->dvdState = kDvdNone;
  d_->dvdTitle = d_->dvdChapter = -1;
  return 0;
}
int CAvDeck::DVD_Stop() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "4StopEv", kFail));
  if (d_->dvdState == kDvdNone) return -1;
  d_->graph.reset();
  d_->dvdState = kDvdStopped;
  d_->dvdTitle = d_->dvdChapter = -1;
  return 0;
}
int CAvDeck::DVD_Play() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "4PlayEv", kFail));
  if (d_->dvdState == kDvdNone) return -1;
  if (!d_->graph) return PlayChapter(*d_, 0, 0, 0) ? 0 : -1;
  d_->graph->SetRate(1.0);
  d_->graph->Run();
  d_->dvdState = kDvdPlaying;
  return 0;
}
int CAvDeck::DVD_Pause() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "5PauseEv", kFail));
  if (!d_->graph) return -1;
  d_->graph->Pause();
  d_->dvdState = kDvdPaused;
  return 0;
}
int CAvDeck::DVD_FastForward() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "11FastForwardEv", kFail));
  if (!d_->graph) return -1;
  d_->graph->SetRate(2.0);
  d_->graph->Run();
  d_->dvdState = kDvdForward;
  return 0;
}
int CAvDeck::DVD_FastRewind() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "10FastRewindEv", kFail));
  if (!d_->graph) return -1;
  d_->graph->SetRate(-2.0);
  d_->graph->Run();
  d_->dvdState = kDvdRewind;
  return 0;
}
int CAvDeck::DVD_GetCurrentState() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return int(PILOT(CAvDeck::DVDStates_e, "15GetCurrentStateEv", DVD_State_Unknown));
  return d_->dvdState;
}
int CAvDeck::DVD_GetDecodeEngineType() {
  Lock l(d_->mu);
  return d_->pilotBegun ? int(PILOT(CAvDeck::DVDEngineType, "19GetDecodeEngineTypeEv", DVD_Engine_None)) : 1;
}
// True when the drive holds no disc (an open tray counts as empty).
bool CAvDeck::DVD_IsDriveDoorOpen() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return PILOT(bool, "15IsDriveDoorOpenEv", true);
  auto info = plat::fs::GetDrive(d_->dvdDrive ? d_->dvdDrive : 'D');
  return !info || !info->mediaPresent;
}

int CAvDeck::DVD_GetLength(int* seconds) {
  Lock l(d_->mu);
  if (!seconds) return -1;
  if (d_->pilotBegun) {
    long s = 0;
    if (PILOT(DWORD, "9GetLengthERl", kFail, &s) != 0) return -1;
    *seconds = int(s);
    return 0;
  }
  if (d_->dvdTitle < 0) return -1;
  double s = 0;
  for (double len : d_->titles[std::size_t(d_->dvdTitle)].lengths) s += len;
  *seconds = int(std::lround(s));
  return 0;
}
int CAvDeck::DVD_GetPosition(int* seconds) {
  Lock l(d_->mu);
  if (!seconds) return -1;
  if (d_->pilotBegun) {
    long s = 0;
    if (PILOT(DWORD, "11GetPositionERl", kFail, &s) != 0) return -1;
    *seconds = int(s);
    return 0;
  }
  if (d_->dvdTitle < 0 || !d_->graph) return -1;
  *seconds = int(std::lround(ChapterStart(*d_) + d_->graph->position()));
  return 0;
}
int CAvDeck::DVD_GetTitle() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return int(PILOT(DWORD, "8GetTitleEv", kFail));
  return d_->dvdTitle < 0 ? -1 : d_->dvdTitle + 1;
}
int CAvDeck::DVD_GetChapter() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return int(PILOT(DWORD, "10GetChapterEv", kFail));
  return d_->dvdChapter < 0 ? -1 : d_->dvdChapter + 1;
}
int CAvDeck::DVD_GetNumTitles() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return int(PILOT(DWORD, "12GetNumTitlesEv", kFail));
  return d_->titles.empty() ? -1 : int(d_->titles.size());
}
int CAvDeck::DVD_GetNumChapters(int title) {
  Lock l(d_->mu);
  if (d_->pilotBegun) return int(PILOT(DWORD, "14GetNumChaptersEj", kFail, DWORD(title < 0 ? 0 : title)));
  const int t = title < 0 ? d_->dvdTitle : title - 1;
  if (t < 0 || t >= int(d_->titles.size())) return -1;
  return int(d_->titles[std::size_t(t)].chapters.size());
}
int CAvDeck::DVD_SetTitle(int title) {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "8SetTitleEj", kFail, DWORD(title)));
  return PlayChapter(*d_, title - 1, 0, 0) ? 0 : -1;
}
int CAvDeck::DVD_SetChapter(int chapter) {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "10SetChapterEj", kFail, DWORD(chapter)));
  return PlayChapter(*d_, std::max(d_->dvdTitle, 0), chapter - 1, 0) ? 0 : -1;
}
int CAvDeck::DVD_PrevChapter() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "11PrevChapterEv", kFail));
  return PlayChapter(*d_, d_->dvdTitle, std::max(d_->dvdChapter - 1, 0), 0) ? 0 : -1;
}
int CAvDeck::DVD_NextChapter() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "11NextChapterEv", kFail));
  return PlayChapter(*d_, d_->dvdTitle, d_->dvdChapter + 1, 0) ? 0 : -1;
}
int CAvDeck::DVD_TimeShift(int seconds, int title) {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "9TimeShiftEjj", kFail, DWORD(std::max(0, seconds)), DWORD(title)));
  if (d_->dvdTitle < 0) return -1;
  const auto& lengths = d_->titles[std::size_t(d_->dvdTitle)].lengths;
  double s = std::max(0, seconds);
  for (std::size_t c = 0; c < lengths.size(); ++c) {
    if (s < lengths[c] || c + 1 == lengths.size()) return PlayChapter(*d_, d_->dvdTitle, int(c), s) ? 0 : -1;
    s -= lengths[c];
  }
  return -1;
}

// An audio CD: one angle, no sound streams to choose, no subpictures, menus or captions, and
// every user operation allowed.
int CAvDeck::DVD_SetAngle(int angle) {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "8SetAngleEj", kFail, DWORD(angle)));
  return angle == 1 ? 0 : -1;
}
int CAvDeck::DVD_GetAngle(int* count, int* current) {
  Lock l(d_->mu);
  if (d_->pilotBegun) {
    DWORD n = 0, c = 0;
    if (PILOT(DWORD, "8GetAngleEPjS0_", kFail, &n, &c) != 0) return -1;
    if (count) *count = int(n);
    if (current) *current = int(c);
    return 0;
  }
  if (count) *count = 1;
  if (current) *current = 1;
  return 0;
}
int CAvDeck::DVD_GetCurrentUOPS(ULONG* uops) {
  Lock l(d_->mu);
  if (d_->pilotBegun) {
    CAvDeck::DVD_UOP_u u{};
    if (PILOT(DWORD, "14GetCurrentUOPSERN7CAvDeck9DVD_UOP_uE", kFail, &u) != 0) return -1;
    if (uops) *uops = ULONG(u.value);
    return 0;
  }
  if (uops) *uops = 0;
  return 0;
}
int CAvDeck::DVD_TitleMenu() {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "9TitleMenuEv", kFail)) : -1;
}
int CAvDeck::DVD_Menu() {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "4MenuEv", kFail)) : -1;
}
int CAvDeck::DVD_ChapterMenu() {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "11ChapterMenuEv", kFail)) : -1;
}
int CAvDeck::DVD_AngleMenu() {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "9AngleMenuEv", kFail)) : -1;
}
int CAvDeck::DVD_SelectButton(int direction) {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "12SelectButtonEN7CAvDeck12DVDButtons_eE", kFail, DVDButtons_e(direction)))
                   : -1;
}
int CAvDeck::DVD_ActivateSelectedButton() {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "22ActivateSelectedButtonEv", kFail)) : -1;
}
int CAvDeck::DVD_MouseMove(int x, int y) {
  Lock l(d_->mu);
  if (d_->pilotBegun) PILOT(int, "9MouseMoveE5POINT", 0, POINT{x, y});
  return 0;
}
int CAvDeck::DVD_MouseClick(int x, int y) {
  Lock l(d_->mu);
  if (d_->pilotBegun) PILOT(int, "10MouseClickE5POINT", 0, POINT{x, y});
  return 0;
}
int CAvDeck::DVD_GetAudioStream(int* count, int* current) {
  Lock l(d_->mu);
  if (d_->pilotBegun) {
    DWORD n = 0, c = 0;
    if (PILOT(DWORD, "14GetAudioStreamEPjS0_", kFail, &n, &c) != 0) return -1;
    if (count) *count = int(n);
    if (current) *current = int(c);
    return 0;
  }
  if (count) *count = 1;
  if (current) *current = 0;
  return 0;
}
int CAvDeck::DVD_SetAudioStream(int index) {
  Lock l(d_->mu);
  if (d_->pilotBegun) return Answer(PILOT(DWORD, "14SetAudioStreamEj", kFail, DWORD(index)));
  return index == 0 ? 0 : -1;
}
// The stack answers a language identifier; one without a primary language (0x0400: the name
// matched no language) is not valid.
int CAvDeck::DVD_GetAudioLanguage(int* valid, DWORD* lcid, int index) {
  Lock l(d_->mu);
  DWORD id = 0, spare = 0;
  const bool ok = d_->pilotBegun && PILOT(DWORD, "16GetAudioLanguageEPjS0_j", kFail, &id, &spare, DWORD(index)) == 0;
  if (valid) *valid = ok && (id & 0x3FF) != 0;
  if (lcid) *lcid = ok ? id : 0;
  return ok ? 0 : -1;
}
int CAvDeck::DVD_GetSubpicture(int* count, int* current, int* off) {
  Lock l(d_->mu);
  DWORD n = 0, c = 0;
  bool isOff = true;
  if (d_->pilotBegun && PILOT(DWORD, "13GetSubpictureEPjS0_Pb", kFail, &n, &c, &isOff) != 0) return -1;
  if (count) *count = int(n);
  if (current) *current = int(c);
  if (off) *off = isOff;
  return 0;
}
int CAvDeck::DVD_SetSubpicture(int index, bool on) {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "13SetSubpictureEjb", kFail, DWORD(index), on)) : -1;
}
int CAvDeck::DVD_GetSubpictureLanguage(int* valid, DWORD* lcid, int* flag, int index) {
  Lock l(d_->mu);
  DWORD id = 0, spare = 0;
  bool f = false;
  const bool ok =
      d_->pilotBegun && PILOT(DWORD, "21GetSubpictureLanguageEPjS0_Pbj", kFail, &id, &spare, &f, DWORD(index)) == 0;
  if (valid) *valid = ok && (id & 0x3FF) != 0;
  if (lcid) *lcid = ok ? id : 0;
  if (flag) *flag = f;
  return ok ? 0 : -1;
}
int CAvDeck::DVD_GetKaraokeMode(int* count, int* current) {
  Lock l(d_->mu);
  DWORD n = 0, c = 0;
  if (d_->pilotBegun && PILOT(DWORD, "14GetKaraokeModeEPjS0_", kFail, &n, &c) != 0) return -1;
  if (count) *count = int(n);
  if (current) *current = int(c);
  return 0;
}
int CAvDeck::DVD_SetKaraokeMode(int index) {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "14SetKaraokeModeEj", kFail, DWORD(index))) : -1;
}
int CAvDeck::DVD_GetClosedCaptionService() {
  Lock l(d_->mu);
  return d_->pilotBegun ? int(PILOT(CAvDeck::CC_Service_e, "23GetClosedCaptionServiceEv", CC_Service_e{})) : 0;
}
bool CAvDeck::DVD_IsClosedCaptionsEnabled() {
  Lock l(d_->mu);
  return d_->pilotBegun && PILOT(bool, "23IsClosedCaptionsEnabledEv", false);
}
int CAvDeck::DVD_EnableClosedCaptions(bool on) {
  Lock l(d_->mu);
  return d_->pilotBegun ? Answer(PILOT(DWORD, "20EnableClosedCaptionsEb", kFail, on)) : -1;
}
void CAvDeck::DVD_SetWndSize(int cx, int cy) {
  {
    Lock l(d_->mu);
    if (d_->pilotBegun) PILOT(int, "10SetWndSizeEii", 0, cx, cy);
  }
  TV_SetWndSize(cx, cy);
}
int CAvDeck::DVD_Eject(char letter) {
  DVD_End();
  return avdeck::EjectMedium(std::toupper(static_cast<unsigned char>(letter)) - 'A') ? 0 : -1;
}
char CAvDeck::DVD_GetActiveDrive() {
  Lock l(d_->mu);
  if (d_->pilotBegun) return PILOT(char, "14GetActiveDriveEv", d_->dvdDrive);
  return d_->dvdDrive;
}
LRESULT CAvDeck::DVD_DeviceChange(WPARAM wParam, LPARAM lParam) {
  Lock l(d_->mu);
  return d_->pilotBegun ? LRESULT(PILOT(DWORD, "12DeviceChangeEjj", DWORD(0), DWORD(wParam), DWORD(lParam))) : 0;
}
// The DVD audio output is the session's: the stack's control plays it; without a session
// there is nothing to set (the pane gives it again when the DVD screen begins).
int CAvDeck::DVD_GetAudioOutput(int* output) {
  Lock l(d_->mu);
  CAvDeck::DVD_AudioOutput_e value = DVD_AudioOutput_None;
  if (PILOT(DWORD, "14GetAudioOutputERN7CAvDeck17DVD_AudioOutput_eE", kFail, &value) != 0) return -1;
  if (output) *output = int(value);
  return 0;
}
int CAvDeck::DVD_SetAudioOutput(int output) {
  Lock l(d_->mu);
  if (output < 1 || output > 16) return -1;
  return Answer(PILOT(DWORD, "14SetAudioOutputEN7CAvDeck17DVD_AudioOutput_eE", kFail, DVD_AudioOutput_e(output)));
}
// The outputs the stack can give, also when no disc plays.
int CAvDeck::DVD_GetAudioCapabilities() {
  Lock l(d_->mu);
  return int(Stack(*d_, "_ZN9CDvdPilot20GetAudioCapabilitiesEv", DWORD(0)));
}
// The parental level and password are the stack's, kept for the user and guarded by the
// password; the password buffer never receives the password (a mask while there is one).
int CAvDeck::DVD_SetParentalLevel(int level) {
  Lock l(d_->mu);
  if (level < 1 || level > 8) return -1;
  return Answer(Stack(*d_, "_ZN9CDvdPilot16SetParentalLevelEj", kFail, DWORD(level)));
}
int CAvDeck::DVD_GetParentalSettings(int* level, char* password256, WORD* country) {
  Lock l(d_->mu);
  DWORD value = 0;
  USHORT code = 0;
  char held[256] = {};
  if (Stack(*d_, "_ZN9CDvdPilot19GetParentalSettingsERjPcRt", kFail, &value, held, &code) != 0) return -1;
  held[255] = 0;
  if (level) *level = int(value);
  if (password256) std::memcpy(password256, held, sizeof held);
  if (country) *country = code;
  return 0;
}
int CAvDeck::DVD_SetParentalPassword(const char* password) {
  Lock l(d_->mu);
  if (!password) return -1;
  return Answer(Stack(*d_, "_ZN9CDvdPilot19SetParentalPasswordEPKc", kFail, password));
}
