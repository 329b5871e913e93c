// A small filter layer in the other platform's shape: identifiers, result codes, counted
// objects found by interface identifier, media types, samples from an allocator, pins and a
// transform filter that hands each input sample to Receive. Only what one in-process
// transform filter needs; there is no graph builder.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

using HRESULT = std::int32_t;
using REFERENCE_TIME = std::int64_t;  // 100 ns units

// The sign bit separates failure from success: the 0x8... codes are negative as 32-bit integers,
// while S_FALSE and VFW_S_NO_MORE_ITEMS are positive and pass SUCCEEDED. Compare with S_OK where
// only full success will do.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057);
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFF);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110);
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = HRESULT(0x8004022A);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = HRESULT(0x80040209);
inline constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = HRESULT(0x80040249);
inline constexpr HRESULT VFW_S_NO_MORE_ITEMS = HRESULT(0x00040103);
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2, Data3;
  std::uint8_t Data4[8];
  // Comparing raw bytes works because the fields fill 4 + 2 + 2 + 8 = 16 bytes with no padding; a
  // new field that brings padding would break it.
  bool operator==(const GUID& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
using CLSID = GUID;
using IID = GUID;
inline constexpr GUID GUID_NULL{};
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidText(const GUID& g);

namespace filters {

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IMediaFilter{0x56A86899, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBaseFilter{0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IAMovieSetup{0xA3D8CEC0, 0x7E5A, 0x11CF, {0xBB, 0xC5, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x20}};
inline constexpr IID IID_IKsPropertySet{0x31EFAC30, 0x515C, 0x11D0, {0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93}};
inline constexpr IID IID_IAsyncReader{0x56A868AA, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID MEDIATYPE_Audio{0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID FORMAT_WaveFormatEx{0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

// A counted object answering interface identifiers.
class Unknown {
 public:
  // Must stay virtual: Release deletes through this base class.
  virtual ~Unknown() = default;
  virtual HRESULT QueryInterface(const IID& iid, void** out);
  ULONG AddRef() { return ULONG(++refs_); }
  ULONG Release() {
    // The count is kept in a local because the object, and refs_ with it, may be gone by the
    // return.
    const long n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }

 private:
  // A new object starts with one count, owned by its creator, who must release it or hand it to a
  // Ref.
  std::atomic<long> refs_{1};
};

// A counted reference.
template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes over a count the caller already owns and adds none, as fits a pointer fresh from new.
  // For a borrowed pointer, call AddRef first, or the object is released once too often.
  explicit Ref(T* adopt) : p_(adopt) {}
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  // The by-value parameter already holds its own count; after the swap it carries the old pointer
  // and releases it on return. Assigning a Ref to itself is therefore harmless.
  Ref& operator=(Ref o) {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }
  // Borrowed: no count is added, so the pointer is good only while some reference lives.
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* p_ = nullptr;
};

#pragma pack(push, 1)
// Packed to 2 + 2 + 4 + 4 + 2 + 2 + 2 = 18 bytes; with normal alignment it would be padded to 20,
// and wave() would then refuse an 18-byte format block.
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)

struct MediaType {
  GUID majortype = GUID_NULL;
  GUID subtype = GUID_NULL;
  GUID formattype = GUID_NULL;
  std::vector<std::uint8_t> format;
  // Format blocks are compared byte for byte, so two types with the same rate and channels still
  // differ if one carries extra bytes.
  bool operator==(const MediaType& o) const = default;
  // The format block as a WAVEFORMATEX, null when it is not one.
  const WAVEFORMATEX* wave() const {
    // A longer block is accepted and only its head is read. The pointer leads into `format` and
    // dies when that vector is resized or destroyed.
    return formattype == FORMAT_WaveFormatEx && format.size() >= sizeof(WAVEFORMATEX)
               ? reinterpret_cast<const WAVEFORMATEX*>(format.data())
               : nullptr;
  }
};
MediaType PcmType(int channels, int samplesPerSec, int bitsPerSample);

inline constexpr DWORD AM_STREAM_MEDIA = 0;
inline constexpr DWORD AM_STREAM_CONTROL = 1;

class Allocator;

// One buffer of an allocator, handed back to it on the last release.
class MediaSample : public Unknown {
 public:
  MediaSample(Allocator* owner, long size) : owner_(owner), buffer_(std::size_t(size)) {}
  BYTE* GetPointer() { return buffer_.data(); }
  // The fixed capacity in bytes; GetActualDataLength tells how many of them hold data, and is 0 on
  // a sample fresh from GetBuffer.
  long GetSize() const { return long(buffer_.size()); }
  long GetActualDataLength() const { return length_; }
  HRESULT SetActualDataLength(long n);
  HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) const;  // S_FALSE: start only
  void SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop);
  bool IsSyncPoint() const { return sync_; }
  void SetSyncPoint(bool s) { sync_ = s; }
  bool IsDiscontinuity() const { return discontinuity_; }
  void SetDiscontinuity(bool d) { discontinuity_ = d; }
  DWORD streamId = AM_STREAM_MEDIA;
  void Reset();

 private:
  // Not counted, and not called on release: a sample is back in the pool simply when its count
  // falls to 1.
  Allocator* owner_;
  std::vector<BYTE> buffer_;
  long length_ = 0;
  // Separate flags, because 0 is a valid time and cannot stand for "not set".
  bool hasStart_ = false, hasStop_ = false, sync_ = false, discontinuity_ = false;
  REFERENCE_TIME start_ = 0, stop_ = 0;
};

struct AllocatorProperties {
  long cBuffers = 0, cbBuffer = 0, cbAlign = 0, cbPrefix = 0;
};

// A fixed pool of samples; GetBuffer fails when all are out.
class Allocator : public Unknown {
 public:
  ~Allocator() override;
  HRESULT SetProperties(const AllocatorProperties& want, AllocatorProperties* actual);
  HRESULT GetProperties(AllocatorProperties* p) const;
  HRESULT GetBuffer(MediaSample** out);
  // Caps what SetProperties grants (tests of DecideBufferSize).
  long maxBuffers = 64;

 private:
  AllocatorProperties props_;
  // The pool owns one count on each sample, released by SetProperties and the destructor.
  std::vector<MediaSample*> samples_;
  // Where the next search starts, so that samples are used in turn. It may exceed a shrunken pool,
  // since GetBuffer applies the modulo.
  std::size_t next_ = 0;
};

class Filter;

// Where output samples go: the downstream input pin's side.
class SampleSink {
 public:
  virtual ~SampleSink() = default;
  // The sample is lent for the call: a sink that keeps it must AddRef, and the pool cannot reuse
  // it until the matching Release.
  virtual HRESULT Receive(MediaSample* sample) = 0;
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;
};

// Graph services a filter calls.
class GraphSite {
 public:
  virtual ~GraphSite() = default;
  virtual HRESULT NotifyEvent(long code, LONG_PTR p1, LONG_PTR p2) = 0;
  virtual HRESULT Reconnect(class Pin* pin) = 0;
};

enum class PinDirection { kInput, kOutput };

class Pin : public Unknown {
 public:
  Pin(Filter* filter, PinDirection dir, std::string name) : filter_(filter), dir_(dir), name_(std::move(name)) {}
  Filter* filter() const { return filter_; }
  PinDirection direction() const { return dir_; }
  const std::string& name() const { return name_; }
  Pin* connected() const { return peer_; }
  const MediaType& type() const { return type_; }
  // Connection is made by the graph (tests): both ends learn their peer and the type.
  void SetConnection(Pin* peer, const MediaType& mt) {
    // The peer is not counted, so the connection must be cleared before the peer is destroyed.
    peer_ = peer;
    type_ = mt;
  }

 private:
  // Not counted: the filter owns its pins, and a count back to it would keep both alive forever.
  Filter* filter_;
  PinDirection dir_;
  std::string name_;
  Pin* peer_ = nullptr;
  MediaType type_;
};

class Filter : public Unknown {
 public:
  virtual CLSID GetClassID() const = 0;
  virtual std::vector<Pin*> Pins() = 0;
  void JoinGraph(GraphSite* site) { site_ = site; }
  HRESULT NotifyEvent(long code, LONG_PTR p1, LONG_PTR p2) {
    return site_ ? site_->NotifyEvent(code, p1, p2) : E_UNEXPECTED;
  }
  GraphSite* site() const { return site_; }

 private:
  // Not counted either; while it is null, NotifyEvent answers E_UNEXPECTED.
  GraphSite* site_ = nullptr;
};

// The base of a one-input, one-output transform filter.
class TransformFilter : public Filter {
 public:
  TransformFilter();
  ~TransformFilter() override;

  virtual HRESULT CheckInputType(const MediaType& mt) = 0;
  virtual HRESULT CheckTransform(const MediaType& in, const MediaType& out) = 0;
  // ConnectOutput passes zeroed properties and does not size the pool itself, so the override must
  // call SetProperties on the allocator; an empty pool makes every GetBuffer fail.
  virtual HRESULT DecideBufferSize(Allocator* alloc, AllocatorProperties* props) = 0;
  // ConnectOutput asks for position 0 only and takes nothing but S_OK as an answer.
  virtual HRESULT GetMediaType(int position, MediaType* mt) = 0;
  virtual HRESULT StartStreaming() { return S_OK; }
  virtual HRESULT StopStreaming() { return S_OK; }
  // Called once per direction, after the pin already holds the type; a failure makes the
  // connection fail.
  virtual HRESULT SetMediaType(PinDirection dir, const MediaType& mt);
  virtual HRESULT BreakConnect(PinDirection dir);
  virtual HRESULT CompleteConnect(PinDirection dir, Pin* peer);
  virtual HRESULT Receive(MediaSample* sample) = 0;
  // An override must still call this or DeliverNewSegmentDownstream, or the sink does not learn of
  // the segment.
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  // The pointers are borrowed, input first.
  std::vector<Pin*> Pins() override { return {input_, output_}; }
  Pin* input() const { return input_; }
  Pin* output() const { return output_; }

  // The graph's side (tests play the graph): connect, stream, deliver.
  HRESULT ConnectInput(Pin* upstream, const MediaType& mt, Allocator* upstreamAllocator);
  HRESULT ConnectOutput(SampleSink* downstream, Allocator* allocator);
  void DisconnectInput();
  HRESULT Run();   // StartStreaming
  HRESULT Stop();  // StopStreaming
  // The upstream's sample arrives (its stream id is the input's current sample property).
  HRESULT DeliverInput(MediaSample* sample) { return Receive(sample); }
  HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return NewSegment(start, stop, rate);
  }

 protected:
  HRESULT GetDeliveryBuffer(MediaSample** out, const REFERENCE_TIME* start, const REFERENCE_TIME* stop, DWORD flags);
  HRESULT Deliver(MediaSample* sample) { return downstream_ ? downstream_->Receive(sample) : VFW_E_NOT_CONNECTED; }
  HRESULT DeliverNewSegmentDownstream(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    // Unlike Deliver, an unconnected output is no error here: there is nobody to tell, and the
    // segment call still succeeds.
    return downstream_ ? downstream_->NewSegment(start, stop, rate) : S_OK;
  }
  Allocator* inputAllocator() const { return inputAllocator_; }
  // The base does not take this lock itself; a derived filter that shares state between Receive
  // and other calls has to.
  std::mutex receiveLock_;

 private:
  // The pins are owned and released in the destructor. The allocators and the sink below are
  // borrowed, so they must outlive their use by the filter.
  Pin* input_;
  Pin* output_;
  Allocator* inputAllocator_ = nullptr;
  Allocator* outputAllocator_ = nullptr;
  SampleSink* downstream_ = nullptr;
};

}  // namespace filters
