// A filter wired as a graph would wire it: an upstream filter and pin (optionally the
// timing source or the kernel-streaming proxy), allocators, and a downstream sink that
// keeps what it receives.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "support/ratefilter/sound_rate_filter.h"

namespace ratetest {

// The bytes are copied at delivery, since the buffer may be refilled once the sample is released.
// For the same reason the kept pointer serves for comparing addresses.
struct Received {
  std::vector<BYTE> data;
  bool hasTimes = false;
  REFERENCE_TIME start = 0, stop = 0;
  bool sync = false, discontinuity = false;
  filters::MediaSample* same = nullptr;  // the sample object itself
};

class Sink : public filters::SampleSink {
 public:
  HRESULT Receive(filters::MediaSample* s) override {
    Received r;
    r.data.assign(s->GetPointer(), s->GetPointer() + s->GetActualDataLength());
    // A sample with a start but no stop also counts as timed.
    r.hasTimes = SUCCEEDED(s->GetTime(&r.start, &r.stop));
    r.sync = s->IsSyncPoint();
    r.discontinuity = s->IsDiscontinuity();
    r.same = s;
    samples.push_back(r);
    return S_OK;
  }
  HRESULT NewSegment(REFERENCE_TIME, REFERENCE_TIME, double rate) override {
    segmentRates.push_back(rate);
    return S_OK;
  }
  // Joins the bytes in order of arrival, so a test can check them without regard to where samples
  // were split.
  std::vector<BYTE> All() const {
    std::vector<BYTE> out;
    for (const auto& s : samples) out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
  }
  std::vector<Received> samples;
  std::vector<double> segmentRates;
};

// Stands in for the graph: it records event codes and counts reconnect requests without acting on
// them.
class Site : public filters::GraphSite {
 public:
  HRESULT NotifyEvent(long code, LONG_PTR, LONG_PTR) override {
    events.push_back(code);
    return S_OK;
  }
  HRESULT Reconnect(filters::Pin*) override {
    ++reconnects;
    return S_OK;
  }
  std::vector<long> events;
  int reconnects = 0;
};

// An upstream filter of a chosen class with one output pin.
class Upstream : public filters::Filter {
 public:
  explicit Upstream(CLSID clsid) : clsid_(clsid), pin_(new filters::Pin(this, filters::PinDirection::kOutput, "Out")) {}
  // Gives up the reference the constructor got by creating the pin.
  ~Upstream() override { pin_->Release(); }
  CLSID GetClassID() const override { return clsid_; }
  std::vector<filters::Pin*> Pins() override { return {pin_}; }
  filters::Pin* pin() const { return pin_; }

 private:
  CLSID clsid_;
  filters::Pin* pin_;
};

// Connects in its constructor and keeps the outcome in connected, so a test can also expect a
// refusal.
struct Graph {
  Graph(const filters::MediaType& mt, long bufferSize, CLSID upstreamClass = GUID_NULL, long outputBuffers = 64)
      : upstream(new Upstream(upstreamClass)) {
    filter = new CSoundRateChangeFilter;
    filter->JoinGraph(&site);
    // Four input buffers of the given size; DecideBufferSize then asks for output buffers of that
    // same size.
    filters::AllocatorProperties p{4, bufferSize, 1, 0};
    inAlloc->SetProperties(p, nullptr);
    outAlloc->maxBuffers = outputBuffers;
    connected = filter->ConnectInput(upstream->pin(), mt, inAlloc);
    // The output comes second, because the filter's type and buffer size are taken from a
    // connected input.
    if (SUCCEEDED(connected)) connected = filter->ConnectOutput(&sink, outAlloc);
  }
  ~Graph() {
    // The site and the sink are members, destroyed after this body, so the filter can still call
    // them while it goes.
    filter->Release();
    upstream->Release();
    inAlloc->Release();
    outAlloc->Release();
  }
  // One input sample with these bytes and times; answers Receive's result.
  HRESULT Send(const BYTE* bytes, long n, bool sync = true, REFERENCE_TIME start = 0, REFERENCE_TIME stop = 0,
               bool timed = true) {
    filters::MediaSample* s = nullptr;
    if (FAILED(inAlloc->GetBuffer(&s))) return E_FAIL;
    // n must not exceed the buffer size given to the constructor.
    std::memcpy(s->GetPointer(), bytes, std::size_t(n));
    s->SetActualDataLength(n);
    s->SetSyncPoint(sync);
    if (timed) s->SetTime(&start, &stop);
    const HRESULT hr = filter->DeliverInput(s);
    s->Release();
    return hr;
  }
  Site site;
  Sink sink;
  Upstream* upstream;
  filters::Allocator* inAlloc = new filters::Allocator;
  filters::Allocator* outAlloc = new filters::Allocator;
  CSoundRateChangeFilter* filter;
  HRESULT connected = E_FAIL;
};

}  // namespace ratetest
