// Thread message queues: posting, sending across threads, retrieval order, timers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/base/machine_root.h"
#include "platform/base/text.h"
#include "platform/ui/backend.h"
#include "platform/ui/script.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

// S().mu is taken again by code that already holds it (PostMessage calls GetAny under it), so it
// has to be a recursive mutex. A wait on a condition variable unlocks it once, so a waiting
// function must hold it at depth one or other threads stay shut out.
State& S() {
  static State* s = new State;  // never destroyed: threads may outlive static destruction
  return *s;
}

// An unknown handle gives null. The lock ends with the call, so the pointer stays good only if the
// caller holds S().mu itself or has another guarantee, such as running on the window's own thread.
Window* GetAny(HWND h) {
  std::lock_guard lock(S().mu);
  auto it = S().windows.find(reinterpret_cast<std::uintptr_t>(h));
  return it == S().windows.end() ? nullptr : it->second.get();
}

// Null means either no such window or a proxy for a remote one; a caller that must tell them apart
// uses GetAny and tests remote.
Window* Get(HWND h) {
  Window* w = GetAny(h);
  return w && !w->remote ? w : nullptr;
}

// The kernel's thread id, cached per thread to save the system call. On Linux the main thread's id
// equals the process id, which GetMessage relies on.
DWORD ThisThreadId() {
  thread_local DWORD id = DWORD(::syscall(SYS_gettid));
  return id;
}

// The count is cut to a DWORD and wraps after about 49.7 days, so compare two stamps by unsigned
// subtraction, not by size.
DWORD NowMs() {
  using namespace std::chrono;
  return DWORD(duration_cast<milliseconds>(Clock::now().time_since_epoch()).count());
}

namespace {

// Completes a sent message and wakes its sender.
void Reply(const std::shared_ptr<SentMessage>& sm, LRESULT result) {
  // The sender tests done under this same lock and sleeps on its own queue's condition variable,
  // so that notification is the one that wakes it. The sender pointer holds because SendMessage
  // does not return before done is set.
  std::lock_guard lock(S().mu);
  sm->result = result;
  sm->done = true;
  if (sm->sender) sm->sender->cv.notify_all();
  sm->cv.notify_all();
}

// Owns the thread's queue and takes it out of service when the thread ends.
struct QueueHolder {
  std::unique_ptr<ThreadQueue> q;
  ~QueueHolder() {
    if (!q) return;
    // Messages still unanswered are moved out and answered with 0 below; otherwise their senders
    // would wait for a thread that is gone.
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard lock(S().mu);
      // From here QueueFor no longer finds the thread, and the loop below detaches its windows, so
      // later posts and sends fail instead of reaching a freed queue.
      S().queues.erase(q->threadId);
      pending.swap(q->sent);
      for (auto& [h, w] : S().windows)
        if (w->queue == q.get()) w->queue = nullptr;
    }
    for (auto& sm : pending) Reply(sm, 0);
  }
};
thread_local QueueHolder tQueue;

// A range of 0 to 0 means no filter, as in GetMessage(&msg, nullptr, 0, 0); any other pair is an
// inclusive range.
bool InRange(UINT m, UINT first, UINT last) { return (first == 0 && last == 0) || (m >= first && m <= last); }

bool MatchesWindow(HWND filter, HWND h) {
  if (!filter) return true;
  return h == filter || IsChild(filter, h);
}

// Runs window procedures with S().mu released, so they may send, post and create windows, and
// other threads can go on queueing meanwhile.
void ProcessSent(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> sm;
    {
      std::lock_guard lock(S().mu);
      if (q.sent.empty()) return;
      // The message leaves the queue before its procedure runs: the procedure may retrieve
      // messages and come back here, and must not find the same one again.
      sm = q.sent.front();
      q.sent.pop_front();
    }
    // If the window has gone since the send, the sender still gets an answer, 0.
    LRESULT r = 0;
    if (Window* w = Get(sm->msg.hwnd)) {
      // A counter rather than a flag, because a procedure can handle a further sent message before
      // it returns; InSendMessage tests for more than zero.
      ++q.inSend;
      r = CallProc(w, sm->msg.message, sm->msg.wParam, sm->msg.lParam);
      --q.inSend;
    }
    Reply(sm, r);
  }
}

