// Drives, registered folders and the DVD-RAM changer.
#include <cstdio>
#include <unordered_set>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/base/text.h"
#include "platform/base/win_error.h"

namespace catalogue {
namespace {

// Three digits with leading zeros: folder "E:" and slot 1 give "E:\001". The folder must come
// without a trailing backslash, or the path gets two.
std::string SlotFolder(const std::string& folder, int slot) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\%03d", slot);
  return folder + buffer;
}

// Prefixes the slot number, so slot 3 of "Movies" becomes "003#Movies". RenameFolder builds the
// names again through here, which keeps the prefix after a rename.
std::string SlotName(int slot, const std::string& name) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d#", slot);
  return buffer + name;
}

// The content keys at any depth below a node. A parent comes before its children in the
// table (the file's reader makes sure of it), so one pass finds them all.
std::vector<std::int32_t> ContentsBelow(const std::vector<CCatalogNode>& nodes, std::int32_t id) {
  // The starting id is in the set from the outset, so its direct children already count as inside.
  std::unordered_set<std::int32_t> inside{id};
  std::vector<std::int32_t> keys;
  for (const CCatalogNode& n : nodes) {
    // The second test leaves out the starting node itself, which would otherwise pass if it were
    // its own parent.
    if (inside.count(n.parentId) == 0 || n.id == id) continue;
    // A node with a content key is a leaf here: its key is collected and its id is not followed
    // further down.
    if (n.contentKey != -1) keys.push_back(n.contentKey);
    else inside.insert(n.id);
  }
  return keys;
}

}  // namespace

// Files a drive directly under the root and returns the new node id, or -1 when the name is taken,
// the drive type can't be read, or the drive is a local disk.
std::int32_t CLibraryCatalog::AddDriveNode(const std::string& path, const std::string& driveName) {
  if (nodeQuery_.FindByName("/" + driveName, nullptr) >= 1) return -1;
  int kind = MEDIATYPE_UNKOWN;
  std::int32_t serial = 0;
  // The length test comes first, because the drive type is asked for with the two leading
  // characters plus a backslash, such as "E:\".
  if (path.size() < 2 || !MNGetDriveType(path.substr(0, 2) + "\\", &kind, &serial) || kind == MEDIATYPE_UNKOWN ||
      kind == MEDIATYPE_LOCALDISK)
    return -1;
  // A drive node has no disk record. Its diskKey field carries the media kind and its attribute
  // the serial, and AddFolder and LocateFolder rely on exactly that layout.
  return nodeQuery_.AddChild("/", driveName, kind, serial, kind == MEDIATYPE_NETWORK ? kNodeNetwork : kNodeDrive);
}

// Registers a folder under an existing drive node. Returns the new node id, -2 when that name
// already exists under the drive, and -1 for other failures.
std::int32_t CLibraryCatalog::AddFolder(const std::string& path, const std::string& driveName,
                                        const std::string& folderName) {
  if (nodeQuery_.FindByName("/" + driveName + "/" + folderName, nullptr) >= 0) return -2;
  std::string refusal = FilingRefusal(path);
  if (!refusal.empty()) {
    ShowError(refusal);
    return -1;
  }
  CCatalogNode drive;
  std::int32_t driveId = nodeQuery_.FindByName("/" + driveName, nullptr);
  if (driveId < 0 || !nodeQuery_.GetNode(driveId, &drive) || (drive.kind != kNodeDrive && drive.kind != kNodeNetwork))
    return -1;
  // On drive nodes these two fields hold the media kind and the serial, as AddDriveNode stored
  // them.
  int driveKind = drive.diskKey;
  std::int32_t serial = drive.attribute;
  // For these two kinds the serial on the drive node isn't relied on: the check gets the address
  // of serial, and a failed check ends the registration before anything is written.
  if (driveKind == MEDIATYPE_LOCALDISK || driveKind == MEDIATYPE_NETWORK) {
    if (MNDiskCheck(path, kDiskCheckStoreSerial, &serial, false) != kDiskOk) return -1;
  }
  // A bare root such as "E:\" is stored as "E:", so SlotFolder can append "\001" cleanly and
  // LocateFolder finds the same spelling again.
  std::string folder = path.size() == 3 ? path.substr(0, 2) : path;
  // The root of a changer drive stands for the whole changer. A deeper folder on the same drive is
  // filed as an ordinary disk.
  std::int32_t kind = driveKind == MEDIATYPE_DVDCHANGER && path.size() <= 3 ? kNodeChanger : kNodeDisk;
  return AddDiskNode(driveId, kind, MediaNameOfDriveKind(driveKind), folderName, serial, folder);
}

