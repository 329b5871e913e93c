// The scripted driver of the headless screen (TARVO_UI_SCRIPT): the steps of a script file,
// run one per tick of a thread timer of the main thread's message loop, so each step comes
// after the messages of the one before are handled. The syntax is in the README.
#include "platform/ui/script.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/backend.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

// A window named by its class, title and control id (each optional, all must match), or a
// point on the screen.
struct Target {
  // ParseTarget fills either point or some of the window terms, not both. A term left unset is not
  // compared.
  std::optional<std::string> cls, title;
  std::optional<int> id;
  std::optional<POINT> point;
  std::string text;  // as written, for messages
};

// RunPhase has one case for each kind; a new kind needs its branch in Parse as well.
enum class Kind {
  WaitMs,
  WaitWindow,
  WaitGone,
  WaitIdle,
  Key,
  Text,
  Click,
  DoubleClick,
  RightClick,
  Drag,
  Wheel,
  Post,
  Send,
  Command,
  Shot,
  Tree,
  Quit
};

// One parsed line. Which fields mean something depends on kind, and Parse leaves the others at
// their defaults.
struct Step {
  int line = 0;
  Kind kind{};
  Target at, to;
  long long number = 0;  // ms, delta, control id, exit code
  UINT vk = 0, msg = 0;
  // Bit 1 is shift, 2 ctrl and 4 alt, in the order of the key table in Hold.
  unsigned mods = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string text;  // text typed, or a file
};

// The script's position: next is the step to run and phase the number of ticks it has already had.
// Tick moves both.
struct Script {
  std::string file;
  std::vector<Step> steps;
  std::size_t next = 0;
  int phase = 0;  // of a step made of several ticks
  Clock::time_point phaseStart;
  POINT from{}, to{};  // of the input step, fixed at its start (a drag may move its window)
};

// Set once by StartScript when the file has been parsed, and kept after the last step.
Script* gScript = nullptr;

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  const std::string where = line ? ", line " + std::to_string(line) : std::string();
  std::fprintf(stderr, "%s: TARVO_UI_SCRIPT %s%s: %s\n", program_invocation_short_name, file.c_str(), where.c_str(),
               what.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

// Words of a line: blanks separate, double quotes group (\" and \\ inside), # starts a comment.
std::vector<std::string> Words(const std::string& line, std::string* error) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // Only a # at the start of a word begins a comment; a#b stays one word.
    if (line[i] == '#') break;
    // Quotes may open in the middle of a word: title="Save as" becomes the single word title=Save
    // as. An empty pair of quotes still gives a word, an empty one.
    std::string w;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      char c = line[i++];
      if (c == '"') quoted = !quoted;
      else if (quoted && c == '\\' && i < line.size()) w += line[i++];
      else w += c;
    }
    if (quoted) *error = "a quote is not closed";
    out.push_back(w);
  }
  return out;
}

// Base 0 takes C notation: 0x10 is 16 and 010 is 8. The whole word must be a number, so 12ms is
// refused.
std::optional<long long> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  // strtoll sets errno when the value does not fit but does not clear it on success, so an old
  // error would otherwise be taken for a new one.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (errno || *end) return std::nullopt;
  return v;
}

// Accepts, in this order, a single letter or digit, F1 to F24, a name, NUMPAD0 to NUMPAD9 and a
// numeric code. The order matters: 8 is the digit key, while 0x8 is virtual key 8.
std::optional<UINT> VirtualKey(std::string name) {
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() == 1 &&
      (std::isupper(static_cast<unsigned char>(name[0])) || std::isdigit(static_cast<unsigned char>(name[0]))))
    return UINT(name[0]);
  if (name.size() >= 2 && name[0] == 'F' && Number(name.substr(1))) {
    // F5 gives VK_F1 + 4. F25 is out of range, matches nothing further down either, and is
    // refused.
    long long n = *Number(name.substr(1));
    if (n >= 1 && n <= 24) return UINT(VK_F1 + n - 1);
  }
  static const std::pair<const char*, UINT> kNames[] = {
      {"BACK", VK_BACK},     {"TAB", VK_TAB},         {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN},
      {"SHIFT", VK_SHIFT},   {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},  {"ALT", VK_MENU},
      {"MENU", VK_MENU},     {"PAUSE", VK_PAUSE},     {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
      {"SPACE", VK_SPACE},   {"PRIOR", VK_PRIOR},     {"PAGEUP", VK_PRIOR},  {"NEXT", VK_NEXT},
      {"PAGEDOWN", VK_NEXT}, {"END", VK_END},         {"HOME", VK_HOME},     {"LEFT", VK_LEFT},
      {"UP", VK_UP},         {"RIGHT", VK_RIGHT},     {"DOWN", VK_DOWN},     {"INSERT", VK_INSERT},
      {"DELETE", VK_DELETE},
  };
  for (const auto& [n, vk] : kNames)
    if (name == n) return vk;
  if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 && std::isdigit(static_cast<unsigned char>(name[6])))
    return UINT(VK_NUMPAD0 + (name[6] - '0'));
  if (auto n = Number(name); n && *n > 0 && *n < 256) return UINT(*n);
  return std::nullopt;
}

