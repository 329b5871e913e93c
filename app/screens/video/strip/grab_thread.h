// The strip's still grabber: a worker at idle priority that only calls the engine (which is
// safe from any thread): the status, a still of what the tuner shows, a new session when it
// had none, and the tune to the next channel. Its result waits here until the UI thread,
// told by a posted message, takes it; everything that touches a window happens there.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sync/thread.h"
#include "platform/ui/window.h"

class CAvDeck;

class CGetTVBitmapThread {
 public:
  struct Job {
    CAvDeck* engine = nullptr;
    int nextKey = -1;  // the channel tuned after the still
  };
  struct Result {
    int status = 0;     // TV_GetStatus before the still
    bool captured = false;
    std::vector<std::uint8_t> still;  // the engine's packed DIB, copied
  };

  // `notify` gets `message` (0, 0) once the result is ready.
  CGetTVBitmapThread(HWND notify, UINT message) : notify_(notify), message_(message) {}
  virtual ~CGetTVBitmapThread() { thread_.Join(INFINITE); }
  CGetTVBitmapThread(const CGetTVBitmapThread&) = delete;
  CGetTVBitmapThread& operator=(const CGetTVBitmapThread&) = delete;

  // Starts the worker at once with the default stack; false when no thread could be made.
  virtual bool CreateThread(const Job& job);
  // Waits for the worker to end and hands over its result.
  Result Finish();

 protected:
  void Run();

 private:
  HWND notify_;
  UINT message_;
  Job job_;
  std::mutex mu_;
  Result result_;
  plat::Thread thread_;
};
