#include "app/screens/library/views/thumbnail_worker.h"

#include "platform/fs/files.h"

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

bool ThumbnailWorker::Make(const Job& job, Thumbnail* out) {
  if (!job.cache.empty() && LoadThumbnailFile(job.cache, out)) return true;
  if (!DecodeThumbnail(job.path, DecoderFor(ThumbnailExtension(job.path)), out)) return false;
  if (!job.cache.empty()) {
    const std::size_t slash = job.cache.rfind('\\');
    if (slash != std::string::npos) plat::fs::CreateDirectories(job.cache.substr(0, slash));
    SaveThumbnailFile(job.cache, *out);  // not written: decoded again next time
  }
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
    r.ok = Make(job, &r.picture);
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