// Takes a listed name, a name with an offset such as WM_USER+5, or a plain number up to 0xFFFF. An
// offset works only with a name, so 1024+1 is refused.
std::optional<UINT> MessageNumber(const std::string& s) {
  static const std::pair<const char*, UINT> kNames[] = {
      {"WM_CLOSE", WM_CLOSE},     {"WM_COMMAND", WM_COMMAND}, {"WM_SYSCOMMAND", WM_SYSCOMMAND},
      {"WM_KEYDOWN", WM_KEYDOWN}, {"WM_KEYUP", WM_KEYUP},     {"WM_CHAR", WM_CHAR},
      {"WM_TIMER", WM_TIMER},     {"WM_USER", WM_USER},       {"WM_APP", WM_APP},
  };
  const std::size_t plus = s.find('+');
  const std::string base = s.substr(0, plus);
  long long offset = 0;
  if (plus != std::string::npos) {
    auto n = Number(s.substr(plus + 1));
    if (!n) return std::nullopt;
    offset = *n;
  }
  for (const auto& [n, m] : kNames)
    if (base == n) return UINT(m + offset);
  if (plus == std::string::npos)
    if (auto n = Number(s); n && *n >= 0 && *n <= 0xFFFF) return UINT(*n);
  return std::nullopt;
}

// A target from words[from..]: one "x,y" word, or class=, title= and id= words. Answers
// the number of words it took; 0 when words[from] starts none.
std::size_t ParseTarget(const std::vector<std::string>& words, std::size_t from, Target& t, std::string* error) {
  // Zero without an error text means no target starts here; Parse then words the error.
  if (from >= words.size()) return 0;
  const std::string& w = words[from];
  // A comma makes a point only when the word has no equals sign, so title=a,b is still a title.
  if (const auto comma = w.find(','); comma != std::string::npos && w.find('=') == std::string::npos) {
    auto x = Number(w.substr(0, comma)), y = Number(w.substr(comma + 1));
    if (!x || !y) {
      *error = "not a point x,y: " + w;
      return 0;
    }
    t.point = POINT{LONG(*x), LONG(*y)};
    t.text = w;
    return 1;
  }
  // Terms are collected up to the first word without an equals sign. That word, such as a time, a
  // message or "to", is left for the caller, which finds it by the returned count.
  std::size_t n = 0;
  for (; from + n < words.size(); ++n) {
    const std::string& term = words[from + n];
    // The split is at the first equals sign, so a value may contain more of them. A key given
    // twice keeps its last value.
    const auto eq = term.find('=');
    if (eq == std::string::npos) break;
    const std::string key = term.substr(0, eq), value = term.substr(eq + 1);
    if (key == "class") t.cls = value;
    else if (key == "title") t.title = value;
    else if (key == "id" && Number(value)) t.id = int(*Number(value));
    else {
      *error = "not a window term (class=, title=, id=): " + term;
      return 0;
    }
    t.text += (t.text.empty() ? "" : " ") + term;
  }
  return n;
}