bool IsDisplayThread() {
  static DWORD display = ThisThreadId();  // the first thread that asks owns the display
  return display == ThisThreadId();
}

// A thread sleeps either on its condition variable or, if it owns the display, in the backend's
// Pump. The caller does not know which, so both are woken.
void WakeQueue(ThreadQueue* q) {
  q->cv.notify_all();
  TheBackend().Wake();
}

constexpr long long kLongestDisplayWaitMs = 1000;

// Each pass looks in a fixed order: sent messages are handled first, then come posted messages,
// quit, paint and timers. Sent messages are therefore run even by a peek that finds nothing.
bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove, bool wait) {
  ThreadQueue& q = MyQueue();
  for (;;) {
    ProcessSent(q);
    Clock::time_point nextDue = Clock::time_point::max();
    {
      std::unique_lock lock(S().mu);
      // The oldest message that passes both filters is taken; those skipped keep their place for a
      // later call.
      for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!InRange(it->message, first, last) || !MatchesWindow(filter, it->hwnd)) continue;
        *out = *it;
        if (remove) q.posted.erase(it);
        q.lastMessageTime = out->time;
        return true;
      }
      // Quit is a flag looked at after the posted messages, so matching ones are delivered before
      // it. The message range does not hold it back, but a window filter does.
      if (q.quit && !filter) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, NowMs(), S().cursorPos};
        if (remove) q.quit = false;
        return true;
      }
    }
    // WM_PAINT is made up on demand from the window's state and is not queued, so remove has no
    // effect on it.
    if (InRange(WM_PAINT, first, last)) {
      if (Window* w = FindPaintTarget(q.threadId); w && MatchesWindow(filter, w->handle)) {
        *out = MSG{w->handle, WM_PAINT, 0, 0, NowMs(), S().cursorPos};
        return true;
      }
    }
    {
      std::unique_lock lock(S().mu);
      auto now = Clock::now();
      Timer* best = nullptr;
      // One scan finds both the timer that is longest overdue and the earliest due time, which
      // bounds the wait below. With timers 5 ms and 20 ms late, the second is delivered first.
      for (Timer& t : q.timers) {
        if (!MatchesWindow(filter, t.hwnd) || !InRange(WM_TIMER, first, last)) continue;
        if (t.due <= now && (!best || t.due < best->due)) best = &t;
        nextDue = std::min(nextDue, t.due);
      }
      if (best) {
        *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->fn), NowMs(), S().cursorPos};
        // The next tick counts from now, not from the missed due time, so ticks do not pile up: a
        // 10 ms timer served 35 ms late gives one message and is due again in 10 ms.
        if (remove) best->due = now + std::chrono::milliseconds(best->period);
        return true;
      }
    }
    PresentDirty();
    bool display = TheBackend().HasHostEvents() && IsDisplayThread();
    // A loop that waits asks the display once, in its wait (which returns at once when host
    // events are there): each question is a round of system calls.
    if (display && !wait && TheBackend().Pump(0)) continue;
    // A peek that finds nothing leaves *out untouched.
    if (!wait) return false;
    std::unique_lock lock(S().mu);
    // Work may have arrived after the scans above, and its wake-up with it. Testing again under
    // the lock that the wait releases keeps such a message from being slept through.
    if (!q.posted.empty() || !q.sent.empty() || q.quit) continue;
    if (display) {
      // Whatever gives this thread work wakes the wait (WakeQueue, an invalidation): it lasts
      // until the next timer, and no more than a second.
      auto left = nextDue == Clock::time_point::max()
                      ? kLongestDisplayWaitMs
                      : std::chrono::duration_cast<std::chrono::milliseconds>(nextDue - Clock::now()).count();
      // Other threads need the lock to post, so it cannot be held during the pump. A timer due in
      // 250 ms gives a wait of 250, an overdue one 0, and no timer 1000.
      lock.unlock();
      TheBackend().Pump(int(std::clamp<long long>(left, 0, kLongestDisplayWaitMs)));
      continue;
    }
    // A spurious wake-up does no harm, since the loop starts over and checks everything again.
    if (nextDue == Clock::time_point::max()) q.cv.wait(lock);
    else q.cv.wait_until(lock, nextDue);
  }
}

}  // namespace

