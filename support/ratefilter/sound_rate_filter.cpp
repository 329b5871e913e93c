/*
 * Turns PCM sound meant for another playback rate into sound for normal speed: whole frames are
 * dropped or repeated, sample times rescaled, and one channel can be put on both. For each media
 * sample Receive takes an output buffer and hands it, reference included, to SpeedUp, SlowDown or
 * PassThrough, which fill it through CopyFrames, deliver it and release it. PassThrough depends on
 * what StartStreaming found upstream. Receive and NewSegment share one lock, so the rate holds
 * still within a sample.
 */
#include "support/ratefilter/sound_rate_filter.h"

#include <algorithm>
#include <cstring>

#include "platform/base/time.h"

using namespace filters;

namespace {
constexpr HRESULT kSetNotFound = HRESULT(0x80070492);  // ERROR_SET_NOT_FOUND
constexpr HRESULT kNotFound = HRESULT(0x80070490);     // ERROR_NOT_FOUND
constexpr std::int64_t kUnits = 10'000'000;            // 100 ns units a second

// The product is taken in 128 bits because it can pass 64, and the quotient is cut toward zero; c
// must not be zero. 180000 ticks at 90000 a second give 180000 * 10,000,000 / 90000 = 20,000,000
// units.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  return std::int64_t(static_cast<__int128>(a) * b / c);
}
}  // namespace

std::atomic<long> CSoundRateChangeFilter::objects{0};

CSoundRateChangeFilter::~CSoundRateChangeFilter() { --objects; }

