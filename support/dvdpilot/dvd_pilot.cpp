/*
 * Hands host calls on to the one engine a pilot holds, or answers a fixed value when it holds
 * none. Init ends an earlier engine, has NewEngine make another and starts it; Terminate, which
 * the destructor also runs, ends and frees it. Methods that just pass a call on come from the
 * FORWARD macro, while those that do more or return nothing are written out with the same null
 * test.
 */
#include "support/dvdpilot/dvd_pilot.h"

#include <new>

#include "support/dvdpilot/dvd_engine.h"

// No engine is made here: NewEngine is virtual, and a constructor would run this class's version
// instead of a derived one's.
CDvdPilot::CDvdPilot(HINSTANCE instance, HWND first, HWND videoParent)
    : instance_(instance), first_(first), videoParent_(videoParent) {}

CDvdPilot::~CDvdPilot() { Terminate(); }

CDvdEngine* CDvdPilot::NewEngine() { return new (std::nothrow) CWinDvdxEngine(instance_, first_, videoParent_); }

int CDvdPilot::Init() {
  Terminate();  // an earlier engine is ended, not left behind with its window and control
  engine_ = NewEngine();
  // The engine stays held whatever Initialize answers, so later calls reach it and Terminate still
  // ends it.
  return engine_ ? engine_->Initialize() : 0;
}

int CDvdPilot::Terminate() {
  if (engine_) {
    // The engine's own Terminate has to run before the delete. Clearing the pointer lets a second
    // call, such as the destructor's after the host's, find nothing to end.
    engine_->Terminate();
    delete engine_;
    engine_ = nullptr;
  }
  return 1;
}

// params and args bring their own parentheses, so a list with commas passes as one macro argument.
// GetPosition becomes { return engine_ ? engine_->GetPosition(s) : kDvdFail; }, and without an
// engine the output arguments stay as the caller set them.
#define FORWARD(type, name, params, args, none) \
  type CDvdPilot::name params { return engine_ ? engine_->name args : none; }

