// The instance: creation, board answers, on-screen texts, still images, sound level, and
// the engine thread that keeps pictures, recordings and notices up to the clock.
#include <algorithm>
#include <cstring>

#include "outside/avdeck/deck_impl.h"
#include "platform/base/global_memory.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/media/clock.h"

namespace {
using Lock = std::lock_guard<DeckMutex>;
}

CAvDeck::CAvDeck(HINSTANCE, HWND notify, HWND video) : d_(new Impl) {
  d_->notify = notify;
  d_->video = video;
  if (video) d_->window = std::make_unique<media::VideoWindow>(video);
}

// Term joins the engine's thread first, so nothing else runs on d_ while the DVD side is ended and
// d_ is deleted. Term returns early on an instance that was never initialised, so that order holds
// for it too.
CAvDeck::~CAvDeck() {
  Term();
  DVD_End();  // the DVD stack stays loaded: its windows' classes live as long as the process
  d_->ReleasePilot();
  delete d_;
}

// Returns 0 for an unknown kind or a TV index other than 0 or 1. A second call while initialised
// returns 1 and keeps the first kind and index.
int CAvDeck::Init(unsigned kind, int index, int) {
  if (kind != kAvDeckKindTv && kind != kAvDeckKindDvd && kind != kAvDeckKindLibrary) return 0;
  if (kind == kAvDeckKindTv && index != 0 && index != 1) return 0;
  Lock l(d_->mu);
  if (d_->initialised) return 1;
  d_->kind = kind;
  d_->index = index;
  d_->initialised = true;
  d_->quit = false;
  // The thread starts while Init still holds the lock, so its first lock waits until Init is done.
  // It registers its id under the lock so that its own unlocks do not wake it again.
  d_->worker = std::thread([this] {
    {
      Lock l(d_->mu);
      d_->mu.SetWorker(std::this_thread::get_id());
    }
    while (!d_->quit) {
      Pump();
      int step = 0;
      {
        Lock l(d_->mu);
        step = d_->StepMs(media::NowMs());
      }
      // Waits without the lock. A call that comes in after StepMs leaves called_ set in DeckMutex,
      // so even an open-ended wait (step 0) returns at once and the new work is seen.
      d_->mu.WaitForWork(step, d_->quit);
    }
  });
  return 1;
}

// The lock is released before the join because the thread needs it to finish its pump; joining
// under it would deadlock. Letting go of it with quit set also wakes a sleeping thread. The
// playing parts are taken down only after the thread has ended.
void CAvDeck::Term() {
  {
    Lock l(d_->mu);
    if (!d_->initialised) return;
    d_->initialised = false;
    d_->quit = true;
  }
  d_->worker.join();
  Lock l(d_->mu);
  d_->StopRecordingLocked();
  d_->StopLiveLocked();
  d_->session = false;
  d_->graph.reset();
  d_->previewRenderer.reset();
}

void CAvDeck::Pump() {
  // Comes before the lock because opening the segment can take long and must not hold up callers.
  d_->OpenDueTimeShift();
  Lock l(d_->mu);
  const std::int64_t now = media::NowMs();
  d_->PumpTv(now);
  d_->PumpFile();
  d_->PumpDvd();
  d_->ShowTextsAlone(now);
}

int CAvDeck::Impl::StepMs(std::int64_t now) const {
  const bool winding = !paused && speed != 1.0 && (live == Live::kTimeShift || recordAndPlay);
  if (graph || pilotBegun || (session && winding) || (lastFileNotice != -1 && lastFileNotice != 0)) return 20;
  bool shows = session && (live != Live::kNone || recording);
  if (window && !shows) {  // on-screen texts over black (ShowTextsAlone)
    // textsAlone counts even when the slots are empty or expired, so the thread keeps stepping
    // while the window still shows them. A slotUntil of 0 means no end.
    shows = textsAlone;
    for (int slot = 1; slot <= 3; ++slot)
      shows = shows || (!slots[slot].empty() && (!slotUntil[slot] || now < slotUntil[slot]));
  }
  // A picture is due 100 ms after the last (ShowPicture, ShowTextsAlone); never sooner than
  // the former fixed step, whatever the state.
  return shows ? int(std::clamp<std::int64_t>(lastPictureMs + 100 - now, 20, 100)) : 0;
}