// The queue is made on a thread's first use of it. Until then QueueFor finds nothing and
// PostThreadMessage to that thread fails. The table holds a plain pointer; tQueue owns the queue.
ThreadQueue& MyQueue() {
  if (!tQueue.q) {
    tQueue.q = std::make_unique<ThreadQueue>();
    tQueue.q->threadId = ThisThreadId();
    std::lock_guard lock(S().mu);
    S().queues[tQueue.q->threadId] = tQueue.q.get();
  }
  return *tQueue.q;
}

// The queue is freed when its thread ends, so a caller must hold S().mu for as long as it uses the
// pointer, as PostThreadMessage does.
ThreadQueue* QueueFor(DWORD threadId) {
  std::lock_guard lock(S().mu);
  auto it = S().queues.find(threadId);
  return it == S().queues.end() ? nullptr : it->second;
}

void PostInput(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) { PostMessage(w->handle, msg, wParam, lParam); }

// Runs the procedure on the calling thread and does not touch w afterwards, since the procedure
// may destroy the window.
LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = w->proc;  // a copy: the procedure may replace itself
  if (!proc) return DefWindowProc(w->handle, msg, wParam, lParam);
  return proc(w->handle, msg, wParam, lParam);
}

}  // namespace plat::ui

using namespace plat::ui;

DWORD GetCurrentThreadId() { return ThisThreadId(); }

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessage(ThisThreadId(), msg, wParam, lParam);
  std::unique_lock lock(S().mu);
  Window* w = GetAny(hwnd);
  if (!w) return FALSE;
  if (w->remote) {
    lock.unlock();  // a proxy lives as long as the process
    return RemoteSend(w, msg, wParam, lParam, true) != 0;
  }
  ThreadQueue* q = w->queue;
  if (!q) return FALSE;
  // Time and cursor position are those of posting, not of retrieval. The lock is held since the
  // lookup, so the owner's queue cannot be freed in between.
  q->posted.push_back(MSG{hwnd, msg, wParam, lParam, NowMs(), S().cursorPos});
  WakeQueue(q);
  return TRUE;
}

// The message carries no window, so a retrieval with a window filter set is not the way to receive
// it. FALSE means the thread has no queue, either not yet or no longer.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(S().mu);
  ThreadQueue* q = QueueFor(threadId);
  if (!q) return FALSE;
  q->posted.push_back(MSG{nullptr, msg, wParam, lParam, NowMs(), S().cursorPos});
  WakeQueue(q);
  return TRUE;
}

// Sets a flag on the calling thread's queue instead of adding a message; a second call before
// retrieval replaces the exit code.
void PostQuitMessage(int code) {
  ThreadQueue& q = MyQueue();
  std::lock_guard lock(S().mu);
  q.quit = true;
  q.quitCode = code;
  q.cv.notify_all();
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = nullptr;
  bool remote = false, mine = false;
  {
    std::lock_guard lock(S().mu);
    w = GetAny(hwnd);
    if (!w) return 0;
    remote = w->remote;
    mine = !remote && w->threadId == ThisThreadId();
  }
  // A proxy lives as long as the process; a window of this thread goes only on this thread.
  if (remote) return RemoteSend(w, msg, wParam, lParam, false);
  // The direct call does not pass through the queue, so it overtakes messages already posted to
  // the window.
  if (mine) return CallProc(w, msg, wParam, lParam);
  ThreadQueue& me = MyQueue();
  auto sm = std::make_shared<SentMessage>();
  sm->msg = MSG{hwnd, msg, wParam, lParam, NowMs(), S().cursorPos};
  sm->sender = &me;
  {
    std::lock_guard lock(S().mu);
    // The lock was released since the first lookup, so the window may have been destroyed or its
    // thread ended; waiting for an answer would then never finish.
    w = Get(hwnd);
    if (!w || !w->queue) return 0;
    w->queue->sent.push_back(sm);
    WakeQueue(w->queue);
  }
  // While waiting, messages sent to this thread are still handled (no deadlock when the
  // other thread sends back).
  for (;;) {
    // Testing done and going to sleep happen under one lock, so a Reply cannot slip in between
    // unnoticed.
    std::unique_lock lock(S().mu);
    if (sm->done) return sm->result;
    if (!me.sent.empty()) {
      lock.unlock();
      ProcessSent(me);
      continue;
    }
    me.cv.wait(lock);
  }
}

