// The DVD engine behind the facade: 64 operations in a fixed slot order with harmless
// default answers (CDvdEngine), and the engine over the WinDVDX control (CWinDvdxEngine).
#pragma once

#include <string>

#include "include/avdeck.h"
#include "platform/base/win_types.h"
#include "support/dvdpilot/parental_store.h"

namespace dvd {
// Only pointers to the window class are used below (host_ and what host() returns), so this
// declaration is enough; code that calls through the pointer has to include dvd_host.h itself.
class CDvdHostWnd;
}

// Results are DWORD: -1 is 0xFFFFFFFF.
inline constexpr DWORD kDvdFail = 0xFFFFFFFFu;

// The base can be used as it stands: it holds two windows and an instance and gives each operation
// a fixed answer, such as a disc that is playing title 1. Derived engines replace the answers they
// can really give. The number at the end of each line is the operation's slot, so an operation
// must not be moved or put between two others; the order is part of the contract.
class CDvdEngine {
 public:
  // Only stores the handles. No window is made here, and the defaulted destructor destroys none,
  // so the windows stay the caller's.
  CDvdEngine(HINSTANCE instance, HWND first, HWND video) : instance_(instance), first_(first), video_(video) {}
  // Virtual, so that deleting an engine through a CDvdEngine pointer also runs the destructor of
  // the derived engine.
  virtual ~CDvdEngine() = default;
  CDvdEngine(const CDvdEngine&) = delete;
  CDvdEngine& operator=(const CDvdEngine&) = delete;