// The simulated board: a PCI card with TV out and two tuners.
int CAvDeck::IsPCIBord() { return 1; }
int CAvDeck::IsTvOutput() { return 1; }
int CAvDeck::IsWTunerCtrl() { return 1; }
int CAvDeck::GetEncoderChipType() { return 1; }
int CAvDeck::TV_IsNRBord() { return 0; }
int CAvDeck::TV_IsResetDriver() { return 1; }
int CAvDeck::TV_CheckSelectDevice() { return 1; }
int CAvDeck::TV_ResetDriver() { return 0; }
int CAvDeck::TV_IsAudioChip() { return 1; }
void CAvDeck::TV_GetVideoInNum(WORD* composite, WORD* svideo) {
  if (composite) *composite = 1;
  if (svideo) *svideo = 1;
}

void CAvDeck::TV_SetWndSize(int, int) {
  Lock l(d_->mu);
  if (d_->window) d_->window->FitToOwner();
}
void CAvDeck::TV_RepaintVideo() {
  Lock l(d_->mu);
  // Puts the last picture far in the past, so the next one is due at once; the drawing itself is
  // left to the engine's thread.
  d_->lastPictureMs = -1000;
}
void CAvDeck::TV_DisplayModeChanged() { TV_RepaintVideo(); }

void CAvDeck::TV_DispPlayStatus() {
  // Indexed by the status value, so the order of the texts must follow the status numbers.
  static const char* kTexts[] = {"停止", "再生", "早送り", "巻戻し", "一時停止", "", "録画", ""};
  const int s = TV_GetStatus();
  DisplayString(plat::Utf8ToCp932(kTexts[s]).c_str(), 2, 3);
}

// Takes CP932 and keeps UTF-8. A null text empties the slot, and zero or negative seconds leave
// the text up until it is replaced or cleared. With 3 seconds at media time 10000 it ends at
// 13000.
void CAvDeck::DisplayString(const char* text, int slot, int seconds) {
  if (slot < 1 || slot > 3) return;
  Lock l(d_->mu);
  d_->slots[slot] = text ? plat::Cp932ToUtf8(text) : "";
  d_->slotUntil[slot] = seconds > 0 ? media::NowMs() + seconds * 1000LL : 0;
  d_->lastPictureMs = -1000;
}

void CAvDeck::DisplayClear() {
  for (int slot = 1; slot <= 3; ++slot) DisplayClear(slot);
}
void CAvDeck::DisplayClear(int slot) {
  if (slot < 1 || slot > 3) return;
  Lock l(d_->mu);
  // slotUntil may stay as it is: an empty slot does not count in StepMs, and DisplayString sets
  // both together.
  d_->slots[slot].clear();
  d_->lastPictureMs = -1000;
}

// Draws the tuned channel's card afresh at 320x240, so the on-screen texts are not in it. Returns
// -1 without a session or live picture; on 0 the caller owns the handle and frees it with
// TV_FreeDibHandle.
int CAvDeck::TV_CaptureStillImage(HANDLE* dib, DWORD* size) {
  if (!dib) return -1;
  *dib = nullptr;
  gfx::Canvas pic;
  {
    // shownCard is shared with the engine's thread, so drawing needs the lock; the conversion
    // below works on the local canvas without it.
    Lock l(d_->mu);
    if (!d_->session || d_->live == Impl::Live::kNone) return -1;
    pic.Resize(320, 240);
    d_->shownCard.Draw(pic, d_->tuned, media::NowMs(), plat::UnixNow());
  }
  // A packed DIB: header, then bottom-up 24-bit rows padded to four bytes.
  const int w = pic.width(), h = pic.height(), stride = (w * 3 + 3) & ~3;
  // At 320 pixels a row is 960 bytes and needs no padding, giving 40 + 960 * 240 = 230440 bytes; a
  // width of 321 would round 963 up to 964.
  const std::size_t bytes = sizeof(BITMAPINFOHEADER) + std::size_t(stride) * h;
  HGLOBAL mem = plat::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* p = static_cast<std::uint8_t*>(plat::GlobalLock(mem));
  if (!p) return -1;
  BITMAPINFOHEADER hdr{};
  hdr.biSize = sizeof hdr;
  hdr.biWidth = w;
  hdr.biHeight = h;
  hdr.biPlanes = 1;
  hdr.biBitCount = 24;
  hdr.biSizeImage = DWORD(stride) * h;
  std::memcpy(p, &hdr, sizeof hdr);
  for (int y = 0; y < h; ++y) {
    // Picture row 0 goes to the last row in memory, as a positive biHeight means bottom-up.
    std::uint8_t* row = p + sizeof hdr + std::size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const gfx::Pixel px = pic.at(x, y);
      // Low byte first gives the blue, green, red order of a 24-bit DIB; the top byte is dropped.
      row[x * 3] = std::uint8_t(px);
      row[x * 3 + 1] = std::uint8_t(px >> 8);
      row[x * 3 + 2] = std::uint8_t(px >> 16);
    }
  }
  plat::GlobalUnlock(mem);
  *dib = mem;
  if (size) *size = DWORD(bytes);
  return 0;
}

