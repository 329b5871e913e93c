// The catalogue file. CP932 text, one field per line, each line ended by LF:
//   "Libray Ver 2.30", the id of the last node, then every node (7 lines) in table order,
//   a disk node followed by its disk record (7 lines), a content node by its content
//   record (14 lines), its three texts and, when its file count is above 0, one part
//   triplet (file name, disk key, folder).
// Writer and reader follow the same rule for every node, so a node whose records are
// missing is written with stand-in records (key -1) that the reader does not file. A
// changer node is followed by "#Changer", its key, root and name, the number of its slot
// disks and their records; files without it read as before. A line break inside a text is
// written as the byte 0xFF, which CP932 never uses, so texts without one are written as
// they always were.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/base/text.h"
#include "platform/base/time.h"

namespace catalogue {
namespace {

constexpr const char* kVersionLine = "Libray Ver 2.30";
constexpr const char* kChangerMarker = "#Changer";
constexpr const char* kDateFormat = "%m/%d/%Y %H:%M:%S";
constexpr const char* kInvalidDate = "Invalid DateTime";
constexpr char kLineBreak = '\xFF';

// --- Writing ------------------------------------------------------------------------------

// Appends to a text its caller owns (and may hand on and empty between nodes).
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void Number(long long v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
    out_ += '\n';
  }
  void Text(const std::string& utf8) {
    std::size_t start = out_.size();
    plat::AppendUtf8AsCp932(out_, utf8);
    std::replace(out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end(), '\n', kLineBreak);  // never a trail byte
    out_ += '\n';
  }
  void Raw(std::string_view s) {
    out_ += s;
    out_ += '\n';
  }
  void Date(const CatalogDate& d) {
    SYSTEMTIME st{};
    if (d.status == CatalogDate::kNull) Raw("");
    else if (d.status != CatalogDate::kValid || !plat::SystemTimeFromOleDate(d.value, &st)) Raw(kInvalidDate);
    else if (st.wYear > 9999 || st.wMonth > 99 || st.wDay > 99 || st.wHour > 99 || st.wMinute > 99 || st.wSecond > 99)
      Raw(plat::FormatSystemTime(st, kDateFormat));
    else DateFields(st);
  }
  // kDateFormat field by field, every field within its width: the dates of every content.
  void DateFields(const SYSTEMTIME& st) {
    char line[20] = {'0', '0', '/', '0', '0', '/', '0', '0', '0', '0', ' ', '0', '0', ':', '0', '0', ':', '0', '0', '\n'};
    auto put = [&line](int at, int width, unsigned value) {
      for (int i = at + width - 1; i >= at; --i, value /= 10) line[i] = char('0' + value % 10);
    };
    put(0, 2, st.wMonth);
    put(3, 2, st.wDay);
    put(6, 4, st.wYear);
    put(11, 2, st.wHour);
    put(14, 2, st.wMinute);
    put(17, 2, st.wSecond);
    out_.append(line, sizeof line);
  }
  // "%.0f"; whole numbers (nearly every resume point) without printf.
  void Whole(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 9e15 && !(v == 0 && std::signbit(v))) {
      Number(static_cast<long long>(v));
      return;
    }
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    Raw(buf);
  }
  void Disk(const CCatalogDisk& d) {
    Number(d.key);
    Text(d.folder);
    Text(d.mediaName);
    Text(d.displayName);
    Number(d.changerKey);
    Number(d.slot);
    Number(d.serial);
  }

 private:
  std::string& out_;
};

template <class R>
const R* FirstWithKey(const std::vector<R>& table, std::int32_t key) {
  for (const R& r : table)
    if (r.key == key) return &r;
  return nullptr;
}

