// Thumbnails made away from the user-interface thread: one worker reads each asked content's
// cache file, or decodes its first picture and writes the cache file, and queues the
// picture. The window takes the results on its own thread when told (never painting from
// the worker).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/screens/library/views/thumbnail_cache.h"

namespace libview {

class ThumbnailWorker {
 public:
  struct Job {
    std::int32_t key = -1;
    std::string path;   // the content's file
    std::string cache;  // its cache file, "" for none
    // For a file no decoder reads: the default pictures' path without the counter and
    // ".bmp" (program folder\DefaultThumbnail\AudioChip), "" for none.
    std::string defaultPicture;
    // The picture changed (it was turned): decoded anew, the cache file written over.
    bool fresh = false;
    // A link's picture: a ".bmp" file is read as well.
    bool bitmaps = false;
    // The first content of a category: the default pictures start again at the first.
    bool firstOfLoad = false;
  };
  struct Result {
    std::int32_t key = -1;
    bool ok = false;
    Thumbnail picture;
  };

  // `ready` runs on the worker each time results wait (it posts to the window).
  explicit ThumbnailWorker(std::function<void()> ready);
  ~ThumbnailWorker();
  ThumbnailWorker(const ThumbnailWorker&) = delete;
  ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

  void Add(Job job);
  // Forgets the jobs not started and the results not taken (a new category is shown); a job
  // running now is dropped when it ends.
  void Drop();
  std::vector<Result> Take();
  // Jobs queued or running, or results not taken.
  bool Busy() const;

  // What the worker does for one job: the cache file when it is sound, else the decoded
  // first picture, written to the cache file (its folder made), else the default picture
  // numbered `*counter` copied over the cache file (the counter goes round the pictures
  // there are: it advances after each one used and starts again at 1 after the last). A
  // cache file read advances the counter too, so the contents of a category go on with the
  // next picture whether or not the earlier ones were cached.
  static bool Make(const Job& job, Thumbnail* out, int* counter = nullptr);

 private:
  void Run();

  std::function<void()> ready_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Result> results_;
  std::uint64_t generation_ = 0;
  bool running_ = false;  // a job is being made
  bool stop_ = false;
  int counter_ = 1;  // the next default picture; the worker's thread only
  std::thread thread_;
};

}  // namespace libview
