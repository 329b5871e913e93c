// AvDeck: the TV, encoder, time-shift, recording, DVD and file playback engine. Each video
// pane makes one instance with CreateAvDeck, calls Init with its kind, and ends it with Term
// and DestroyAvDeck. Status calls answer 0 for success; queries answer the value. The engine
// posts (never sends) the notifications below to the notify window, from any of its threads,
// and draws its picture into the video window. Every call may come from the UI thread and a
// worker thread at the same time. Texts are CP932.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"

using HINSTANCE = void*;
using HANDLE = void*;

// Init kinds and engine indexes.
inline constexpr unsigned kAvDeckKindTv = 0xE0000;        // index 0 or 1
inline constexpr unsigned kAvDeckKindDvd = 0x50000;       // index 3
inline constexpr unsigned kAvDeckKindLibrary = 0x160000;  // index 2

// Notifications posted to the notify window.
inline constexpr UINT WM_AVDECK_PLAYSTATE = WM_USER + 201;   // wParam: the play-state codes below
inline constexpr UINT WM_AVDECK_GRAPHEVENT = WM_USER + 202;  // call TvcEvent_GraphNotify
inline constexpr UINT WM_AVDECK_PLAYSPEED = WM_USER + 203;   // wParam: const double*, valid until handled
inline constexpr UINT WM_AVDECK_CHANNEL = WM_USER + 204;     // wParam 4 composite, 5 S-video, 0 tuner
inline constexpr UINT WM_AVDECK_CHANNELTEXT = WM_USER + 205;
inline constexpr UINT WM_AVDECK_STOPREQUEST = WM_USER + 207;
inline constexpr UINT WM_AVDECK_CONTINUEREC = WM_USER + 210;  // stop and go on in a new file
inline constexpr UINT WM_AVDECK_FILESTATE = 50006;            // lParam: file-player state 0..4

// WM_AVDECK_PLAYSTATE wParam codes.
inline constexpr WPARAM kPlayStateStopped = 0;
inline constexpr WPARAM kPlayStatePlaying = 1;
inline constexpr WPARAM kPlayStatePaused = 2;
inline constexpr WPARAM kPlayStateFastForward = 3;
inline constexpr WPARAM kPlayStateRewind = 4;
inline constexpr WPARAM kPlayStateOther = 5;
inline constexpr WPARAM kPlayStateNoSignal = 6;
inline constexpr LPARAM kPlayStateSegmentEnded = 0xA002;  // with kPlayStateStopped

// TV_GetStatus / FILE_GetStatus codes (a different order from the play-state codes).
inline constexpr int kStatusStopped = 0;
inline constexpr int kStatusPlaying = 1;
inline constexpr int kStatusFastForward = 2;
inline constexpr int kStatusRewind = 3;
inline constexpr int kStatusPaused = 4;
inline constexpr int kStatusPreview = 5;    // live picture without time shift
inline constexpr int kStatusRecording = 6;  // recording without playback
inline constexpr int kStatusIdle = 7;       // no session

// TV_GetVCRMode modes.
inline constexpr int kVcrModeTv = 0;
inline constexpr int kVcrModeRecording = 2;
inline constexpr int kVcrModeFile = 3;

class __attribute__((visibility("default"))) CAvDeck {
 public:
  CAvDeck(HINSTANCE instance, HWND notify, HWND video);
  ~CAvDeck();
  CAvDeck(const CAvDeck&) = delete;

