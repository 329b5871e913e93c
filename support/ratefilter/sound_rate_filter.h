// CSoundRateChangeFilter: the rate, channel and catch-up transform for PCM sound.
#pragma once

#include "support/ratefilter/changes.h"
#include "support/ratefilter/filter_layer.h"

// Set and Get take no lock, which is why mode_ is atomic. The rate and the catch-up state are used
// by Receive under the receive lock instead.
class CSoundRateChangeFilter : public filters::TransformFilter, public IKsPropertySet {
 public:
  static std::atomic<long> objects;  // live filters, for DllCanUnloadNow
  CSoundRateChangeFilter() { ++objects; }
  ~CSoundRateChangeFilter() override;

  HRESULT QueryInterface(const IID& iid, void** out) override;
  CLSID GetClassID() const override { return CLSID_SoundRateChange; }

  HRESULT CheckInputType(const filters::MediaType& mt) override;
  HRESULT CheckTransform(const filters::MediaType& in, const filters::MediaType& out) override;
  HRESULT DecideBufferSize(filters::Allocator* alloc, filters::AllocatorProperties* props) override;
  HRESULT GetMediaType(int position, filters::MediaType* mt) override;
  HRESULT StartStreaming() override;
  HRESULT StopStreaming() override;
  HRESULT SetMediaType(filters::PinDirection dir, const filters::MediaType& mt) override;
  HRESULT BreakConnect(filters::PinDirection dir) override;
  HRESULT CompleteConnect(filters::PinDirection dir, filters::Pin* peer) override;
  HRESULT Receive(filters::MediaSample* sample) override;
  HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  HRESULT Set(const GUID& set, DWORD id, void* instance, DWORD instanceLength, void* data, DWORD length) override;
  HRESULT Get(const GUID& set, DWORD id, void* instance, DWORD instanceLength, void* data, DWORD length,
              DWORD* returned) override;
  HRESULT QuerySupported(const GUID& set, DWORD id, DWORD* support) override;

  double rate() const { return rate_; }
  bool catchingUp() const { return catchingUp_; }

 private:
  struct OutTimes;
  HRESULT GetOutputSample(bool sync, bool hasStart, bool hasStop, REFERENCE_TIME start, REFERENCE_TIME stop,
                          bool discontinuity, filters::MediaSample** out);
  void CopyFrames(BYTE* dst, const BYTE* src, long bytes) const;
  HRESULT SpeedUp(const BYTE* src, long L, filters::MediaSample* out, long target);
  HRESULT SlowDown(const BYTE* src, long L, filters::MediaSample* out, long target, bool sync, REFERENCE_TIME start);
  HRESULT PassThrough(const BYTE* src, long L, filters::MediaSample* out, bool hasTimes, REFERENCE_TIME start,
                      REFERENCE_TIME stop);

  // 1 leaves both channels alone, 2 puts the first on both, 3 puts the second on both.
  std::atomic<int> mode_{1};
  // Taken from the last wave format set. They are zero until then, and Receive refuses media
  // samples while the frame size is zero.
  int samplesPerSec_ = 0, bytesPerSample_ = 0, channels_ = 0;
  // At least 0.1 once a segment has set it; exactly 1.0 selects PassThrough.
  double rate_ = 1.0;
  // 1 once StartStreaming has found a usable timing source; while it is 0, no sample is trimmed.
  int sourceTiming_ = 0;
  filters::Ref<IRateSourceInfo> info_;
  filters::Ref<IRateSourcePin> sourcePin_;
  // Millionths from the source's record turned into a factor, 1000000 being 1.0; trimming needs
  // more than 14/59.
  double bitRateFactor_ = 0.0;
  int catchingUp_ = 0;
  // Tick count at which the current catch-up began, meaningful only while catchingUp_ is 1.
  DWORD catchUpSinceMs_ = 0;
  int proxy_ = 0;
};