// The first record of each key, for the writer's lookups: the records by key (and, for one
// key, in table order), searched by halves; no allocation per record.
template <class R>
class FirstByKey {
 public:
  explicit FirstByKey(const std::vector<R>& table) {
    byKey_.reserve(table.size());
    for (const R& r : table) byKey_.push_back({r.key, &r});
    std::sort(byKey_.begin(), byKey_.end());  // the addresses keep the table order within a key
  }
  const R* operator()(std::int32_t key) const {
    auto it = std::lower_bound(byKey_.begin(), byKey_.end(), Entry{key, nullptr},
                               [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return it == byKey_.end() || it->first != key ? nullptr : it->second;
  }

 private:
  using Entry = std::pair<std::int32_t, const R*>;
  std::vector<Entry> byKey_;
};

// --- Reading ------------------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(const std::string& bytes) : data_(bytes) {}

  // A whole line; false (cut off) when the text ends before its LF, unless `lastOfRecord`.
  bool Text(std::string* out, bool lastOfRecord = false) {
    std::string_view bytes;
    bool whole = Line(&bytes);
    out->clear();
    if (bytes.find(kLineBreak) == std::string_view::npos) {
      plat::AppendCp932AsUtf8(*out, bytes);
    } else {
      std::string copy(bytes);
      std::replace(copy.begin(), copy.end(), kLineBreak, '\n');
      plat::AppendCp932AsUtf8(*out, copy);
    }
    return whole || lastOfRecord;
  }
  // A numeric line: at most 1024 characters, its leading signed decimal (none gives 0).
  bool Number(std::int32_t* out, bool lastOfRecord = false) {
    std::size_t lf = data_.find('\n', pos_);
    std::size_t end = lf == std::string::npos ? data_.size() : lf;
    bool cut = false;
    if (end - pos_ > 1024) {
      end = pos_ + 1024;
      lf = std::string::npos;
      cut = true;  // the rest is the next line
    }
    *out = static_cast<std::int32_t>(LeadingNumber(std::string_view(data_).substr(pos_, end - pos_)));
    if (cut) {
      pos_ = end;
      return true;
    }
    if (lf == std::string::npos) {
      pos_ = data_.size();
      return lastOfRecord;
    }
    pos_ = lf + 1;
    return true;
  }
  // A date line is ASCII when it is a date at all: parsed as it stands, unconverted.
  bool Date(CatalogDate* out) {
    std::string_view line;
    if (!Line(&line)) return false;
    *out = ParseDate(line);
    return true;
  }
  bool OldDate(CatalogDate* out) {
    std::string line;
    if (!Text(&line)) return false;
    int f[6] = {};
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) != 6)
      *out = CatalogDate::Invalid();
    else *out = CatalogDate::FromParts(f[0], f[1], f[2], f[3], f[4], f[5]);
    return true;
  }
  // The next line equals `text` (consumed then).
  bool Peek(std::string_view text) {
    std::size_t lf = data_.find('\n', pos_);
    if (lf == std::string::npos || std::string_view(data_).substr(pos_, lf - pos_) != text) return false;
    pos_ = lf + 1;
    return true;
  }
  // Line 1: the version text, or the old format (read again from the start).
  bool Version() {
    std::size_t lf = data_.find('\n', pos_);
    std::size_t end = std::min(lf == std::string::npos ? data_.size() : lf, pos_ + 1024);
    if (std::string_view(data_).substr(0, end) == kVersionLine) {
      pos_ = lf == std::string::npos ? data_.size() : lf + 1;
      return true;
    }
    return false;
  }
  // The last-id line as a scanned decimal with the blanks around it.
  std::int32_t LastId() {
    SkipSpace();
    std::size_t start = pos_;
    if (pos_ < data_.size() && (data_[pos_] == '-' || data_[pos_] == '+')) ++pos_;
    while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') ++pos_;
    long long v = LeadingNumber(std::string_view(data_).substr(start, pos_ - start));
    SkipSpace();
    return static_cast<std::int32_t>(v);
  }
  bool Disk(CCatalogDisk* d) {
    return Number(&d->key) && Text(&d->folder) && Text(&d->mediaName) && Text(&d->displayName) &&
           Number(&d->changerKey) && Number(&d->slot) && Number(&d->serial, true);
  }

  static long long LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
      if (v < (1LL << 40)) v = v * 10 + (s[i] - '0');
    v = negative ? -v : v;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void SkipSpace() {
    while (pos_ < data_.size() && IsSpace(data_[pos_])) ++pos_;
  }
  // The bytes of the next line, without its LF; false when the text ends before one.
  bool Line(std::string_view* line) {
    std::size_t lf = data_.find('\n', pos_);
    std::size_t end = lf == std::string::npos ? data_.size() : lf;
    *line = std::string_view(data_).substr(pos_, end - pos_);
    pos_ = lf == std::string::npos ? data_.size() : lf + 1;
    return lf != std::string::npos;
  }
  static CatalogDate ParseDate(std::string_view line) {
    if (line.empty()) return {0, CatalogDate::kNull};
    SYSTEMTIME st{};
    if (line == kInvalidDate || !plat::ParseSystemTime(line, kDateFormat, &st)) return CatalogDate::Invalid();
    return {plat::OleDateFromSystemTime(st), CatalogDate::kValid};
  }

  const std::string& data_;
  std::size_t pos_ = 0;
};

// Node ids rise in table order (a new id is the last one plus 1), so a parent always comes
// before its children and no walk up or down the tree can loop. A table that breaks the
// order cannot be mended without guessing: -1. A node whose parent is missing or comes
// after it (a cycle) is moved below the root, keeping everything below it; the number of
// nodes moved.
std::int32_t IdOf(const CCatalogNode& n) { return n.id; }
std::int32_t IdOf(std::int32_t id) { return id; }

