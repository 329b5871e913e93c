#include "app/screens/library/views/thumbnail_worker.h"

#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace libview {

ThumbnailWorker::ThumbnailWorker(std::function<void()> ready) : ready_(std::move(ready)) {
  thread_ = std::thread([this] { Run(); });
}

ThumbnailWorker::~ThumbnailWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ThumbnailWorker::Add(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ThumbnailWorker::Drop() {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.clear();
  results_.clear();
  ++generation_;
}

std::vector<ThumbnailWorker::Result> ThumbnailWorker::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(results_);
}

bool ThumbnailWorker::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ || !jobs_.empty() || !results_.empty();
}

namespace {

// Written with its folder made; a picture not written is made again next time.
void KeepAsCache(const ThumbnailWorker::Job& job, const Thumbnail& picture) {
  if (job.cache.empty()) return;
  plat::fs::CreateDirectories(plat::fs::FolderOf(job.cache));
  SaveThumbnailFile(job.cache, picture);
}

// The default picture is a cache file of its own: checked like any cache file (a picture of
// another layout is refused) and written as the content's cache file.
bool UseDefaultPicture(const ThumbnailWorker::Job& job, Thumbnail* out, int* counter) {
  int local = 1;
  int& n = counter ? *counter : local;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string picture = job.defaultPicture + std::to_string(n) + ".bmp";
    if (!plat::fs::IsFile(picture)) {
      if (n == 1) return false;
      n = 1;  // past the last picture: round again from the first
      continue;
    }
    ++n;
    if (!LoadThumbnailFile(picture, out)) return false;
    KeepAsCache(job, *out);
    return true;
  }
  return false;
}

}  // namespace

bool ThumbnailWorker::Make(const Job& job, Thumbnail* out, int* counter) {
  if (!job.fresh && !job.cache.empty() && LoadThumbnailFile(job.cache, out)) {
    if (counter) ++*counter;
    return true;
  }
  const std::string extension = ThumbnailExtension(job.path);
  const Decoder decoder = DecoderFor(extension);
  if (decoder == Decoder::kNone && job.bitmaps && extension == ".bmp") return DecodeBitmapThumbnail(job.path, out);
  if (decoder == Decoder::kNone)
    return !job.defaultPicture.empty() && UseDefaultPicture(job, out, counter);
  if (!DecodeThumbnail(job.path, decoder, out)) return false;
  KeepAsCache(job, *out);
  return true;
}

void ThumbnailWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    const std::uint64_t generation = generation_;
    running_ = true;
    lock.unlock();
    Result r;
    r.key = job.key;
    if (job.firstOfLoad) counter_ = 1;
    r.ok = Make(job, &r.picture, &counter_);
    lock.lock();
    running_ = false;
    if (generation != generation_) continue;  // for a category no longer shown
    results_.push_back(std::move(r));
    // One notice while results wait: the window takes them all at once.
    if (results_.size() == 1 && ready_) {
      lock.unlock();
      ready_();
      lock.lock();
    }
  }
}

}  // namespace libview