  // Answers 1 where Play or Stop answer 0: the int and the DWORD operations do not share one
  // convention, so a result has to be tested by its own operation's rule.
  virtual int Initialize() { return 1; }                          // 0
  virtual int Terminate() { return 1; }                           // 1
  virtual DWORD Begin(int) { return 0; }                          // 2
  virtual DWORD End() { return 0; }                               // 3
  virtual DWORD Play() { return 0; }                              // 4
  virtual DWORD Stop() { return 0; }                              // 5
  virtual DWORD Pause() { return 0; }                             // 6
  virtual DWORD FastForward() { return 0; }                       // 7
  virtual DWORD FastRewind() { return 0; }                        // 8
  virtual DWORD NextChapter() { return 0; }                       // 9
  virtual DWORD PrevChapter() { return 0; }                       // 10
  virtual DWORD Menu() { return 0; }                              // 11
  virtual DWORD TitleMenu() { return 0; }                         // 12
  virtual DWORD AngleMenu() { return 0; }                         // 13
  virtual DWORD ChapterMenu() { return 0; }                       // 14
  // Writes zero before returning, so a caller that shows the time without testing the result still
  // has a defined number.
  virtual DWORD GetPosition(long& seconds) { seconds = 0; return 0; }  // 15
  virtual DWORD GetLength(long& seconds) { seconds = 0; return 0; }    // 16
  virtual DWORD GetNumChapters(DWORD) { return 1; }               // 17
  // Fails although GetTitle answers 1. Compare the result with kDvdFail before using it as a
  // number, since as an unsigned value it reads 4294967295.
  virtual DWORD GetChapter() { return kDvdFail; }                 // 18
  virtual DWORD SetChapter(DWORD) { return 0; }                   // 19
  virtual DWORD GetTitle() { return 1; }                          // 20
  virtual DWORD SetTitle(DWORD) { return 0; }                     // 21
  // The failing defaults write nothing through their pointers. A caller must test for kDvdFail, or
  // set its variables first, before reading them; the same holds for the audio stream, language
  // and subpicture queries below.
  virtual DWORD GetAngle(DWORD*, DWORD*) { return kDvdFail; }     // 22
  virtual DWORD SetAngle(DWORD) { return 0; }                     // 23
  virtual DWORD GetAudioLanguage(DWORD*, DWORD*, DWORD) { return kDvdFail; }  // 24
  virtual DWORD GetAudioStream(DWORD*, DWORD*) { return kDvdFail; }           // 25
  virtual DWORD SetAudioStream(DWORD) { return kDvdFail; }                    // 26
  virtual DWORD SetAudioOutput(CAvDeck::DVD_AudioOutput_e) { return 0; }      // 27
  // Returns 0 and leaves the reference as it was, so the caller gives the variable a value
  // beforehand. GetCurrentUOPS does the same.
  virtual DWORD GetAudioOutput(CAvDeck::DVD_AudioOutput_e&) { return 0; }     // 28
  virtual CAvDeck::CC_Service_e GetClosedCaptionService() { return CAvDeck::CC_Service_None; }  // 29
  virtual DWORD SetClosedCaptionService(CAvDeck::CC_Service_e) { return 0; }                   // 30
  virtual bool IsClosedCaptionsEnabled() { return false; }                    // 31
  virtual DWORD EnableClosedCaptions(bool) { return 0; }                      // 32
  virtual DWORD GetSubpicture(DWORD*, DWORD*, bool*) { return kDvdFail; }     // 33
  virtual DWORD SetSubpicture(DWORD, bool) { return 0; }                      // 34
  virtual DWORD GetSubpictureLanguage(DWORD*, DWORD*, bool*, DWORD) { return kDvdFail; }  // 35
  virtual DWORD ToggleSubpicture() { return 0; }                              // 36
  virtual bool IsSubpictureEnabled() { return false; }                        // 37
  // The password never leaves the engine (CWinDvdxEngine: a mask while there is one).
  virtual DWORD GetParentalSettings(DWORD&, char*, USHORT&) { return kDvdFail; }  // 38
  virtual DWORD SetParentalLevel(DWORD) { return 0; }                         // 39
  virtual DWORD SetParentalPassword(const char*) { return 0; }                // 40
  virtual DWORD SetParentalCountry(USHORT) { return 0; }                      // 41
  virtual CAvDeck::DVDStates_e GetCurrentState() { return CAvDeck::DVD_State_Playing; }  // 42
  virtual DWORD GetCurrentLocation(DWORD* title, DWORD* chapter, DWORD* position, DWORD* length);  // 43
  virtual int IsDriveControl() { return 1; }                                  // 44
  virtual DWORD Eject(char) { return 0; }                                     // 45
  virtual DWORD Eject() { return 0; }                                         // 46
  virtual bool IsDriveDoorOpen(char) { return true; }                         // 47
  virtual bool IsDriveDoorOpen() { return true; }                             // 48
  virtual DWORD SetActiveDrive(char) { return 0; }                            // 49
  // A constant letter, not one found by looking at the machine's drives.
  virtual char GetActiveDrive() { return 'E'; }                               // 50
  virtual DWORD GetCurrentUOPS(CAvDeck::DVD_UOP_u&) { return 0; }             // 51
  virtual DWORD TimeShift(DWORD, DWORD) { return 0; }                         // 52
  virtual void SetWndSize(int, int) {}                                        // 53
  virtual void MouseMove(POINT) {}                                            // 54
  virtual void MouseClick(POINT) {}                                           // 55
  virtual DWORD SelectButton(CAvDeck::DVDButtons_e) { return 0; }             // 56
  virtual DWORD ActivateSelectedButton() { return 0; }                        // 57
  virtual DWORD GetAudioCapabilities() { return 0; }                          // 58
  virtual CAvDeck::DVDEngineType GetDecodeEngineType() { return CAvDeck::DVD_Engine_None; }  // 59
  virtual DWORD GetNumTitles();                                               // 60
  virtual DWORD GetKaraokeMode(DWORD* mode, DWORD* value);                    // 61
  virtual DWORD SetKaraokeMode(DWORD) { return 0; }                           // 62
  virtual DWORD DeviceChange(DWORD, DWORD) { return 0; }                      // 63