  // --- DVD enumerations of the player interface -------------------------------------------
  enum DVD_AudioOutput_e {
    DVD_AudioOutput_None = 0,
    DVD_AudioOutput_Stereo = 1,
    DVD_AudioOutput_Dolby = 2,
    DVD_AudioOutput_SPDIF = 3,
    DVD_AudioOutput_Surround = 4,
    DVD_AudioOutput_FourChannel = 5,
    DVD_AudioOutput_StereoLeft = 6,  // 6-9: channel modes 1-4 of stereo output
    DVD_AudioOutput_StereoRight = 7,
    DVD_AudioOutput_StereoMono = 8,
    DVD_AudioOutput_StereoSwap = 9,
    DVD_AudioOutput_SPDIF_AC3 = 10,
    DVD_AudioOutput_SixChannel = 11,
    DVD_AudioOutput_EightChannel = 12,
    DVD_AudioOutput_Mix0 = 13,  // 13-16: mix modes 0-3 of stereo output
    DVD_AudioOutput_Mix1 = 14,
    DVD_AudioOutput_Mix2 = 15,
    DVD_AudioOutput_Mix3 = 16,
  };
  enum DVDStates_e {
    DVD_State_Unknown = 0,
    DVD_State_Stopped = 1,
    DVD_State_Playing = 2,
    DVD_State_Still = 3,
    DVD_State_Paused = 4,
    DVD_State_FastForward = 5,
    DVD_State_FastRewind = 6,
  };
  enum CC_Service_e { CC_Service_None = 0, CC_Service_CC1 = 1, CC_Service_CC2 = 2 };
  // User operations: a set bit is an operation the disc does not allow now.
  union DVD_UOP_u {
    unsigned long value;
    unsigned char bytes[sizeof(unsigned long)];
  };
  static constexpr unsigned long DVD_UOP_TimeShift = 0x20;
  static constexpr unsigned long DVD_UOP_Karaoke = 0x800000;
  enum DVDButtons_e { DVD_Button_Up = 1, DVD_Button_Down = 2, DVD_Button_Left = 3, DVD_Button_Right = 4 };
  enum DVDEngineType { DVD_Engine_None = 0, DVD_Engine_WinDVDX = 1 };
  CAvDeck& operator=(const CAvDeck&) = delete;

  // --- lifecycle and board -----------------------------------------------------------
  int Init(unsigned kind, int index, int extra);  // nonzero: success
  void Term();
  int IsPCIBord();
  int IsTvOutput();
  int IsWTunerCtrl();
  int GetEncoderChipType();
  int TV_IsNRBord();
  int TV_IsResetDriver();
  int TV_CheckSelectDevice();
  int TV_ResetDriver();
  int TV_IsAudioChip();
  void TV_GetVideoInNum(WORD* composite, WORD* svideo);

  // --- TV session, transport and time shift ---------------------------------------------
  void TV_Begin(int flag);
  void TV_End();
  int TV_Stop();
  void TV_Play();
  void TV_Pause();
  void TV_FastForward();
  void TV_FastRewind();
  void TV_SetSpeed(double speed);
  double TV_GetSpeed();
  void TV_CallBackPlaySpeed(double speed);
  int TV_GetStatus();
  int TV_GetVCRMode(int* mode);
  int TV_IsWatchingTV();
  void TV_WatchTV();
  void TV_StartRT_Preview();
  void TV_StartPreview_NoTS();
  void TV_SetPreviewMode(bool on);
  void TV_SetOverlayMode(int on);
  void TV_GetPositionAll(double* start, double* end, double* current);
  void TV_SetPosition(double seconds);
  int TV_SetBufferSizeMins(int minutes);
  void TV_SetBufferPath(const char* path);
  void TV_SetVBIFileName(const char* path);
  void TV_SetRecordingPath(const char* path);
  int TV_SetRecLevel(int level);
  void TV_SetAudioSamplingRate(int code);  // 0 44.1 kHz, 1 48 kHz
  void TV_SetAudioDataRate(int code);      // 10 192 kbit/s, 11 224 kbit/s
  void TV_SetOutputType(int type);

  // --- recording ---------------------------------------------------------------------------
  int TV_StartRecording(const char* name, WORD kbps, int resolution, int flag, int level);
  int TV_StartRecordingAndPlay(const char* name, WORD kbps, int resolution, int flag, int level);
  int TV_StartRecordingAndPlay_NoTS(const char* name, WORD kbps, int resolution, int flag, int level);
  const char* TV_GetRecordFileName();  // null: none
  void TV_SetRecordFileName(const char* name);