// Needs at least one word and an empty *error, since the helpers below take a text in it as a
// failure already found. When *error is set, the returned step is not to be used.
Step Parse(const std::vector<std::string>& w, int line, std::string* error) {
  Step s;
  s.line = line;
  const std::string& verb = w[0];
  auto targetAt = [&](std::size_t from, Target& t) {
    std::size_t n = ParseTarget(w, from, t, error);
    if (!n && error->empty()) *error = "a window (class=, title=, id=) or a point x,y is missing";
    return n;
  };
  // used counts the words consumed so far, the verb included; any surplus is an error, so a typing
  // slip at the end of a line does not go unnoticed. An earlier error is kept.
  auto rest = [&](std::size_t used, std::size_t wanted) {
    if (error->empty() && w.size() != used + wanted) *error = "unexpected words after \"" + verb + "\"";
  };
  if (verb == "wait") {
    // The number is tried first, so "wait 500" is a pause; the other forms wait for a condition,
    // with 10000 ms as the default limit.
    if (w.size() == 2 && Number(w[1])) {
      s.kind = Kind::WaitMs;
      s.number = *Number(w[1]);
      return s;
    }
    if (w.size() >= 2 && w[1] == "idle") {
      s.kind = Kind::WaitIdle;
      s.number = 10000;
      if (w.size() == 3 && Number(w[2])) s.number = *Number(w[2]);
      else rest(2, 0);
      return s;
    }
    // wait <window> [ms], or wait gone <window> [ms]
    const bool gone = w.size() > 1 && w[1] == "gone";
    s.kind = gone ? Kind::WaitGone : Kind::WaitWindow;
    s.number = 10000;
    const std::size_t first = gone ? 2 : 1;
    // For "wait gone class=Dlg 2000", first is 2 and n is 1. The line has 2 + 1 + 1 words and the
    // last is a number, so it becomes the limit.
    std::size_t n = targetAt(first, s.at);
    if (s.at.point) *error = "wait takes a number of ms or a window";
    if (w.size() == first + n + 1 && Number(w.back())) s.number = *Number(w.back());
    else rest(first + n, 0);
  } else if (verb == "key") {
    s.kind = Kind::Key;
    if (w.size() != 2) {
      *error = "key takes one key, such as alt+F4";
      return s;
    }
    std::string k = w[1];
    for (;;) {
      // Takes modifiers off the front one by one: alt+F4 sets bit 4 and leaves F4. The search
      // starts at the second character, so a plus sign in first place is not read as the end of an
      // empty modifier.
      const auto plus = k.find('+', 1);
      if (plus == std::string::npos) break;
      std::string mod = plat::ToLowerAscii(k.substr(0, plus));
      if (mod == "shift") s.mods |= 1;
      else if (mod == "ctrl") s.mods |= 2;
      else if (mod == "alt") s.mods |= 4;
      else {
        *error = "not a modifier (shift, ctrl, alt): " + mod;
        return s;
      }
      k = k.substr(plus + 1);
    }
    if (auto vk = VirtualKey(k)) s.vk = *vk;
    else *error = "not a key: " + k;
  } else if (verb == "text") {
    s.kind = Kind::Text;
    if (w.size() != 2) *error = "text takes one (quoted) text";
    else s.text = w[1];
  } else if (verb == "click" || verb == "doubleclick" || verb == "rightclick") {
    s.kind = verb == "click" ? Kind::Click : verb == "doubleclick" ? Kind::DoubleClick : Kind::RightClick;
    rest(1 + targetAt(1, s.at), 0);
  } else if (verb == "drag") {
    s.kind = Kind::Drag;
    std::size_t n = targetAt(1, s.at);
    // For "drag 10,10 to 50,90", n is 1, so "to" must be word 2 and the second target starts at
    // word 3.
    if (error->empty() && (1 + n >= w.size() || w[1 + n] != "to")) *error = "drag takes <from> to <to>";
    if (error->empty()) rest(2 + n + targetAt(2 + n, s.to), 0);
  } else if (verb == "wheel") {
    s.kind = Kind::Wheel;
    std::size_t n = targetAt(1, s.at);
    if (error->empty() && (w.size() != n + 2 || !Number(w.back()))) *error = "wheel takes <where> <delta>";
    else if (error->empty()) s.number = *Number(w.back());
  } else if (verb == "post" || verb == "send") {
    s.kind = verb == "post" ? Kind::Post : Kind::Send;
    std::size_t n = targetAt(1, s.at);
    if (s.at.point) *error = verb + " takes a window, not a point";
    if (!error->empty()) return s;
    std::vector<std::string> args(w.begin() + std::ptrdiff_t(1 + n), w.end());
    if (args.empty() || args.size() > 3) {
      *error = verb + " takes <window> <message> [wParam] [lParam]";
      return s;
    }
    if (auto m = MessageNumber(args[0])) s.msg = *m;
    else *error = "not a message: " + args[0];
    // Parameters left out count as 0.
    auto wp = args.size() > 1 ? Number(args[1]) : std::optional<long long>(0);
    auto lp = args.size() > 2 ? Number(args[2]) : std::optional<long long>(0);
    if (!wp || !lp) *error = "wParam and lParam are numbers";
    else s.wParam = WPARAM(*wp), s.lParam = LPARAM(*lp);
  } else if (verb == "command") {
    s.kind = Kind::Command;
    std::size_t n = targetAt(1, s.at);
    if (s.at.point) *error = "command takes a window, not a point";
    if (error->empty() && (w.size() != n + 2 || !Number(w.back()))) *error = "command takes <window> <id>";
    else if (error->empty()) s.number = *Number(w.back());
  } else if (verb == "shot" || verb == "tree") {
    s.kind = verb == "shot" ? Kind::Shot : Kind::Tree;
    if (w.size() != 2) *error = verb + " takes one file";
    else s.text = std::filesystem::absolute(w[1]).string();  // the program may change its folder
  } else if (verb == "quit") {
    s.kind = Kind::Quit;
    // A bare "quit" keeps the default exit code, 0.
    if (w.size() == 2 && Number(w[1])) s.number = *Number(w[1]);
    else rest(1, 0);
  } else {
    *error = "not a step: " + verb;
  }
  return s;
}