std::int32_t CLibraryCatalog::AddDiskNode(std::int32_t parentNodeId, std::int32_t kind, const std::string& mediaName,
                                          const std::string& name, std::int32_t serial, const std::string& folder) {
  CCatalogNode parent;
  // The parent is checked before the records are made, so an unknown parent leaves no disk or
  // changer record behind.
  if (!nodeQuery_.GetNode(parentNodeId, &parent) || parent.name.empty()) return -1;
  std::int32_t key = AddDiskRecords(kind, mediaName, name, serial, folder);
  if (key < 0) return -1;
  // A disk's key goes into diskKey and a changer's into attribute, with -1 in the other field.
  // Renaming and deletion pick the field by node kind, so the two must not be swapped.
  return kind == kNodeDisk ? nodeQuery_.AddChild(parent.name, name, key, -1, kNodeDisk)
                           : nodeQuery_.AddChild(parent.name, name, -1, key, kNodeChanger);
}

// Writes one record for a disk, or a changer record plus five slot disks that point back to it.
// "E:" named "Box" gives "E:\001" as "001#Box" up to "E:\005" as "005#Box". The result is the disk
// key or the changer key.
std::int32_t CLibraryCatalog::AddDiskRecords(std::int32_t kind, const std::string& mediaName, const std::string& name,
                                             std::int32_t serial, const std::string& folder) {
  if (kind == kNodeDisk) return diskQuery_.Add({0, folder, mediaName, name, kNoChanger, 0, serial});
  if (kind != kNodeChanger) return -1;
  std::int32_t changerKey = changerQuery_.Add(folder, name);
  for (int slot = 1; slot <= 5; ++slot)
    if (diskQuery_.Add({0, SlotFolder(folder, slot), mediaName, SlotName(slot, name), changerKey, slot, serial}) < 0)
      break;
  return changerKey;
}

// Finds the registered folder for a path. Returns its node id, -2 when the drive isn't registered,
// -3 when no disk record has this folder and serial, and -1 for the remaining failures. The drive
// name is already filled in when -3 comes back.
std::int32_t CLibraryCatalog::LocateFolder(const std::string& path, std::string* driveName, std::string* folderName,
                                           int* driveKind) {
  driveName->clear();
  folderName->clear();
  int kind = MEDIATYPE_UNKOWN;
  std::int32_t serial = 0;
  if (path.size() < 2 || !MNGetDriveType(path.substr(0, 2) + "\\", &kind, &serial) || kind == MEDIATYPE_UNKOWN)
    return -1;
  *driveKind = kind;
  if (kind == MEDIATYPE_LOCALDISK) {
    *driveName = "ローカルディスク";
  } else {
    std::int32_t nodeKind = kind == MEDIATYPE_NETWORK ? kNodeNetwork : kNodeDrive;
    CCatalogNode drive;
    // Removable and network drives are recognised by serial, so a changed drive letter doesn't
    // matter at this step.
    std::int32_t id = nodeQuery_.FindByAttribute(serial, nodeKind, nullptr);
    if (id < 0 || !nodeQuery_.GetNode(id, &drive)) return -2;
    *driveName = drive.name.substr(1);
  }
  bool changer = kind == MEDIATYPE_DVDCHANGER && path.size() <= 3;
  // Disk records of a changer hold slot folders, not the root, so "E:\" is looked up as "E:\001".
  // On other drives "E:\" becomes "E:", the form AddFolder stores.
  std::string search = changer ? path.substr(0, 2) + "\\001" : path.size() == 3 ? path.substr(0, 2) : path;
  CCatalogDisk want;
  want.folder = search;
  want.serial = serial;
  bool anyRecord = false;
  std::int32_t nodeId = -1;
  // Mode 1 starts at the top of the table and mode 0 goes on after the last hit. Several records
  // can share folder and serial, so the search continues until one leads to a node.
  for (int mode = 1; nodeId < 0 && diskQuery_.Find(kFindAll | kDiskFolder | kDiskSerial, want, mode); mode = 0) {
    anyRecord = true;
    const CCatalogDisk& disk = diskQuery_.Current();
    // Slot disks and ordinary disks can match the same search, so each is accepted just for its
    // own sort of path. A slot disk leads to the changer's node, not to one of its own.
    if (!changer && disk.changerKey == kNoChanger) nodeId = nodeQuery_.FindByDiskKey(disk.key, kNodeDisk, nullptr);
    if (changer && disk.changerKey != kNoChanger)
      nodeId = nodeQuery_.FindByAttribute(disk.changerKey, kNodeChanger, nullptr);
  }
  if (!anyRecord) return -3;
  CCatalogNode node;
  if (nodeId < 0 || !nodeQuery_.GetNode(nodeId, &node)) return -1;
  // The search starts at 1 to step over the leading slash: in "/Drive/Films" it finds the second
  // slash, and the folder name is "Films".
  std::size_t second = node.name.find('/', 1);
  if (second == std::string::npos) return -1;
  *folderName = node.name.substr(second + 1);
  return nodeId;
}

