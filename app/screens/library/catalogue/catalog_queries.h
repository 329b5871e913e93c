// The query objects through which every table of a catalogue is read and changed.
//
// A record query finds by selected criteria (flag bits; the sign bit makes all of them
// necessary, otherwise one is enough), in mode 1 from the start of the table and otherwise
// from just after its last hit, so a walk reaches every matching record in table order
// even when several records share a key or keys are out of order. Update writes to the
// record of the last hit only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/catalog_records.h"

namespace catalogue {

constexpr std::uint32_t kFindAll = 0x80000000u;  // AND of the selected criteria
constexpr std::uint32_t kFieldKey = 0x40000000u;
// Changer.
constexpr std::uint32_t kChangerRoot = 0x01000000u;
constexpr std::uint32_t kChangerName = 0x20000000u;
// Content.
constexpr std::uint32_t kContentTitle = 0x20000000u;
constexpr std::uint32_t kContentFileName = 0x10000000u;
constexpr std::uint32_t kContentFileCount = 0x00020000u;
constexpr std::uint32_t kContentThumbnail = 0x00010000u;
constexpr std::uint32_t kContentStart = 0x08000000u;
constexpr std::uint32_t kContentEnd = 0x04000000u;
constexpr std::uint32_t kContentChannel = 0x02000000u;
constexpr std::uint32_t kContentRenewalMark = 0x00004000u;
constexpr std::uint32_t kContentRenewalGroup = 0x00002000u;
constexpr std::uint32_t kContentExpiry = 0x00001000u;
constexpr std::uint32_t kContentUnwatched = 0x00000800u;
constexpr std::uint32_t kContentResume = 0x00000400u;
// Text.
constexpr std::uint32_t kTextFirst = 0x00800000u;
constexpr std::uint32_t kTextSecond = 0x00400000u;
constexpr std::uint32_t kTextThird = 0x00200000u;
// Part.
constexpr std::uint32_t kPartFileName = 0x10000000u;
constexpr std::uint32_t kPartDiskKey = 0x00100000u;
constexpr std::uint32_t kPartFolder = 0x00080000u;
// Disk.
constexpr std::uint32_t kDiskFolder = 0x01000000u;
constexpr std::uint32_t kDiskMediaName = 0x00040000u;
constexpr std::uint32_t kDiskDisplayName = 0x20000000u;
constexpr std::uint32_t kDiskChangerKey = 0x00100000u;
constexpr std::uint32_t kDiskSlot = 0x00020000u;
constexpr std::uint32_t kDiskSerial = 0x00008000u;

template <class Record>
class CatalogRecordQuery {
 public:
  explicit CatalogRecordQuery(std::vector<Record>* table) : table_(table) {}
  virtual ~CatalogRecordQuery() = default;

  // TRUE on a hit, which becomes the current record and the position of Update.
  bool Find(std::uint32_t flags, const Record& values, int mode);
  // The current record (of the last find, add or removal).
  bool Get(Record* out) const {
    *out = current_;
    return true;
  }
  const Record& Current() const { return current_; }
  // FALSE when the last find did not hit or its record is gone.
  bool Update(std::uint32_t flags, const Record& values);
  // Removes the first record with the key; FALSE when none (and for -1).
  bool Remove(std::int32_t key);
  // Forgets the last hit and the walk's place (its table was put back as it was).
  void Rewind() {
    position_.reset();
    resumeAt_ = 0;
  }

 protected:
  virtual std::uint32_t Criteria() const = 0;
  virtual std::uint32_t Matching(const Record& record, const Record& values, std::uint32_t flags) const = 0;
  virtual void Apply(Record& record, const Record& values, std::uint32_t flags) const = 0;
  std::int32_t Append(Record record) {
    table_->push_back(std::move(record));
    current_ = table_->back();
    position_.reset();
    return current_.key;
  }
  std::int32_t NextKey() const { return table_->empty() ? 1 : table_->back().key + 1; }

  std::vector<Record>* table_;
  Record current_{};
  std::optional<std::size_t> position_;  // the last hit
  std::size_t resumeAt_ = 0;             // where a next-hit find goes on
};

class CCatalogChangerQuery : public CatalogRecordQuery<CCatalogChanger> {
 public:
  using CatalogRecordQuery::CatalogRecordQuery;
  // Keys start above the no-changer marker, so a changer's disks never read as plain ones.
  std::int32_t Add(std::string root, std::string name);