// Every window of this process: top-level windows in z-order, each followed by its
// descendants depth first.
std::vector<HWND> AllWindows() {
  std::vector<HWND> tops, out;
  {
    // Only handles are collected under the lock; the enumeration below runs without it. A window
    // may be gone by the time its handle is used.
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels)
      if (!w->remote) tops.push_back(w->handle);
  }
  for (HWND t : tops) {
    out.push_back(t);
    EnumChildWindows(t, [&out](HWND c) {
      out.push_back(c);
      return TRUE;
    });
  }
  return out;
}

// The class is compared without regard to case, but the title must be equal in full, so title=Save
// does not find "Save as".
bool Matches(HWND h, const Target& t) {
  char cls[256];
  if (t.cls && (GetClassName(h, cls, sizeof cls) == 0 || !plat::EqualsNoCase(cls, *t.cls))) return false;
  if (t.title && GetWindowTextString(h) != *t.title) return false;
  if (t.id && GetDlgCtrlID(h) != *t.id) return false;
  return true;
}

// The first window that matches; for input only a visible one.
HWND Find(const Target& t, bool visibleOnly) {
  // With several matches the one earliest in z-order wins, and a top-level window comes before its
  // own children.
  for (HWND h : AllWindows())
    if (Matches(h, t) && (!visibleOnly || IsWindowVisible(h))) return h;
  return nullptr;
}

// The place is worked out when the step runs, not when it is parsed, so a window that has moved is
// still found. A window from 100 to 300 across and 50 to 90 down gives 200,70.
POINT PointOf(const Step& s, const Target& t) {
  if (t.point) return *t.point;
  HWND h = Find(t, true);
  if (!h) Fail(gScript->file, s.line, "no visible window " + t.text);
  RECT r;
  GetWindowRect(h, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Hidden windows count here, since a message can reach a window that is not shown.
HWND WindowOf(const Step& s) {
  HWND h = Find(s.at, false);
  if (!h) Fail(gScript->file, s.line, "no window " + s.at.text);
  return h;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  // The bytes are read as unsigned so that those from 0x80 up do not compare as below 0x20; they
  // pass through unchanged, which keeps UTF-8 text whole.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += '\\', out += char(c);
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else out += char(c);
  }
  return out + "\"";
}

std::string HandleText(HWND h) {
  if (!h) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "\"0x%llx\"", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h)));
  return buf;
}

std::function<ControlState(HWND)>& StateProbe() {
  // Being local to the function, the probe exists from its first use, so it can be set during
  // static initialisation in any order.
  static std::function<ControlState(HWND)> probe;
  return probe;
}

bool WriteTree(const std::string& path) {
  std::ostringstream js;
  js << "[\n";
  bool first = true;
  for (HWND h : AllWindows()) {
    char cls[256] = "";
    GetClassName(h, cls, sizeof cls);
    RECT r{};
    GetWindowRect(h, &r);
    // For a window without WS_CHILD, GetParent may answer the owner, which is not its place in the
    // tree; such a window gets null.
    const HWND parent = GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD ? GetParent(h) : nullptr;
    js << (first ? "" : ",\n") << "  {\"handle\": " << HandleText(h) << ", \"parent\": " << HandleText(parent)
       << ", \"class\": " << Json(cls) << ", \"text\": " << Json(GetWindowTextString(h))
       << ", \"id\": " << GetDlgCtrlID(h) << ", \"rect\": [" << r.left << ", " << r.top << ", " << r.right << ", "
       << r.bottom << "], \"visible\": " << (IsWindowVisible(h) ? "true" : "false")
       << ", \"enabled\": " << (IsWindowEnabled(h) ? "true" : "false");
    if (h == GetFocus()) js << ", \"focus\": true";
    // Without a probe the tree simply lacks these two keys, and a control that has no such state
    // leaves them out as well.
    if (StateProbe()) {
      const ControlState st = StateProbe()(h);
      if (st.checked) js << ", \"checked\": " << *st.checked;
      if (st.selected) js << ", \"selected\": " << *st.selected;
    }
    js << "}";
    first = false;
  }
  js << "\n]\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << js.str();
  // The flush brings out errors held back by buffering, and the stream also tests false if the
  // file could not be opened.
  return bool(out.flush());
}