int CheckTree(std::vector<CCatalogNode>& nodes) {
  for (std::size_t i = 1; i < nodes.size(); ++i)
    if (nodes[i].id <= nodes[i - 1].id) return -1;
  auto root = std::find_if(nodes.begin(), nodes.end(),
                           [](const CCatalogNode& n) { return n.kind == kNodeRoot && n.parentId == 0; });
  int moved = 0;
  for (auto n = nodes.begin(); n != nodes.end(); ++n) {
    // The ids before this node rise: a binary search finds an earlier parent.
    bool earlier = std::binary_search(nodes.begin(), n, n->parentId,
                                      [](const auto& a, const auto& b) { return IdOf(a) < IdOf(b); });
    if (n->parentId != 0 && !earlier) {
      n->parentId = root != nodes.end() && root->id < n->id ? root->id : 0;
      ++moved;
    }
  }
  return moved;
}

}  // namespace

// The first record of each key in the tables the nodes refer to.
struct CatalogTextMaker::Lookups {
  explicit Lookups(const CLibraryCatalog& c)
      : disk(c.disks_), changer(c.changers_), content(c.contents_), text(c.texts_), part(c.parts_) {}
  FirstByKey<CCatalogDisk> disk;
  FirstByKey<CCatalogChanger> changer;
  FirstByKey<CCatalogContent> content;
  FirstByKey<CCatalogContentText> text;
  FirstByKey<CCatalogContentPart> part;
};

CatalogTextMaker::CatalogTextMaker(const CLibraryCatalog& c) : c_(c), lookups_(std::make_unique<Lookups>(c)) {}
CatalogTextMaker::~CatalogTextMaker() = default;

bool CatalogTextMaker::Next(std::string& out, std::size_t size) {
  const std::size_t before = out.size();
  Writer w(out);
  if (!started_) {
    w.Raw(kVersionLine);
    w.Number(c_.nodes_.empty() ? 0 : c_.nodes_.back().id);
    started_ = true;
  }
  const Lookups& find = *lookups_;
  for (; next_ < c_.nodes_.size() && out.size() - before < size; ++next_) {
    const CCatalogNode& n = c_.nodes_[next_];
    w.Number(n.id);
    w.Number(n.parentId);
    w.Text(n.name);
    w.Number(n.contentKey);
    w.Number(n.diskKey);
    w.Number(n.attribute);
    w.Number(n.kind);
    if (n.kind == kNodeDisk) {
      const CCatalogDisk* d = find.disk(n.diskKey);
      w.Disk(d != nullptr ? *d : CCatalogDisk{-1, "", "", "", kNoChanger, 0, -1});
    } else if (n.kind == kNodeChanger) {
      const CCatalogChanger* ch = find.changer(n.attribute);
      if (ch == nullptr) continue;
      w.Raw(kChangerMarker);
      w.Number(ch->key);
      w.Text(ch->root);
      w.Text(ch->name);
      std::vector<const CCatalogDisk*> slots;
      for (const CCatalogDisk& d : c_.disks_)
        if (d.changerKey == ch->key && slots.size() < 5) slots.push_back(&d);
      w.Number(static_cast<long long>(slots.size()));
      for (const CCatalogDisk* d : slots) w.Disk(*d);
    } else if (n.kind == kNodeContent) {
      const CCatalogContent* found = find.content(n.contentKey);
      CCatalogContent stand{};
      stand.key = -1;
      const CCatalogContent& ct = found != nullptr ? *found : stand;
      w.Number(ct.key);
      w.Text(ct.title);
      w.Text(ct.fileName);
      w.Number(ct.fileCount);
      w.Text(ct.thumbnailFolder);
      w.Date(ct.start);
      w.Date(ct.end);
      w.Number(ct.channel);
      w.Number(ct.genre);
      w.Number(ct.renewalMark);
      w.Number(ct.renewalGroup);
      w.Number(ct.expiryDays);
      w.Number(ct.unwatched);
      w.Whole(ct.resume);
      const CCatalogContentText* t = found != nullptr ? find.text(ct.key) : nullptr;
      w.Text(t != nullptr ? t->first : "");
      w.Text(t != nullptr ? t->second : "");
      w.Text(t != nullptr ? t->third : "");
      if (ct.fileCount > 0) {
        const CCatalogContentPart* p = find.part(ct.key);
        w.Text(p != nullptr ? p->fileName : "");
        w.Number(p != nullptr ? p->diskKey : -1);
        w.Text(p != nullptr ? p->folder : "");
      }
    }
  }
  return out.size() > before;
}