BOOL InSendMessage() { return MyQueue().inSend > 0; }

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  // The first loop of the main thread (the program's UI thread) takes the quit signals and
  // runs the script, if any; the backend comes first, so that SDL keeps its own handlers.
  static std::once_flag loopStarts;
  // Only the main thread has a thread id equal to the process id; loops on other threads start
  // neither the signals nor the script.
  if (ThisThreadId() == DWORD(::getpid()))
    std::call_once(loopStarts, [] {
      TheBackend();
      EndLoopOnQuitSignals();
      StartScript();
    });
  Retrieve(msg, hwnd, first, last, true, true);
  return msg->message != WM_QUIT;
}

// Does not wait, and unlike GetMessage answers TRUE for WM_QUIT too, so the caller has to look at
// the message itself.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  return Retrieve(msg, hwnd, first, last, remove & PM_REMOVE, false);
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  WPARAM ch = 0;
  switch (msg->wParam) {
    case VK_RETURN: ch = '\r'; break;
    case VK_ESCAPE: ch = 27; break;
    case VK_TAB: ch = '\t'; break;
    case VK_BACK: ch = 8; break;
    default: return FALSE;
  }
  // The character joins the end of the queue, behind messages that are already waiting there.
  PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  // Retrieve puts the timer's callback in lParam; with one set, the window procedure is bypassed.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  Window* w = Get(msg->hwnd);
  if (!w) return 0;
  LRESULT r = CallProc(w, msg->message, msg->wParam, msg->lParam);
  // The window is looked up again because its procedure may have destroyed it.
  if (msg->message == WM_PAINT && (w = Get(msg->hwnd)) && (!w->update.empty() || w->erase || w->ncDirty)) {
    // A procedure that did not paint must not be asked again and again.
    PAINTSTRUCT ps;
    BeginPaint(msg->hwnd, &ps);
    EndPaint(msg->hwnd, &ps);
  }
  return r;
}

// Retrieve updates this for posted messages only, not for quit, paint or timer messages.
DWORD GetMessageTime() { return MyQueue().lastMessageTime; }

// A window's timer goes to the queue of the thread that owns the window, whichever thread calls.
// Setting the same window and id again replaces the timer and restarts its time.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC fn) {
  std::lock_guard lock(S().mu);
  ThreadQueue* q = &MyQueue();
  if (hwnd) {
    Window* w = Get(hwnd);
    if (!w || !w->queue) return 0;
    q = w->queue;
  } else {
    // Without a window the id passed in is ignored and a fresh one is given out; the caller needs
    // the returned value for KillTimer.
    id = ++S().nextThreadTimer;
  }
  auto due = Clock::now() + std::chrono::milliseconds(ms);
  for (Timer& t : q->timers)
    if (t.hwnd == hwnd && t.id == id) {
      t = Timer{hwnd, id, ms, fn, due};
      WakeQueue(q);
      return id;
    }
  q->timers.push_back(Timer{hwnd, id, ms, fn, due});
  // The owner may be asleep until a later due time and has to work out its wait anew.
  WakeQueue(q);
  // Zero would read as failure, so a new window timer with id 0 answers 1, although it is stored,
  // and must be killed, under 0.
  return id ? id : 1;
}

// Timer messages are made at retrieval and not queued, so none follows once the timer is erased,
// unless one was already retrieved.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard lock(S().mu);
  ThreadQueue* q = &MyQueue();
  if (Window* w = Get(hwnd)) q = w->queue;
  if (!q) return FALSE;
  auto it =
      std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q->timers.end()) return FALSE;
  q->timers.erase(it);
  return TRUE;
}

