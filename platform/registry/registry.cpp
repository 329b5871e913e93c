/*
 * Provides Win32-style registry calls on top of hive sessions. A typical call checks its handle
 * against the set of open handles, takes a Session, which holds the hive's mutex until the call
 * ends, and lets Resolve turn the handle and sub-key into a row id. Changes run inside Write,
 * which commits or leaves the rollback to the session; RegWriteAll manages its own sessions so
 * that it can span both hives. RegKey and the small read and write helpers use only the public
 * calls, so each of their steps takes the lock anew.
 */
#include "platform/registry/registry.h"

#include <cstring>
#include <optional>
#include <unordered_set>

#include "platform/base/machine_root.h"
#include "platform/registry/hive.h"

using plat::hive::Kind;
using plat::hive::Session;

// An open key: the hive, the key's row, the hive file it belongs to and the rights it was
// opened with. A root handle (id -1) is found again from the hive's root on every call.
struct RegKeyHandle {
  Kind hive;
  std::int64_t id;
  // Used only when id is negative: the path Resolve walks from the hive's root before the caller's
  // sub-key.
  std::string prefix;
  // Row ids have meaning only within one database file, so the handle remembers which file its id
  // came from. It is empty for the built-in roots, which skip that comparison and so keep working
  // after the machine root changes.
  std::string dbPath;
  DWORD access;
};

