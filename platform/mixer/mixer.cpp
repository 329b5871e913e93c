// The mixer calls over the model in memory_mixer.h. Line ids: a destination is
// 0xFFFF0000 | its index, a source (source index << 16) | its destination's index. Control ids
// number a device's controls from 1, destination by destination, each line's before its
// sources'.
#include "platform/mixer/memory_mixer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace plat::mixer {
namespace {

// A handle refers to its device by index, not by pointer, and DeviceOf checks that index on every
// use. `callback` is null when the opener asked for no messages.
struct Open {
  std::size_t device;
  HWND callback;
};

// Everything but the mutex is read and changed with `lock` held. Handles count up from 1 and the
// counter is never reset, so a null handle matches nothing and a handle dropped by a change of
// devices is not given out again soon after to someone else.
struct State {
  std::mutex lock;
  bool loaded = false;
  std::vector<Device> devices;
  std::map<std::uintptr_t, Open> handles;
  std::uintptr_t nextHandle = 1;
};

State& state() {
  static State* s = new State;  // lives past the end of static objects
  return *s;
}

DWORD ChannelsOf(const Line& line, const Control& c) {
  return (c.flags & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.channels;
}

// Sets the rule that the detail calls index by: a control holds (items or 1) x channels values. A
// uniform mux of three items gets 3, a plain stereo volume 2; missing values become 0 and surplus
// ones are cut.
void Normalise(std::vector<Device>& devices) {
  for (Device& d : devices)
    for (Destination& dst : d.destinations) {
      auto fix = [](Line& line) {
        for (Control& c : line.controls)
          c.values.resize(std::max<std::size_t>(c.items.size(), 1) * ChannelsOf(line, c), 0);
      };
      fix(dst);
      for (Line& src : dst.sources) fix(src);
    }
}

// Loads the machine's mixer the first time it is needed. Called with the lock held. While
// TARVO_MIXER is "memory" (every test process) the card is never touched: the stand-in card
// takes its place.
std::vector<Device>& Devices(State& s) {
  if (!s.loaded) {
    const char* mode = std::getenv("TARVO_MIXER");
    if (!mode || std::strcmp(mode, "memory") != 0) s.devices = AlsaDevices();
    // One test covers both a machine without a usable card and the "memory" mode, where the list
    // was never filled.
    if (s.devices.empty()) s.devices.push_back(DefaultCard());
    Normalise(s.devices);
    s.loaded = true;
  }
  return s.devices;
}

// Gives null for an unknown or closed handle, which the callers report as MMSYSERR_INVALHANDLE.
// The pointer is good only while the lock is held.
Device* DeviceOf(State& s, HMIXER mixer) {
  auto it = s.handles.find(reinterpret_cast<std::uintptr_t>(mixer));
  if (it == s.handles.end() || it->second.device >= Devices(s).size()) return nullptr;
  return &s.devices[it->second.device];
}

// The high half of the id is the source index, with 0xFFFF meaning the destination itself:
// 0x00010000 is source 1 of destination 0, and 0xFFFF0001 is destination 1.
Line* LineById(Device& d, DWORD id) {
  DWORD dst = id & 0xFFFF, src = id >> 16;
  if (dst >= d.destinations.size()) return nullptr;
  if (src == 0xFFFF) return &d.destinations[dst];
  return src < d.destinations[dst].sources.size() ? &d.destinations[dst].sources[src] : nullptr;
}

// Calls fn(line, control, id) for every control of the device until it answers true.
template <class Fn>
bool ForEachControl(Device& d, Fn fn) {
  // Ids are not stored but counted on each walk, so they hold only while the order of lines and
  // controls stays the same. On DefaultCard the volume is 1, the three mutes are 2 to 4 and the
  // mux is 5.
  DWORD id = 1;
  for (Destination& dst : d.destinations) {
    for (Control& c : dst.controls)
      if (fn(static_cast<Line&>(dst), c, id++)) return true;
    for (Line& src : dst.sources)
      for (Control& c : src.controls)
        if (fn(src, c, id++)) return true;
  }
  return false;
}

// A name that is too long is cut to size - 1 bytes; clearing the buffer first supplies the closing
// zero.
void CopyName(char* to, std::size_t size, const std::string& from) {
  std::memset(to, 0, size);
  std::memcpy(to, from.data(), std::min(from.size(), size - 1));
}

void FillLine(MIXERLINE* out, const Line& line, DWORD dst, DWORD src, bool isSource, DWORD connections) {
  // The caller's request and the answer share this structure. Its size field is saved across the
  // clearing, and the indexes arrive as values, so they survive it too.
  DWORD size = out->cbStruct;
  std::memset(out, 0, sizeof *out);
  out->cbStruct = size;
  out->dwDestination = dst;
  out->dwSource = isSource ? src : 0;
  out->dwLineID = isSource ? (src << 16) | dst : 0xFFFF0000 | dst;
  out->fdwLine = MIXERLINE_LINEF_ACTIVE | (isSource ? MIXERLINE_LINEF_SOURCE : 0);
  out->dwComponentType = line.componentType;
  out->cChannels = line.channels;
  out->cConnections = connections;
  out->cControls = DWORD(line.controls.size());
  CopyName(out->szShortName, sizeof out->szShortName, line.shortName);
  CopyName(out->szName, sizeof out->szName, line.name);
}

void FillControl(MIXERCONTROL* out, const Control& c, DWORD id) {
  std::memset(out, 0, sizeof *out);
  out->cbStruct = sizeof *out;
  out->dwControlID = id;
  out->dwControlType = c.type;
  // The multiple flag follows from the items, so a model need not set it in its own flags.
  out->fdwControl = c.flags | (c.items.empty() ? 0 : MIXERCONTROL_CONTROLF_MULTIPLE);
  out->cMultipleItems = DWORD(c.items.size());
  CopyName(out->szShortName, sizeof out->szShortName, c.name);
  CopyName(out->szName, sizeof out->szName, c.name);
  out->Bounds.dwMinimum = 0;
  out->Bounds.dwMaximum = (c.type & MIXERCONTROL_CT_UNITS_MASK) == MIXERCONTROL_CT_UNITS_PERCENT ? 100 : 1;
}

// Finds the control a details request names and checks its shape.
MMRESULT Resolve(State& s, HMIXER mixer, const MIXERCONTROLDETAILS* d, Line** line, Control** control) {
  Device* dev = DeviceOf(s, mixer);
  if (!dev) return MMSYSERR_INVALHANDLE;
  if (!d || !d->paDetails) return MMSYSERR_INVALPARAM;
  // On success, line and control point into the state's devices, so the caller must use them
  // before it lets go of the lock.
  if (!ForEachControl(*dev, [&](Line& l, Control& c, DWORD id) {
        if (id != d->dwControlID) return false;
        *line = &l, *control = &c;
        return true;
      }))
    return MIXERR_INVALCONTROL;
  DWORD channels = ChannelsOf(**line, **control);
  // A request covers either all channels of the control or just one. What one channel means is up
  // to the caller: a read returns the first, a write sets them all.
  if (d->cChannels == 0 || (d->cChannels != 1 && d->cChannels != channels) || channels == 0) return MMSYSERR_INVALPARAM;
  // The count must match exactly, because the copy loops run over the control's items and not over
  // the count the caller gave. For a control without items the field is ignored.
  if (!(*control)->items.empty() && d->cMultipleItems != (*control)->items.size()) return MMSYSERR_INVALPARAM;
  return MMSYSERR_NOERROR;
}

}  // namespace

void UseMemoryMixer(std::vector<Device> devices) {
  State& s = state();
  std::lock_guard g(s.lock);
  Normalise(devices);
  s.devices = std::move(devices);
  s.handles.clear();
  // Marks even an empty list as loaded; otherwise the next call would put the system's devices in
  // its place.
  s.loaded = true;
}

void UseSystemMixer() {
  State& s = state();
  std::lock_guard g(s.lock);
  s.devices.clear();
  s.handles.clear();
  // Nothing is loaded here: the next call that needs the devices reads the card again, through
  // Devices.
  s.loaded = false;
}

std::vector<Device> MixerDevices() {
  State& s = state();
  std::lock_guard g(s.lock);
  return Devices(s);
}

}  // namespace plat::mixer