// Renames the node and then the display names kept in the disk or changer records. Returns 1 on
// success and -1 on failure.
int CLibraryCatalog::RenameFolder(std::int32_t nodeId, const std::string& newName) {
  CCatalogNode node;
  if (!nodeQuery_.GetNode(nodeId, &node)) return -1;
  // Keeps the path up to and including the last slash, so "/Drive/Old" becomes "/Drive/" plus the
  // new name.
  std::string full = node.name.substr(0, node.name.rfind('/') + 1) + newName;
  if (nodeQuery_.RenameNodes(node.name, full) < 0) return -1;
  if (node.kind == kNodeDisk) {
    CCatalogDisk want;
    want.key = node.diskKey;
    // Find also places the cursor that Update writes through, so it has to succeed first.
    if (!diskQuery_.Find(kFieldKey, want, 1)) return -1;
    want.displayName = newName;
    return diskQuery_.Update(kDiskDisplayName, want) ? 1 : -1;
  }
  if (node.kind == kNodeChanger) {
    CCatalogChanger wantChanger;
    wantChanger.key = node.attribute;
    if (!changerQuery_.Find(kFieldKey, wantChanger, 1)) return -1;
    wantChanger.name = newName;
    changerQuery_.Update(kChangerName, wantChanger);
    // Each slot disk has its own numbered display name, so all five are rewritten along with the
    // changer.
    for (int slot = 1; slot <= 5; ++slot) {
      CCatalogDisk want;
      want.changerKey = node.attribute;
      want.slot = slot;
      if (!diskQuery_.Find(kFindAll | kDiskChangerKey | kDiskSlot, want, 1)) return -1;
      want.displayName = SlotName(slot, newName);
      diskQuery_.Update(kDiskDisplayName, want);
    }
  }
  return 1;
}

int CLibraryCatalog::DeleteFolder(std::int32_t nodeId, bool deleteFiles) {
  CCatalogNode node;
  if (!nodeQuery_.GetNode(nodeId, &node) || node.name.empty()) return -1;
  if (deleteFiles) {
    // The files first: a content whose file stays keeps its node, so its folder stays too.
    bool allGone = true;
    // DeleteContent stands before the && so that it still runs for the remaining keys after one
    // has failed.
    for (std::int32_t key : ContentsBelow(nodes_, nodeId)) allGone = DeleteContent(key, true) == 1 && allGone;
    if (!allGone) return -1;
  }
  constexpr int kCapacity = 128;
  for (;;) {
    std::int32_t contentKeys[kCapacity], diskKeys[kCapacity], changerKeys[kCapacity];
    // The counts go in as capacities and come back as the numbers used, so they are set afresh for
    // each round.
    int contents = kCapacity, disks = kCapacity, changers = kCapacity;
    // A negative result means the node is gone, which also happens when the previous round removed
    // the last of it with an array exactly full.
    if (nodeQuery_.RemoveSubtree(node.name, contentKeys, &contents, diskKeys, &disks, changerKeys, &changers) < 0)
      break;
    for (int i = 0; i < contents; ++i) DeleteContent(contentKeys[i], false);
    for (int i = 0; i < disks; ++i) RemoveDiskRecord(kNodeDisk, diskKeys[i]);
    for (int i = 0; i < changers; ++i) RemoveDiskRecord(kNodeChanger, changerKeys[i]);
    // An array filled to 128 may mean that the removal stopped early, so another round follows.
    // With 300 contents directly in one folder the rounds yield 128, 128 and 44.
    if (contents < kCapacity && disks < kCapacity && changers < kCapacity) break;
  }
  return 1;
}