 protected:
  HINSTANCE instance_;
  HWND first_;
  HWND video_;
  // The order is that of the parameters of GetCurrentLocation, so the indexes 0 to 3 must keep
  // their meaning if either is changed.
  DWORD location_[4] = {0, 0, 0, 0};  // title, chapter, position, length
  bool flag_ = false;
};

// Mappings between the player interface's values and the control's, kept apart for tests.
namespace dvd {
// Query 7 (paused) and query 3 (disc state) to the player state.
CAvDeck::DVDStates_e StateOf(long paused, long discState);
// The two scales differ because the player's levels leave gaps. By this list level 6 becomes 4,
// and ParentalLevelOf turns 4 back into 6. A level in a gap does not survive the trip: 2 becomes
// 0, and 0 comes back as 8.
long ControlParentalLevel(DWORD level);  // 1->1, 3->2, 4->3, 6->4, 7->5, other 0
// What the password buffer holds while there is a password: never the password itself.
inline constexpr const char* kPasswordMask = "********";
// The host window reports the parental level as -1 while it has no control; by this list that
// falls under "other" and gives 8, just as a stored 0 does.
DWORD ParentalLevelOf(long controlLevel);  // 1->1, 2->3, 3->4, 4->6, 5->7, other 8
// Audio output: the control's mode (property 5), channel mode (13) and mix mode (15).
struct AudioProperties {
  bool set = true;  // false: nothing is written (type 4)
  // These belong to the properties kAudioOutput, kChannelMode and kMixMode of dvd_host.h, in that
  // order.
  long mode = 0, channel = 0, mix = 0;
  bool modeSet = true;
};
AudioProperties AudioPropertiesOf(int output);
// The way back from AudioPropertiesOf, fed with the three properties as read.
// CDvdHostWnd::GetNumber gives 0 for each of them when there is no control, so three zeros can
// also mean that nothing was there to ask.
int AudioOutputOf(long mode, long channel, long mix);
// The CD/DVD drive to play from when no disc is in the active drive: the first (A-Z) whose
// volume is "UDF", "UDFFS" or "CDFS"; 0 when none.
char PlayableDrive();
// The drive to name as active when the control names none: the CD/DVD drive whose file system
// comes first in "UDFFS20", "UDFFS", "UDF", "CDFS"; else the first CD/DVD drive; else 'D'.
char PreferredDrive();
}  // namespace dvd

// Replaces the defaults with answers from the control in the host window. MouseMove and MouseClick
// are not overridden and keep their empty bodies; the host window notes the mouse position in its
// own message handler. The rest either works through the .cpp file or gives a constant here.
class CWinDvdxEngine : public CDvdEngine {
 public:
  CWinDvdxEngine(HINSTANCE instance, HWND first, HWND video);
  ~CWinDvdxEngine() override;

