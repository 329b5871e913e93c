/*
 * Searches and edits the catalogue's in-memory tables, which are walked from front to back. The
 * record tables share one template: Find compares through the table's own Matching and leaves a
 * cursor on the hit, and Update then writes the flagged fields through Apply at that cursor, so a
 * successful Find has to come first. Nodes form a tree through parentId and, contents aside, also
 * carry their full path as name, so a rename must reach the descendants too. Nodes refer to
 * records by key; removing a subtree hands these keys to the caller, who deletes the records.
 */
#include "app/screens/library/catalogue/catalog_queries.h"

#include <algorithm>
#include <climits>

namespace catalogue {

// --- The shared pattern -------------------------------------------------------------------

template <class Record>
bool CatalogRecordQuery<Record>::Find(std::uint32_t flags, const Record& values, int mode) {
  // Flags that can't be searched are dropped here. If none remain, or the table is empty, the
  // cursor and the current record stay as they were.
  std::uint32_t selected = flags & Criteria();
  if (selected == 0 || table_->empty()) return false;
  bool all = (flags & kFindAll) != 0;
  // Mode 1 starts over, and other modes go on behind the last hit.
  std::size_t from = mode == 1 ? 0 : resumeAt_;
  for (std::size_t i = from; i < table_->size(); ++i) {
    const Record& record = (*table_)[i];
    std::uint32_t hits = Matching(record, values, selected);
    // Suppose folder and serial are selected and just the folder agrees: hits then holds the
    // folder bit alone, which is enough for an any-match but not with kFindAll.
    if (all ? hits == selected : hits != 0) {
      current_ = record;
      position_ = i;
      resumeAt_ = i + 1;
      return true;
    }
  }
  // After a miss the current record is the table's last one, yet the cursor is empty, so Update
  // refuses to write. Callers must go by the return value.
  current_ = table_->back();
  position_.reset();
  resumeAt_ = table_->size();
  return false;
}

template <class Record>
bool CatalogRecordQuery<Record>::Update(std::uint32_t flags, const Record& values) {
  // The size test guards against an index that lies past the end after the table has shrunk.
  if (!position_ || *position_ >= table_->size()) return false;
  // The change is made on the copy Find took, and the whole copy is then stored, so the current
  // record and the table row agree afterwards.
  Apply(current_, values, flags);
  (*table_)[*position_] = current_;
  return true;
}

template <class Record>
bool CatalogRecordQuery<Record>::Remove(std::int32_t key) {
  // Minus one stands for no key, so it can't select a record.
  if (key == -1) return false;
  auto it = std::find_if(table_->begin(), table_->end(), [&](const Record& r) { return r.key == key; });
  if (it == table_->end()) return false;
  std::size_t index = static_cast<std::size_t>(it - table_->begin());
  table_->erase(it);
  // Erasing shifts the later rows down by one. After a hit at 4 the search resumes at 5; removing
  // row 2 turns these into 3 and 4, so no row is skipped.
  if (index < resumeAt_) --resumeAt_;
  if (position_) {
    // If the row under the cursor goes, the cursor is emptied and Update fails until the next
    // successful Find.
    if (*position_ == index) position_.reset();
    else if (*position_ > index) --*position_;
  }
  auto next = std::find_if(table_->begin(), table_->end(), [&](const Record& r) { return r.key > key; });
  if (next != table_->end()) current_ = *next;
  else if (!table_->empty()) current_ = table_->front();
  return true;
}

// The template bodies are in this source file, so each record type needs its instantiation here
// for other files to link. A new table needs a line of its own.
template class CatalogRecordQuery<CCatalogChanger>;
template class CatalogRecordQuery<CCatalogContent>;
template class CatalogRecordQuery<CCatalogContentText>;
template class CatalogRecordQuery<CCatalogContentPart>;
template class CatalogRecordQuery<CCatalogDisk>;

namespace {
// Turns one comparison into its flag, so that Matching can join the results into a mask of the
// fields that agree.
std::uint32_t Bit(bool holds, std::uint32_t bit) { return holds ? bit : 0; }
}  // namespace

// --- Changers -----------------------------------------------------------------------------

std::int32_t CCatalogChangerQuery::Add(std::string root, std::string name) {
  // Keeps real keys above kNoChanger, the value a disk record uses to say that it belongs to no
  // changer.
  std::int32_t key = std::max(NextKey(), kNoChanger + 1);
  return Append({key, std::move(root), CutText(name, 255)});
}

std::uint32_t CCatalogChangerQuery::Matching(const CCatalogChanger& r, const CCatalogChanger& v,
                                             std::uint32_t f) const {
  return (f &
          (Bit(r.key == v.key, kFieldKey) | Bit(r.root == v.root, kChangerRoot) | Bit(r.name == v.name, kChangerName)));
}

// The key has no branch here, so an update can't change a record's identity.
void CCatalogChangerQuery::Apply(CCatalogChanger& r, const CCatalogChanger& v, std::uint32_t f) const {
  if (f & kChangerRoot) r.root = v.root;
  if (f & kChangerName) r.name = CutText(v.name, 255);
}

// --- Contents -----------------------------------------------------------------------------

std::int32_t CCatalogContentQuery::Add(CCatalogContent c) {
  // Whatever key the caller passed is replaced.
  c.key = NextKey();
  c.title = CutText(c.title, 255);
  c.fileName = CutText(c.fileName, 255);
  c.fileCount = As16(c.fileCount);
  c.channel = As16(c.channel);
  c.genre = As16(c.genre);
  // A title made from the file name loses its extension.
  if (c.title == c.fileName) {
    // The last dot counts: "news.01.mpg" gives the title "news.01". Both fields were cut before
    // the comparison, so an overlong pair still compares equal.
    std::size_t dot = c.title.rfind('.');
    if (dot != std::string::npos) c.title.resize(dot);
  }
  return Append(std::move(c));
}

// File count and thumbnail folder are missing on purpose of matching: Apply can write them, but a
// Find with just those flags returns false.
std::uint32_t CCatalogContentQuery::Criteria() const {
  return kFieldKey | kContentTitle | kContentFileName | kContentStart | kContentEnd | kContentChannel |
         kContentRenewalMark | kContentRenewalGroup | kContentExpiry | kContentUnwatched | kContentResume;
}

// The channel goes through As16 because the stored one did. Texts are compared as given, so a
// search text beyond the stored limit doesn't match its cut form.
std::uint32_t CCatalogContentQuery::Matching(const CCatalogContent& r, const CCatalogContent& v,
                                             std::uint32_t f) const {
  return f & (Bit(r.key == v.key, kFieldKey) | Bit(r.title == v.title, kContentTitle) |
              Bit(r.fileName == v.fileName, kContentFileName) | Bit(r.start == v.start, kContentStart) |
              Bit(r.end == v.end, kContentEnd) | Bit(r.channel == As16(v.channel), kContentChannel) |
              Bit(r.renewalMark == v.renewalMark, kContentRenewalMark) |
              Bit(r.renewalGroup == v.renewalGroup, kContentRenewalGroup) |
              Bit(r.expiryDays == v.expiryDays, kContentExpiry) | Bit(r.unwatched == v.unwatched, kContentUnwatched) |
              Bit(r.resume == v.resume, kContentResume));
}

// Applies the same limits as Add, but a title set here keeps its extension. Genre has no flag and
// stays as it was added.
void CCatalogContentQuery::Apply(CCatalogContent& r, const CCatalogContent& v, std::uint32_t f) const {
  if (f & kContentTitle) r.title = CutText(v.title, 255);
  if (f & kContentFileName) r.fileName = CutText(v.fileName, 255);
  if (f & kContentFileCount) r.fileCount = As16(v.fileCount);
  if (f & kContentThumbnail) r.thumbnailFolder = CutText(v.thumbnailFolder, 50);
  if (f & kContentStart) r.start = v.start;
  if (f & kContentEnd) r.end = v.end;
  if (f & kContentChannel) r.channel = As16(v.channel);
  if (f & kContentRenewalMark) r.renewalMark = v.renewalMark;
  if (f & kContentRenewalGroup) r.renewalGroup = v.renewalGroup;
  if (f & kContentExpiry) r.expiryDays = v.expiryDays;
  if (f & kContentUnwatched) r.unwatched = v.unwatched;
  if (f & kContentResume) r.resume = v.resume;
}

// --- Texts and parts ----------------------------------------------------------------------

std::int32_t CCatalogTextQuery::Add(CCatalogContentText t) {
  // Unlike contents and disks, a text record gets no new key here; the one the caller set goes on
  // to Append.
  t.first = CutText(t.first, 255);
  return Append(std::move(t));
}

std::uint32_t CCatalogTextQuery::Matching(const CCatalogContentText& r, const CCatalogContentText& v,
                                          std::uint32_t f) const {
  return f & (Bit(r.key == v.key, kFieldKey) | Bit(r.first == v.first, kTextFirst) |
              Bit(r.second == v.second, kTextSecond) | Bit(r.third == v.third, kTextThird));
}

// The part's key likewise comes from the caller, and just the file name is cut.
std::int32_t CCatalogPartQuery::Add(CCatalogContentPart p) {
  p.fileName = CutText(p.fileName, 255);
  return Append(std::move(p));
}

std::uint32_t CCatalogPartQuery::Matching(const CCatalogContentPart& r, const CCatalogContentPart& v,
                                          std::uint32_t f) const {
  return f & (Bit(r.key == v.key, kFieldKey) | Bit(r.fileName == v.fileName, kPartFileName) |
              Bit(r.diskKey == v.diskKey, kPartDiskKey) | Bit(r.folder == v.folder, kPartFolder));
}

// Disk key and folder are separate flags, so a caller moving a part to another disk has to name
// both if both change.
void CCatalogPartQuery::Apply(CCatalogContentPart& r, const CCatalogContentPart& v, std::uint32_t f) const {
  if (f & kPartFileName) r.fileName = CutText(v.fileName, 255);
  if (f & kPartDiskKey) r.diskKey = v.diskKey;
  if (f & kPartFolder) r.folder = v.folder;
}

// --- Disks --------------------------------------------------------------------------------

std::int32_t CCatalogDiskQuery::Add(CCatalogDisk d) {
  // AddDiskRecords passes 0 as a placeholder, which is replaced here.
  d.key = NextKey();
  d.mediaName = CutText(d.mediaName, 50);
  // For a slot disk the "001#" prefix counts towards this limit, so a very long name loses its
  // tail sooner than on an ordinary disk.
  d.displayName = CutText(d.displayName, 255);
  d.slot = As16(d.slot);
  return Append(std::move(d));
}

// The slot is narrowed in the same way as when it was stored, so the two sides compare alike.
std::uint32_t CCatalogDiskQuery::Matching(const CCatalogDisk& r, const CCatalogDisk& v, std::uint32_t f) const {
  return f & (Bit(r.key == v.key, kFieldKey) | Bit(r.folder == v.folder, kDiskFolder) |
              Bit(r.mediaName == v.mediaName, kDiskMediaName) | Bit(r.displayName == v.displayName, kDiskDisplayName) |
              Bit(r.changerKey == v.changerKey, kDiskChangerKey) | Bit(r.slot == As16(v.slot), kDiskSlot) |
              Bit(r.serial == v.serial, kDiskSerial));
}

void CCatalogDiskQuery::Apply(CCatalogDisk& r, const CCatalogDisk& v, std::uint32_t f) const {
  if (f & kDiskFolder) r.folder = v.folder;
  if (f & kDiskMediaName) r.mediaName = CutText(v.mediaName, 50);
  if (f & kDiskDisplayName) r.displayName = CutText(v.displayName, 255);
  if (f & kDiskChangerKey) r.changerKey = v.changerKey;
  if (f & kDiskSlot) r.slot = As16(v.slot);
  if (f & kDiskSerial) r.serial = v.serial;
}

// --- Nodes --------------------------------------------------------------------------------

const CCatalogNode* CCatalogQuery::ByName(std::string_view name) const {
  // The pointer leads into the vector, so it is invalid after a row is added or erased. Content
  // nodes have an empty name, so an empty search name would hit the first of them.
  for (const CCatalogNode& n : *nodes_)
    if (n.name == name) return &n;
  return nullptr;
}

// Counts on from the last row, which works as long as rows are appended in id order. With ids 1, 2
// and 5 the next is 6; an empty table starts at 1, and -1 means the range is used up.
std::int32_t CCatalogQuery::NextId() const {
  if (nodes_->empty()) return 1;
  std::int32_t last = nodes_->back().id;
  return last == INT_MAX ? -1 : last + 1;
}

// The parent id is optional, and is left untouched when nothing is found.
std::int32_t CCatalogQuery::FindByName(std::string_view name, std::int32_t* parentId) const {
  const CCatalogNode* n = ByName(name);
  if (n == nullptr) return -1;
  if (parentId != nullptr) *parentId = n->parentId;
  return n->id;
}

// Folder and drive nodes hold -1 as content key, so callers should pass a real key: -1 would find
// the first of those.
std::int32_t CCatalogQuery::FindByContentKey(std::int32_t contentKey, std::int32_t* parentId) const {
  for (const CCatalogNode& n : *nodes_)
    if (n.contentKey == contentKey) {
      if (parentId != nullptr) *parentId = n.parentId;
      return n.id;
    }
  return -1;
}

// The kind is needed because drive nodes keep their media kind in diskKey, and that number could
// equal some disk's key.
std::int32_t CCatalogQuery::FindByDiskKey(std::int32_t diskKey, std::int32_t kind, std::int32_t* parentId) const {
  for (const CCatalogNode& n : *nodes_)
    if (n.diskKey == diskKey && n.kind == kind) {
      if (parentId != nullptr) *parentId = n.parentId;
      return n.id;
    }
  return -1;
}

// The attribute is a serial on drive nodes and a changer key on changer nodes, so the kind decides
// which of the two is being looked up.
std::int32_t CCatalogQuery::FindByAttribute(std::int32_t attribute, std::int32_t kind, std::int32_t* parentId) const {
  for (const CCatalogNode& n : *nodes_)
    if (n.attribute == attribute && n.kind == kind) {
      if (parentId != nullptr) *parentId = n.parentId;
      return n.id;
    }
  return -1;
}

// Starts a walk over the direct children. An unknown name closes the walk, so a following
// FindNextChild returns -1 too.
std::int32_t CCatalogQuery::FindFirstChild(std::string_view name, CCatalogNode* child) {
  const CCatalogNode* parent = ByName(name);
  foundId_ = parent == nullptr ? -1 : parent->id;
  nextChild_ = 0;
  if (parent == nullptr) {
    nextChild_ = nodes_->size();
    return -1;
  }
  return FindNextChild(child);
}

std::int32_t CCatalogQuery::FindNextChild(CCatalogNode* child) {
  if (foundId_ == -1) return -1;
  // The walk resumes at a row index. Erasing an earlier row during the walk would shift the next
  // child past it, so collect first and remove afterwards.
  for (std::size_t i = nextChild_; i < nodes_->size(); ++i) {
    if ((*nodes_)[i].parentId == foundId_) {
      nextChild_ = i + 1;
      if (child != nullptr) *child = (*nodes_)[i];
      return (*nodes_)[i].id;
    }
  }
  nextChild_ = nodes_->size();
  return -1;
}

// With a null node this is a plain test for whether the id exists.
bool CCatalogQuery::GetNode(std::int32_t id, CCatalogNode* node) const {
  for (const CCatalogNode& n : *nodes_)
    if (n.id == id) {
      if (node != nullptr) *node = n;
      return true;
    }
  return false;
}

std::int32_t CCatalogQuery::AddChild(std::string_view parentName, std::string_view name, std::int32_t diskKey,
                                     std::int32_t attribute, std::int32_t kind) {
  std::string leaf = CutText(name, 255);
  const CCatalogNode* parent = ByName(parentName);
  if (parent == nullptr) return -1;
  std::int32_t id = NextId();
  if (id == -1) return -1;
  // The root already is a slash: under "/" the leaf "E" gives "/E", while under "/E" the leaf "A"
  // gives "/E/A".
  std::string full = parentName == "/" ? "/" + leaf : std::string(parentName) + "/" + leaf;
  // Appending keeps a parent ahead of its children, which one-pass walks depend on. The parent's
  // id is copied into the new row before the vector can move its storage.
  nodes_->push_back({id, parent->id, std::move(full), -1, diskKey, attribute, kind});
  return id;
}

std::int32_t CCatalogQuery::AddContentNode(std::string_view parentName, std::int32_t contentKey) {
  const CCatalogNode* parent = ByName(parentName);
  if (parent == nullptr) return -1;
  std::int32_t id = NextId();
  if (id == -1) return -1;
  // A content node has no name, so it is reached through its content key or its parent, and
  // renaming a folder doesn't touch it.
  nodes_->push_back({id, parent->id, "", contentKey, -1, -1, kNodeContent});
  return id;
}

std::int32_t CCatalogQuery::RenameNodes(std::string_view oldName, std::string_view newName) {
  // An overlong name is refused before any row changes, instead of being cut. RenameFolder passes
  // the full path, so the limit covers all of it.
  if (CutText(newName, 255).size() != newName.size()) return -1;
  // The closing slash keeps siblings apart: renaming "/E/A" must change "/E/A/x" but not "/E/Ab".
  std::string prefix = std::string(oldName) + "/";
  std::int32_t renamed = -1;
  for (CCatalogNode& n : *nodes_) {
    if (n.name.compare(0, prefix.size(), prefix) == 0) {
      n.name = std::string(newName) + "/" + n.name.substr(prefix.size());
    } else if (n.name == oldName && renamed == -1) {
      n.name = std::string(newName);
      renamed = n.id;
    }
  }
  return renamed;
}

// Removes a node and all below it, deepest first, and reports the keys of the contents, disks and
// changers removed. A full array stops the work with the rest still attached to the tree, so the
// caller can call again with the same name. Returns the number of keys, or -1 for an unknown name.
std::int32_t CCatalogQuery::RemoveSubtree(std::string_view name, std::int32_t* contentKeys, int* contentCount,
                                          std::int32_t* diskKeys, int* diskCount, std::int32_t* changerKeys,
                                          int* changerCount) {
  const CCatalogNode* top = ByName(name);
  if (top == nullptr) return -1;
  const int contentCap = *contentCount, diskCap = *diskCount, changerCap = *changerCount;
  int contents = 0, disks = 0, changers = 0;
  auto finish = [&] {
    *contentCount = contents;
    *diskCount = disks;
    *changerCount = changers;
    return contents + disks + changers;
  };
  // Copied because the pointer doesn't survive the erasures below.
  const std::int32_t topId = top->id;
  std::int32_t current = topId;
  for (;;) {
    // Down to the first child that is not a content, while there is one.
    for (bool descended = true; descended;) {
      descended = false;
      // The last condition keeps a node that is its own parent from being entered forever.
      for (const CCatalogNode& n : *nodes_)
        if (n.parentId == current && n.contentKey == -1 && n.id != current) {
          current = n.id;
          descended = true;
          break;
        }
    }
    // Its contents.
    for (std::size_t i = 0; i < nodes_->size();) {
      const CCatalogNode& n = (*nodes_)[i];
      if (n.parentId == current && n.contentKey != -1) {
        // Tested before the row is erased, so a content that no longer fits stays in the table for
        // the next call.
        if (contents == contentCap) return finish();
        contentKeys[contents++] = n.contentKey;
        // The next row moves into this index, so i stays put.
        nodes_->erase(nodes_->begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    // The node itself.
    auto it = std::find_if(nodes_->begin(), nodes_->end(), [&](const CCatalogNode& n) { return n.id == current; });
    if (it == nodes_->end()) return finish();
    // Drive and network nodes match neither branch: they are erased without reporting a key.
    if (it->kind == kNodeDisk) {
      if (disks == diskCap) return finish();
      diskKeys[disks++] = it->diskKey;
    } else if (it->kind == kNodeChanger) {
      if (changers == changerCap) return finish();
      changerKeys[changers++] = it->attribute;
    }
    // Read before the erase, which invalidates the iterator.
    std::int32_t parent = it->parentId;
    nodes_->erase(it);
    if (current == topId) return finish();
    // Back up one level, where the descent tries the next remaining child. For A with a child B
    // the order is B's contents, B, A's contents, A.
    current = parent;
  }
}

// Removes the first node with this key and leaves the content record itself alone.
bool CCatalogQuery::RemoveByContentKey(std::int32_t contentKey) {
  auto it =
      std::find_if(nodes_->begin(), nodes_->end(), [&](const CCatalogNode& n) { return n.contentKey == contentKey; });
  if (it == nodes_->end()) return false;
  nodes_->erase(it);
  return true;
}

}  // namespace catalogue