 protected:
  std::uint32_t Criteria() const override { return kFieldKey | kChangerRoot | kChangerName; }
  std::uint32_t Matching(const CCatalogChanger& r, const CCatalogChanger& v, std::uint32_t f) const override;
  void Apply(CCatalogChanger& r, const CCatalogChanger& v, std::uint32_t f) const override;
};

class CCatalogContentQuery : public CatalogRecordQuery<CCatalogContent> {
 public:
  using CatalogRecordQuery::CatalogRecordQuery;
  // The key is the next one; texts are cut, 16-bit fields narrowed, and a title equal to
  // the file name loses its extension.
  std::int32_t Add(CCatalogContent content);

 protected:
  std::uint32_t Criteria() const override;
  std::uint32_t Matching(const CCatalogContent& r, const CCatalogContent& v, std::uint32_t f) const override;
  void Apply(CCatalogContent& r, const CCatalogContent& v, std::uint32_t f) const override;
};

class CCatalogTextQuery : public CatalogRecordQuery<CCatalogContentText> {
 public:
  using CatalogRecordQuery::CatalogRecordQuery;
  std::int32_t Add(CCatalogContentText text);  // keeps the given key

 protected:
  std::uint32_t Criteria() const override { return kFieldKey | kTextFirst | kTextSecond | kTextThird; }
  std::uint32_t Matching(const CCatalogContentText& r, const CCatalogContentText& v, std::uint32_t f) const override;
  void Apply(CCatalogContentText&, const CCatalogContentText&, std::uint32_t) const override {}
};

class CCatalogPartQuery : public CatalogRecordQuery<CCatalogContentPart> {
 public:
  using CatalogRecordQuery::CatalogRecordQuery;
  std::int32_t Add(CCatalogContentPart part);  // keeps the given key

 protected:
  std::uint32_t Criteria() const override { return kFieldKey | kPartFileName | kPartDiskKey | kPartFolder; }
  std::uint32_t Matching(const CCatalogContentPart& r, const CCatalogContentPart& v, std::uint32_t f) const override;
  void Apply(CCatalogContentPart& r, const CCatalogContentPart& v, std::uint32_t f) const override;
};

class CCatalogDiskQuery : public CatalogRecordQuery<CCatalogDisk> {
 public:
  using CatalogRecordQuery::CatalogRecordQuery;
  std::int32_t Add(CCatalogDisk disk);

 protected:
  std::uint32_t Criteria() const override {
    return kFieldKey | kDiskFolder | kDiskMediaName | kDiskDisplayName | kDiskChangerKey | kDiskSlot | kDiskSerial;
  }
  std::uint32_t Matching(const CCatalogDisk& r, const CCatalogDisk& v, std::uint32_t f) const override;
  void Apply(CCatalogDisk& r, const CCatalogDisk& v, std::uint32_t f) const override;
};

// The node tree. Every id result is -1 when nothing fits.
class CCatalogQuery {
 public:
  explicit CCatalogQuery(std::vector<CCatalogNode>* nodes) : nodes_(nodes) {}

  std::int32_t FindByName(std::string_view name, std::int32_t* parentId) const;
  std::int32_t FindByContentKey(std::int32_t contentKey, std::int32_t* parentId) const;
  std::int32_t FindByDiskKey(std::int32_t diskKey, std::int32_t kind, std::int32_t* parentId) const;
  std::int32_t FindByAttribute(std::int32_t attribute, std::int32_t kind, std::int32_t* parentId) const;
  // The first child (table order) of the first node named `name`; FindNextChild goes on.
  std::int32_t FindFirstChild(std::string_view name, CCatalogNode* child);
  std::int32_t FindNextChild(CCatalogNode* child);
  bool GetNode(std::int32_t id, CCatalogNode* node) const;
  std::int32_t AddChild(std::string_view parentName, std::string_view name, std::int32_t diskKey,
                        std::int32_t attribute, std::int32_t kind);
  std::int32_t AddContentNode(std::string_view parentName, std::int32_t contentKey);
  std::int32_t RenameNodes(std::string_view oldName, std::string_view newName);
  // Removes the named node and its descendants depth first, collecting keys into arrays
  // whose counts are capacities on entry; stops when an array is full (call again). The
  // counts always tell every key collected, also when it stopped early.
  std::int32_t RemoveSubtree(std::string_view name, std::int32_t* contentKeys, int* contentCount,
                             std::int32_t* diskKeys, int* diskCount, std::int32_t* changerKeys, int* changerCount);
  bool RemoveByContentKey(std::int32_t contentKey);
  void Rewind() {
    foundId_ = -1;
    nextChild_ = 0;
  }

 private:
  const CCatalogNode* ByName(std::string_view name) const;
  std::int32_t NextId() const;

  std::vector<CCatalogNode>* nodes_;
  std::int32_t foundId_ = -1;
  std::size_t nextChild_ = 0;
};

}  // namespace catalogue
