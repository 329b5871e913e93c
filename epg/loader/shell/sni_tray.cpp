/*
 * Puts an icon into a desktop panel by exporting an item object on the user's D-Bus connection and
 * registering it with the panel's watcher. Start does the bus setup on the caller's thread, then
 * leaves the connection to a thread running Serve. SetTip only stores text and a flag under the
 * mutex; Serve turns the flag into signals, and the panel reads the new text back through Get.
 * Presses on the icon travel the other way, as messages posted to the owner window.
 */
#include "epg/loader/shell/sni_tray.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>


namespace loader {

namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

}  // namespace

struct SniTray::State {
  sd_bus* bus = nullptr;
  sd_bus_slot* slot = nullptr;
  HWND owner = nullptr;
  UINT id = 0, callback = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> argb;  // network byte order, as the item's pixmaps are
  std::string busName;
  std::mutex mu;
  std::string tip;
  bool tipChanged = false;
  std::atomic<bool> stop{false};
  std::thread thread;

  // The thread must be joined before the slot and the bus are released, since Serve uses the bus
  // until it returns. This also cleans up after a Start that failed half way, when no thread is
  // joinable yet.
  ~State() {
    stop = true;
    if (thread.joinable()) thread.join();
    sd_bus_slot_unref(slot);
    if (bus) sd_bus_flush_close_unref(bus);
  }

  // Returns a copy, so the caller can read it after the lock is gone while SetTip replaces the
  // original.
  std::string Tip() {
    std::lock_guard lock(mu);
    return tip;
  }

  // Appends an array holding one pixmap: width, height, then four bytes per pixel, so 16 by 16
  // gives 1024 bytes. The first failing step skips the rest and its negative code is returned.
  int AppendPixmaps(sd_bus_message* reply) {
    int r = sd_bus_message_open_container(reply, 'a', "(iiay)");
    if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "iiay");
    if (r >= 0) r = sd_bus_message_append(reply, "ii", width, height);
    if (r >= 0) r = sd_bus_message_append_array(reply, 'y', argb.data(), argb.size());
    if (r >= 0) r = sd_bus_message_close_container(reply);
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
  }

  // Runs on Serve's thread, from sd_bus_process. What each branch appends must match the signature
  // that kItemVtable gives for that property.
  static int Get(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* data,
                 sd_bus_error*) {
    auto* s = static_cast<State*>(data);
    const std::string p = property;
    if (p == "Category") return sd_bus_message_append(reply, "s", "ApplicationStatus");
    if (p == "Id") return sd_bus_message_append(reply, "s", "MTEPGVBI");
    if (p == "Title") return sd_bus_message_append(reply, "s", s->Tip().c_str());
    if (p == "Status") return sd_bus_message_append(reply, "s", "Active");
    if (p == "ItemIsMenu") return sd_bus_message_append(reply, "b", 0);
    if (p == "IconPixmap") return s->AppendPixmaps(reply);
    if (p == "ToolTip") {
      int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
      if (r >= 0) r = sd_bus_message_append(reply, "s", "");
      if (r >= 0) r = s->AppendPixmaps(reply);
      if (r >= 0) r = sd_bus_message_append(reply, "ss", s->Tip().c_str(), "");
      if (r >= 0) r = sd_bus_message_close_container(reply);
      return r;
    }
    return -EINVAL;
  }

  // Activate and SecondaryActivate (x, y): as a press on the icon.
  static int Activate(sd_bus_message* m, void* data, sd_bus_error*) {
    auto* s = static_cast<State*>(data);
    // Posted rather than sent, so the bus thread does not wait for the window to handle it.
    if (IsWindow(s->owner)) PostMessage(s->owner, s->callback, s->id, WM_LBUTTONUP);
    return sd_bus_reply_method_return(m, "");
  }
  static int Ignore(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

  void Serve() {
    while (!stop) {
      bool changed = false;
      {
        // Held for the swap alone, so SetTip never waits for bus traffic. Several new tips between
        // two passes end in one pair of signals.
        std::lock_guard lock(mu);
        std::swap(changed, tipChanged);
      }
      if (changed) {
        sd_bus_emit_signal(bus, kItemPath, kItemInterface, "NewTitle", "");
        sd_bus_emit_signal(bus, kItemPath, kItemInterface, "NewToolTip", "");
      }
      int r;
      // Each call handles at most one piece of work, so it repeats until nothing is pending.
      while ((r = sd_bus_process(bus, nullptr)) > 0) {
      }
      if (r < 0) break;  // the bus went away
      // In microseconds: at most 0.1 s. Neither stop nor a new tip wakes this wait, so it bounds
      // how late they are noticed.
      sd_bus_wait(bus, 100000);
    }
  }
};