  // --- channels, sound, picture ------------------------------------------------------------
  void TV_Pellatune(int channel);  // a key, 0x4000n composite n, 0x5000n S-video n
  DWORD TV_GetChannel();
  void TV_NextChannel();
  void TV_SetVoiceMode(int mode);
  int TV_GetVoiceMode();
  void TV_SetMute(int on);
  int TV_GetMute();
  void TV_SetWndSize(int cx, int cy);
  void TV_RepaintVideo();
  void TV_DisplayModeChanged();
  void TV_DispPlayStatus();
  void DisplayString(const char* text, int slot, int seconds);
  void DisplayClear();
  void DisplayClear(int slot);
  int TV_CaptureStillImage(HANDLE* dib, DWORD* size);  // packed 24-bit DIB; 0: taken
  void TV_FreeDibHandle(HANDLE dib);
  void TV_TVVelsipPreviewTV(HWND window, int cx, int cy);
  void ReconnectVideoRenderer();
  void TvcEvent_GraphNotify();
  void FILE_MessagePathThrow(UINT msg, WPARAM wParam, LPARAM lParam);
  bool Audio_IsExecute();
  void Audio_GetVolume(int line, int* volume);
  void Audio_SetVolume(int line, int volume);
  int Audio_GetMaxVolume(int line);
  int Audio_IsMuted(int line);
  void Audio_ToggleMute(int line);
  void Video_SetBrightness(int v);
  void Video_SetContrast(int v);
  void Video_SetHue(int v);
  void Video_SetSaturation(int v);

  // --- DVD media (drive numbers: 0 = A) --------------------------------------------------
  // 0 writable, 1 needs formatting, 2 blank, 3 no usable medium, -1 no drive or no medium;
  // *mediaType 0 -VR, 1 +VR.
  int TV_ChkVRRecodingDrive(int drive, int* mediaType);
  DWORD TV_GetFreeBlocks(int drive);  // 2048-byte blocks
  DWORD TV_GetRecFreeBlocks();
  int TV_IsInitializeRecordingSDK();
  int TV_LoadRecordingSDK();
  int TV_UnLoadRecordingSDK();
  int TV_IsFinalizeMedium();
  int TV_StartFormat(int type);
  int TV_EndFormat();
  int TV_GetFormatPercentage();
  int TV_StartFinalize();
  int TV_EndFinalize();
  int TV_GetFinalizePercentage();
  int TV_OpenTray(int drive);
  int TV_StartCaptureDR(const char* path, WORD kbps, int resolution, bool flag, int level, int mediaType, int lpcm);
  int TV_StartCaptureDRNoTs(const char* path, WORD kbps, int resolution, bool flag, int level, int mediaType, int lpcm);
  int TV_StartFileDRPreview(const char* path, int mediaType, int lpcm);
  // Where the file copy's play-state notices go (WM_AVDECK_PLAYSTATE: 1 when it starts, 0
  // when the source has ended): the window that plays the source, usually another
  // instance's pane. Null (the default) sends them to this instance's notify window.
  void TV_SetFileCopyNotifyWindow(HWND window);
  int TV_SetPVRMenuInformation(int menu, const char* text, const char* title, int y, int mo, int d, int h, int mi,
                               int s);  // nonzero: accepted
  int TV_SetProgramInfo(const char* title, int y, int mo, int d, int h, int mi, int s);
  int TV_LockDevice();

