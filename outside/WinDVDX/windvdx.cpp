// The control: libdvdnav for navigation, menus and the IFO data, FFmpeg for the MPEG-2
// pictures and the AC-3 sound, the media layer's video window and sound output.
#include "outside/WinDVDX/windvdx.h"

#include <dvdnav/dvdnav.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "outside/WinDVDX/channel_mode.h"
#include "outside/WinDVDX/disc_open.h"
#include "outside/WinDVDX/language_names.h"
#include "outside/WinDVDX/pack_reader.h"
#include "outside/WinDVDX/subpicture.h"
#include "platform/fs/drives.h"
#include "platform/media/audio_out.h"
#include "platform/media/video_window.h"
#include "platform/registry/registry.h"

namespace windvdx {
namespace {

// Identifies the picture timer to SetTimer, KillTimer and WndProc. It runs at 40 ms, so normal
// play shows 25 pictures a second.
constexpr UINT_PTR kFrameTimer = 1;
// Step runs inside the window procedure or a host call, so this bounds how long a stretch without
// pictures can hold the thread: 20000 blocks of 2048 bytes are about 40 MB.
constexpr int kBlockLimit = 20000;  // blocks read for one step before giving up

// Methods by their generation-1 identifier (generation 2 adds 7, generation 3 adds 8).
enum Method : long {
  // These numbers are what MethodOf returns, not what the host sends, except in generation 1,
  // where the two agree.
  kPause = 16, kFastForward = 17, kFastRewind = 18, kPrevChapter = 19, kNextChapter = 20, kStop = 21,
  kEject = 22, kPlay = 24, kSetChapter = 25, kTimeSearch = 28, kListSubpictures = 29, kListAudio = 30,
  kSetAudio = 31, kSetSubpicture = 32, kSetAngle = 33, kListAngles = 34, kListChapters = 35,
  kListTitles = 36, kSetTitle = 37, kShowMenu = 39, kQuery = 54, kKey = 55,
  // Generation 2 and 3 only (their own numbers below).
  kButtonUp = 1000, kButtonDown, kButtonLeft, kButtonRight, kActivate, kDeviceChange,
};

// Disc states answered by query 3.
enum DiscState { kNoDisc = -1, kPlaying = 0, kRewinding = 1, kForwarding = 2, kStill = 3, kStopped = 4 };

// A missing or empty version means generation 1, one not beginning with 5 means 2, and the rest
// depends on the fourth dotted field: 497 gives 3, while 496, or fewer than four fields, gives 2.
int GenerationFromRegistry() {
  std::string version;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\InterVideo\\WinDVDX", "Version", &version) ||
      version.empty() || version[0] == '\0')
    return 1;
  if (version[0] != '5') return 2;
  std::size_t pos = 0;
  for (int field = 0; field < 3; ++field) {
    // Each pass leaves pos just behind a dot, so after three passes it stands on the first
    // character of the fourth field.
    pos = version.find('.', pos);
    if (pos == std::string::npos) return 2;
    ++pos;
  }
  return std::atol(version.c_str() + pos) > 496 ? 3 : 2;
}

// The host drives the control through Invoke and the properties; the window's timer drives it
// through WndProc. Both end in Step, which reads blocks, and the data goes through Demux and the
// decoders to Show and Compose, while Raise reports changes to the host. There is no lock, so
// calls must come from the thread that owns the window.
class DvdControl final : public Control {
 public:
  DvdControl(HWND parent, const RECT& r, UINT id, EventSink* sink) : sink_(sink), id_(id) {
    generation_ = GenerationFromRegistry();
    // Shared by all controls of the process, because a window class name can be registered only
    // once.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpszClassName = "WinDVDXControl";
      // The pointer is null while CreateWindowEx sends its first messages and again once the
      // destructor has cleared it; those messages get the default handling.
      wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        auto* self = reinterpret_cast<DvdControl*>(GetWindowLongPtr(h, GWLP_USERDATA));
        if (self) return self->WndProc(h, m, w, l);
        return DefWindowProc(h, m, w, l);
      };
      RegisterClass(&wc);
      registered = true;
    }
    hwnd_ = CreateWindowEx(0, "WinDVDXControl", "WinDVDX Control", WS_CHILD | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, id, nullptr);
    // ok() then reports false and video_ stays null, which is why other methods test video_ before
    // using it.
    if (!hwnd_) return;
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    video_ = std::make_unique<media::VideoWindow>(hwnd_);
    letter_ = FirstOpticalDrive();
  }

  // The order matters: CloseDisc still needs hwnd_ to stop the timer, and the video window goes
  // before its owner. The window's pointer is cleared before DestroyWindow, whose messages would
  // otherwise reach a half-destroyed object. IsWindow covers a parent that has already taken this
  // child window down with it.
  ~DvdControl() override {
    CloseDisc();
    video_.reset();
    if (hwnd_ && IsWindow(hwnd_)) {
      SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
  }

  bool ok() const { return hwnd_ != nullptr; }
  HWND hwnd() const override { return hwnd_; }

  // False means only that the identifier is unknown to this generation. A known method that cannot
  // act, for example because no disc is open, still returns true with the answer 0.
  bool Invoke(long dispid, const std::vector<Value>& args, Value* result) override {
    long m = MethodOf(dispid);
    if (m < 0) return false;
    // A missing argument reads as 0, which each method then treats like a 0 that was passed.
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i].num : 0; };
    long answer = 0;
    switch (m) {
      case kPlay: Play(); break;
      // Pausing only sets the flag; the timer goes on and WndProc ignores its ticks. A waiting
      // menu can be paused too, which makes OnMouse ignore the mouse.
      case kPause: if (state_ != kNoDisc && state_ != kStopped) paused_ = true; break;
      case kFastForward: if (Playing()) state_ = kForwarding, paused_ = false; break;
      case kFastRewind: if (Playing()) state_ = kRewinding, paused_ = false; break;
      case kStop: Stop(); break;
      case kEject: Eject(); break;
      // Chapter and time moves need a title; title_ is 0 in menus and after a stop, so there they
      // do nothing.
      case kPrevChapter: if (nav_ && title_ > 0) Jump(dvdnav_prev_pg_search(nav_)); break;
      case kNextChapter: if (nav_ && title_ > 0) Jump(dvdnav_next_pg_search(nav_)); break;
      case kSetChapter: if (nav_ && title_ > 0) Jump(dvdnav_part_play(nav_, title_, int16_t(arg(0)))); break;
      case kSetTitle: if (nav_) Jump(dvdnav_title_play(nav_, int16_t(arg(0)))); break;
      case kTimeSearch:
        // Seconds become 90 kHz ticks, so 60 gives 5,400,000. The lower bound comes before the
        // cast because a negative number would turn into a huge unsigned one.
        if (nav_ && title_ > 0) Jump(dvdnav_time_search(nav_, uint64_t(std::max(0L, arg(0))) * 90000));
        break;
      case kShowMenu: ShowMenu(int16_t(arg(0))); break;
      case kListTitles: ListTitles(); break;
      // The title is this stand-in's addition: 0 or none lists the current title's chapters.
      case kListChapters: ListChapters(int16_t(arg(0))); break;
      case kListAngles: for (int32_t i = 0; i < AngleCount(); ++i) Raise(6, {{i + 1, ""}}); break;
      case kListAudio: for (auto& n : AudioNames()) Raise(5, {{0, n}}); break;
      case kListSubpictures: for (auto& n : SubpictureNames()) Raise(4, {{0, n}}); break;
      case kSetAudio: SetAudio(int16_t(arg(0))); break;
      case kSetSubpicture: SetSubpicture(int16_t(arg(0))); break;
      case kSetAngle: SetAngle(int32_t(arg(0))); break;
      case kQuery: answer = Query(int16_t(arg(0))); break;
      case kKey: answer = Key(arg(0)); break;
      case kButtonUp: case kButtonDown: case kButtonLeft: case kButtonRight:
        answer = Button(m);
        break;
      case kActivate: answer = Activate(); break;
      case kDeviceChange: answer = 1; break;
      default: return false;
    }
    if (result) result->num = answer;
    return true;
  }

  bool GetProperty(long dispid, Value* v) override {
    switch (dispid) {
      case 4: v->num = karaoke_; return true;
      case 5: v->num = audioOutput_; return true;
      // Generation 1 hosts get the bare letter, as in "D"; later ones get "D:".
      case 10: v->text = generation_ == 1 ? std::string(1, letter_) : std::string(1, letter_) + ":"; return true;
      case 11: v->num = captionsOff_; return true;
      case 12: v->num = parentalLevel_; return true;
      case 13: v->num = channelMode_; return true;
      case 14: v->text = password_; return true;
      case 15: v->num = mixMode_; return true;
      case 16: v->num = startFlag_; return true;
      default: return false;
    }
  }

  // False means an unknown property or a refused value, and the old value then stays.
  bool SetProperty(long dispid, const Value& v) override {
    switch (dispid) {
      case 4: karaoke_ = v.num; return true;
      case 5: audioOutput_ = v.num; return true;
      case 10: {
        if (v.text.empty()) return false;
        // Only the first character counts, so "d", "D" and "D:" all select drive D.
        char l = char(std::toupper(static_cast<unsigned char>(v.text[0])));
        if (l < 'A' || l > 'Z') return false;
        // An open disc belongs to the old drive. Setting the same letter again leaves playback
        // alone.
        if (l != letter_) CloseDisc();
        letter_ = l;
        return true;
      }
      case 11: captionsOff_ = v.num != 0; return true;
      case 12:
        if (v.num < 0 || v.num > 8) return false;  // 0: no limit
        parentalLevel_ = v.num;
        return true;
      case 13: channelMode_ = v.num; return true;
      case 14: password_ = v.text; return true;
      case 15: mixMode_ = v.num; return true;
      case 16: startFlag_ = v.num; return true;
      default: return false;
    }
  }

 private:
  // Later generations shift the common methods up: Play, 24 here, arrives as 31 in generation 2
  // and as 32 in generation 3. Their own methods are tested first and cannot collide, since the
  // highest shifted number is 62 or 63 and theirs begin at 78 or 79. The answer is -1 for anything
  // else.
  long MethodOf(long dispid) const {
    if (generation_ > 1) {
      long b = dispid - (generation_ == 2 ? 78 : 79);
      // Relies on the enum listing up, down, left and right in the order of the host's four
      // consecutive identifiers.
      if (b >= 0 && b <= 3) return kButtonUp + b;
      if (dispid == (generation_ == 2 ? 87 : 88)) return kActivate;
      if (dispid == (generation_ == 2 ? 86 : 87)) return kDeviceChange;
    }
    long m = dispid - (generation_ == 1 ? 0 : generation_ == 2 ? 7 : 8);
    static const std::set<long> kMethods = {16, 17, 18, 19, 20, 21, 22, 24, 25, 28, 29, 30, 31,
                                            32, 33, 34, 35, 36, 37, 39, 54, 55};
    return kMethods.count(m) ? m : -1;
  }

  void Raise(int event, std::vector<Value> args) {
    if (sink_) sink_->OnControlEvent(id_, event, args);
  }

  static char FirstOpticalDrive() {
    for (char l = 'A'; l <= 'Z'; ++l) {
      auto d = plat::fs::GetDrive(l);
      if (d && d->kind == plat::fs::DriveKind::Optical) return l;
    }
    return 'D';
  }

  // --- the disc -------------------------------------------------------------------------------
  bool DoorOpen() const {
    // A tray this control has opened counts as open whatever the drive table says.
    if (opened_.count(letter_)) return true;
    auto d = plat::fs::GetDrive(letter_);
    return d && d->kind == plat::fs::DriveKind::Optical && !d->mediaPresent;
  }

  // Can be called at any time: an open disc is kept, and a new one is left stopped, with nothing
  // read for playback until Play. Query and the list methods use it too, so a host can ask about a
  // disc before playing it.
  bool OpenDisc() {
    if (nav_) return true;
    auto d = plat::fs::GetDrive(letter_);
    if (!d || d->kind != plat::fs::DriveKind::Optical || !d->mediaPresent || opened_.count(letter_)) return false;
    // A disc without VIDEO_TS.IFO is no DVD-Video (an audio CD, data): nothing to say.
    std::error_code ec;
    // The error-code form does not throw; an unreadable folder simply counts as having no such
    // file.
    if (!std::filesystem::exists(std::filesystem::path(d->hostFolder) / "VIDEO_TS" / "VIDEO_TS.IFO", ec))
      return false;
    // The text is kept per drive because a host polling the state comes here again and again; a
    // refused disc is then reported once and not at each poll.
    if (!(nav_ = OpenNavigation(letter_, d->hostFolder, &said_[letter_]))) return false;
    dvdnav_set_readahead_flag(nav_, 1);
    // Positions then count over the whole program chain and not just the current chapter.
    dvdnav_set_PGC_positioning_flag(nav_, 1);
    state_ = kStopped;
    return true;
  }

  // Works without an open disc as well, since each release accepts null. The chosen sub-picture
  // stream and the channel mode are not touched and carry over to the next disc.
  void CloseDisc() {
    KillTimer(hwnd_, kFrameTimer);
    ResetDecoders();
    ClearSubpictures();
    frame_ = gfx::Canvas();
    if (nav_) dvdnav_close(nav_);
    nav_ = nullptr;
    state_ = kNoDisc;
    paused_ = false;
    title_ = chapter_ = 0;
    angle_ = 0;
    // The next disc's sub-picture decoders must not be opened with this disc's colours.
    haveClut_ = false;
    audioOut_.Close();
  }

  bool Playing() const { return state_ == kPlaying || state_ == kForwarding || state_ == kRewinding; }

  // What happens depends on the state: stopped starts the disc from the beginning, a waiting menu
  // stays as it is, and fast play returns to normal speed. In each case a pause ends.
  void Play() {
    if (!OpenDisc()) return;
    if (state_ == kStopped) {
      // From the start: the first-play program leads to the disc's menu or first title.
      dvdnav_reset(nav_);
      state_ = kPlaying;
      // Shows the first picture now instead of at the first timer tick.
      Step(1);
    } else if (state_ != kStill) {
      state_ = kPlaying;
    }
    paused_ = false;
    // Setting a timer that already exists replaces it, so repeated calls do not add ticks.
    SetTimer(hwnd_, kFrameTimer, 40, nullptr);
  }

  // The disc stays open, so the next Play resets the navigation and begins again. With title_ at
  // 0, chapter and time moves do nothing until a title is entered.
  void Stop() {
    if (!nav_) return;
    KillTimer(hwnd_, kFrameTimer);
    dvdnav_stop(nav_);
    state_ = kStopped;
    paused_ = false;
    title_ = chapter_ = 0;
    if (video_) video_->Clear();
    audioOut_.Clear();
  }

  void Eject() {
    // The navigation is closed before the medium is marked as gone, so nothing reads from it
    // afterwards.
    CloseDisc();
    opened_.insert(letter_);
    auto d = plat::fs::GetDrive(letter_);
    // The medium flag alone; kept in the control when the drive table is not ours to write.
    if (d && d->kind == plat::fs::DriveKind::Optical) plat::fs::SetDriveMedia(letter_, false);
    if (video_) video_->Clear();
  }

  // Takes the status of a navigation call already made, so a refused move leaves picture, state
  // and pause untouched. After a move the decoders are emptied, because their half-read data
  // belongs to the old place, and one step shows the new place at once. Fast play goes on at its
  // speed.
  void Jump(dvdnav_status_t status) {
    if (status != DVDNAV_STATUS_OK) return;
    if (state_ == kStopped || state_ == kStill) state_ = kPlaying;
    paused_ = false;
    ResetDecoders();
    Step(1);
    SetTimer(hwnd_, kFrameTimer, 40, nullptr);
  }

  void ShowMenu(int kind) {
    if (!nav_) return;
    if (kind == 7) {  // resume
      paused_ = false;
      int32_t t = 0, p = 0;
      // Title 0 means a menu is showing, and only then is there a title to go back to.
      if (dvdnav_current_title_info(nav_, &t, &p) == DVDNAV_STATUS_OK && t == 0)
        Jump(dvdnav_menu_call(nav_, DVD_MENU_Escape));
      return;
    }
    // Kinds without an entry here fall back to the root menu.
    DVDMenuID_t menu = kind == 1 ? DVD_MENU_Title : kind == 2 ? DVD_MENU_Root : kind == 5 ? DVD_MENU_Angle
                       : kind == 6 ? DVD_MENU_Part : DVD_MENU_Root;
    // The disc has to be running before a menu can be called from it, and Play also opens the
    // first program.
    if (state_ == kStopped) Play();
    Jump(dvdnav_menu_call(nav_, menu));
  }

  void ListTitles() {
    int32_t n = 0;
    if (nav_ || OpenDisc()) dvdnav_get_number_of_titles(nav_, &n);
    for (int32_t i = 1; i <= n; ++i) Raise(8, {{i, ""}});
  }

  void ListChapters(int title) {
    if (!nav_ && !OpenDisc()) return;
    // Before a title is playing title_ is 0 as well, so the list is empty unless the host names a
    // title.
    if (title <= 0) title = title_;
    int32_t n = 0;
    if (title > 0) dvdnav_get_number_of_parts(nav_, title, &n);
    for (int32_t i = 1; i <= n; ++i) Raise(7, {{i, ""}});
  }

  std::vector<std::string> AudioNames() {
    std::vector<std::string> names;
    for (uint8_t s = 0; nav_ && s < 8; ++s) {
      uint16_t lang = dvdnav_audio_stream_to_lang(nav_, s);
      // The list ends at the first stream without an entry, which keeps each name's index equal to
      // its stream number; SetAudio relies on that.
      if (lang == 0xFFFF) break;
      names.push_back(LanguageName(lang));
    }
    return names;
  }

  // The list starts with the entry for no sub-picture (two entries in generation 1).
  std::vector<std::string> SubpictureNames() {
    std::vector<std::string> names(generation_ == 1 ? 2 : 1, "Off");
    if (generation_ == 1) names[1] = "Forced";
    for (uint8_t s = 0; nav_ && s < 32; ++s) {
      uint16_t lang = dvdnav_spu_stream_to_lang(nav_, s);
      if (lang == 0xFFFF) break;
      names.push_back(LanguageName(lang));
    }
    return names;
  }

  void SetAudio(int stream) {
    auto names = AudioNames();
    // Choosing the current stream again does nothing, so event 13 is raised only on a change.
    // Without a disc the list is empty and each number is refused.
    if (stream < 0 || stream >= int(names.size()) || stream == audio_) return;
    audio_ = stream;
    // The old decoder holds part of the old stream, and the resampler was built for its layout and
    // rate; both are made anew from the next packet.
    ResetAudio();
    Raise(13, {{stream, ""}, {0, names[stream]}});
  }

  // Numbers: generation 1 counts streams from 1 (0 and -1 off), the others from 0 (-1 off).
  // The event reports stream k as k + 1 and no sub-picture as -1, and only on a change.
  void SetSubpicture(int n) {
    // With two streams, generation 1 has four names, so streams is 2; n = 2 gives k = 1, the name
    // at index 3 and the number 2 in the event. Generation 2 reaches the same stream with n = 1
    // and finds its name at index 2.
    int streams = int(SubpictureNames().size()) - (generation_ == 1 ? 2 : 1);
    int k = n - (generation_ == 1 ? 1 : 0);
    int next = (k >= 0 && k < streams) ? k : -1;
    if (next == subpicture_) return;
    subpicture_ = next;
    std::string name = next < 0 ? "Off" : SubpictureNames()[std::size_t(next + (generation_ == 1 ? 2 : 1))];
    // Redraws the last picture, so the change shows even while paused.
    Compose();
    Raise(12, {{next < 0 ? -1 : next + 1, ""}, {0, name}});
  }

  long Query(int item) {
    switch (item) {
      case 3:
        // Asking for the state opens a disc that is there, so a host that only polls sees -1 turn
        // into stopped once a playable disc is in.
        if (!nav_) return DoorOpen() || !OpenDisc() ? -1 : kStopped;
        // A menu shows its buttons from its first picture on.
        if (state_ == kPlaying && dvdnav_is_domain_vts(nav_) == 0 && title_ == 0) return kStill;
        return state_;
      case 7: return paused_ ? 1 : 0;
      case 8: return ~long(0x800000);  // everything but karaoke is allowed
      case 9: return title_;
      case 11: return DoorOpen() ? 1 : 0;
      default: return -1;
    }
  }

  // At least 1, also without a disc or when the navigation cannot tell.
  int32_t AngleCount() {
    int32_t angle = 0, angles = 0;
    if (!nav_ || dvdnav_get_angle_info(nav_, &angle, &angles) != DVDNAV_STATUS_OK) return 1;
    return std::max(angles, int32_t(1));
  }

  void SetAngle(int32_t angle) {
    if (!nav_ || angle < 1 || angle > AngleCount() || angle == angle_) return;
    if (dvdnav_angle_change(nav_, angle) != DVDNAV_STATUS_OK) return;
    // Remembered here so that Located does not report the same change a second time.
    angle_ = angle;
    Raise(14, {{angle, ""}});
  }

  // The mouse over a menu: the button under it is selected, a click activates it. A user's
  // pause keeps the menu as it is.
  void OnMouse(UINT message, LPARAM where) {
    if (!nav_ || !video_ || paused_) return;
    pci_t* pci = dvdnav_get_current_nav_pci(nav_);
    POINT p{};
    // Without buttons in the current navigation packet there is no menu to point at, and p is used
    // only when the window position lies on the picture.
    if (!pci || pci->hli.hl_gi.btn_ns == 0 || !video_->PicturePoint({GET_X_LPARAM(where), GET_Y_LPARAM(where)}, &p))
      return;
    if (message == WM_MOUSEMOVE) {
      if (dvdnav_mouse_select(nav_, pci, p.x, p.y) == DVDNAV_STATUS_OK) Compose();
    } else if (dvdnav_mouse_activate(nav_, pci, p.x, p.y) == DVDNAV_STATUS_OK) {
      state_ = kPlaying;
      // The activation has already moved the navigation, so Jump only has to empty the decoders
      // and show the new place.
      Jump(DVDNAV_STATUS_OK);
    }
  }

  // Takes Windows virtual key codes: the arrows and Enter. The answer is 1 when a menu used the
  // key and 0 otherwise.
  long Key(long vk) {
    switch (vk) {
      case 38: return Button(kButtonUp);
      case 40: return Button(kButtonDown);
      case 37: return Button(kButtonLeft);
      case 39: return Button(kButtonRight);
      case 13: return Activate();
      default: return 0;
    }
  }

  long Button(long which) {
    if (!nav_) return 0;
    pci_t* pci = dvdnav_get_current_nav_pci(nav_);
    // Outside a menu there is nothing to select, and the 0 tells the host so.
    if (!pci || pci->hli.hl_gi.btn_ns == 0) return 0;
    dvdnav_status_t s = which == kButtonUp     ? dvdnav_upper_button_select(nav_, pci)
                        : which == kButtonDown ? dvdnav_lower_button_select(nav_, pci)
                        : which == kButtonLeft ? dvdnav_left_button_select(nav_, pci)
                                               : dvdnav_right_button_select(nav_, pci);
    if (s != DVDNAV_STATUS_OK) return 0;
    Compose();  // the highlight moved
    return 1;
  }

  long Activate() {
    if (!nav_) return 0;
    pci_t* pci = dvdnav_get_current_nav_pci(nav_);
    if (!pci || pci->hli.hl_gi.btn_ns == 0) return 0;
    if (dvdnav_button_activate(nav_, pci) != DVDNAV_STATUS_OK) return 0;
    state_ = kPlaying;
    Jump(DVDNAV_STATUS_OK);
    return 1;
  }

  // --- reading and decoding ---------------------------------------------------------------------
  // Reads the disc until `pictures` new pictures are shown, a still picture waits, or playback stops.
  void Step(int pictures) {
    if (!nav_) return;
    uint8_t buf[DVD_VIDEO_LB_LEN];
    // Show counts this up from deep inside Demux and FlushVideo. One block can complete more than
    // one picture, so the count may pass the number asked for.
    shown_ = 0;
    for (int blocks = 0; blocks < kBlockLimit && shown_ < pictures; ++blocks) {
      int32_t event = 0, len = 0;
      if (dvdnav_get_next_block(nav_, buf, &event, &len) != DVDNAV_STATUS_OK) {
        state_ = kStopped;
        return;
      }
      switch (event) {
        case DVDNAV_BLOCK_OK: Demux(buf, len); break;
        case DVDNAV_STILL_FRAME: {
          // For events other than a data block, buf holds the event's own structure instead of a
          // sector.
          auto* still = reinterpret_cast<dvdnav_still_event_t*>(buf);
          // The decoder holds back its newest picture until more data comes, and in a still none
          // will; without the flush the menu would show an earlier picture or none.
          FlushVideo();
          if (still->length == 0xFF) {  // a menu waits for its buttons
            state_ = kStill;
            return;
          }
          // The navigation repeats this event until it is skipped, so a still of limited length is
          // passed here.
          dvdnav_still_skip(nav_);
          break;
        }
        // This too comes back until it is acknowledged. No pictures are queued, since each block
        // is decoded before the next is read, so there is nothing to wait for.
        case DVDNAV_WAIT: dvdnav_wait_skip(nav_); break;
        // The stream breaks off here; data kept from before the jump would be joined to what
        // follows.
        case DVDNAV_HOP_CHANNEL: ResetDecoders(); break;
        case DVDNAV_SPU_CLUT_CHANGE: {
          // Sixteen 32-bit entries: the sub-pictures from here on are decoded in them. The
          // navigation repeats the table at each program chain it enters; only a new one
          // makes new decoders (the units shown so far stay).
          ColourTable table;
          // Copied because a byte buffer need not be aligned for 32-bit access.
          std::memcpy(table.data(), buf, sizeof(uint32_t) * table.size());
          if (haveClut_ && table == clut_) break;
          clut_ = table;
          haveClut_ = true;
          // The decoder takes its colours only when it is opened, so the next packet of each
          // stream opens a new one with this table.
          CloseSubpictureDecoders();
          break;
        }
        case DVDNAV_HIGHLIGHT: Compose(); break;
        case DVDNAV_CELL_CHANGE: Located(); break;
        case DVDNAV_STOP:
          FlushVideo();
          state_ = kStopped;
          title_ = chapter_ = 0;
          KillTimer(hwnd_, kFrameTimer);
          return;
        default: break;
      }
    }
  }

  // Runs at each cell change and compares where the navigation is now with what was last reported,
  // so the host hears of chapters and angles only when they change. Reaching a new cell also ends
  // a still.
  void Located() {
    int32_t t = 0, p = 0;
    if (dvdnav_current_title_info(nav_, &t, &p) != DVDNAV_STATUS_OK) return;
    bool titleChanged = t != title_;
    title_ = t;
    if (state_ == kStill) state_ = kPlaying;
    if (titleChanged) {
      // Stream numbers have a meaning only within their title, so a new title starts with its
      // first sound stream.
      audio_ = 0;
      ResetAudio();
      lengthSeconds_ = 0;
      lastPosition_ = -1;  // the new length goes out with the next picture
      ClearSubpictures();
      uint64_t* times = nullptr;
      uint64_t duration = 0;
      // The duration is in 90 kHz ticks: 5,400,000 is 60 seconds. Menus, as title 0, keep the
      // length 0.
      if (t > 0 && dvdnav_describe_title_chapters(nav_, t, &times, &duration) > 0) lengthSeconds_ = long(duration / 90000);
      // The library allocates the chapter times and leaves freeing them to the caller; null is
      // fine here.
      free(times);
    }
    if (p != chapter_) {
      chapter_ = p;
      Raise(1, {{p, ""}});
    }
    int32_t angle = 0, angles = 0;
    if (dvdnav_get_angle_info(nav_, &angle, &angles) == DVDNAV_STATUS_OK && angle != angle_) {
      angle_ = angle;
      Raise(14, {{angle, ""}});
    }
  }

  // One 2048-byte pack of the program stream: MPEG-2 video and the selected AC-3 stream.
  void Demux(const uint8_t* p, int len) {
    // A negative length would become a huge size in the cast, so it counts as 0.
    for (const PesPayload& pes : ReadPack(p, std::size_t(std::max(len, 0)))) {
      const uint8_t* data = pes.data;
      const int size = int(pes.size);
      if (pes.streamId == 0xE0) {
        DecodeVideo(data, size);
      } else if (data[0] == 0x80 + audio_ && size > 4) {
        // The first byte names the stream, so sound stream 1 is 0x81; it and the three bytes after
        // it precede the AC-3 data and are no part of it.
        DecodeAudio(data + 4, size - 4);
      } else if ((data[0] & 0xE0) == 0x20 && size > 1) {
        // Sub-picture streams have first bytes 0x20 to 0x3F, and the low five bits give the
        // number: 0x23 is stream 3. Only this one byte precedes the data.
        DecodeSubpicture(data[0] & 0x1F, data + 1, size - 1);
      }
    }
  }

  // A decoder with its parser for one elementary stream; false when FFmpeg has none.
  static bool OpenDecoder(AVCodecID id, AVCodecContext** ctx, AVCodecParserContext** parser) {
    // Called for each payload, so the decoder is made on first use and again after a reset. A null
    // context means not open, which is why a failure below has to leave both pointers null.
    if (*ctx) return true;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) return false;
    *ctx = avcodec_alloc_context3(codec);
    *parser = av_parser_init(id);
    if (*ctx && *parser && avcodec_open2(*ctx, codec, nullptr) >= 0) return true;
    if (*parser) av_parser_close(*parser);
    *parser = nullptr;
    avcodec_free_context(ctx);
    return false;
  }

  // Decodes one packet (null: drains the decoder) and hands each frame to `got`.
  template <typename Got>
  static void SendPacket(AVCodecContext* ctx, uint8_t* data, int size, Got got) {
    // The packet only borrows the bytes; freeing it leaves the parser's buffer alone.
    AVPacket* pkt = av_packet_alloc();
    pkt->data = data;
    pkt->size = size;
    avcodec_send_packet(ctx, data ? pkt : nullptr);
    av_packet_free(&pkt);
    AVFrame* frame = av_frame_alloc();
    while (avcodec_receive_frame(ctx, frame) == 0) got(frame);
    av_frame_free(&frame);
  }

  // Splits a piece of an elementary stream into packets and decodes them.
  template <typename Got>
  static void Decode(AVCodecParserContext* parser, AVCodecContext* ctx, const uint8_t* data, int size, Got got) {
    // Payloads are cut without regard to frames. The parser collects them and reports a size only
    // once a frame is complete, so several rounds or calls may pass without output.
    while (size > 0) {
      uint8_t* out = nullptr;
      int outSize = 0;
      int used = av_parser_parse2(parser, ctx, &out, &outSize, data, size, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
      if (used < 0) return;
      data += used;
      size -= used;
      if (outSize > 0) SendPacket(ctx, out, outSize, got);
    }
  }

  void DecodeVideo(const uint8_t* data, int size) {
    if (OpenDecoder(AV_CODEC_ID_MPEG2VIDEO, &vctx_, &vparser_))
      Decode(vparser_, vctx_, data, size, [this](const AVFrame* f) { Show(f); });
  }

  // The picture still held by the parser and the decoder (the last of a still menu).
  void FlushVideo() {
    if (!vctx_) return;
    uint8_t* out = nullptr;
    int outSize = 0;
    auto show = [this](const AVFrame* f) { Show(f); };
    // An empty input tells the parser that the stream has ended, and it gives out the frame it was
    // still collecting. The null packet after it drains the decoder.
    av_parser_parse2(vparser_, vctx_, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (outSize > 0) SendPacket(vctx_, out, outSize, show);
    SendPacket(vctx_, nullptr, 0, show);
    // A drained decoder accepts no more packets, so the next video data must open a new one.
    ResetDecoders();
  }

  void Show(const AVFrame* f) {
    // Counted before the checks, so Step also ends when a picture cannot be drawn.
    ++shown_;
    if (!video_ || f->width <= 0 || f->height <= 0) return;
    gfx::Canvas canvas(f->width, f->height);
    // The context is reused until the size or format changes. Source and target are the same size,
    // so this only converts the colours.
    sws_ = sws_getCachedContext(sws_, f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                                AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws_) return;
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(canvas.data())};
    int stride[1] = {f->width * 4};
    sws_scale(sws_, f->data, f->linesize, 0, f->height, dst, stride);
    // Kept without any sub-picture, so Compose can redraw it when a button or stream changes
    // without decoding again.
    frame_ = std::move(canvas);
    Compose();
    int64_t now = dvdnav_get_current_time(nav_);
    long position = long(now / 90000);
    // The time is in 90 kHz ticks, so the host hears of the position once per whole second and not
    // at each picture.
    if (position != lastPosition_) {
      lastPosition_ = position;
      Raise(2, {{position, ""}, {lengthSeconds_, ""}});
    }
  }

  // The last picture with the shown sub-picture stream over it: in a menu the stream the
  // navigation names (the buttons), in a title the one the user chose; the selected button
  // in the disc's highlight colours.
  void Compose() {
    if (!video_ || frame_.empty()) return;
    ButtonHighlight highlight;
    const bool lit = CurrentHighlight(&highlight);
    auto it = subpictures_.find(ShownSubpicture());
    if (it == subpictures_.end() || it->second.units.empty()) {
      video_->SetPicture(frame_);
      return;
    }
    // Drawn on a copy; frame_ must stay free of overlays, or old highlights would pile up on it.
    gfx::Canvas canvas = frame_;
    for (const SubPictureUnit& u : it->second.units) DrawSubPicture(canvas, u, clut_, lit ? &highlight : nullptr);
    video_->SetPicture(canvas);
  }

  bool InMenu() const { return nav_ && (title_ == 0 || dvdnav_is_domain_vts(nav_) == 0); }

  int ShownSubpicture() const {
    if (!InMenu()) return subpicture_;
    const int8_t active = dvdnav_get_active_spu_stream(nav_);
    // A negative value means that no stream is shown; a menu's buttons are then taken from stream
    // 0. The mask keeps the stream number, 0 to 31.
    return active < 0 ? 0 : active & 0x1F;
  }

  // The selected button of the current navigation packet, when it has one to show.
  bool CurrentHighlight(ButtonHighlight* out) {
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    // Both a packet without highlight information and one without buttons leave nothing to light.
    if (!pci || !pci->hli.hl_gi.hli_ss || pci->hli.hl_gi.btn_ns == 0) return false;
    int32_t button = 0;
    // Buttons count from 1, and the number is checked against this packet's table because it is
    // used as an index into it.
    if (dvdnav_get_current_highlight(nav_, &button) != DVDNAV_STATUS_OK || button < 1 ||
        button > pci->hli.hl_gi.btn_ns)
      return false;
    dvdnav_highlight_area_t area{};
    // Mode 0 asks for the colours of a selected button, not those of an activated one.
    if (dvdnav_get_highlight_area(pci, button, 0, &area) != DVDNAV_STATUS_OK) return false;
    *out = HighlightOf(area.palette, area.sx, area.sy, area.ex, area.ey);
    return true;
  }

  // Sub-picture units of every stream are decoded, so switching shows the current one at once.
  // The decoder takes the disc's colour table once the navigation has handed it over.
  void DecodeSubpicture(int stream, const uint8_t* data, int size) {
    Subpicture& sp = subpictures_[stream];
    // If opening fails, the entry stays without a decoder and the next packet tries again.
    if (!sp.ctx && !OpenSubpictureDecoder(&sp)) return;
    while (size > 0) {
      uint8_t* out = nullptr;
      int outSize = 0;
      int used = av_parser_parse2(sp.parser, sp.ctx, &out, &outSize, data, size, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
      if (used < 0) return;
      data += used;
      size -= used;
      if (outSize <= 0) continue;
      AVPacket* pkt = av_packet_alloc();
      pkt->data = out;
      pkt->size = outSize;
      AVSubtitle sub{};
      int got = 0;
      int rc = avcodec_decode_subtitle2(sp.ctx, &sub, &got, pkt);
      if (rc >= 0 && got) {
        // Each new unit replaces the one before it, so a unit without bitmaps also takes the old
        // one off the picture.
        sp.units.clear();
        for (unsigned r = 0; r < sub.num_rects; ++r) {
          const AVSubtitleRect* rect = sub.rects[r];
          if (rect->type != SUBTITLE_BITMAP || rect->w <= 0 || rect->h <= 0) continue;
          SubPictureUnit u;
          u.x = rect->x, u.y = rect->y, u.width = rect->w, u.height = rect->h;
          u.pixels.resize(std::size_t(rect->w) * rect->h);
          // Copied row by row, since a row of the decoder's bitmap may be longer than its width.
          for (int y = 0; y < rect->h; ++y)
            for (int x = 0; x < rect->w; ++x) u.pixels[std::size_t(y) * rect->w + x] = rect->data[0][y * rect->linesize[0] + x] & 3;
          const uint32_t* palette = reinterpret_cast<const uint32_t*>(rect->data[1]);
          // Values without a palette entry keep colour 0, which is fully transparent.
          for (int v = 0; v < 4 && v < rect->nb_colors; ++v) u.argb[v] = palette[v];
          sp.units.push_back(std::move(u));
        }
        // The bitmaps belong to sub, so it is freed only after the units hold their own copies.
        avsubtitle_free(&sub);
        if (stream == ShownSubpicture()) Compose();
      }
      av_packet_free(&pkt);
    }
  }

  // Declared ahead because the next method names it in its parameter; the body stands with the
  // fields below.
  struct Subpicture;
  bool OpenSubpictureDecoder(Subpicture* sp) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
    if (!codec) return false;
    sp->ctx = avcodec_alloc_context3(codec);
    sp->parser = av_parser_init(AV_CODEC_ID_DVD_SUBTITLE);
    AVDictionary* options = nullptr;
    if (haveClut_) av_dict_set(&options, "palette", DecoderPalette(clut_).c_str(), 0);
    const bool ok = sp->ctx && sp->parser && avcodec_open2(sp->ctx, codec, &options) >= 0;
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (ok) return true;
    if (sp->parser) av_parser_close(sp->parser);
    sp->parser = nullptr;
    avcodec_free_context(&sp->ctx);
    return false;
  }

  void DecodeAudio(const uint8_t* data, int size) {
    // Tried only while no decoder exists, so once decoding runs, an output that did not open is
    // not tried again for each packet.
    if (!actx_ && !audioOut_.isOpen()) audioOut_.Open();
    if (OpenDecoder(AV_CODEC_ID_AC3, &actx_, &aparser_))
      Decode(aparser_, actx_, data, size, [this](const AVFrame* f) { QueueSound(f); });
  }

  void QueueSound(const AVFrame* f) {
    if (!audioOut_.isOpen() || paused_) return;
    // Built from the first frame after a reset and kept: whatever the stream's layout and rate,
    // the output gets 16-bit stereo at 48 kHz.
    if (!swr_) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      AVChannelLayout in = f->ch_layout;
      if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, 48000, &in,
                              AVSampleFormat(f->format), f->sample_rate, 0, nullptr) < 0 ||
          swr_init(swr_) < 0) {
        swr_free(&swr_);
        return;
      }
    }
    // Leaves room for twice the input frames in stereo plus a margin. An AC-3 frame of 1536
    // samples gives 6400 values, or 3200 stereo frames; at 32 kHz it needs 2304.
    std::vector<int16_t> pcm(std::size_t(f->nb_samples) * 2 * 2 + 256);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
    int frames = swr_convert(swr_, out, int(pcm.size() / 2), const_cast<const uint8_t**>(f->extended_data),
                             f->nb_samples);
    if (frames <= 0) return;
    // Applied to each frame after the mix to stereo, so a new mode is heard from the next frame
    // without a reset.
    ApplyChannelMode(pcm.data(), frames, channelMode_);  // the output the host chose
    audioOut_.Queue(pcm.data(), frames);
  }

  // Can be called repeatedly, since each pointer is null afterwards. The output itself stays open
  // for the next stream.
  void ResetAudio() {
    if (aparser_) av_parser_close(aparser_);
    aparser_ = nullptr;
    avcodec_free_context(&actx_);
    swr_free(&swr_);
  }

  // Keeps the entries and their units, so what is on the picture stays until a new unit arrives;
  // ClearSubpictures drops those too.
  void CloseSubpictureDecoders() {
    for (auto& [stream, sp] : subpictures_) {
      if (sp.parser) av_parser_close(sp.parser);
      sp.parser = nullptr;
      avcodec_free_context(&sp.ctx);
    }
  }

  void ClearSubpictures() {
    CloseSubpictureDecoders();
    subpictures_.clear();
  }

  void ResetDecoders() {
    if (vparser_) av_parser_close(vparser_);
    vparser_ = nullptr;
    avcodec_free_context(&vctx_);
    sws_freeContext(sws_);
    sws_ = nullptr;
    ResetAudio();
  }

  LRESULT WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
      case WM_TIMER:
        // Fast forward takes three pictures per tick. Ticks in a still, after a stop or during a
        // pause do nothing.
        if (w == kFrameTimer && nav_ && Playing() && !paused_) Step(state_ == kForwarding ? 3 : 1);
        return 0;
      case WM_SIZE:
        if (video_) video_->FitToOwner();
        return 0;
      case WM_RBUTTONUP:
        Raise(15, {});
        return 0;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
        OnMouse(m, l);
        return 0;
      default: return DefWindowProc(h, m, w, l);
    }
  }

  // Not owned: it may be null, and otherwise must outlive the control.
  EventSink* sink_;
  UINT id_;
  int generation_ = 1;
  HWND hwnd_ = nullptr;
  std::unique_ptr<media::VideoWindow> video_;
  media::AudioOut audioOut_;
  dvdnav_t* nav_ = nullptr;
  char letter_ = 'D';
  std::set<char> opened_;  // drives whose tray this control opened
  std::map<char, std::string> said_;  // what was said about a drive's disc that cannot be played
  int state_ = kNoDisc;
  // Separate from state_, so a paused title still reports as playing and the pause is asked for on
  // its own.
  bool paused_ = false;
  // Title 0 stands for a menu or for nothing playing.
  int title_ = 0, chapter_ = 0;
  int audio_ = 0;
  int subpicture_ = -1;
  // A last position of -1 matches no real one, so the next picture reports position and length.
  long lengthSeconds_ = 0, lastPosition_ = -1;
  int shown_ = 0;
  long karaoke_ = 0, audioOutput_ = 0, parentalLevel_ = 8, channelMode_ = 0, mixMode_ = 0, startFlag_ = 0;
  bool captionsOff_ = true;
  std::string password_;
  struct Subpicture {
    AVCodecContext* ctx = nullptr;
    AVCodecParserContext* parser = nullptr;
    std::vector<SubPictureUnit> units;  // the unit last decoded
  };
  ColourTable clut_{};  // the disc's colour table of the current program chain
  bool haveClut_ = false;
  int32_t angle_ = 0;  // the angle last reported (event 14)
  std::map<int, Subpicture> subpictures_;
  gfx::Canvas frame_;  // the last picture as decoded
  AVCodecContext* vctx_ = nullptr;
  AVCodecParserContext* vparser_ = nullptr;
  AVCodecContext* actx_ = nullptr;
  AVCodecParserContext* aparser_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
};

}  // namespace
}  // namespace windvdx

// The caller owns the control it gets. If the window could not be made, the object is destroyed
// here and the answer is null, as it is for a missing parent or rectangle.
windvdx::Control* WinDVDX_CreateControl(HWND parent, const RECT* rect, UINT id, windvdx::EventSink* sink) {
  if (!parent || !rect) return nullptr;
  auto control = std::make_unique<windvdx::DvdControl>(parent, *rect, id, sink);
  return control->ok() ? control.release() : nullptr;
}