// Bit i of mods belongs to keys[i]: ctrl+alt is 6, so entries 1 and 2 are used.
void Hold(unsigned mods, bool down) {
  const UINT keys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  for (int i = 0; i < 3; ++i)
    if (mods & (1u << i)) InjectKey(keys[i], down);
}

// The wait's time (its number of ms from its first tick) is up.
bool PastLimit(const Step& s) { return Clock::now() - gScript->phaseStart >= std::chrono::milliseconds(s.number); }

// Runs one tick of the step; answers whether it is done (else it gets the next tick with
// the phase one higher). Input comes in phases so that what one phase posts is handled
// before the next (the key state is the injection's).
bool RunPhase(const Step& s, int phase) {
  const std::string& file = gScript->file;
  switch (s.kind) {
    case Kind::WaitMs: return PastLimit(s);
    // A window that exists but is hidden ends this wait. The search comes before the limit, so one
    // that turns up on the last tick still counts.
    case Kind::WaitWindow:
      if (Find(s.at, false)) return true;
      if (PastLimit(s))
        Fail(file, s.line, "no window " + s.at.text + " after " + std::to_string(s.number) + " ms");
      return false;
    case Kind::WaitGone:
      // Gone, or hidden: either way nothing of it shows.
      if (!Find(s.at, true)) return true;
      if (PastLimit(s))
        Fail(file, s.line, "window " + s.at.text + " still shown after " + std::to_string(s.number) + " ms");
      return false;
    case Kind::WaitIdle:
      // The tick comes only when no posted message or paint waits; the loop's idle
      // processing (a staged change) must have finished as well.
      if (!IdleWorkLeft()) return true;
      if (PastLimit(s))
        Fail(file, s.line, "still busy after " + std::to_string(s.number) + " ms");
      return false;
    case Kind::Key:
      // Modifiers go down before the key and come up after it. The tick in between lets the
      // key-down be handled while they are still held.
      if (phase == 0) {
        Hold(s.mods, true);
        InjectKey(s.vk, true);
        return false;
      }
      InjectKey(s.vk, false);
      Hold(s.mods, false);
      return true;
    case Kind::Text: InjectText(s.text); return true;
    case Kind::Click:
    case Kind::RightClick:
    case Kind::DoubleClick: {
      if (phase == 0) gScript->from = PointOf(s, s.at);
      const POINT p = gScript->from;
      // The down message only names the button; the last argument of InjectMouseButton tells press
      // from release.
      const UINT down = s.kind == Kind::RightClick ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
      // Even phases press and odd ones release. A click ends after phase 1; a double click goes
      // through 0 to 3 as down, up, down, up.
      if (phase % 2 == 0) {
        InjectMouseMove(p);
        InjectMouseButton(down, p, true);
        return false;
      }
      InjectMouseButton(down, p, false);
      return s.kind != Kind::DoubleClick || phase == 3;
    }
    case Kind::Drag: {
      // The far end is looked up before the button goes down, since the drag itself may move or
      // hide the window it names.
      if (phase == 0) gScript->from = PointOf(s, s.at), gScript->to = PointOf(s, s.to);
      const POINT from = gScript->from, to = gScript->to;
      if (phase == 0) {
        InjectMouseMove(from);
        InjectMouseButton(WM_LBUTTONDOWN, from, true);
      } else if (phase <= 4) {
        // Phases 1 to 4 each move a quarter of the way: from 0 to 100 the pointer stops at 25, 50,
        // 75 and 100, and phase 5 releases there. Multiplying before dividing keeps short
        // distances from rounding to nothing.
        InjectMouseMove({from.x + (to.x - from.x) * phase / 4, from.y + (to.y - from.y) * phase / 4});
      } else {
        InjectMouseButton(WM_LBUTTONDOWN, to, false);
        return true;
      }
      return false;
    }
    case Kind::Wheel: {
      const POINT p = PointOf(s, s.at);
      InjectMouseMove(p);
      InjectWheel(p, int(s.number));
      return true;
    }
    case Kind::Post:
      // WindowOf ends the process if there is no such window, so a failed post here has another
      // cause, such as a window whose thread has ended.
      if (!PostMessage(WindowOf(s), s.msg, s.wParam, s.lParam)) Fail(file, s.line, "the message was not posted");
      return true;
    // Returns only when the procedure has answered, which can take as long as a dialog stays open.
    // The result is not used.
    case Kind::Send: SendMessage(WindowOf(s), s.msg, s.wParam, s.lParam); return true;
    case Kind::Command:
      if (!PostMessage(WindowOf(s), WM_COMMAND, WPARAM(s.number), 0)) Fail(file, s.line, "the command was not posted");
      return true;
    case Kind::Shot:
      if (!SaveScreenshot(s.text)) Fail(file, s.line, "cannot write " + s.text);
      return true;
    case Kind::Tree:
      if (!WriteTree(s.text)) Fail(file, s.line, "cannot write " + s.text);
      return true;
    // Ticks run on the thread whose loop the quit has to end, so its own queue gets the flag.
    // Inside a modal loop, RunModalLoop hands it on outward.
    case Kind::Quit: PostQuitMessage(int(s.number)); return true;
  }
  return true;
}

