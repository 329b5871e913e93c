// reg: lists, reads, writes, deletes, imports and exports registry keys and values. It is
// how the demo machine and the tests seed settings.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/registry/registry.h"
#include "tools/reg/reg_text.h"

namespace {

// Exit codes, as `reg help` lists them.
constexpr int kOk = 0;
constexpr int kNotFound = 1;
constexpr int kUsage = 2;
constexpr int kDenied = 3;
constexpr int kFailed = 4;

// The exit codes listed at the end repeat the constants above, so both must change together.
const char kHelp[] =
    "usage: reg COMMAND ...\n"
    "  reg list [-r] KEY              values and sub-keys of KEY (-r: and of all below it)\n"
    "  reg get KEY NAME               print one value's data\n"
    "  reg set KEY NAME TYPE VALUE    write a value (the key is made when missing)\n"
    "  reg delete KEY NAME            delete a value\n"
    "  reg delete [-r] KEY            delete a key without sub-keys (-r: with all below it)\n"
    "  reg export KEY [FILE]          write KEY and all below it as text (to stdout without FILE)\n"
    "  reg import FILE                write the keys and values of a file ('-' reads stdin)\n"
    "  reg help\n"
    "\n"
    "KEY starts with its root: HKLM (HKEY_LOCAL_MACHINE), HKCU (HKEY_CURRENT_USER) or\n"
    "HKCR (HKEY_CLASSES_ROOT), as in HKLM\\Software\\MORVANE\\Vistrum. NAME \"\" is the key's\n"
    "default value. Names are compared without case.\n"
    "\n"
    "TYPE and VALUE:\n"
    "  sz TEXT        REG_SZ, stored with its terminating zero\n"
    "  dword N        REG_DWORD, decimal or 0x hex\n"
    "  qword N        REG_QWORD, decimal or 0x hex\n"
    "  binary HEX     REG_BINARY, hex bytes (\"01ff\", spaces and commas allowed)\n"
    "  hex(T) HEX     type number T with exactly these bytes (hex(1) 31 is a one-byte\n"
    "                 REG_SZ without its zero)\n"
    "\n"
    "Import and export files are UTF-8 text, one line per value, fields separated by one TAB:\n"
    "  KEY<TAB>NAME<TAB>TYPE<TAB>VALUE\n"
    "A line with only KEY makes a key that has no values. Empty lines and lines starting\n"
    "with '#' are skipped. An import checks the whole file and the rights for every line\n"
    "before it writes anything, then writes all of it or nothing.\n"
    "\n"
    "Exit codes: 0 done, 1 key or value not found, 2 bad command or input,\n"
    "3 access denied (the machine hive needs an administrator), 4 other failure.\n";

// Returns kUsage so that a command can end with "return Usage(...)". The message goes to stderr,
// which keeps stdout for data that may be piped or redirected.
int Usage(const std::string& message) {
  std::cerr << "reg: " << message << "\n(reg help lists the commands)\n";
  return kUsage;
}

// Prints the error and picks the exit code in one place, so a command can return the result
// directly. `what` should begin with a key path where there is one, because the access-denied text
// depends on its root.
int Report(LONG error, const std::string& what) {
  std::cerr << "reg: " << what << ": ";
  switch (error) {
    case ERROR_FILE_NOT_FOUND: std::cerr << "not found\n"; return kNotFound;
    // rfind with position 0 is a starts-with test. It also works for a key typed as
    // HKEY_CURRENT_USER\X, because KeyPath::Text gives the short form HKCU\X.
    case ERROR_ACCESS_DENIED:
      // The user's own hive is refused only when its folder is not theirs; the layer said why.
      std::cerr << (what.rfind("HKCU", 0) == 0 ? "access denied\n"
                                               : "access denied (writing the machine hive needs an administrator)\n");
      return kDenied;
    case ERROR_BADDB: std::cerr << "the hive file is damaged or not a hive; it was left as it is\n"; return kFailed;
    default: std::cerr << plat::ErrorText(error) << " (error " << error << ")\n"; return kFailed;
  }
}

// Prints its own message on failure and drops the code Usage returns, so callers just return
// kUsage and must not report again.
bool KeyArg(const std::string& text, reg::KeyPath* path) {
  if (reg::ParseKeyPath(text, path)) return true;
  Usage("unknown root in \"" + text + "\" (HKLM, HKCU, HKCR)");
  return false;
}

// The values of an open key, in enumeration order.
LONG ReadValues(HKEY key, std::vector<std::pair<std::string, reg::Value>>* values) {
  // The index grows until the enumeration answers ERROR_NO_MORE_ITEMS, which is the normal end and
  // becomes success. After another error `values` keeps what was read so far, so callers must
  // check the result before using it.
  for (DWORD i = 0;; ++i) {
    std::string name;
    reg::Value value;
    LONG r = plat::RegEnumValue(key, i, &name, &value.type, &value.data);
    if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (r != ERROR_SUCCESS) return r;
    values->emplace_back(std::move(name), std::move(value));
  }
}

// Works like ReadValues but collects names relative to `key`; Walk joins them to the parent's
// path.
LONG ReadSubKeys(HKEY key, std::vector<std::string>* names) {
  for (DWORD i = 0;; ++i) {
    std::string name;
    LONG r = plat::RegEnumKeyEx(key, i, &name);
    if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (r != ERROR_SUCCESS) return r;
    names->push_back(std::move(name));
  }
}

// Visits `path` and, when `recursive`, every key below it, parents first.
template <typename Visit>
LONG Walk(const reg::KeyPath& path, bool recursive, Visit visit) {
  // Values and sub-key names are both collected before the visitor runs, so it sees complete lists
  // and needs no handle of its own.
  plat::RegKey key;
  LONG r = key.open(path.root, path.subKey, KEY_READ);
  if (r != ERROR_SUCCESS) return r;
  std::vector<std::pair<std::string, reg::Value>> values;
  std::vector<std::string> subKeys;
  if ((r = ReadValues(key.get(), &values)) != ERROR_SUCCESS) return r;
  if ((r = ReadSubKeys(key.get(), &subKeys)) != ERROR_SUCCESS) return r;
  // The handle is closed before the visit and the descent, so a deep tree does not hold one open
  // key per level.
  key.reset();
  // An error from the visitor ends the whole walk and comes back to the caller; Export uses this
  // to stop at a name it cannot write.
  if ((r = visit(path, values, subKeys)) != ERROR_SUCCESS) return r;
  if (!recursive) return ERROR_SUCCESS;
  for (const std::string& sub : subKeys) {
    reg::KeyPath child = path;
    // A root has an empty subKey, so its child is "Software" and not "\Software"; below that,
    // "Software" and "X" join to "Software\X".
    child.subKey = path.subKey.empty() ? sub : path.subKey + "\\" + sub;
    // The visitor is copied for each level, so state it gathers must be captured by reference, as
    // both callers do. A sub-key that cannot be read ends the walk, and its siblings after it are
    // not visited.
    if ((r = Walk(child, true, visit)) != ERROR_SUCCESS) return r;
  }
  return ERROR_SUCCESS;
}

int List(const std::vector<std::string>& args) {
  // With -r exactly two arguments are needed, so "list -r" alone is refused instead of being read
  // as a key.
  bool recursive = !args.empty() && args[0] == "-r";
  if (args.size() != (recursive ? 2u : 1u)) return Usage("list takes [-r] KEY");
  reg::KeyPath path;
  if (!KeyArg(args.back(), &path)) return kUsage;
  // Puts the blank line between keys only, not before the first one.
  bool first = true;
  LONG r = Walk(path, recursive, [&](const reg::KeyPath& at, const auto& values, const auto& subKeys) {
    if (!first) std::cout << "\n";
    first = false;
    std::cout << at.Text() << "\n";
    for (const auto& [name, value] : values)
      std::cout << "    " << (name.empty() ? "(default)" : name) << "    " << reg::TypeName(value.type) << "    "
                << reg::ShowValue(value) << "\n";
    // With -r every sub-key gets a block of its own later in the walk, so its name is listed here
    // only without -r.
    if (!recursive)
      for (const std::string& sub : subKeys) std::cout << "    " << sub << "\\\n";
    return ERROR_SUCCESS;
  });
  // The path reported is the one asked for, even when a key further down failed. Keys visited
  // before the failure are already printed.
  return r == ERROR_SUCCESS ? kOk : Report(r, path.Text());
}

int Get(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage("get takes KEY NAME");
  reg::KeyPath path;
  if (!KeyArg(args[0], &path)) return kUsage;
  plat::RegKey key;
  LONG r = key.open(path.root, path.subKey, KEY_QUERY_VALUE);
  if (r != ERROR_SUCCESS) return Report(r, path.Text());
  reg::Value value;
  DWORD size = 0;
  // The first call passes no buffer and only asks for the size; the second one fetches the bytes.
  r = plat::RegQueryValueEx(key.get(), args[1], &value.type, nullptr, &size);
  if (r == ERROR_SUCCESS) {
    value.data.resize(size);
    r = plat::RegQueryValueEx(key.get(), args[1], &value.type, value.data.data(), &size);
    // The second call sets `size` again, so the buffer is cut to what was really delivered if the
    // value shrank in between.
    value.data.resize(size);
  }
  if (r != ERROR_SUCCESS) return Report(r, path.Text() + " \"" + args[1] + "\"");
  std::cout << reg::ShowValue(value) << "\n";
  return kOk;
}

// Makes the key first and then sets the value, in two separate steps: if the second fails, a newly
// made key can remain without the value.
LONG WriteValue(const reg::KeyPath& path, const std::string& name, const reg::Value& value) {
  plat::RegKey key;
  LONG r = key.create(path.root, path.subKey, KEY_WRITE);
  if (r != ERROR_SUCCESS) return r;
  return plat::RegSetValueEx(key.get(), name, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
}

int Set(const std::vector<std::string>& args) {
  if (args.size() != 4) return Usage("set takes KEY NAME TYPE VALUE");
  reg::KeyPath path;
  if (!KeyArg(args[0], &path)) return kUsage;
  reg::Value value;
  std::string error;
  // The value is parsed before the registry is touched, so a bad TYPE or VALUE does not create the
  // key.
  if (!reg::ParseValue(args[2], args[3], &value, &error)) return Usage(error);
  LONG r = WriteValue(path, args[1], value);
  return r == ERROR_SUCCESS ? kOk : Report(r, path.Text());
}

int Delete(const std::vector<std::string>& args) {
  bool recursive = !args.empty() && args[0] == "-r";
  // `rest` holds the arguments without -r. One means a key, two mean a value; -r together with a
  // NAME is refused, because it applies to keys only.
  std::vector<std::string> rest(args.begin() + (recursive ? 1 : 0), args.end());
  if (rest.empty() || rest.size() > 2 || (recursive && rest.size() != 1))
    return Usage("delete takes KEY NAME, or [-r] KEY");
  reg::KeyPath path;
  if (!KeyArg(rest[0], &path)) return kUsage;
  // The number of arguments decides, not whether NAME is empty: delete KEY "" removes the default
  // value, while delete KEY removes the key.
  if (rest.size() == 2) {
    plat::RegKey key;
    LONG r = key.open(path.root, path.subKey, KEY_SET_VALUE);
    if (r == ERROR_SUCCESS) r = plat::RegDeleteValue(key.get(), rest[1]);
    return r == ERROR_SUCCESS ? kOk : Report(r, path.Text() + " \"" + rest[1] + "\"");
  }
  // Tested after the value branch, so values directly under a root can still be deleted.
  if (path.subKey.empty()) return Usage("a root cannot be deleted");
  // The plain delete refuses a key that has sub-keys with ERROR_ACCESS_DENIED, the same code as
  // missing rights; the block below tells the two apart.
  LONG r = recursive ? plat::RegDeleteTree(path.root, path.subKey) : plat::RegDeleteKey(path.root, path.subKey);
  if (r == ERROR_ACCESS_DENIED && !recursive) {
    // Without -r a key with sub-keys stays; say so rather than blame the rights.
    plat::RegKey key;
    // Finding a sub-key at index 0 is proof enough. If the key cannot be opened or has none, the
    // refusal goes on to Report and exits with 3 instead of 4.
    std::string sub;
    if (key.open(path.root, path.subKey, KEY_READ) == ERROR_SUCCESS &&
        plat::RegEnumKeyEx(key.get(), 0, &sub) == ERROR_SUCCESS) {
      std::cerr << "reg: " << path.Text() << ": has sub-keys (delete -r removes them too)\n";
      return kFailed;
    }
  }
  return r == ERROR_SUCCESS ? kOk : Report(r, path.Text());
}

int Export(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return Usage("export takes KEY [FILE]");
  reg::KeyPath path;
  if (!KeyArg(args[0], &path)) return kUsage;
  // The text is gathered in memory first, so a walk that fails halfway prints nothing and leaves
  // an existing FILE untouched.
  std::ostringstream out;
  // The visitor can return only an error code, so it leaves its own message here.
  std::string problem;
  LONG r = Walk(path, true, [&](const reg::KeyPath& at, const auto& values, const auto& subKeys) {
    // The key is the line's first field: a tab or line break in it would make other lines.
    if (at.Text().find_first_of("\t\r\n") != std::string::npos) {
      problem = at.Text() + ": a key name holds a tab or line break and cannot be exported";
      return ERROR_INVALID_DATA;
    }
    // Keys on the way to a value are made by the import anyway; only empty leaves need a line.
    if (values.empty() && subKeys.empty()) out << at.Text() << "\n";
    for (const auto& [name, value] : values) {
      if (name.find_first_of("\t\r\n") != std::string::npos) {
        problem = at.Text() + ": a value name holds a tab or line break and cannot be exported";
        return ERROR_INVALID_DATA;
      }
      std::string type, text;
      // FormatValue turns text with tabs, line breaks or other control characters into hex, so
      // only the key and the value name need checking by hand.
      reg::FormatValue(value, &type, &text);
      // A value X of 5 under HKCU\A becomes HKCU\A, X, dword and 5 with single tabs between them,
      // the four fields that ParseLine expects.
      out << at.Text() << "\t" << name << "\t" << type << "\t" << text << "\n";
    }
    return ERROR_SUCCESS;
  });
  // Checked before `r`, because the visitor's error code alone would give a general message that
  // does not name the offending key or value.
  if (!problem.empty()) {
    std::cerr << "reg: " << problem << "\n";
    return kFailed;
  }
  if (r != ERROR_SUCCESS) return Report(r, path.Text());
  if (args.size() == 1) {
    std::cout << out.str();
    return kOk;
  }
  // Binary mode keeps the line ends as "\n" on every platform.
  std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  // Closing flushes the buffer, so a write that fails only at the end, as on a full disk, still
  // shows in the test below.
  file.close();
  if (!file) {
    std::cerr << "reg: cannot write " << args[1] << "\n";
    return kFailed;
  }
  return kOk;
}

int Import(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("import takes FILE");
  std::ifstream file;
  if (args[0] != "-") {
    file.open(args[0], std::ios::binary);
    if (!file) {
      std::cerr << "reg: cannot read " << args[0] << "\n";
      return kFailed;
    }
  }
  // `file` stays unopened when stdin is read.
  std::istream& in = args[0] == "-" ? std::cin : file;
  // The whole file is checked first, so that a bad line writes nothing.
  std::vector<reg::Line> lines;
  std::string text;
  // Skipped lines are counted too, so the number in a message matches the one an editor shows.
  for (int number = 1; std::getline(in, text); ++number) {
    reg::Line line;
    std::string error;
    if (!reg::ParseLine(text, &line, &error)) return Usage(args[0] + ":" + std::to_string(number) + ": " + error);
    // Blank lines and comments parse successfully with isKey false and add nothing to the list.
    if (line.isKey) lines.push_back(std::move(line));
  }
  // Then every line's rights, and all lines written in one go: a refused line writes nothing.
  std::vector<plat::RegWriteItem> items;
  // Items keep the order and number of `lines`, so an index into one fits the other. Only the
  // value bytes are moved out; each line keeps its path for the error report.
  for (reg::Line& line : lines)
    items.push_back(
        {line.path.root, line.path.subKey, line.hasValue, line.name, line.value.type, std::move(line.value.data)});
  std::size_t failed = 0;
  LONG r = plat::RegWriteAll(items, &failed);
  if (r == ERROR_SUCCESS) return kOk;
  // `failed` is the index of the refused item. When it names no line, as with an import that has
  // none, the file name is reported instead.
  return Report(r, failed < lines.size() ? lines[failed].path.Text() : args[0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  std::string command = argv[1];
  // With only a command given, both pointers are equal and `args` is empty; each command checks
  // its own count.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kHelp;
    return kOk;
  }
  if (command == "list") return List(args);
  if (command == "get") return Get(args);
  if (command == "set") return Set(args);
  if (command == "delete") return Delete(args);
  if (command == "export") return Export(args);
  if (command == "import") return Import(args);
  return Usage("unknown command \"" + command + "\"");
}
