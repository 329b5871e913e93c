/*
 * Gathers what the reservation dialogs open with from the settings, the model's answers and the
 * channel table. `c.book` has to be set beforehand, because the tuner count is read from it and is
 * 0 without one.
 */
#include "app/screens/guide/reserve/reserve_context.h"

#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"

namespace guide {

void ReadReserveSettings(ReserveContext& c, const chtable::CChannelTable* table) {
  const settings::CSettingDlg setting;
  c.open.quality = setting.m_Quality;
  c.open.remindTime = setting.m_RemindTime;
  c.open.vcdSupport = settings::GetRegDword(settings::kMachineKey, nullptr, "m_VCDSupport", 0) != 0;
  c.open.tunerCount = c.book ? c.book->TunerCount() : 0;
  const int drive1 = settings::Services().RecordDrive1();
  const int drive2 = settings::Services().RecordDrive2();
  c.open.dvdAllowed = settings::IsDvdRamSupported() &&
                      ((drive1 != -1 && settings::IsVrSupported()) || (drive1 == -1 && drive2 != -1));
  c.svideoUnsupported = settings::IsSVideoUnsupported();
  c.dvdDrive = setting.m_VCRRecFileDrv3;
  // Declared outside the `if`, so `table` still points at a live object when the entries are
  // taken.
  chtable::CChannelTable own;
  if (!table) {
    own.Load(chtable::GetChannelTablePath());
    table = &own;
  }
  c.channels = table->Entries();
}

}  // namespace guide
