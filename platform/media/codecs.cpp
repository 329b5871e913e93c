// Loading the codec libraries, and MediaReader and MpegWriter forwarding to their backends.
#include "platform/media/codecs.h"

#include <dlfcn.h>

#include <cstdio>

namespace media {

namespace codecs {

namespace {

// `file` beside this library, whatever folder the program runs from; kept loaded to the end
// of the process.
const Entry* LoadLibrary(const char* file, const char* entry) {
  Dl_info self{};
  std::string folder;
  if (::dladdr(reinterpret_cast<void*>(&LoadLibrary), &self) != 0 && self.dli_fname != nullptr) {
    folder = self.dli_fname;
    folder = folder.substr(0, folder.rfind('/') + 1);
  }
  const std::string path = folder + file;
  void* library = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);  // bound as used, as at the start
  auto* get = library ? reinterpret_cast<const Entry* (*)()>(::dlsym(library, entry)) : nullptr;
  if (get == nullptr) {
    std::fprintf(stderr, "media: the codec library %s cannot be loaded: %s\n", path.c_str(), ::dlerror());
    return nullptr;
  }
  return get();
}

}  // namespace

const Entry* LoadReaders() {
  static const Entry* const entry = LoadLibrary("libtplat_media_codecs.so", "TarvoMediaCodecs");
  return entry;
}

const Entry* LoadSoundReaders() {
  static const Entry* const entry = LoadLibrary("libtplat_media_sound.so", "TarvoMediaSound");
  return entry;
}

const Entry* LoadWriters() {
  static const Entry* const entry = LoadLibrary("libtplat_media_writer.so", "TarvoMediaWriter");
  return entry;
}

}  // namespace codecs

struct MediaReader::Impl {
  std::unique_ptr<codecs::Reader> r;
  bool soundOnly = false;  // the sound reader's
};

// The codec library is loaded by the first Open, not by the constructor: an engine makes its
// reader and writer when it is made, long before anything plays or records.
MediaReader::MediaReader() = default;
MediaReader::~MediaReader() = default;
bool MediaReader::Open(const std::string& hostPath) {
  if (!d_ || d_->soundOnly) {
    d_.reset();
    if (const codecs::Entry* e = codecs::LoadReaders()) d_.reset(new Impl{e->makeReader()});
  }
  return d_ && d_->r->Open(hostPath);
}
bool MediaReader::OpenSound(const std::string& hostPath) {
  if (!d_ || !d_->soundOnly) {
    d_.reset();
    if (const codecs::Entry* e = codecs::LoadSoundReaders()) d_.reset(new Impl{e->makeReader(), true});
  }
  return (d_ && d_->r->Open(hostPath)) || Open(hostPath);
}
double MediaReader::duration() const { return d_ ? d_->r->duration() : 0; }
bool MediaReader::hasVideo() const { return d_ && d_->r->hasVideo(); }
bool MediaReader::hasAudio() const { return d_ && d_->r->hasAudio(); }
int MediaReader::width() const { return d_ ? d_->r->width() : 0; }
int MediaReader::height() const { return d_ ? d_->r->height() : 0; }
std::int64_t MediaReader::fileSize() const { return d_ ? d_->r->fileSize() : 0; }
bool MediaReader::Seek(double seconds) { return d_ && d_->r->Seek(seconds); }
Decoded MediaReader::Next() {
  if (d_) return d_->r->Next();
  Decoded end;
  end.kind = Decoded::kEnd;
  return end;
}

struct MpegWriter::Impl {
  std::unique_ptr<codecs::Writer> w;
};

MpegWriter::MpegWriter() = default;
MpegWriter::~MpegWriter() = default;
bool MpegWriter::Open(const std::string& path, const MpegSettings& s) {
  if (!d_)
    if (const codecs::Entry* e = codecs::LoadWriters()) d_.reset(new Impl{e->makeWriter()});
  return d_ && d_->w->Open(path, s);
}
bool MpegWriter::WriteVideo(const gfx::Canvas& picture) { return d_ && d_->w->WriteVideo(picture); }
bool MpegWriter::WriteAudio(const std::int16_t* interleavedStereo, int frames) {
  return d_ && d_->w->WriteAudio(interleavedStereo, frames);
}
bool MpegWriter::Close() { return !d_ || d_->w->Close(); }
bool MpegWriter::isOpen() const { return d_ && d_->w->isOpen(); }
std::int64_t MpegWriter::videoFrames() const { return d_ ? d_->w->videoFrames() : 0; }
const MpegSettings& MpegWriter::settings() const {
  static const MpegSettings none;
  return d_ ? d_->w->settings() : none;
}

}  // namespace media
