// The one table of the settings record: for each field its name, where loading reads it,
// where StoreSettings writes it and its code default. Loading, storing and the record's
// defaults all come from it; the few settings with rules of their own are marked Special
// here and handled beside the table (setting_dlg.cpp).
#pragma once

#include <span>
#include <string>

#include "app/common/settings/setting_names.h"
#include "app/common/settings/settings_mirror.h"

namespace settings {

enum class Read {
  User,     // the per-user value, else the default
  Both,     // the machine value (else the default), replaced by the per-user value when there is one
  Special,  // by a rule of its own
};

enum class Write {
  None,             // never written from the record
  User,             // per user, from the record
  Machine,          // to the machine key, from the record (the writer refuses a user without rights)
  MachineWritable,  // to the machine key, from the record, only while the key is writable
  PageChanged,      // per user, the page's value when it differs from the record
  Page,             // per user, the page's value
  Special,          // by a rule of its own
};

inline constexpr unsigned kTrimBackslash = 1;  // a folder: one trailing "\" is dropped at load

struct SettingField {
  SettingName name;
  int& (*number)(CSettingsMirror&);        // the field, when it is a number
  std::string& (*text)(CSettingsMirror&);  // the field, when it is a text
  Read read;
  Write write;
  int numberDefault;
  const char* textDefault;
  bool (*readWhen)();  // null: always read; else the field keeps its default unless it answers true
  unsigned flags;
};

// In the record's order.
std::span<const SettingField> SettingFields();

}  // namespace settings
