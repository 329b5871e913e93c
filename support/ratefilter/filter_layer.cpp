/*
 * Runs the connection steps, the sample pool and the media type helpers beneath a one-input,
 * one-output transform filter. ConnectInput comes first, because ConnectOutput checks the offered
 * type against the one stored on the input pin and then lets the derived filter size the
 * allocator. While streaming, an input sample goes to the derived Receive, which can take an
 * output sample with GetDeliveryBuffer and pass it on with Deliver. Reference counts hold this
 * together: the pool keeps one count on each of its samples and reads the count to tell whether a
 * sample is free.
 */
#include "support/ratefilter/filter_layer.h"

#include <cstdio>

std::string GuidText(const GUID& g) {
  char s[40];
  std::snprintf(s, sizeof s, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1), g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return s;
}

namespace filters {

HRESULT Unknown::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
  AddRef();
  *out = this;
  return S_OK;
}

MediaType PcmType(int channels, int samplesPerSec, int bitsPerSample) {
  MediaType mt;
  mt.majortype = MEDIATYPE_Audio;
  mt.formattype = FORMAT_WaveFormatEx;
  WAVEFORMATEX w{1, WORD(channels), DWORD(samplesPerSec), 0, WORD(channels * bitsPerSample / 8), WORD(bitsPerSample),
                 0};
  // For 2 channels of 16 bits at 48000 Hz, nBlockAlign is 2 * 16 / 8 = 4, which gives 192000 bytes
  // per second here.
  w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
  mt.format.resize(sizeof w);
  std::memcpy(mt.format.data(), &w, sizeof w);
  return mt;
}

HRESULT MediaSample::SetActualDataLength(long n) {
  if (n < 0 || n > GetSize()) return E_INVALIDARG;
  length_ = n;
  return S_OK;
}

HRESULT MediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) const {
  if (!hasStart_) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = start_;
  if (!hasStop_) {
    *stop = start_ + 1;
    return S_FALSE;
  }
  *stop = stop_;
  return S_OK;
}

void MediaSample::SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) {
  hasStart_ = start != nullptr;
  // A stop without a start does not count: GetTime then answers VFW_E_SAMPLE_TIME_NOT_SET.
  hasStop_ = start && stop;
  start_ = start ? *start : 0;
  stop_ = stop ? *stop : 0;
}

void MediaSample::Reset() {
  length_ = 0;
  hasStart_ = hasStop_ = sync_ = discontinuity_ = false;
  streamId = AM_STREAM_MEDIA;
}

Allocator::~Allocator() {
  for (MediaSample* s : samples_) s->Release();
}

// Returns S_OK even when the count is capped (100 wanted, 64 granted by default), so the caller
// must read `actual`. Samples still out live on by their holder's count but no longer belong to
// the pool.
HRESULT Allocator::SetProperties(const AllocatorProperties& want, AllocatorProperties* actual) {
  props_ = want;
  if (props_.cBuffers > maxBuffers) props_.cBuffers = maxBuffers;
  for (MediaSample* s : samples_) s->Release();
  samples_.clear();
  for (long i = 0; i < props_.cBuffers; ++i) samples_.push_back(new MediaSample(this, props_.cbBuffer));
  if (actual) *actual = props_;
  return S_OK;
}

HRESULT Allocator::GetProperties(AllocatorProperties* p) const {
  *p = props_;
  return S_OK;
}

HRESULT Allocator::GetBuffer(MediaSample** out) {
  // A sample is free when only the pool holds it.
  for (std::size_t n = 0; n < samples_.size(); ++n) {
    MediaSample* s = samples_[(next_ + n) % samples_.size()];
    // A count of 2 is the pool's plus this new one; more means the sample is still in use, and the
    // trial count is given back below. With 3 samples, next_ at 2 and sample 2 busy, sample 0 is
    // handed out and next_ becomes (2 + 1 + 1) % 3 = 1.
    if (s->AddRef() == 2) {
      next_ = (next_ + n + 1) % samples_.size();
      s->Reset();
      *out = s;
      return S_OK;
    }
    s->Release();
  }
  *out = nullptr;
  return E_FAIL;
}

TransformFilter::TransformFilter()
    : input_(new Pin(this, PinDirection::kInput, "XForm In")),
      output_(new Pin(this, PinDirection::kOutput, "XForm Out")) {}

TransformFilter::~TransformFilter() {
  input_->Release();
  output_->Release();
}

HRESULT TransformFilter::SetMediaType(PinDirection, const MediaType&) { return S_OK; }
HRESULT TransformFilter::BreakConnect(PinDirection) { return S_OK; }
HRESULT TransformFilter::CompleteConnect(PinDirection, Pin*) { return S_OK; }
HRESULT TransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return DeliverNewSegmentDownstream(start, stop, rate);
}

HRESULT TransformFilter::ConnectInput(Pin* upstream, const MediaType& mt, Allocator* upstreamAllocator) {
  HRESULT hr = CheckInputType(mt);
  if (FAILED(hr)) return hr;
  // The pin gets its type before the hooks run, so they can read it; a failing hook is undone
  // through DisconnectInput, BreakConnect included.
  input_->SetConnection(upstream, mt);
  inputAllocator_ = upstreamAllocator;
  hr = SetMediaType(PinDirection::kInput, mt);
  if (SUCCEEDED(hr)) hr = CompleteConnect(PinDirection::kInput, upstream);
  if (FAILED(hr)) DisconnectInput();
  return hr;
}

void TransformFilter::DisconnectInput() {
  BreakConnect(PinDirection::kInput);
  input_->SetConnection(nullptr, MediaType());
  inputAllocator_ = nullptr;
}

HRESULT TransformFilter::ConnectOutput(SampleSink* downstream, Allocator* allocator) {
  MediaType mt;
  HRESULT hr = GetMediaType(0, &mt);
  // VFW_S_NO_MORE_ITEMS is a success code, so testing with FAILED alone would go on without a
  // type.
  if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
  if (FAILED(hr = CheckTransform(input_->type(), mt))) return hr;
  AllocatorProperties props;
  if (FAILED(hr = DecideBufferSize(allocator, &props))) return hr;
  output_->SetConnection(input_, mt);  // the downstream pin stands outside this layer
  if (FAILED(hr = SetMediaType(PinDirection::kOutput, mt))) return hr;
  downstream_ = downstream;
  outputAllocator_ = allocator;
  return S_OK;
}

HRESULT TransformFilter::Run() { return StartStreaming(); }
HRESULT TransformFilter::Stop() { return StopStreaming(); }

HRESULT TransformFilter::GetDeliveryBuffer(MediaSample** out, const REFERENCE_TIME* start, const REFERENCE_TIME* stop,
                                           DWORD) {
  if (!outputAllocator_) return VFW_E_NOT_CONNECTED;
  HRESULT hr = outputAllocator_->GetBuffer(out);
  // The caller owns one count on the sample and must release it after delivery, or the pool runs
  // dry.
  if (SUCCEEDED(hr)) (*out)->SetTime(start, stop);
  return hr;
}

}  // namespace filters