namespace {

RegKeyHandle g_machineRoot{Kind::Machine, 0, "", "", KEY_ALL_ACCESS};
RegKeyHandle g_userRoot{Kind::User, 0, "", "", KEY_ALL_ACCESS};
// The negative id makes Resolve look up the prefix on each use, because this key may not exist yet
// or may be deleted and made again under another row.
RegKeyHandle g_classesRoot{Kind::Machine, -1, "Software\\Classes", "", KEY_ALL_ACCESS};

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &g_classesRoot;
const HKEY HKEY_CURRENT_USER = &g_userRoot;
const HKEY HKEY_LOCAL_MACHINE = &g_machineRoot;

namespace plat {

namespace {

// KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_CREATE_LINK, DELETE, WRITE_DAC, WRITE_OWNER.
constexpr DWORD kWriteRights = 0x0002 | 0x0004 | 0x0020 | 0x10000 | 0x40000 | 0x80000;

// Guards g_handles only. The hives have their own mutexes inside Session.
std::mutex g_handlesMutex;
std::unordered_set<HKEY> g_handles;

bool IsRoot(HKEY key) { return key == &g_machineRoot || key == &g_userRoot || key == &g_classesRoot; }

// The pointer is compared but not dereferenced, so null or an unknown pointer gives false. Callers
// must do this check before they read any field of the handle.
bool IsValid(HKEY key) {
  if (IsRoot(key)) return true;
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  return g_handles.count(key) != 0;
}

// The caller owns the handle and gives it back through RegCloseKey, which removes it from the set
// before deleting it.
HKEY NewHandle(Kind hive, std::int64_t id, const std::string& dbPath, DWORD access) {
  HKEY key = new RegKeyHandle{hive, id, "", dbPath, access};
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  g_handles.insert(key);
  return key;
}

// Only an administrator changes the machine hive.
bool MayChange(Kind hive) { return hive == Kind::User || plat::IsAdministrator(); }

// Empty parts are dropped, so "\A\\B\" gives "A" and "B". The parts are views into `path`, whose
// text must outlive them.
void SplitPath(std::string_view path, std::vector<std::string_view>* parts) {
  while (!path.empty()) {
    std::size_t cut = path.find('\\');
    std::string_view part = path.substr(0, cut);
    if (!part.empty()) parts->push_back(part);
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
}

// The row of `subKey` below `key`; with `create`, missing keys on the way are made.
LONG Resolve(Session& s, HKEY key, std::string_view subKey, bool create, std::int64_t* id, bool* created = nullptr) {
  std::vector<std::string_view> parts;
  std::int64_t current = 0;
  if (key->id < 0) {
    SplitPath(key->prefix, &parts);
  } else {
    // The handle was opened on another hive file, where the same id could belong to an unrelated
    // key, so it is treated as deleted.
    if (!key->dbPath.empty() && key->dbPath != s.path()) return ERROR_KEY_DELETED;
    current = key->id;
    // Another handle or process may have deleted the row since this handle was opened.
    LONG exists = s.KeyExists(current);
    if (exists != ERROR_SUCCESS) return exists;
  }
  SplitPath(subKey, &parts);
  if (created) *created = false;
  // Each part is looked up below the row found for the part before it. An empty list leaves
  // `current` at the starting key. Keys made before a failing part disappear with the caller's
  // rollback.
  for (std::string_view part : parts) {
    bool made = false;
    LONG result = create ? s.CreateKey(current, part, &current, &made) : s.FindKey(current, part, &current);
    if (result != ERROR_SUCCESS) return result;
    // Everything below a newly made key must be new as well, so a key made at any step means that
    // the last one is new. For "A\B\C" with only A present, B and C are both made and the flag is
    // set.
    if (made && created) *created = true;
  }
  *id = current;
  return ERROR_SUCCESS;
}

// Runs `change` in one write transaction of the key's hive. With `create`, the hive file
// is made when missing; otherwise a missing hive has nothing to change. Without `keep` the
// change is rolled back whatever it gave.
template <typename Change>
LONG Write(HKEY key, bool create, Change change, bool keep = true) {
  // The session holds the hive's mutex, which is not recursive, until this function returns.
  // `change` must therefore work through `s`; calling a public registry function on the same hive
  // from inside it would deadlock.
  Session s(key->hive, create);
  if (s.status() != ERROR_SUCCESS) return s.status();
  if (s.empty()) return ERROR_FILE_NOT_FOUND;
  LONG result = s.Begin();
  if (result != ERROR_SUCCESS) return result;
  result = change(s);
  if (result != ERROR_SUCCESS || !keep) return result;  // the session rolls back
  return s.Commit();
}

LONG SetValue(HKEY key, std::string_view name, DWORD type, const void* data, DWORD size, bool keep) {
  if (!IsValid(key)) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  // The hive's rule is checked at every write, not just when the key was opened. The built-in
  // roots are exempt from the access mask but not from the hive's rule.
  if (!MayChange(key->hive) || (!IsRoot(key) && !(key->access & KEY_SET_VALUE))) return ERROR_ACCESS_DENIED;
  return Write(
      key, true,
      [&](Session& s) {
        std::int64_t id = 0;
        // Creation matters only for HKEY_CLASSES_ROOT, whose prefix may still be missing. For an
        // open key there are no parts to make, so a deleted key is not brought back by writing to
        // it.
        LONG result = Resolve(s, key, {}, true, &id);
        if (result != ERROR_SUCCESS) return result;
        return s.SetValue(id, name, type, static_cast<const BYTE*>(data), size);
      },
      keep);
}

}  // namespace

LONG RegOpenKeyEx(HKEY root, std::string_view subKey, DWORD /*options*/, DWORD access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!IsValid(root)) return ERROR_INVALID_HANDLE;
  // Asking for a write right fails here, at opening, rather than at the first write. The granted
  // mask is then kept in the handle for the value calls to test.
  if ((access & kWriteRights) && !MayChange(root->hive)) return ERROR_ACCESS_DENIED;
  Session s(root->hive, false);
  if (s.status() != ERROR_SUCCESS) return s.status();
  std::int64_t id = 0;
  LONG found = Resolve(s, root, subKey, false, &id);
  if (found != ERROR_SUCCESS) return found;
  *result = NewHandle(root->hive, id, s.path(), access);
  return ERROR_SUCCESS;
}

// Opens the key, making it and any missing parents first. The disposition is set only on success.
LONG RegCreateKeyEx(HKEY root, std::string_view subKey, DWORD access, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!IsValid(root)) return ERROR_INVALID_HANDLE;
  if (!MayChange(root->hive)) {
    // Someone who may not change the hive can still open an existing key for reading.
    if (access & kWriteRights) return ERROR_ACCESS_DENIED;
    LONG opened = RegOpenKeyEx(root, subKey, 0, access, result);
    // The key would have to be created, which this caller may not do, so the answer is about
    // rights and not about a missing key.
    if (opened == ERROR_FILE_NOT_FOUND) return ERROR_ACCESS_DENIED;
    if (opened == ERROR_SUCCESS && disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return opened;
  }
  std::int64_t id = 0;
  bool created = false;
  std::string dbPath;
  // The path is copied out because the session is gone once Write returns. The handle is made only
  // after the commit, so it never refers to a row that was rolled back.
  LONG made = Write(root, true, [&](Session& s) {
    dbPath = s.path();
    return Resolve(s, root, subKey, true, &id, &created);
  });
  if (made != ERROR_SUCCESS) return made;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(root->hive, id, dbPath, access);
  return ERROR_SUCCESS;
}

std::string RegHiveFile(HKEY key) {
  if (!IsValid(key)) return {};
  // Passing false keeps a mere question from making the user's folder. When no path is available
  // the result is an empty string, as for an invalid handle.
  return hive::HivePath(key->hive, false).value_or(std::string());
}

LONG RegCloseKey(HKEY key) {
  // The roots are static objects, so closing them does nothing and they stay usable.
  if (IsRoot(key)) return ERROR_SUCCESS;
  {
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    // Erasing under the lock lets just one of two threads closing the same handle go on to the
    // delete; the other gets ERROR_INVALID_HANDLE.
    if (g_handles.erase(key) == 0) return ERROR_INVALID_HANDLE;
  }
  delete key;
  return ERROR_SUCCESS;
}

// Works in three ways: with `size` null it reports only existence and type, with `data` null also
// the size, and with both it copies the bytes. The type is filled in even when the buffer turns
// out too small.
LONG RegQueryValueEx(HKEY key, std::string_view name, DWORD* type, void* data, DWORD* size) {
  if (!IsValid(key)) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Session s(key->hive, false);
  if (s.status() != ERROR_SUCCESS) return s.status();
  std::int64_t id = 0;
  LONG result = Resolve(s, key, {}, false, &id);
  DWORD storedType = REG_NONE;
  std::vector<BYTE> bytes;
  if (result == ERROR_SUCCESS) result = s.GetValue(id, name, &storedType, &bytes);
  if (result != ERROR_SUCCESS) return result;
  if (type) *type = storedType;
  if (!size) return ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(bytes.size());
  // The caller's capacity must be read before *size is overwritten. With room for 2 bytes and a
  // 4-byte value, *size becomes 4 and the result is ERROR_MORE_DATA, with nothing copied.
  DWORD room = *size;
  *size = needed;
  if (!data) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  // An empty value skips the copy, since an empty vector's data pointer may be null, which memcpy
  // does not allow.
  if (needed) std::memcpy(data, bytes.data(), needed);
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, std::string_view name, DWORD type, const void* data, DWORD size) {
  return SetValue(key, name, type, data, size, true);
}

LONG RegTrySetValue(HKEY key, std::string_view name, DWORD type, const void* data, DWORD size) {
  return SetValue(key, name, type, data, size, false);
}

LONG RegDeleteValue(HKEY key, std::string_view name) {
  if (!IsValid(key)) return ERROR_INVALID_HANDLE;
  if (!MayChange(key->hive) || (!IsRoot(key) && !(key->access & KEY_SET_VALUE))) return ERROR_ACCESS_DENIED;
  // Nothing is created for a deletion: a missing hive gives ERROR_FILE_NOT_FOUND from Write.
  return Write(key, false, [&](Session& s) {
    std::int64_t id = 0;
    LONG result = Resolve(s, key, {}, false, &id);
    return result != ERROR_SUCCESS ? result : s.DeleteValue(id, name);
  });
}

LONG RegDeleteKey(HKEY root, std::string_view subKey) {
  if (!IsValid(root)) return ERROR_INVALID_HANDLE;
  if (!MayChange(root->hive)) return ERROR_ACCESS_DENIED;
  // The search for sub-keys and the deletion share one write transaction, so no other writer can
  // add a sub-key between them.
  return Write(root, false, [&](Session& s) {
    std::int64_t id = 0;
    LONG result = Resolve(s, root, subKey, false, &id);
    if (result != ERROR_SUCCESS) return result;
    bool hasSubKeys = false;
    if (id == 0) return ERROR_ACCESS_DENIED;  // the hive's root stays
    result = s.HasSubKeys(id, &hasSubKeys);
    if (result != ERROR_SUCCESS) return result;
    return hasSubKeys ? ERROR_ACCESS_DENIED : s.DeleteKeyRow(id);
  });
}

LONG RegDeleteTree(HKEY root, std::string_view subKey) {
  if (!IsValid(root)) return ERROR_INVALID_HANDLE;
  if (!MayChange(root->hive)) return ERROR_ACCESS_DENIED;
  // Without a sub-key, what is below the key goes and the key itself stays.
  std::vector<std::string_view> parts;
  // The parts are counted instead of testing the string, so a `subKey` of just "\" also names the
  // key itself and leaves it in place.
  SplitPath(subKey, &parts);
  return Write(root, false, [&](Session& s) {
    std::int64_t id = 0;
    LONG result = Resolve(s, root, subKey, false, &id);
    return result != ERROR_SUCCESS ? result : s.DeleteBelow(id, !parts.empty());
  });
}

// Runs in three passes: check every item, open the hives and begin their transactions, then apply
// the items in order and commit. A later item thus sees keys made by an earlier one, and the last
// write to a value wins.
LONG RegWriteAll(const std::vector<RegWriteItem>& items, std::size_t* failed) {
  auto fail = [&](std::size_t i, LONG result) {
    if (failed) *failed = i;
    return result;
  };
  // Indexed by Kind, Machine being 0 and User 1; `sessions` below uses the same indexes.
  bool uses[2] = {false, false};
  // Runs before any session exists, so a refused item costs no lock and creates no hive file. If
  // the third item is refused, *failed is 2.
  for (std::size_t i = 0; i < items.size(); ++i) {
    HKEY root = items[i].root;
    if (!IsValid(root)) return fail(i, ERROR_INVALID_HANDLE);
    if (!MayChange(root->hive) || (items[i].hasValue && !IsRoot(root) && !(root->access & KEY_SET_VALUE)))
      return fail(i, ERROR_ACCESS_DENIED);
    uses[static_cast<int>(root->hive)] = true;
  }
  // Both hives' locks in one order (machine, then user), so two batches never wait on each other.
  std::optional<Session> sessions[2];
  for (Kind kind : {Kind::Machine, Kind::User}) {
    if (!uses[static_cast<int>(kind)]) continue;
    // Built in place because a Session can be neither copied nor moved. It stays in the array,
    // holding its hive's mutex, until the function returns.
    Session& s = sessions[static_cast<int>(kind)].emplace(kind, true);
    LONG result = s.status() != ERROR_SUCCESS ? s.status() : s.Begin();
    if (result != ERROR_SUCCESS) return fail(items.size(), result);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const RegWriteItem& item = items[i];
    Session& s = *sessions[static_cast<int>(item.root->hive)];
    std::int64_t id = 0;
    LONG result = Resolve(s, item.root, item.subKey, true, &id);
    // An item without a value is finished once its key exists.
    if (result == ERROR_SUCCESS && item.hasValue)
      result = s.SetValue(id, item.name, item.type, item.data.data(), static_cast<DWORD>(item.data.size()));
    if (result != ERROR_SUCCESS) return fail(i, result);  // the sessions roll back
  }
  for (std::optional<Session>& s : sessions) {
    // A hive that no item uses has an empty slot, which counts as success.
    LONG result = s ? s->Commit() : ERROR_SUCCESS;
    if (result != ERROR_SUCCESS) return fail(items.size(), result);
  }
  return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name) {
  if (!IsValid(key)) return ERROR_INVALID_HANDLE;
  if (!name) return ERROR_INVALID_PARAMETER;
  Session s(key->hive, false);
  if (s.status() != ERROR_SUCCESS) return s.status();
  std::int64_t id = 0;
  LONG result = Resolve(s, key, {}, false, &id);
  if (result == ERROR_FILE_NOT_FOUND) return ERROR_NO_MORE_ITEMS;  // a root view not made yet
  return result != ERROR_SUCCESS ? result : s.EnumKey(id, index, name);
}

// Only `name` is required here; `type` and `data` are passed on to the session as given.
LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type, std::vector<BYTE>* data) {
  if (!IsValid(key)) return ERROR_INVALID_HANDLE;
  if (!name) return ERROR_INVALID_PARAMETER;
  Session s(key->hive, false);
  if (s.status() != ERROR_SUCCESS) return s.status();
  std::int64_t id = 0;
  LONG result = Resolve(s, key, {}, false, &id);
  // As in RegEnumKeyEx, a root view whose key does not exist yet is listed as empty, so a loop
  // that runs until ERROR_NO_MORE_ITEMS ends normally.
  if (result == ERROR_FILE_NOT_FOUND) return ERROR_NO_MORE_ITEMS;
  return result != ERROR_SUCCESS ? result : s.EnumValue(id, index, name, type, data);
}

// The batch count belongs to the thread, so a scope must be destroyed on the thread that made it.
// Scopes may be nested; the snapshot lasts at most until the outermost one ends.
RegReadScope::RegReadScope() { hive::BeginReadBatch(); }
RegReadScope::~RegReadScope() { hive::EndReadBatch(); }

// A missing key, a missing value and a value of the wrong shape all give false and leave *value
// untouched. The key is closed when `key` goes out of scope.
bool RegReadDword(HKEY root, std::string_view subKey, std::string_view name, DWORD* value) {
  RegKey key;
  return key.open(root, subKey, KEY_QUERY_VALUE) == ERROR_SUCCESS && key.ReadDword(name, value);
}

bool RegReadString(HKEY root, std::string_view subKey, std::string_view name, std::string* value) {
  RegKey key;
  return key.open(root, subKey, KEY_QUERY_VALUE) == ERROR_SUCCESS && key.ReadString(name, value);
}

// The key is committed before the value is written in a second transaction, so a failed value
// write can leave a new, empty key behind. RegWriteAll does both in one transaction.
LONG RegWriteDword(HKEY root, std::string_view subKey, std::string_view name, DWORD value) {
  RegKey key;
  LONG result = key.create(root, subKey, KEY_SET_VALUE);
  return result != ERROR_SUCCESS ? result : key.WriteDword(name, value);
}

LONG RegWriteString(HKEY root, std::string_view subKey, std::string_view name, std::string_view value) {
  RegKey key;
  LONG result = key.create(root, subKey, KEY_SET_VALUE);
  return result != ERROR_SUCCESS ? result : key.WriteString(name, value);
}

bool RegKey::ReadDword(std::string_view name, DWORD* value) const {
  DWORD type = REG_NONE, read = 0, size = sizeof read;
  if (RegQueryValueEx(key_, name, &type, &read, &size) != ERROR_SUCCESS) return false;
  // A value longer than 4 bytes has already failed above with ERROR_MORE_DATA. A shorter one, say
  // 2 bytes, passes the query and is rejected here by its size.
  if (type != REG_DWORD || size != sizeof read) return false;
  *value = read;
  return true;
}

bool RegKey::ReadString(std::string_view name, std::string* value) const {
  DWORD type = REG_NONE, size = 0;
  // The first call asks only for type and size, the second fetches the bytes. The lock is released
  // in between, so the value may change: if it has grown, the second call fails and the result is
  // false.
  if (RegQueryValueEx(key_, name, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  std::string text(size, '\0');
  if (RegQueryValueEx(key_, name, &type, text.data(), &size) != ERROR_SUCCESS) return false;
  // `size` now holds the length actually copied, which is smaller than the buffer if the value
  // shrank between the two calls.
  text.resize(size);
  // The text ends at its first zero (stored with its terminator or without).
  std::size_t end = text.find('\0');
  // A stored "ab" with its terminator is 3 bytes and becomes a string of length 2; without the
  // terminator nothing is cut.
  if (end != std::string::npos) text.resize(end);
  *value = std::move(text);
  return true;
}

LONG RegKey::WriteDword(std::string_view name, DWORD value) const {
  return RegSetValueEx(key_, name, REG_DWORD, &value, sizeof value);
}

LONG RegKey::WriteString(std::string_view name, std::string_view value) const {
  // The view need not end in a zero, so it is copied into a string, whose c_str() does. "ab" is
  // written as 3 bytes, and an empty string as 1.
  std::string withZero(value);
  return RegSetValueEx(key_, name, REG_SZ, withZero.c_str(), static_cast<DWORD>(withZero.size() + 1));
}

LONG RegKey::open(HKEY root, std::string_view subKey, DWORD access) {
  // The old handle is closed first, so `root` must not be this object's own key. If opening fails,
  // the object is left empty rather than holding the earlier key.
  reset();
  return RegOpenKeyEx(root, subKey, 0, access, &key_);
}

LONG RegKey::create(HKEY root, std::string_view subKey, DWORD access) {
  reset();
  return RegCreateKeyEx(root, subKey, access, &key_);
}

// Clearing the pointer makes a second call, or the destructor after it, do nothing.
void RegKey::reset() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}

}  // namespace plat