  // --- DVD playback ------------------------------------------------------------------------
  int DVD_Begin(int audioCd);
  int DVD_End();
  int DVD_Stop();
  int DVD_Play();
  int DVD_Pause();
  int DVD_FastForward();
  int DVD_FastRewind();
  int DVD_GetCurrentState();  // 0 none, 1 stopped, 2 playing, 3 paused, 5 FF, 6 FR
  int DVD_GetDecodeEngineType();
  bool DVD_IsDriveDoorOpen();
  int DVD_GetLength(int* seconds);
  int DVD_GetPosition(int* seconds);
  int DVD_GetTitle();
  int DVD_GetChapter();
  int DVD_GetNumTitles();
  int DVD_GetNumChapters(int title);  // -1: the current title
  int DVD_SetTitle(int title);
  int DVD_SetChapter(int chapter);
  int DVD_PrevChapter();
  int DVD_NextChapter();
  int DVD_TimeShift(int seconds, int title);
  int DVD_SetAngle(int angle);
  int DVD_GetAngle(int* count, int* current);
  int DVD_GetCurrentUOPS(ULONG* uops);
  int DVD_TitleMenu();
  int DVD_Menu();
  int DVD_ChapterMenu();
  int DVD_AngleMenu();
  int DVD_SelectButton(int direction);
  int DVD_ActivateSelectedButton();
  int DVD_MouseMove(int x, int y);
  int DVD_MouseClick(int x, int y);
  int DVD_GetAudioStream(int* count, int* current);
  int DVD_SetAudioStream(int index);
  int DVD_GetAudioLanguage(int* valid, DWORD* lcid, int index);
  int DVD_GetSubpicture(int* count, int* current, int* off);
  int DVD_SetSubpicture(int index, bool on);
  int DVD_GetSubpictureLanguage(int* valid, DWORD* lcid, int* flag, int index);
  int DVD_GetKaraokeMode(int* count, int* current);
  int DVD_SetKaraokeMode(int index);
  int DVD_GetClosedCaptionService();
  bool DVD_IsClosedCaptionsEnabled();
  int DVD_EnableClosedCaptions(bool on);
  void DVD_SetWndSize(int cx, int cy);
  int DVD_Eject(char letter);
  char DVD_GetActiveDrive();
  LRESULT DVD_DeviceChange(WPARAM wParam, LPARAM lParam);
  int DVD_GetAudioOutput(int* output);
  int DVD_SetAudioOutput(int output);
  int DVD_GetAudioCapabilities();
  int DVD_SetParentalLevel(int level);
  int DVD_GetParentalSettings(int* level, char* password256, WORD* country);
  int DVD_SetParentalPassword(const char* password);

  // --- file playback -----------------------------------------------------------------------
  int FILE_StartPlaying(const char* path);
  int FILE_StartDecodeFileOutput(const char* path);
  int FILE_Play();
  int FILE_Pause();
  int FILE_Stop();
  int FILE_End();
  int FILE_FastForward();
  int FILE_FastRewind();
  int FILE_DeleteGraph();
  int FILE_GetStatus();
  int FILE_GetVCRMode();
  double FILE_GetSpeed();
  int FILE_SetSpeed(double speed);
  void FILE_CallBackPlaySpeed(double speed);
  void FILE_SetMute(int on);
  int FILE_GetMute();
  void FILE_SetWndSize(int cx, int cy);
  void FILE_RepaintVideo();
  double FILE_GetPosition();
  double FILE_GetTotalTime();
  void FILE_SetPosition(double seconds);
  void FILE_GetPositionAll(double* start, double* end, double* current);
  int FILE_GetPlayFilePos(std::int64_t* bytes);
  int FILE_SetPlayFilePos(std::int64_t bytes);

  // Does the engine's due work up to the media clock now: pictures, encoding, progress and
  // notifications. The engine's thread calls it; tests call it after moving the test clock.
  void Pump();

  struct Impl;

 private:
  Impl* d_;
};

extern "C" {
__attribute__((visibility("default"))) CAvDeck* CreateAvDeck(HINSTANCE instance, HWND notify, HWND video);
__attribute__((visibility("default"))) void DestroyAvDeck(CAvDeck* deck);
}
