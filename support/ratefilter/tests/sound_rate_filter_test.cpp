// The filter's contracts: accepted types, buffers, the property set, and Receive at the
// edges of rates and sample sizes (reads stay inside each input sample: the input buffers
// are exactly as long as the data, so AddressSanitizer sees any read past them).
#include <numeric>

#include "support/ratefilter/tests/filter_fixture.h"

namespace {

using filters::MediaType;
using filters::PcmType;
using ratetest::Graph;

// Values step by 7 between frames and by 1 within one: with 4-byte frames, frame 2 holds 14, 15,
// 16, 17. A dropped or repeated frame thus shows up. Values wrap, so the pattern recurs after 256
// frames.
std::vector<BYTE> Frames(int count, int frameBytes) {
  std::vector<BYTE> v(std::size_t(count) * frameBytes);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = BYTE(i / frameBytes * 7 + i % frameBytes);
  return v;
}

// Each refused case departs from a valid 48 kHz stereo type in one point, so a failure names the
// check concerned.
TEST(SoundRateFilter, AcceptsEightAndSixteenBitPcmSoundOnly) {
  MediaType video = PcmType(2, 48000, 16);
  video.majortype = filters::IID_IAsyncReader;  // anything but audio
  MediaType float32 = PcmType(2, 48000, 32);
  MediaType tag3 = PcmType(2, 48000, 16);
  reinterpret_cast<filters::WAVEFORMATEX*>(tag3.format.data())->wFormatTag = 3;
  MediaType noFormat = PcmType(2, 48000, 16);
  noFormat.format.resize(4);
  const struct {
    const char* what;
    MediaType mt;
    HRESULT expected;
  } cases[] = {
      {"16-bit stereo", PcmType(2, 48000, 16), S_OK},      {"8-bit mono", PcmType(1, 8000, 8), S_OK},
      {"6 channels", PcmType(6, 48000, 16), S_OK},         {"32 bits", float32, VFW_E_TYPE_NOT_ACCEPTED},
      {"not PCM", tag3, VFW_E_TYPE_NOT_ACCEPTED},          {"not sound", video, VFW_E_TYPE_NOT_ACCEPTED},
      {"short format", noFormat, VFW_E_TYPE_NOT_ACCEPTED},
      {"no sample rate", PcmType(2, 0, 16), VFW_E_TYPE_NOT_ACCEPTED},
      {"no channels", PcmType(0, 48000, 16), VFW_E_TYPE_NOT_ACCEPTED},
  };
  auto* f = new CSoundRateChangeFilter;
  for (const auto& c : cases) EXPECT_EQ(f->CheckInputType(c.mt), c.expected) << c.what;
  MediaType out;
  // With no input connected there is no type to offer and no buffer size to copy, so both calls
  // refuse.
  EXPECT_EQ(f->GetMediaType(0, &out), VFW_S_NO_MORE_ITEMS);
  filters::AllocatorProperties props;
  auto* alloc = new filters::Allocator;
  EXPECT_EQ(f->DecideBufferSize(alloc, &props), E_UNEXPECTED);
  alloc->Release();
  f->Release();
}

TEST(SoundRateFilter, OutputTypeAndBuffersFollowTheInput) {
  Graph g(PcmType(2, 48000, 16), 4096);
  ASSERT_EQ(g.connected, S_OK);
  MediaType out;
  EXPECT_EQ(g.filter->GetMediaType(0, &out), S_OK);
  EXPECT_EQ(out, PcmType(2, 48000, 16));
  EXPECT_EQ(g.filter->GetMediaType(1, &out), VFW_S_NO_MORE_ITEMS);
  filters::AllocatorProperties p;
  // The 10 buffers and the alignment of 1 are the filter's own request; 4096 comes from the input
  // allocator.
  g.outAlloc->GetProperties(&p);
  EXPECT_EQ(p.cBuffers, 10);
  EXPECT_EQ(p.cbBuffer, 4096);
  EXPECT_EQ(p.cbAlign, 1);
  EXPECT_EQ(g.filter->CheckTransform(PcmType(2, 48000, 16), PcmType(1, 48000, 16)), VFW_E_TYPE_NOT_ACCEPTED);

  Graph few(PcmType(2, 48000, 16), 4096, GUID_NULL, 5);  // the allocator grants fewer buffers
  // Five is under the ten the filter insists on, and its refusal comes back as the result of
  // connecting.
  EXPECT_EQ(few.connected, E_INVALIDARG);
}

// The cases run in order on one filter, and modeAfter is what Get must then report: a refused Set
// keeps the last accepted mode.
TEST(SoundRateFilter, ChannelModePropertySet) {
  auto* f = new CSoundRateChangeFilter;
  IKsPropertySet* ks = nullptr;
  ASSERT_EQ(f->QueryInterface(filters::IID_IKsPropertySet, reinterpret_cast<void**>(&ks)), S_OK);
  const GUID other{1, 2, 3, {4}};
  std::int32_t v = 0;
  const struct {
    const char* what;
    GUID set;
    DWORD id;
    std::int32_t value;
    DWORD size;
    HRESULT expected;
    std::int32_t modeAfter;
  } sets[] = {
      {"left", PROPSETID_SoundRateChange, 0x1000, 2, 4, S_OK, 2},
      {"right", PROPSETID_SoundRateChange, 0x1000, 3, 4, S_OK, 3},
      {"value 0", PROPSETID_SoundRateChange, 0x1000, 0, 4, HRESULT(0x80070490), 3},
      {"value 4", PROPSETID_SoundRateChange, 0x1000, 4, 4, HRESULT(0x80070490), 3},
      {"size 0", PROPSETID_SoundRateChange, 0x1000, 1, 0, HRESULT(0x80070490), 3},
      {"size 8", PROPSETID_SoundRateChange, 0x1000, 1, 8, HRESULT(0x80070490), 3},
      {"other id", PROPSETID_SoundRateChange, 0x1001, 1, 4, HRESULT(0x80070490), 3},
      {"other set", other, 0x1000, 1, 4, HRESULT(0x80070492), 3},
      {"both", PROPSETID_SoundRateChange, 0x1000, 1, 4, S_OK, 1},
  };
  for (const auto& s : sets) {
    // Two integers, so that the size 8 case has eight real bytes behind it.
    std::int32_t value[2] = {s.value, 0};
    EXPECT_EQ(ks->Set(s.set, s.id, nullptr, 0, value, s.size), s.expected) << s.what;
    DWORD returned = 0;
    EXPECT_EQ(ks->Get(PROPSETID_SoundRateChange, 0x1000, nullptr, 0, &v, 4, &returned), S_OK);
    EXPECT_EQ(v, s.modeAfter) << s.what;
    EXPECT_EQ(returned, 4u);
  }
  // Starts at a value the filter does not give, so the 3 is seen to be written; the refused query
  // must then put 0 over it.
  DWORD support = 9;
  EXPECT_EQ(ks->QuerySupported(PROPSETID_SoundRateChange, 0x1000, &support), S_OK);
  EXPECT_EQ(support, 3u);
  EXPECT_EQ(ks->QuerySupported(other, 0x1000, &support), HRESULT(0x80070492));
  EXPECT_EQ(support, 0u);
  EXPECT_EQ(ks->QuerySupported(PROPSETID_SoundRateChange, 7, &support), HRESULT(0x80070490));
  EXPECT_EQ(ks->Get(PROPSETID_SoundRateChange, 7, nullptr, 0, &v, 4, nullptr), HRESULT(0x80070490));
  f->Release();  // the reference QueryInterface added
  f->Release();
}

TEST(SoundRateFilter, DoubleRateKeepsEverySecondFrameAndHalvesTimes) {
  Graph g(PcmType(2, 48000, 16), 4000);
  ASSERT_EQ(g.connected, S_OK);
  g.filter->DeliverNewSegment(0, 100, 2.0);
  EXPECT_EQ(g.sink.segmentRates, std::vector<double>{1.0});
  const auto in = Frames(1000, 4);
  ASSERT_EQ(g.Send(in.data(), 4000, true, 1000, 2000), S_OK);
  ASSERT_EQ(g.sink.samples.size(), 1u);
  const auto& out = g.sink.samples[0];
  ASSERT_EQ(out.data.size(), 2000u);
  // At 2.0 one frame is skipped after each one copied, so output frame f is input frame 2f: byte
  // offsets 4f and 8f.
  for (int f = 0; f < 500; ++f) EXPECT_EQ(0, std::memcmp(&out.data[f * 4], &in[f * 8], 4)) << f;
  EXPECT_EQ(out.start, 500);
  EXPECT_EQ(out.stop, 1000);
}

// 250 frames become 500, or 2000 bytes, which fill two output buffers of 1000.
TEST(SoundRateFilter, HalfRateRepeatsFramesAcrossOutputBuffers) {
  Graph g(PcmType(2, 48000, 16), 1000);
  ASSERT_EQ(g.connected, S_OK);
  g.filter->DeliverNewSegment(0, 100, 0.5);
  const auto in = Frames(250, 4);
  ASSERT_EQ(g.Send(in.data(), 1000, true, 0, 52083), S_OK);
  ASSERT_EQ(g.sink.samples.size(), 2u);
  const auto all = g.sink.All();
  ASSERT_EQ(all.size(), 2000u);
  for (int f = 0; f < 500; ++f) EXPECT_EQ(0, std::memcmp(&all[f * 4], &in[f / 2 * 4], 4)) << f;
  // 1000 bytes are 250 frames at 48 kHz: 52083 units.
  EXPECT_EQ(g.sink.samples[0].stop - g.sink.samples[0].start, 52083);
  EXPECT_EQ(g.sink.samples[1].start, g.sink.samples[0].stop);

  Graph notSync(PcmType(2, 48000, 16), 1000);
  notSync.filter->DeliverNewSegment(0, 100, 0.5);
  ASSERT_EQ(notSync.Send(in.data(), 1000, false, 0, 52083), S_OK);
  ASSERT_EQ(notSync.sink.samples.size(), 2u);
  // Receive stamps the first sample itself; later ones get times only for sync input, as the
  // upstream here is not the proxy.
  EXPECT_FALSE(notSync.sink.samples[1].hasTimes);
}

// Sizes come from rounding to whole frames: 4002 bytes at 1.7 give 2354, rounded to 589 frames or
// 2356 bytes. One byte at 4.0 rounds to 0, yet one frame is sent. Two bytes at 0.3 hold no whole
// frame and send nothing. 0.05 is raised to 0.1, so 40 bytes become 400.
TEST(SoundRateFilter, RatesAndLengthsAtTheEdgesReadOnlyInsideTheSample) {
  const struct {
    double rate;
    int channels, bits;
    long bytes;
    std::size_t outBytes;
  } cases[] = {
      {2.0, 2, 16, 4000, 2000}, {3.0, 2, 16, 6, 4}, {1.7, 2, 16, 4002, 2356}, {4.0, 1, 8, 1, 1},
      {1.01, 2, 16, 4, 4},      {0.3, 2, 16, 2, 0}, {0.05, 2, 16, 40, 400},   {0.5, 1, 8, 3, 6},
      {0.7, 2, 8, 7, 10},       {1.0, 2, 16, 6, 6},
  };
  for (const auto& c : cases) {
    Graph g(PcmType(c.channels, 8000, c.bits), c.bytes);
    ASSERT_EQ(g.connected, S_OK);
    g.filter->DeliverNewSegment(0, 100, c.rate);
    // A frame size of 1 lets the byte count be anything, part frames included.
    const auto in = Frames(int(c.bytes), 1);
    ASSERT_EQ(g.Send(in.data(), c.bytes, true, 0, 1000), S_OK) << c.rate;
    EXPECT_EQ(g.sink.All().size(), c.outBytes) << c.rate << " " << c.bytes;
  }
}

// Channels move as whole samples: mode 2 turns 1 2 3 4 into 1 2 1 2 at 16 bits, but into 1 1 3 3
// at 8 bits, where a frame is two bytes.
TEST(SoundRateFilter, ChannelSelectionWritesTheOutputAndLeavesTheUpstreamBufferAlone) {
  const struct {
    int bits, mode;
    BYTE expected[8];
  } cases[] = {
      {16, 2, {1, 2, 1, 2, 5, 6, 5, 6}}, {16, 3, {3, 4, 3, 4, 7, 8, 7, 8}}, {8, 2, {1, 1, 3, 3, 5, 5, 7, 7}},
      {8, 3, {2, 2, 4, 4, 6, 6, 8, 8}},  {16, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  const BYTE in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const auto& c : cases) {
    Graph g(PcmType(2, 48000, c.bits), 8);
    std::int32_t mode = c.mode;
    g.filter->Set(PROPSETID_SoundRateChange, 0x1000, nullptr, 0, &mode, 4);
    filters::MediaSample* s = nullptr;
    // Built by hand instead of through Send, so the test still holds the sample after delivery and
    // can look at its bytes.
    ASSERT_EQ(g.inAlloc->GetBuffer(&s), S_OK);
    std::memcpy(s->GetPointer(), in, 8);
    s->SetActualDataLength(8);
    ASSERT_EQ(g.filter->DeliverInput(s), S_OK);
    EXPECT_EQ(0, std::memcmp(s->GetPointer(), in, 8)) << "upstream buffer edited, mode " << c.mode;
    s->Release();
    ASSERT_EQ(g.sink.samples.size(), 1u);
    EXPECT_EQ(0, std::memcmp(g.sink.samples[0].data.data(), c.expected, 8)) << c.bits << " mode " << c.mode;
  }
  // Mono passes unchanged whatever the mode.
  Graph mono(PcmType(1, 48000, 16), 8);
  std::int32_t left = 2;
  mono.filter->Set(PROPSETID_SoundRateChange, 0x1000, nullptr, 0, &left, 4);
  mono.Send(in, 8);
  EXPECT_EQ(0, std::memcmp(mono.sink.samples[0].data.data(), in, 8));
}

TEST(SoundRateFilter, NonMediaSamplesPassThroughUntouched) {
  Graph g(PcmType(2, 48000, 16), 16);
  filters::MediaSample* s = nullptr;
  ASSERT_EQ(g.inAlloc->GetBuffer(&s), S_OK);
  s->streamId = filters::AM_STREAM_CONTROL;
  s->SetActualDataLength(3);
  EXPECT_EQ(g.filter->DeliverInput(s), S_OK);
  ASSERT_EQ(g.sink.samples.size(), 1u);
  // Equal addresses show that the sample itself was passed on, not a copy. The test still holds s,
  // so its address cannot have been reused.
  EXPECT_EQ(g.sink.samples[0].same, s);
  s->Release();
}

// The timing source upstream: its record's bit rate, its delay, and its pin's time.
class TimingSource : public ratetest::Upstream {
 public:
  class Info : public IRateSourceInfo {
   public:
    HRESULT GetStreamRecord(RateSourceRecord* r) override {
      // Offset 16 is where StartStreaming reads the bit rate; the rest of the record stays as the
      // caller zeroed it.
      std::memcpy(r->bytes + 16, &bitRate, 4);
      return S_OK;
    }
    HRESULT GetDelayTicks(std::int64_t* t) override {
      *t = ticks;
      return S_OK;
    }
    std::uint32_t bitRate = 1000000;
    std::int64_t ticks = 0;
  };
  TimingSource() : Upstream(CLSID_RateTimingSource) {}
  ~TimingSource() override { info->Release(); }
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (iid == IID_IRateSourceInfo) {
      // The caller releases what it is given, so a reference is added first.
      info->AddRef();
      *out = info;
      return S_OK;
    }
    return Upstream::QueryInterface(iid, out);
  }
  Info* info = new Info;
};

// At a factor of 1 the budget is one second. 45000 ticks are 0.5 s, so nothing is cut. 180000 are
// 2 s, past the end of a 1 s sample, so one 4-byte frame stays. 135000 are 1.5 s out of 4 s, and
// 2.5 / 4 of 192000 bytes is 120000.
TEST(SoundRateFilter, LaggingSoundBehindTheTimingSourceIsTrimmed) {
  const struct {
    const char* what;
    std::uint32_t bitRate;
    std::int64_t ticks;
    REFERENCE_TIME start, stop;
    std::size_t outBytes;
    std::vector<long> events;
  } cases[] = {
      {"within the budget (1 s at r = 1)", 1000000, 45000, 0, 10000000, 192000, {}},
      {"2 s behind: all past, the last frame kept", 1000000, 180000, 0, 10000000, 4, {35771}},
      {"1.5 s behind in a 4 s sample: the last 2.5 s kept", 1000000, 135000, 0, 40000000, 120000, {35771}},
      {"no duration: one frame, no division by zero", 1000000, 180000, 500, 500, 4, {35771}},
      {"no rate from the source: never trimmed", 0, 900000, 0, 10000000, 192000, {}},
      {"rate below 14/59: never trimmed", 200000, 900000, 0, 10000000, 192000, {}},
  };
  for (const auto& c : cases) {
    auto* source = new TimingSource;
    // In millionths: 200000 makes a factor of 0.2, below 14/59 or about 0.237, so even a lag of 10
    // s trims nothing.
    source->info->bitRate = c.bitRate;
    source->info->ticks = c.ticks;
    ratetest::Graph g(PcmType(2, 48000, 16), 192000);
    // Graph has wired in a plain upstream. The input moves to the timing source before Run,
    // because StartStreaming looks for it then.
    g.filter->DisconnectInput();
    ASSERT_EQ(g.filter->ConnectInput(source->pin(), PcmType(2, 48000, 16), g.inAlloc), S_OK);
    ASSERT_EQ(g.filter->Run(), S_OK);
    std::vector<BYTE> in(192000, 1);
    ASSERT_EQ(g.Send(in.data(), long(in.size()), true, c.start, c.stop), S_OK) << c.what;
    EXPECT_EQ(g.sink.All().size(), c.outBytes) << c.what;
    EXPECT_EQ(g.site.events, c.events) << c.what;
    g.filter->Stop();
    if (!c.events.empty()) {
      EXPECT_EQ(g.site.events.back(), kEventCatchUpEnds) << c.what;
    }
    // Unhooked before the source is released, so the filter is not left connected to a pin that is
    // gone.
    g.filter->DisconnectInput();
    source->Release();
  }
}

}  // namespace