// Each success adds a reference the caller must release. The casts matter: the property set is a
// second base with its own address inside the object, so the two pointers differ.
HRESULT CSoundRateChangeFilter::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IKsPropertySet) {
    AddRef();
    *out = static_cast<IKsPropertySet*>(this);
    return S_OK;
  }
  if (iid == IID_IBaseFilter || iid == IID_IMediaFilter || iid == IID_IPersist || iid == IID_IAMovieSetup ||
      iid == IID_IUnknown) {
    AddRef();
    *out = static_cast<Filter*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT CSoundRateChangeFilter::CheckInputType(const MediaType& mt) {
  const WAVEFORMATEX* w = mt.wave();
  // Times are reckoned from the rate and the frame size: a type without either is no sound.
  if (!(mt.majortype == MEDIATYPE_Audio) || !w || w->wFormatTag != 1 ||
      (w->wBitsPerSample != 8 && w->wBitsPerSample != 16) || w->nSamplesPerSec == 0 || w->nChannels == 0)
    return VFW_E_TYPE_NOT_ACCEPTED;
  return S_OK;
}

HRESULT CSoundRateChangeFilter::CheckTransform(const MediaType& in, const MediaType& out) {
  return in == out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Output buffers are as large as the input's, so a slowed sample may not fit in one; SlowDown then
// spreads it over several.
HRESULT CSoundRateChangeFilter::DecideBufferSize(Allocator* alloc, AllocatorProperties* props) {
  if (!input()->connected() || !inputAllocator()) return E_UNEXPECTED;
  AllocatorProperties in;
  inputAllocator()->GetProperties(&in);
  props->cBuffers = 10;
  props->cbAlign = 1;
  props->cbBuffer = in.cbBuffer;
  AllocatorProperties actual;
  HRESULT hr = alloc->SetProperties(*props, &actual);
  if (FAILED(hr)) return hr;
  if (actual.cBuffers < props->cBuffers || actual.cbBuffer < props->cbBuffer) return E_INVALIDARG;
  return S_OK;
}

HRESULT CSoundRateChangeFilter::GetMediaType(int position, MediaType* mt) {
  if (position != 0 || !input()->connected()) return VFW_S_NO_MORE_ITEMS;
  *mt = input()->type();
  return S_OK;
}

// The cached figures give the frame size on which offsets and durations rest: 16-bit stereo makes
// 2 * 2 = 4 bytes.
HRESULT CSoundRateChangeFilter::SetMediaType(PinDirection dir, const MediaType& mt) {
  if (const WAVEFORMATEX* w = mt.wave()) {
    channels_ = w->nChannels;
    samplesPerSec_ = int(w->nSamplesPerSec);
    bytesPerSample_ = w->wBitsPerSample / 8;
  }
  HRESULT hr = TransformFilter::SetMediaType(dir, mt);
  if (dir == PinDirection::kOutput && input()->connected() && output()->connected() && !(mt == input()->type()) &&
      site())
    site()->Reconnect(input());
  return hr;
}

HRESULT CSoundRateChangeFilter::CompleteConnect(PinDirection dir, Pin* peer) {
  if (dir == PinDirection::kInput && peer && peer->filter() && peer->filter()->GetClassID() == CLSID_KsProxy)
    proxy_ = 1;
  return TransformFilter::CompleteConnect(dir, peer);
}

HRESULT CSoundRateChangeFilter::BreakConnect(PinDirection dir) {
  if (dir == PinDirection::kInput) proxy_ = 0;
  return TransformFilter::BreakConnect(dir);
}

// The lock keeps the rate from changing halfway through a sample. Rates under 0.1 are raised to
// it, which bounds the stretch to tenfold. Downstream is told 1.0 because its samples arrive
// already rescaled.
HRESULT CSoundRateChangeFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  std::lock_guard lock(receiveLock_);
  rate_ = std::max(rate, 0.1);
  return DeliverNewSegmentDownstream(start, stop, 1.0);
}

HRESULT CSoundRateChangeFilter::StartStreaming() {
  sourceTiming_ = 0;
  bitRateFactor_ = 0.0;
  catchingUp_ = 0;
  // Walk upstream from the input pin, remembering the timing source's parties.
  Pin* pin = input();
  // Each hop goes on through the filter's first input pin. The limit of 64 ends the walk even if
  // the connections form a loop.
  for (int guard = 0; pin && guard < 64; ++guard) {
    Pin* up = pin->connected();
    if (!up || !up->filter()) break;
    Filter* f = up->filter();
    if (f->GetClassID() == CLSID_RateTimingSource) {
      IRateSourceInfo* info = nullptr;
      if (SUCCEEDED(f->QueryInterface(IID_IRateSourceInfo, reinterpret_cast<void**>(&info))) && info) {
        RateSourceRecord record{};
        bool keep = false;
        if (SUCCEEDED(info->GetStreamRecord(&record))) {
          std::uint32_t bits;
          std::memcpy(&bits, record.bytes + 16, 4);
          bitRateFactor_ = bits * 0.000001;
          void* reader = nullptr;
          // A source pin that offers an asynchronous reader is not taken for timing, and the
          // reader is released at once.
          if (FAILED(up->QueryInterface(IID_IAsyncReader, &reader)) || !reader) {
            sourceTiming_ = 1;
            // The reference gained from QueryInterface passes to info_, hence no Release on this
            // path.
            info_ = Ref<IRateSourceInfo>(info);
            keep = true;
          } else {
            static_cast<Unknown*>(reader)->Release();
          }
        }
        if (!keep) info->Release();
      }
    }
    // Asked at each hop, so a pin found farther upstream replaces a nearer one.
    IRateSourcePin* timePin = nullptr;
    if (SUCCEEDED(up->QueryInterface(IID_IRateSourcePin, reinterpret_cast<void**>(&timePin))) && timePin)
      sourcePin_ = Ref<IRateSourcePin>(timePin);
    pin = nullptr;
    for (Pin* p : f->Pins()) {
      if (p->direction() == PinDirection::kInput) {
        pin = p;
        break;
      }
    }
  }
  return S_OK;
}

// Drops what StartStreaming took, and closes an open catch-up so that its begin event still gets
// an end event.
HRESULT CSoundRateChangeFilter::StopStreaming() {
  info_.reset();
  sourcePin_.reset();
  if (catchingUp_) {
    NotifyEvent(kEventCatchUpEnds, 0, 0);
    catchingUp_ = 0;
  }
  return S_OK;
}

// A null buffer counts as failure even if the call succeeded. Without the proxy the output is
// marked discontinuous whatever the input says, and only sync samples get times; with it, the
// input's mark is kept and an absent stop becomes start + 1.
HRESULT CSoundRateChangeFilter::GetOutputSample(bool sync, bool hasStart, bool hasStop, REFERENCE_TIME start,
                                                REFERENCE_TIME stop, bool discontinuity, MediaSample** out) {
  HRESULT hr = GetDeliveryBuffer(out, nullptr, nullptr, 0);
  if (FAILED(hr) || !*out) return FAILED(hr) ? hr : E_FAIL;
  (*out)->SetDiscontinuity(proxy_ ? discontinuity : true);
  (*out)->SetSyncPoint(sync);
  if (proxy_) {
    const REFERENCE_TIME next = start + 1;
    if (hasStart) (*out)->SetTime(&start, hasStop ? &stop : &next);
  } else if (sync && hasStart) {
    (*out)->SetTime(&start, &stop);
  }
  return S_OK;
}

// Copies whole frames, putting one channel on both when asked; the upstream's buffer is
// only read. A trailing part frame is copied as it is.
void CSoundRateChangeFilter::CopyFrames(BYTE* dst, const BYTE* src, long bytes) const {
  std::memcpy(dst, src, std::size_t(bytes));
  const int mode = mode_;
  if (channels_ != 2 || mode == 1 || (bytesPerSample_ != 1 && bytesPerSample_ != 2)) return;
  const long a = 2L * bytesPerSample_;
  for (long f = 0; f + a <= bytes; f += a) {
    BYTE* frame = dst + f;
    if (mode == 2) std::memcpy(frame + bytesPerSample_, frame, std::size_t(bytesPerSample_));
    else std::memcpy(frame, frame + bytesPerSample_, std::size_t(bytesPerSample_));
  }
}

HRESULT CSoundRateChangeFilter::Receive(MediaSample* in) {
  std::lock_guard lock(receiveLock_);
  if (in->streamId != AM_STREAM_MEDIA) return Deliver(in);

  const long L = in->GetActualDataLength();
  const BYTE* src = in->GetPointer();
  const bool sync = in->IsSyncPoint();
  REFERENCE_TIME start = 0, stop = 0;
  const HRESULT timed = in->GetTime(&start, &stop);
  const bool hasStart = SUCCEEDED(timed), hasStop = timed == S_OK;
  MediaSample* out = nullptr;
  if (FAILED(GetOutputSample(sync, hasStart, hasStop, start, stop, in->IsDiscontinuity(), &out))) {
    if (out) out->Release();
    return E_FAIL;
  }
  const long A = long(channels_) * bytesPerSample_;
  if (A <= 0) {
    out->Release();
    return E_UNEXPECTED;
  }
  if (rate_ == 1.0) return PassThrough(src, L, out, hasStart, start, stop);

  if (hasStart) {
    // At rate 2.0, times 1000 to 2000 become 500 to 1000, replacing the unscaled ones
    // GetOutputSample may have set.
    start = REFERENCE_TIME(double(start) * (1.0 / rate_));
    stop = REFERENCE_TIME(double(stop) * (1.0 / rate_));
    out->SetTime(&start, &stop);
  }
  // Rounds to the nearest whole frame: 6 bytes of 16-bit stereo at rate 3.0 give 2, then (2 + 2) /
  // 4 = 1 frame, 4 bytes.
  const long target = A * ((long(L / rate_) + A / 2) / A);
  if (rate_ > 1.0) return SpeedUp(src, L, out, target);
  return SlowDown(src, L, out, target, sync, start);
}

// Faster: drops frames. Reads stay inside the sample: the index never passes its last
// whole frame, and a sample without a whole frame gives nothing.
HRESULT CSoundRateChangeFilter::SpeedUp(const BYTE* src, long L, MediaSample* out, long target) {
  const long A = long(channels_) * bytesPerSample_;
  const long last = (L / A - 1) * A;  // start of the last whole frame
  const long Z = out->GetSize();
  BYTE* dst = out->GetPointer();
  long i = 0, o = 0, w = 0;
  double c = 0;
  if (last >= 0) {
    // The body runs before the test, so a sample with a whole frame gives at least one even when
    // target rounds to 0, provided the buffer holds it.
    do {
      if (o + A > Z) break;
      CopyFrames(dst + o, src + std::min(i, last), A);
      w += A;
      c += rate_ - 1;
      // Each frame written earns rate_ - 1 frames to skip, with the fraction carried in c. At 1.5,
      // c reaches 1 on every second step, so frames 0, 1, 3, 4, 6 go out.
      while (c >= 1) {
        if (i < L) i += A;
        c -= 1;
      }
      if (i < L) i += A;
      o += A;
    } while (w < target);
  }
  if (o == 0) {
    out->Release();
    return S_OK;
  }
  HRESULT hr = out->SetActualDataLength(o);
  if (SUCCEEDED(hr)) hr = Deliver(out);
  out->Release();
  return hr;
}

// Slower: repeats frames, over as many output samples as it takes.
HRESULT CSoundRateChangeFilter::SlowDown(const BYTE* src, long L, MediaSample* out, long target, bool sync,
                                         REFERENCE_TIME start) {
  const long A = long(channels_) * bytesPerSample_;
  if (L < A) {  // no whole frame to repeat
    out->Release();
    return S_OK;
  }
  const double u = 1.0 / rate_ - 1;
  const long lastFrame = L - A;
  REFERENCE_TIME stop = start + 1;
  long i = 0, o = 0, w = 0;
  double c = 0;
  // Sends the full sample and fetches the next. The duration follows from the byte count: 1000
  // bytes of 16-bit stereo at 48 kHz last 52083 units. The next start is this stop, so the pieces
  // join without a gap.
  auto flush = [&]() -> bool {
    const std::int64_t duration = std::int64_t(o) * kUnits / samplesPerSec_ / channels_ / bytesPerSample_;
    stop = start + duration;
    if (sync) out->SetTime(&start, &stop);
    if (o != 0 && SUCCEEDED(out->SetActualDataLength(o))) Deliver(out);  // result not examined
    out->Release();
    out = nullptr;
    start = stop;
    stop = start + 1;
    o = 0;
    return SUCCEEDED(GetOutputSample(sync, true, true, start, stop, false, &out));
  };
  while (w < target) {
    // Keeps the read of one frame inside the sample when rounding asks for more output than the
    // input supplies.
    if (i >= lastFrame) i = lastFrame;
    // A frame that would not fit whole goes into the next sample.
    if (o + A > out->GetSize() && !flush()) return E_FAIL;
    CopyFrames(out->GetPointer() + o, src + i, A);
    c += u;
    w += A;
    // Whole repeats owed are paid now and the fraction is carried on. At rate 0.4, u is 1.5: the
    // first frame goes out twice, the second three times.
    while (c >= 1 && w < target) {
      c -= 1;
      o += A;
      if (o + A > out->GetSize() && !flush()) return E_FAIL;
      CopyFrames(out->GetPointer() + o, src + i, A);
      w += A;
    }
    i += A;
    o += A;
  }
  HRESULT hr = S_OK;
  if (o != 0) {
    hr = out->SetActualDataLength(o);
    if (SUCCEEDED(hr)) hr = Deliver(out);
  }
  out->Release();
  return FAILED(hr) ? hr : S_OK;
}

// Rate 1.0: copies the sample, dropping its leading part while the sound lags behind the
// timing source by more than the budget.
HRESULT CSoundRateChangeFilter::PassThrough(const BYTE* src, long L, MediaSample* out, bool hasTimes,
                                            REFERENCE_TIME start, REFERENCE_TIME stop) {
  const long A = long(channels_) * bytesPerSample_;
  long s = 0, n = L;
  // The budget formula needs a rate factor above 14/59; without one nothing is trimmed.
  if (sourceTiming_ && hasTimes && bitRateFactor_ > 14.0 / 59.0) {
    std::int64_t v = 0, k = 0, p = 0;
    // The lag is the reported delay, in 90000ths of a second, plus how far the source pin's time
    // is past this sample's start.
    if (info_ && SUCCEEDED(info_->GetDelayTicks(&k))) v = MulDiv(k, kUnits, 90000);
    if (sourcePin_ && SUCCEEDED(sourcePin_->GetCurrentTime(&p)) && p > start) v += p - start;
    // At a factor of 1.0 this is (1395 / 45 + 28) * 169491.5, or 10,000,000 units: one second. A
    // larger factor lowers the budget.
    const double budget = (1395.0 / (59.0 * bitRateFactor_ - 14.0) + 28.0) * 169491.5254237288;
    if (double(v) > budget) {
      const REFERENCE_TIME newStart = start + v;
      // A sample without duration keeps one frame, as one whose time is all past would.
      std::int64_t f = stop > start ? MulDiv(L, stop - newStart, stop - start) / A : 1;
      // The share kept follows the time left: 192000 bytes over 4 s with a lag of 1.5 s keep 2.5 /
      // 4 of them, 120000. A lag past the stop gives zero or less, raised here to one frame.
      if (f < 1) f = 1;
      if (newStart >= stop) stop = newStart + 1;
      out->SetTime(&newStart, &stop);
      n = long(std::min<std::int64_t>(f * A, (L / A) * A));
      s = L - n;
      if (!catchingUp_) {
        NotifyEvent(kEventCatchUpBegins, 0, 0);
        catchingUp_ = 1;
        catchUpSinceMs_ = plat::GetTickCount();
      }
    } else if (catchingUp_ && plat::GetTickCount() - catchUpSinceMs_ > 1000) {
      // Over 1000 ms must have passed since catch-up began, so the events do not flicker from one
      // sample to the next.
      NotifyEvent(kEventCatchUpEnds, 0, 0);
      catchingUp_ = 0;
    }
  }
  n = std::min(n, out->GetSize());
  CopyFrames(out->GetPointer(), src + s, n);
  HRESULT hr = S_OK;
  if (n != 0) {
    hr = out->SetActualDataLength(n);
    if (SUCCEEDED(hr)) hr = Deliver(out);
  }
  out->Release();
  return FAILED(hr) ? hr : S_OK;
}

// A refused call leaves the mode alone. The receive lock is not taken, so a new mode may take hold
// in the middle of a sample.
HRESULT CSoundRateChangeFilter::Set(const GUID& set, DWORD id, void*, DWORD, void* data, DWORD length) {
  if (!(set == PROPSETID_SoundRateChange)) return kSetNotFound;
  if (id != kSoundRateChannelModeProperty || length != 4 || !data) return kNotFound;
  std::int32_t v;
  std::memcpy(&v, data, 4);
  if (v < 1 || v > 3) return kNotFound;
  mode_ = v;
  return S_OK;
}

// The size is reported even when nothing is copied, so a caller can pass a null buffer to learn
// it.
HRESULT CSoundRateChangeFilter::Get(const GUID& set, DWORD id, void*, DWORD, void* data, DWORD length,
                                    DWORD* returned) {
  if (!(set == PROPSETID_SoundRateChange)) return kSetNotFound;
  if (id != kSoundRateChannelModeProperty) return kNotFound;
  if (returned) *returned = 4;
  if (data && length >= 4) {
    const std::int32_t v = mode_;
    std::memcpy(data, &v, 4);
  }
  return S_OK;
}

HRESULT CSoundRateChangeFilter::QuerySupported(const GUID& set, DWORD id, DWORD* support) {
  if (support) *support = 0;
  if (!(set == PROPSETID_SoundRateChange)) return kSetNotFound;
  if (id != kSoundRateChannelModeProperty) return kNotFound;
  if (support) *support = 3;
  return S_OK;
}