// The last argument must fit the return type: None or Unknown for an enum, false for a bool, and 0
// for IsDriveControl, GetActiveDrive and GetAudioCapabilities.
FORWARD(DWORD, Begin, (int start), (start), kDvdFail)
FORWARD(DWORD, End, (), (), kDvdFail)
FORWARD(DWORD, Play, (), (), kDvdFail)
FORWARD(DWORD, Stop, (), (), kDvdFail)
FORWARD(DWORD, Pause, (), (), kDvdFail)
FORWARD(DWORD, FastForward, (), (), kDvdFail)
FORWARD(DWORD, FastRewind, (), (), kDvdFail)
FORWARD(DWORD, NextChapter, (), (), kDvdFail)
FORWARD(DWORD, PrevChapter, (), (), kDvdFail)
FORWARD(DWORD, Menu, (), (), kDvdFail)
FORWARD(DWORD, TitleMenu, (), (), kDvdFail)
FORWARD(DWORD, AngleMenu, (), (), kDvdFail)
FORWARD(DWORD, ChapterMenu, (), (), kDvdFail)
FORWARD(DWORD, GetPosition, (long& s), (s), kDvdFail)
FORWARD(DWORD, GetLength, (long& s), (s), kDvdFail)
FORWARD(DWORD, GetNumChapters, (DWORD title), (title), kDvdFail)
FORWARD(DWORD, GetChapter, (), (), kDvdFail)
FORWARD(DWORD, SetChapter, (DWORD c), (c), kDvdFail)
FORWARD(DWORD, GetTitle, (), (), kDvdFail)
FORWARD(DWORD, SetTitle, (DWORD t), (t), kDvdFail)
FORWARD(DWORD, GetNumTitles, (), (), kDvdFail)
FORWARD(DWORD, GetAngle, (DWORD* n, DWORD* c), (n, c), kDvdFail)
FORWARD(DWORD, SetAngle, (DWORD a), (a), kDvdFail)
FORWARD(DWORD, GetAudioLanguage, (DWORD* a, DWORD* b, DWORD s), (a, b, s), kDvdFail)
FORWARD(DWORD, GetAudioStream, (DWORD* n, DWORD* c), (n, c), kDvdFail)
FORWARD(DWORD, SetAudioStream, (DWORD s), (s), kDvdFail)
FORWARD(DWORD, SetAudioOutput, (CAvDeck::DVD_AudioOutput_e o), (o), kDvdFail)
FORWARD(DWORD, GetAudioOutput, (CAvDeck::DVD_AudioOutput_e& o), (o), kDvdFail)
FORWARD(CAvDeck::CC_Service_e, GetClosedCaptionService, (), (), CAvDeck::CC_Service_None)
FORWARD(DWORD, SetClosedCaptionService, (CAvDeck::CC_Service_e s), (s), kDvdFail)
FORWARD(bool, IsClosedCaptionsEnabled, (), (), false)
FORWARD(DWORD, EnableClosedCaptions, (bool on), (on), kDvdFail)
FORWARD(DWORD, GetSubpicture, (DWORD* n, DWORD* c, bool* off), (n, c, off), kDvdFail)
FORWARD(DWORD, SetSubpicture, (DWORD n, bool on), (n, on), kDvdFail)
FORWARD(DWORD, GetSubpictureLanguage, (DWORD* a, DWORD* b, bool* f, DWORD n), (a, b, f, n), kDvdFail)
FORWARD(DWORD, ToggleSubpicture, (), (), kDvdFail)
FORWARD(bool, IsSubpictureEnabled, (), (), false)
FORWARD(DWORD, GetParentalSettings, (DWORD& l, char* p, USHORT& c), (l, p, c), kDvdFail)
FORWARD(DWORD, SetParentalLevel, (DWORD l), (l), kDvdFail)
FORWARD(DWORD, SetParentalPassword, (const char* p), (p), kDvdFail)
FORWARD(DWORD, SetParentalCountry, (USHORT c), (c), kDvdFail)
FORWARD(CAvDeck::DVDStates_e, GetCurrentState, (), (), CAvDeck::DVD_State_Unknown)
FORWARD(DWORD, GetCurrentLocation, (DWORD* t, DWORD* c, DWORD* p, DWORD* l), (t, c, p, l), kDvdFail)
FORWARD(int, IsDriveControl, (), (), 0)
FORWARD(bool, IsDriveDoorOpen, (), (), false)
FORWARD(bool, IsDriveDoorOpen, (char d), (d), false)
FORWARD(DWORD, SetActiveDrive, (char d), (d), kDvdFail)
FORWARD(char, GetActiveDrive, (), (), 0)
FORWARD(DWORD, GetCurrentUOPS, (CAvDeck::DVD_UOP_u& u), (u), kDvdFail)
FORWARD(DWORD, TimeShift, (DWORD t, DWORD s), (t, s), kDvdFail)
FORWARD(DWORD, SelectButton, (CAvDeck::DVDButtons_e b), (b), kDvdFail)
FORWARD(DWORD, ActivateSelectedButton, (), (), kDvdFail)
FORWARD(DWORD, GetAudioCapabilities, (), (), 0)
FORWARD(CAvDeck::DVDEngineType, GetDecodeEngineType, (), (), CAvDeck::DVD_Engine_None)
FORWARD(DWORD, GetKaraokeMode, (DWORD* m, DWORD* v), (m, v), kDvdFail)
FORWARD(DWORD, SetKaraokeMode, (DWORD m), (m), kDvdFail)
FORWARD(DWORD, DeviceChange, (DWORD a, DWORD b), (a, b), kDvdFail)
#undef FORWARD

// Both forms stop playback first.
DWORD CDvdPilot::Eject() {
  if (!engine_) return kDvdFail;
  // Stop's answer is dropped, so the eject is tried, and its answer returned, even when stopping
  // fails.
  engine_->Stop();
  return engine_->Eject();
}

DWORD CDvdPilot::Eject(char drive) {
  if (!engine_) return kDvdFail;
  engine_->Stop();
  return engine_->Eject(drive);
}

// Without an engine the size is dropped, not remembered: a host that sets it before Init must set
// it again afterwards.
void CDvdPilot::SetWndSize(int width, int height) {
  if (engine_) engine_->SetWndSize(width, height);
}

void CDvdPilot::MouseMove(POINT p) {
  if (engine_) engine_->MouseMove(p);
}

void CDvdPilot::MouseClick(POINT p) {
  if (engine_) engine_->MouseClick(p);
}

// Null when memory runs out. The new pilot has no engine until the host calls Init.
CDvdPilot* CreateDvdPilot(HINSTANCE instance, HWND first, HWND videoParent) {
  return new (std::nothrow) CDvdPilot(instance, first, videoParent);
}

// The destructor ends an engine that is still held; null is ignored.
void DestroyDvdPilot(CDvdPilot* pilot) { delete pilot; }