namespace {

// Title and ToolTip lack the constant flag because SetTip changes them.
const sd_bus_vtable kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", SniTray::State::Get, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", SniTray::State::Get, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", SniTray::State::Get, 0, 0),
    SD_BUS_PROPERTY("Status", "s", SniTray::State::Get, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ItemIsMenu", "b", SniTray::State::Get, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", SniTray::State::Get, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", SniTray::State::Get, 0, 0),
    SD_BUS_METHOD("Activate", "ii", "", SniTray::State::Activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", SniTray::State::Activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", SniTray::State::Ignore, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", SniTray::State::Ignore, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_VTABLE_END};

// Whether a panel shows items: the watcher is there and says a host registered with it.
bool PanelShowsItems(sd_bus* bus) {
  // An int, because sd-bus writes a D-Bus boolean as one.
  int hosted = 0;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  const int r = sd_bus_get_property_trivial(bus, kWatcher, kWatcherPath, kWatcher, "IsStatusNotifierHostRegistered",
                                            &error, 'b', &hosted);
  sd_bus_error_free(&error);
  return r >= 0 && hosted;
}

}  // namespace

SniTray::SniTray(std::unique_ptr<State> state) : state_(std::move(state)) {}
SniTray::~SniTray() = default;

std::unique_ptr<SniTray> SniTray::Start(HWND owner, UINT id, UINT callbackMessage, const gfx::Canvas& icon,
                                        const std::string& tip) {
  auto s = std::make_unique<State>();
  if (sd_bus_open_user(&s->bus) < 0) {
    s->bus = nullptr;
    return nullptr;
  }
  if (!PanelShowsItems(s->bus)) return nullptr;
  s->owner = owner;
  s->id = id;
  s->callback = callbackMessage;
  s->tip = tip;
  s->width = icon.width();
  s->height = icon.height();
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const gfx::Pixel p = icon.at(x, y);
      // Shifting puts the high byte first on any host: 0xFF102030 is stored as FF 10 20 30.
      s->argb.insert(s->argb.end(), {static_cast<unsigned char>(p >> 24), static_cast<unsigned char>(p >> 16),
                                     static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
    }
  // The connection's unique name serves as the item's name; it goes when the connection does.
  const char* unique = nullptr;
  if (sd_bus_get_unique_name(s->bus, &unique) < 0 || !unique) return nullptr;
  s->busName = unique;
  if (sd_bus_add_object_vtable(s->bus, &s->slot, kItemPath, kItemInterface, kItemVtable, s.get()) < 0) return nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // Comes after the object is exported and its fields are filled, since the panel may query the
  // item once it is registered.
  const int r = sd_bus_call_method(s->bus, kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem", &error,
                                   nullptr, "s", s->busName.c_str());
  sd_bus_error_free(&error);
  if (r < 0) return nullptr;
  // Stays valid when the unique_ptr is moved below: the State itself does not move.
  State* raw = s.get();
  s->thread = std::thread([raw] { raw->Serve(); });
  return std::unique_ptr<SniTray>(new SniTray(std::move(s)));
}

void SniTray::SetTip(const std::string& tip) {
  std::lock_guard lock(state_->mu);
  state_->tip = tip;
  state_->tipChanged = true;
}

// Needs no lock: the name is set before the thread starts and not changed afterwards.
const std::string& SniTray::BusName() const { return state_->busName; }

}  // namespace loader