void CAvDeck::TV_FreeDibHandle(HANDLE dib) {
  if (dib) plat::GlobalFree(static_cast<HGLOBAL>(dib));
}

// The old renderer goes before a new one is made, and a null window just drops it. Live state
// changes to preview only when nothing is live, so a running time shift carries on.
void CAvDeck::TV_TVVelsipPreviewTV(HWND window, int, int) {
  Lock l(d_->mu);
  d_->previewRenderer.reset();
  d_->previewWindow = window;
  if (window) d_->previewRenderer = std::make_unique<media::VideoWindow>(window);
  if (d_->session && d_->live == Impl::Live::kNone) {
    d_->live = Impl::Live::kPreview;
    d_->liveStartUnix = plat::UnixNow();
  }
  d_->lastPictureMs = -1000;
}

void CAvDeck::ReconnectVideoRenderer() { TV_RepaintVideo(); }
void CAvDeck::FILE_MessagePathThrow(UINT, WPARAM, LPARAM) {}

bool CAvDeck::Audio_IsExecute() { return true; }
void CAvDeck::Audio_GetVolume(int, int* volume) {
  Lock l(d_->mu);
  if (volume) *volume = d_->volume;
}
void CAvDeck::Audio_SetVolume(int, int volume) {
  Lock l(d_->mu);
  d_->volume = std::clamp(volume, 0, 0xFFFF);
  // The graph takes percent: 0xC000 gives 49152 * 100 / 65535 = 75. Muting sends 0 but keeps the
  // stored volume for unmuting.
  if (d_->graph) d_->graph->SetVolume(d_->volumeMuted ? 0 : d_->volume * 100 / 0xFFFF);
}
int CAvDeck::Audio_GetMaxVolume(int) { return 0xFFFF; }
int CAvDeck::Audio_IsMuted(int) {
  Lock l(d_->mu);
  return d_->volumeMuted;
}
void CAvDeck::Audio_ToggleMute(int line) {
  {
    Lock l(d_->mu);
    d_->volumeMuted = !d_->volumeMuted;
  }
  int v = 0;
  Audio_GetVolume(line, &v);
  // Setting the unchanged volume again is what passes the new mute state to the graph.
  Audio_SetVolume(line, v);
}
void CAvDeck::Video_SetBrightness(int) {}
void CAvDeck::Video_SetContrast(int) {}
void CAvDeck::Video_SetHue(int) {}
void CAvDeck::Video_SetSaturation(int) {}
void CAvDeck::TvcEvent_GraphNotify() {
  Lock l(d_->mu);
  long code = 0;
  // Drains every queued event in one call, and does nothing without a graph.
  while (d_->graph && d_->graph->GetEvent(&code)) {
    if (code == media::kEventComplete) {
      d_->fileStatus = kStatusStopped;
      d_->PostState(kPlayStateStopped);
    }
  }
}

CAvDeck* CreateAvDeck(HINSTANCE instance, HWND notify, HWND video) { return new CAvDeck(instance, notify, video); }
void DestroyAvDeck(CAvDeck* deck) { delete deck; }