namespace plat::ui {

void HandleSentMessages() { ProcessSent(MyQueue()); }

void KillWindowTimers(Window* w) {
  std::lock_guard lock(S().mu);
  if (!w->queue) return;
  auto& ts = w->queue->timers;
  ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Timer& t) { return t.hwnd == w->handle; }), ts.end());
}

namespace {
std::mutex gLoopObserverMu;
std::function<void(bool)> gLoopObserver;
thread_local int tLoopDepth = 0;
// The running loop's idle work; below it, the outer loops' (a loop starts with none of its own).
thread_local bool tIdleWorkLeft = false;
// Holds one saved flag for each LoopScope alive on this thread.
thread_local std::vector<bool> tOuterIdleWorkLeft;

// The observer is called on a copy with the mutex released, so it may itself call SetLoopObserver
// without blocking on it.
void TellLoopObserver(bool started) {
  std::function<void(bool)> observer;
  {
    std::lock_guard lock(gLoopObserverMu);
    observer = gLoopObserver;
  }
  if (observer) observer(started);
}
}  // namespace

// A new observer is not told of loops that are already running.
void SetLoopObserver(std::function<void(bool started)> observer) {
  std::lock_guard lock(gLoopObserverMu);
  gLoopObserver = std::move(observer);
}

bool IdleWorkLeft() { return tIdleWorkLeft; }
void SetIdleWorkLeft(bool left) { tIdleWorkLeft = left; }

// The outer loop's flag is saved and the new loop starts at false: with true outside, the inner
// loop sees false, and true is back when it ends. The observer hears only of the thread's
// outermost loop.
LoopScope::LoopScope() {
  tOuterIdleWorkLeft.push_back(tIdleWorkLeft);
  tIdleWorkLeft = false;
  if (tLoopDepth++ == 0) TellLoopObserver(true);
}

// Restores what the constructor saved, so scopes must end on their own thread and in reverse
// order.
LoopScope::~LoopScope() {
  tIdleWorkLeft = tOuterIdleWorkLeft.back();
  tOuterIdleWorkLeft.pop_back();
  if (--tLoopDepth == 0) TellLoopObserver(false);
}

// The condition is tested before each wait, so whatever ends the loop has to happen while a
// message is handled, or be followed by one.
void RunModalLoop(const std::function<bool()>& done) {
  LoopScope loop;
  MSG msg;
  while (!done()) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has used up the quit, so it is set again with the same code for the loop
      // outside this one; without that only the modal loop would end.
      PostQuitMessage(int(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace plat::ui

// Registered message numbers live in one table per machine so that every process hands
// out the same number for a name.
UINT RegisterWindowMessage(const char* name) {
  // The table has one entry per line, so a name with a line break would corrupt it. Zero is the
  // failure answer throughout.
  if (!name || !*name || std::string_view(name).find('\n') != std::string_view::npos) return 0;
  static std::mutex mu;
  std::lock_guard lock(mu);
  std::string path = plat::MachineFolder("run/windows") + "/messages";
  // The folder is every user's: never through a link, a pipe or a second name put there.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    return 0;
  }
  ::flock(fd, LOCK_EX);
  // The file stays locked from this read until the new entry is written, so two processes cannot
  // pick the same free number.
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, std::size_t(n));
  // After the scan, next is one above the highest number in the table, and not below the first
  // registered one.
  UINT next = kRegisteredMessageFirst, found = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    auto space = line.find(' ');
    if (space == std::string::npos) continue;
    UINT number = UINT(std::strtoul(line.c_str(), nullptr, 10));
    if (plat::EqualsNoCase(line.substr(space + 1), name)) found = number;
    next = std::max(next, number + 1);
  }
  if (!found) {
    // Numbers in the fixed private range are taken, so counting jumps to just past its end.
    if (next >= kFixedPrivateMessageFirst && next <= kFixedPrivateMessageLast) next = kFixedPrivateMessageLast + 1;
    if (next <= 0xFFFF) {
      std::string entry = std::to_string(next) + " " + name + "\n";
      // Reading to the end left the file position there, so this appends. A number counts only if
      // its whole entry was written.
      if (::write(fd, entry.data(), entry.size()) == ssize_t(entry.size())) found = next;
    }
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return found;
}