int CLibraryCatalog::RemoveDiskRecord(std::int32_t kind, std::int32_t key) {
  if (kind == kNodeDisk) {
    diskQuery_.Remove(key);
  } else if (kind == kNodeChanger) {
    changerQuery_.Remove(key);
    // Its slot disks go with it, so a later changer can never inherit them.
    std::erase_if(disks_, [&](const CCatalogDisk& d) { return d.changerKey == key; });
  }
  return 1;
}

// Lists the disks behind a folder: one for a disk node, up to five in slot order for a changer. An
// unknown node or another kind gives an empty list.
std::vector<CCatalogFileLocation> CLibraryCatalog::GetFolderDisks(std::int32_t nodeId) {
  std::vector<CCatalogFileLocation> locations;
  CCatalogNode node;
  if (!nodeQuery_.GetNode(nodeId, &node)) return locations;
  auto add = [&](const CCatalogDisk& d) {
    locations.push_back({d.mediaName, d.serial, d.displayName, d.folder, "", d.key});
  };
  if (node.kind == kNodeDisk) {
    CCatalogDisk want;
    want.key = node.diskKey;
    if (diskQuery_.Find(kFieldKey, want, 1)) add(diskQuery_.Current());
  } else if (node.kind == kNodeChanger) {
    for (int slot = 1; slot <= 5; ++slot) {
      CCatalogDisk want;
      want.changerKey = node.attribute;
      want.slot = slot;
      // The first slot without a record ends the list, and the slots found so far are kept.
      if (!diskQuery_.Find(kFindAll | kDiskChangerKey | kDiskSlot, want, 1)) break;
      add(diskQuery_.Current());
    }
  }
  return locations;
}

// Checks that the folder's medium is present, and writable if asked. A retry looks the node and
// disk up again before checking.
bool CLibraryCatalog::CheckFolderMedia(std::int32_t nodeId, bool writeCheck, bool showMessages, bool allowContinue) {
  for (;;) {
    CCatalogNode node;
    CCatalogDisk disk;
    bool found = nodeQuery_.GetNode(nodeId, &node) && !node.name.empty() &&
                 (node.kind == kNodeDisk || node.kind == kNodeChanger);
    if (found) {
      CCatalogDisk want;
      std::uint32_t flags = kFieldKey;
      if (node.kind == kNodeDisk) {
        want.key = node.diskKey;
      } else {
        MNDVDChangerSetFolderMode(1);
        // Slot 1 stands in for the whole changer, so the other slots aren't checked here.
        want.changerKey = node.attribute;
        want.slot = 1;
        flags = kFindAll | kDiskChangerKey | kDiskSlot;
      }
      found = diskQuery_.Find(flags, want, 1);
      if (found) disk = diskQuery_.Current();
    }
    if (!found) {
      if (showMessages) ShowError("指定したフォルダの情報がありません.");
      return false;
    }
    std::int32_t serial = disk.serial;
    // Cleared so that an error read after the check can't be left over from an earlier call.
    plat::SetLastError(0);
    int result =
        MNDiskCheck(disk.folder, writeCheck ? kDiskCheckWritable | kDiskCheckSerial : kDiskCheckSerial, &serial, false);
    if (result == kDiskOk) return true;
    if (!showMessages) return false;
    if (result == kDiskOtherDisc) {
      std::size_t second = node.name.find('/', 1);
      // Takes the drive part of the node name. In "/DVD/Films" the second slash is at 4, so three
      // characters from position 1 give "DVD".
      std::string first = node.name.substr(1, second == std::string::npos ? std::string::npos : second - 1);
      std::string text = "データファイルが見つかりません.\n\n「" + first +
                         "」ディスクをセットしてやり直してください.\n\n処理を中止する場合はキャンセルを押してください.";
      if (Ask(text, kButtonsRetryCancel) == kAnswerRetry) continue;
      return false;
    }
    // The check's own error, taken right after it.
    std::string reason =
        plat::ErrorText(static_cast<LONG>(result == kDiskNotReady ? ERROR_NOT_READY : plat::GetLastError()));
    // Yes returns true although the check failed, so with allowContinue a true result doesn't
    // prove that the medium is there. No and cancel both return false.
    if (allowContinue) {
      return Ask(reason + "\n削除を継続しますか？\n\n処理を中止する場合はキャンセルを押してください.",
                 kButtonsYesNoCancel) == kAnswerYes;
    }
    if (Ask(reason + "\n\n処理を中止する場合はキャンセルを押してください.", kButtonsRetryCancel) == kAnswerRetry)
      continue;
    return false;
  }
}

}  // namespace catalogue