using namespace plat::mixer;

UINT mixerGetNumDevs() {
  State& s = state();
  std::lock_guard g(s.lock);
  return UINT(Devices(s).size());
}

MMRESULT mixerGetDevCaps(UINT_PTR deviceId, MIXERCAPS* caps, UINT size) {
  State& s = state();
  std::lock_guard g(s.lock);
  if (deviceId >= Devices(s).size()) return MMSYSERR_BADDEVICEID;
  if (!caps || size < sizeof *caps) return MMSYSERR_INVALPARAM;
  std::memset(caps, 0, sizeof *caps);
  // The check above went through Devices, so the list is loaded by now and can be read directly.
  CopyName(caps->szPname, sizeof caps->szPname, s.devices[deviceId].name);
  caps->cDestinations = DWORD(s.devices[deviceId].destinations.size());
  return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR, DWORD flags) {
  State& s = state();
  std::lock_guard g(s.lock);
  // The handle is cleared before the other checks, so a failed open leaves null in it and not an
  // old value.
  if (!mixer) return MMSYSERR_INVALPARAM;
  *mixer = nullptr;
  if (deviceId >= Devices(s).size()) return MMSYSERR_BADDEVICEID;
  // Notification goes to a window or nowhere; the other callback kinds are refused.
  if ((flags & 0x00070000) != CALLBACK_WINDOW && (flags & 0x00070000) != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  HWND window = (flags & CALLBACK_WINDOW) ? reinterpret_cast<HWND>(callback) : nullptr;
  if ((flags & CALLBACK_WINDOW) && !IsWindow(window)) return MMSYSERR_INVALPARAM;
  std::uintptr_t id = s.nextHandle++;
  s.handles[id] = {deviceId, window};
  *mixer = reinterpret_cast<HMIXER>(id);
  return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer) {
  State& s = state();
  std::lock_guard g(s.lock);
  return s.handles.erase(reinterpret_cast<std::uintptr_t>(mixer)) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerGetLineInfo(HMIXER mixer, MIXERLINE* line, DWORD flags) {
  State& s = state();
  std::lock_guard g(s.lock);
  Device* d = DeviceOf(s, mixer);
  if (!d) return MMSYSERR_INVALHANDLE;
  if (!line) return MMSYSERR_INVALPARAM;
  auto& dsts = d->destinations;
  // The low four bits choose the query; the remaining flag bits are ignored.
  switch (flags & 0xF) {
    case MIXER_GETLINEINFOF_DESTINATION:
      if (line->dwDestination >= dsts.size()) return MIXERR_INVALLINE;
      FillLine(line, dsts[line->dwDestination], line->dwDestination, 0, false,
               DWORD(dsts[line->dwDestination].sources.size()));
      return MMSYSERR_NOERROR;
    case MIXER_GETLINEINFOF_SOURCE: {
      DWORD dst = line->dwDestination, src = line->dwSource;
      if (dst >= dsts.size() || src >= dsts[dst].sources.size()) return MIXERR_INVALLINE;
      FillLine(line, dsts[dst].sources[src], dst, src, true, 0);
      return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINEINFOF_LINEID: {
      DWORD id = line->dwLineID, dst = id & 0xFFFF, src = id >> 16;
      const Line* l = LineById(*d, id);
      if (!l) return MIXERR_INVALLINE;
      FillLine(line, *l, dst, src, src != 0xFFFF, src == 0xFFFF ? DWORD(dsts[dst].sources.size()) : 0);
      return MMSYSERR_NOERROR;
    }
    // Destinations are searched before sources and the first match wins. On DefaultCard the
    // compact disc type finds source 1 of the speakers, not the line of the same type under the
    // recording destination.
    case MIXER_GETLINEINFOF_COMPONENTTYPE: {
      DWORD type = line->dwComponentType;
      for (DWORD i = 0; i < dsts.size(); ++i)
        if (dsts[i].componentType == type) {
          FillLine(line, dsts[i], i, 0, false, DWORD(dsts[i].sources.size()));
          return MMSYSERR_NOERROR;
        }
      for (DWORD i = 0; i < dsts.size(); ++i)
        for (DWORD j = 0; j < dsts[i].sources.size(); ++j)
          if (dsts[i].sources[j].componentType == type) {
            FillLine(line, dsts[i].sources[j], i, j, true, 0);
            return MMSYSERR_NOERROR;
          }
      return MIXERR_INVALLINE;
    }
    default: return MMSYSERR_INVALFLAG;
  }
}

MMRESULT mixerGetLineControls(HMIXER mixer, MIXERLINECONTROLS* lc, DWORD flags) {
  State& s = state();
  std::lock_guard g(s.lock);
  Device* d = DeviceOf(s, mixer);
  if (!d) return MMSYSERR_INVALHANDLE;
  if (!lc || !lc->pamxctrl || lc->cbmxctrl < sizeof(MIXERCONTROL)) return MMSYSERR_INVALPARAM;
  flags &= 0xF;
  // An id is unique within the device, so this query doesn't look at the line id and fills a
  // single record.
  if (flags == MIXER_GETLINECONTROLSF_ONEBYID) {
    bool found = ForEachControl(*d, [&](Line&, Control& c, DWORD id) {
      if (id != lc->dwControlID) return false;
      FillControl(lc->pamxctrl, c, id);
      return true;
    });
    return found ? MMSYSERR_NOERROR : MIXERR_INVALCONTROL;
  }
  Line* wanted = LineById(*d, lc->dwLineID);
  if (!wanted) return MIXERR_INVALLINE;
  // The caller sized its array by cControls, so a count that differs from the line's is refused
  // before anything is written.
  if (flags == MIXER_GETLINECONTROLSF_ALL && lc->cControls != wanted->controls.size()) return MMSYSERR_INVALPARAM;
  if (flags != MIXER_GETLINECONTROLSF_ALL && flags != MIXER_GETLINECONTROLSF_ONEBYTYPE) return MMSYSERR_INVALFLAG;
  DWORD written = 0;
  // The walk covers the whole device and not just the wanted line, because a control's id comes
  // from counting all those before it.
  ForEachControl(*d, [&](Line& l, Control& c, DWORD id) {
    if (&l != wanted) return false;
    if (flags == MIXER_GETLINECONTROLSF_ONEBYTYPE) {
      if (c.type != lc->dwControlType) return false;
      // The id goes back in the request as well as in the record; the walk then stops, so the
      // first control of the type wins.
      lc->dwControlID = id;
      FillControl(lc->pamxctrl, c, id);
      written = 1;
      return true;
    }
    // Records are spaced by the caller's cbmxctrl, which may be larger than this MIXERCONTROL.
    FillControl(reinterpret_cast<MIXERCONTROL*>(reinterpret_cast<char*>(lc->pamxctrl) + written * lc->cbmxctrl), c, id);
    ++written;
    return false;
  });
  if (flags == MIXER_GETLINECONTROLSF_ONEBYTYPE && !written) return MIXERR_INVALCONTROL;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* d, DWORD flags) {
  State& s = state();
  std::lock_guard g(s.lock);
  Line* line = nullptr;
  Control* c = nullptr;
  if (MMRESULT r = Resolve(s, mixer, d, &line, &c)) return r;
  DWORD channels = ChannelsOf(*line, *c), items = DWORD(std::max<std::size_t>(c->items.size(), 1));
  auto* out = static_cast<char*>(d->paDetails);
  switch (flags & 0xF) {
    case MIXER_GETCONTROLDETAILSF_VALUE:
      if (d->cbDetails < sizeof(LONG)) return MMSYSERR_INVALPARAM;
      // The output is laid out item by item with the caller's channel count, the stored values
      // with the control's own. Asking for one channel of a stereo volume therefore returns
      // values[0], the left one.
      for (DWORD i = 0; i < items; ++i)
        for (DWORD ch = 0; ch < d->cChannels; ++ch)
          std::memcpy(out + (i * d->cChannels + ch) * d->cbDetails, &c->values[i * channels + ch], sizeof(LONG));
      return MMSYSERR_NOERROR;
    case MIXER_GETCONTROLDETAILSF_LISTTEXT:
      // Only a control with items has texts to list.
      if (c->items.empty() || d->cbDetails < sizeof(MIXERCONTROLDETAILS_LISTTEXT)) return MMSYSERR_INVALPARAM;
      for (DWORD i = 0; i < items; ++i)
        for (DWORD ch = 0; ch < d->cChannels; ++ch) {
          // Each requested channel gets its own copy of the item's text, in the same layout as the
          // values.
          auto* t = reinterpret_cast<MIXERCONTROLDETAILS_LISTTEXT*>(out + (i * d->cChannels + ch) * d->cbDetails);
          t->dwParam1 = i;
          t->dwParam2 = 0;
          CopyName(t->szName, sizeof t->szName, c->items[i]);
        }
      return MMSYSERR_NOERROR;
    default: return MMSYSERR_INVALFLAG;
  }
}

// Works in two stages: under the lock it checks the request, stores the values and posts the
// notifications; after that it passes the values on through the control's hook.
MMRESULT mixerSetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* d, DWORD flags) {
  std::function<void(const std::vector<LONG>&)> hook;
  std::vector<LONG> now;
  {
    State& s = state();
    std::lock_guard g(s.lock);
    Line* line = nullptr;
    Control* c = nullptr;
    if (MMRESULT r = Resolve(s, mixer, d, &line, &c)) return r;
    if ((flags & 0xF) != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    if (d->cbDetails < sizeof(LONG)) return MMSYSERR_INVALPARAM;
    DWORD channels = ChannelsOf(*line, *c), items = DWORD(std::max<std::size_t>(c->items.size(), 1));
    const auto* in = static_cast<const char*>(d->paDetails);
    std::vector<LONG> values = c->values;
    for (DWORD i = 0; i < items; ++i)
      for (DWORD ch = 0; ch < channels; ++ch) {
        // A single given channel is spread over all of them: one value of 0x8000 sets a stereo
        // volume to {0x8000, 0x8000}.
        DWORD from = d->cChannels == 1 ? 0 : ch;
        std::memcpy(&values[i * channels + ch], in + (i * d->cChannels + from) * d->cbDetails, sizeof(LONG));
      }
    // Writing what is already there succeeds without calling the hook or posting a message, so a
    // window that answers a change by writing the same value again starts no endless exchange.
    if (values == c->values) return MMSYSERR_NOERROR;
    c->values = values;
    // Hook and values are copied because `c` points into the device list, which another thread may
    // replace once the lock is released.
    hook = c->onWrite;
    now = values;
    // Resolve has already found this handle, so the lookup can't add a new entry to the map.
    std::size_t device = s.handles[reinterpret_cast<std::uintptr_t>(mixer)].device;
    // Every handle open on the same device with a window is told, the writer's own included, and
    // each message carries the receiver's handle. Posting doesn't wait for the window, so no
    // handler runs inside this call while the lock is held.
    for (auto& [handle, open] : s.handles)
      if (open.device == device && open.callback)
        PostMessage(open.callback, MM_MIXM_CONTROL_CHANGE, WPARAM(handle), LPARAM(d->dwControlID));
  }
  // Called without the lock: the mutex is not recursive, so a hook that used a mixer call would
  // otherwise block forever. A control without a hook lives in memory only.
  if (hook) hook(now);
  return MMSYSERR_NOERROR;
}
