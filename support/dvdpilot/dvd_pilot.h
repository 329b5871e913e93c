// DvdPilot: DVD-Video playback for a host program. A CDvdPilot holds the host's window
// handles and one DVD engine and forwards every call to it; without an engine (before Init,
// after Terminate) each call answers a fixed value of its own (-1 is 0xFFFFFFFF).
#pragma once

#include "include/avdeck.h"
#include "platform/base/win_types.h"

class CDvdEngine;

#define DVDPILOT_API __attribute__((visibility("default")))

class DVDPILOT_API CDvdPilot {
 public:
  CDvdPilot(HINSTANCE instance, HWND first, HWND videoParent);
  virtual ~CDvdPilot();
  // One owner per engine: a pilot is neither copied nor assigned.
  CDvdPilot(const CDvdPilot&) = delete;
  CDvdPilot& operator=(const CDvdPilot&) = delete;

  // Makes the engine (ending one made before) and answers its initialisation; 0 on failure.
  int Init();
  int Terminate();  // always 1

  DWORD Begin(int start);
  DWORD End();
  DWORD Play();
  DWORD Stop();
  DWORD Pause();
  DWORD FastForward();
  DWORD FastRewind();
  DWORD NextChapter();
  DWORD PrevChapter();
  DWORD Menu();
  DWORD TitleMenu();
  DWORD AngleMenu();
  DWORD ChapterMenu();
  DWORD GetPosition(long& seconds);
  DWORD GetLength(long& seconds);
  DWORD GetNumChapters(DWORD title);
  DWORD GetChapter();
  DWORD SetChapter(DWORD chapter);
  DWORD GetTitle();
  DWORD SetTitle(DWORD title);
  DWORD GetNumTitles();
  DWORD GetAngle(DWORD* count, DWORD* current);
  DWORD SetAngle(DWORD angle);
  DWORD GetAudioLanguage(DWORD* a, DWORD* b, DWORD stream);
  DWORD GetAudioStream(DWORD* count, DWORD* current);
  DWORD SetAudioStream(DWORD stream);
  DWORD SetAudioOutput(CAvDeck::DVD_AudioOutput_e output);
  DWORD GetAudioOutput(CAvDeck::DVD_AudioOutput_e& output);
  CAvDeck::CC_Service_e GetClosedCaptionService();
  DWORD SetClosedCaptionService(CAvDeck::CC_Service_e service);
  bool IsClosedCaptionsEnabled();
  DWORD EnableClosedCaptions(bool on);
  DWORD GetSubpicture(DWORD* count, DWORD* current, bool* off);
  DWORD SetSubpicture(DWORD n, bool on);
  DWORD GetSubpictureLanguage(DWORD* a, DWORD* b, bool* flag, DWORD n);
  DWORD ToggleSubpicture();
  bool IsSubpictureEnabled();
  // The password never comes out: the buffer receives a mask while there is one, else an
  // empty text; it is checked inside the engine.
  DWORD GetParentalSettings(DWORD& level, char* password, USHORT& country);
  // Refused (-1) while there is a password that SetParentalPassword has not been given.
  DWORD SetParentalLevel(DWORD level);
  DWORD SetParentalPassword(const char* password);
  DWORD SetParentalCountry(USHORT country);
  CAvDeck::DVDStates_e GetCurrentState();
  DWORD GetCurrentLocation(DWORD* title, DWORD* chapter, DWORD* position, DWORD* length);
  int IsDriveControl();
  DWORD Eject();
  DWORD Eject(char drive);
  bool IsDriveDoorOpen();
  bool IsDriveDoorOpen(char drive);
  DWORD SetActiveDrive(char drive);
  char GetActiveDrive();
  DWORD GetCurrentUOPS(CAvDeck::DVD_UOP_u& uops);
  DWORD TimeShift(DWORD time, DWORD second);
  void SetWndSize(int width, int height);
  void MouseMove(POINT p);
  void MouseClick(POINT p);
  DWORD SelectButton(CAvDeck::DVDButtons_e button);
  DWORD ActivateSelectedButton();
  DWORD GetAudioCapabilities();
  CAvDeck::DVDEngineType GetDecodeEngineType();
  DWORD GetKaraokeMode(DWORD* mode, DWORD* value);
  DWORD SetKaraokeMode(DWORD mode);
  DWORD DeviceChange(DWORD a, DWORD b);

 protected:
  // The engine Init makes; null when it cannot be made.
  virtual CDvdEngine* NewEngine();

 private:
  HINSTANCE instance_;
  HWND first_;
  HWND videoParent_;
  CDvdEngine* engine_ = nullptr;
};

extern "C" {
DVDPILOT_API CDvdPilot* CreateDvdPilot(HINSTANCE instance, HWND first, HWND videoParent);
DVDPILOT_API void DestroyDvdPilot(CDvdPilot* pilot);
}