std::string WriteCatalogText(const CLibraryCatalog& c) {
  std::string text;
  text.reserve(c.nodes_.size() * 48 + c.contents_.size() * 160);
  CatalogTextMaker(c).Next(text, SIZE_MAX);
  return text;
}

int ReadCatalogText(CLibraryCatalog& c, const std::string& bytes) {
  Reader r(bytes);
  bool current = r.Version();
  std::int32_t lastId = r.LastId();
  if (lastId < 2) return 0;
  // Room for the nodes the last id promises, as far as the text can hold them (a node
  // takes at least 7 lines, a content node with its records at least 24).
  c.nodes_.reserve(std::min<std::size_t>(static_cast<std::size_t>(lastId), bytes.size() / 14));
  std::size_t contents = std::min<std::size_t>(static_cast<std::size_t>(lastId), bytes.size() / 48);
  c.contents_.reserve(contents);
  c.texts_.reserve(contents);
  c.parts_.reserve(contents);
  for (;;) {
    CCatalogNode n;
    if (!(r.Number(&n.id) && r.Number(&n.parentId) && r.Text(&n.name) && r.Number(&n.contentKey) &&
          r.Number(&n.diskKey) && r.Number(&n.attribute) && r.Number(&n.kind, true)))
      return -1;
    switch (n.kind) {
      case kNodeRoot:
      case kNodeDrive:
      case kNodeNetwork: c.nodes_.push_back(std::move(n)); break;
      case kNodeDisk: {
        CCatalogDisk d;
        if (!r.Disk(&d)) return -1;
        c.nodes_.push_back(n);
        // Keys are unique: a record already filed (a changer's slot) is not filed twice.
        if (d.key != -1 && FirstWithKey(c.disks_, d.key) == nullptr) c.disks_.push_back(d);
        break;
      }
      case kNodeChanger: {
        c.nodes_.push_back(n);
        if (!r.Peek(kChangerMarker)) break;
        CCatalogChanger ch;
        std::int32_t slots = 0;
        if (!(r.Number(&ch.key) && r.Text(&ch.root) && r.Text(&ch.name) && r.Number(&slots))) return -1;
        c.changers_.push_back(ch);
        for (std::int32_t i = 0; i < slots && i < 5; ++i) {
          CCatalogDisk d;
          if (!r.Disk(&d)) return -1;
          // A slot written again for a second node of the same changer is filed once.
          if (FirstWithKey(c.disks_, d.key) == nullptr) c.disks_.push_back(d);
        }
        break;
      }
      case kNodeContent: {
        CCatalogContent ct;
        CCatalogContentText t;
        bool ok = r.Number(&ct.key) && r.Text(&ct.title) && r.Text(&ct.fileName) && r.Number(&ct.fileCount) &&
                  r.Text(&ct.thumbnailFolder);
        if (ok && current) {
          std::int32_t resume = 0;
          ok = r.Date(&ct.start) && r.Date(&ct.end) && r.Number(&ct.channel) && r.Number(&ct.genre) &&
               r.Number(&ct.renewalMark) && r.Number(&ct.renewalGroup) && r.Number(&ct.expiryDays) &&
               r.Number(&ct.unwatched) && r.Number(&resume);
          ct.resume = resume;
        } else if (ok) {
          ok = r.OldDate(&ct.start) && r.OldDate(&ct.end) && r.Number(&ct.channel) && r.Number(&ct.genre);
        }
        ok = ok && r.Text(&t.first) && r.Text(&t.second) && r.Text(&t.third);
        if (!ok) return -1;
        ct.fileCount = As16(ct.fileCount);
        ct.channel = As16(ct.channel);
        ct.genre = As16(ct.genre);
        CCatalogContentPart p;
        bool hasPart = false;
        if (ct.fileCount > 0) {
          if (!(r.Text(&p.fileName) && r.Number(&p.diskKey) && r.Text(&p.folder, true))) return -1;
          hasPart = !(p.fileName.empty() && p.diskKey == -1);
        }
        c.nodes_.push_back(std::move(n));
        if (ct.key == -1) break;  // a node whose content was missing when written
        p.key = t.key = ct.key;
        c.contents_.push_back(std::move(ct));
        c.texts_.push_back(std::move(t));
        if (hasPart) c.parts_.push_back(std::move(p));
        break;
      }
      default: break;
    }
    if (n.id == lastId) break;
  }
  int moved = CheckTree(c.nodes_);
  return moved < 0 ? -1 : moved > 0 ? 2 : 1;
}

}  // namespace catalogue