// DispatchMessage calls this through the timer message's lParam. Timers come last in the retrieval
// order, which is what lets the posted messages and paints of one phase be handled before the
// next.
void Tick(HWND, UINT, UINT_PTR id, DWORD) {
  Script& sc = *gScript;
  if (sc.next >= sc.steps.size()) {
    // The id is the one SetTimer gave out for the thread timer, so the timer can stop itself.
    KillTimer(nullptr, id);
    return;
  }
  // The script moves on before the step runs: a step that sends may run a modal loop, in
  // which the following steps go on.
  const std::size_t index = sc.next;
  // phase is this tick's number; sc.phase already holds that of the next tick. Phase 0 starts the
  // clock that PastLimit reads.
  const int phase = sc.phase++;
  if (phase == 0) sc.phaseStart = Clock::now();
  const bool nests = sc.steps[index].kind == Kind::Send;
  // Works from the captured index rather than sc.next, so it leads to the step after this one.
  auto advance = [&sc, index] {
    sc.next = index + 1;
    sc.phase = 0;
  };
  // Otherwise a tick inside the modal loop would send the same message again.
  if (nests) advance();
  // A send step must not advance after it returns: ticks in its nested loop may have moved the
  // script several steps on, and setting next to index + 1 would run those steps twice.
  if (RunPhase(sc.steps[index], phase) && !nests) advance();
}

}  // namespace

void SetControlStateProbe(std::function<ControlState(HWND)> probe) { StateProbe() = std::move(probe); }

// Stays true after the last step, because gScript is not reset.
bool ScriptRuns() { return gScript != nullptr; }

// Called from the main thread's first GetMessage, so the timer lands in that thread's queue. The
// whole file is parsed up front: a mistake on the last line ends the process before the first step
// has run.
void StartScript() {
  const char* file = std::getenv("TARVO_UI_SCRIPT");
  if (!file || !*file) return;
  if (std::string(TheBackend().name()) != "headless")
    Fail(file, 0, "the script drives the headless screen only (TARVO_UI_BACKEND=headless)");
  std::ifstream in(file);
  if (!in) Fail(file, 0, "cannot read the file");
  auto* sc = new Script;  // lives as long as the process
  sc->file = file;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string error;
    std::vector<std::string> words = Words(line, &error);
    // Blank and comment lines make no step, but they are counted, so the numbers in error messages
    // match the file.
    if (error.empty() && words.empty()) continue;
    Step s = error.empty() ? Parse(words, n, &error) : Step{};
    if (!error.empty()) Fail(file, n, error);
    sc->steps.push_back(std::move(s));
  }
  // Has to be set before the timer starts, since Tick uses it without a test.
  gScript = sc;
  // With no window the 0 is ignored and a fresh id is made. A tick falls due every 10 ms at the
  // soonest, which is also how finely the waits can be timed.
  SetTimer(nullptr, 0, 10, &Tick);
}

}  // namespace plat::ui