  // Sets nothing up, so the 1 does not tell whether the control exists or could be made.
  int Initialize() override { return 1; }
  int Terminate() override;
  DWORD Begin(int flag) override;
  DWORD End() override;
  DWORD Play() override;
  DWORD Stop() override;
  DWORD Pause() override;
  DWORD FastForward() override;
  DWORD FastRewind() override;
  DWORD NextChapter() override;
  DWORD PrevChapter() override;
  DWORD Menu() override;
  DWORD TitleMenu() override;
  DWORD AngleMenu() override;
  DWORD ChapterMenu() override;
  DWORD GetPosition(long& seconds) override;
  DWORD GetLength(long& seconds) override;
  DWORD GetNumChapters(DWORD title) override;
  DWORD GetChapter() override;
  DWORD SetChapter(DWORD chapter) override;
  DWORD GetTitle() override;
  DWORD SetTitle(DWORD title) override;
  DWORD GetAngle(DWORD* count, DWORD* current) override;
  DWORD SetAngle(DWORD angle) override;
  DWORD GetAudioLanguage(DWORD* a, DWORD* b, DWORD stream) override;
  DWORD GetAudioStream(DWORD* count, DWORD* current) override;
  DWORD SetAudioStream(DWORD stream) override;
  DWORD SetAudioOutput(CAvDeck::DVD_AudioOutput_e output) override;
  DWORD GetAudioOutput(CAvDeck::DVD_AudioOutput_e& output) override;
  // A constant: SetClosedCaptionService below accepts any service and drops it, so the answer
  // stays CC2 whatever was set. Whether captions show is a separate matter, handled by
  // EnableClosedCaptions.
  CAvDeck::CC_Service_e GetClosedCaptionService() override { return CAvDeck::CC_Service_CC2; }
  DWORD SetClosedCaptionService(CAvDeck::CC_Service_e) override { return 0; }
  bool IsClosedCaptionsEnabled() override;
  DWORD EnableClosedCaptions(bool on) override;
  DWORD GetSubpicture(DWORD* count, DWORD* current, bool* off) override;
  DWORD SetSubpicture(DWORD n, bool on) override;
  DWORD GetSubpictureLanguage(DWORD* a, DWORD* b, bool* flag, DWORD n) override;
  // Accepted without effect; a subpicture is changed through SetSubpicture, which takes the number
  // and the on state together.
  DWORD ToggleSubpicture() override { return 0; }
  bool IsSubpictureEnabled() override;
  DWORD GetParentalSettings(DWORD& level, char* password, USHORT& country) override;
  DWORD SetParentalLevel(DWORD level) override;
  DWORD SetParentalPassword(const char* password) override;
  // The country is accepted and not kept by this call.
  DWORD SetParentalCountry(USHORT) override { return 0; }
  CAvDeck::DVDStates_e GetCurrentState() override;
  DWORD GetCurrentLocation(DWORD* title, DWORD* chapter, DWORD* position, DWORD* length) override;
  int IsDriveControl() override { return 0; }
  DWORD Eject(char drive) override;
  DWORD Eject() override;
  bool IsDriveDoorOpen(char drive) override;
  bool IsDriveDoorOpen() override;
  DWORD SetActiveDrive(char letter) override;
  char GetActiveDrive() override;
  DWORD GetCurrentUOPS(CAvDeck::DVD_UOP_u& uops) override;
  DWORD TimeShift(DWORD time, DWORD second) override;
  void SetWndSize(int width, int height) override;
  DWORD SelectButton(CAvDeck::DVDButtons_e button) override;
  DWORD ActivateSelectedButton() override;
  DWORD GetAudioCapabilities() override;
  // Names the kind of engine only. The generation of the installed control (1, 2 or 3) is a
  // different number, held by the host window's wrapper.
  CAvDeck::DVDEngineType GetDecodeEngineType() override { return CAvDeck::DVD_Engine_WinDVDX; }
  DWORD GetNumTitles() override;
  DWORD GetKaraokeMode(DWORD* mode, DWORD* value) override;
  DWORD SetKaraokeMode(DWORD mode) override;
  DWORD DeviceChange(DWORD a, DWORD b) override;

  // Lends the pointer without giving up anything; it can be null, since host_ starts that way.
  dvd::CDvdHostWnd* host() const { return host_; }

 private:
  DWORD OperationFlags();
  DWORD LanguageOf(const std::string& name, DWORD* a, DWORD* b);
  // The return type is deduced from the body, so the definition must come before the first use in
  // the same source file; callers elsewhere could not use this declaration alone.
  template <typename Fn>
  auto OnDrive(char drive, Fn fn);

  // A raw pointer, so destroying the engine's members does not release the window; that has to be
  // done explicitly. The base class forbids copying, which keeps two engines from holding the same
  // host through a copy.
  dvd::CDvdHostWnd* host_ = nullptr;
  // Held by value, so it lives exactly as long as the engine and needs the full header included
  // above.
  dvd::ParentalStore parental_;
  bool unlocked_ = false;  // the right password was given for the next parental change
};
