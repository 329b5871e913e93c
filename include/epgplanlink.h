// The reservation scheduler EpgPlanLink (libEpgPlanLink.so): plain C functions, each with
// its export ordinal. Two success conventions meet here, as the callers rely on them:
// the reservation calls (24-28) answer 0 for success, the condition readers (35, 36)
// answer 1, and the conflict test (38) answers exactly 1 for a collision.
#pragma once

#include "include/epg_reservation.h"

extern "C" {

// Results other than 0 of the reservation calls.
enum {
  EPGPLANLINK_OVERLAP = 6,  // AddReservation: collides with a reservation of the same tuner
};

int EpgPlanLink_CountReservations(int tunerId, int* count);                       // 24
int EpgPlanLink_FindFirst(int tunerId, EpgReservation* buffer);                   // 25
int EpgPlanLink_FindNext(int tunerId, EpgReservation* buffer);                    // 26
int EpgPlanLink_AddReservation(const EpgReservation* reservation);                // 27
int EpgPlanLink_DeleteReservation(const EpgReservation* reservation);             // 28
int EpgPlanLink_AddAutoCondition(const EpgAutoCondition* condition);              // 34
int EpgPlanLink_FindFirstAutoCondition(EpgAutoCondition* buffer);                 // 35
int EpgPlanLink_FindNextAutoCondition(EpgAutoCondition* buffer);                  // 36
int EpgPlanLink_BeginAutoConditions(void);                                        // 37
int EpgPlanLink_CheckConflict(const EpgReservation* a, const EpgReservation* b);  // 38
int EpgPlanLink_SetTunerCount(int count);                                         // 40
int EpgPlanLink_ConfirmTimeRequest(int wParam, int lParam);                       // 41
int EpgPlanLink_EndAutoConditions(void);                                          // 42

// The export table by ordinal, ended by an entry with ordinal 0.
struct EpgPlanLinkExport {
  int ordinal;
  const char* name;
  void* proc;
};
extern const EpgPlanLinkExport EpgPlanLink_Exports[];

// The procedure of an ordinal, null for one the library does not export.
void* EpgPlanLink_GetProcByOrdinal(int ordinal);

}  // extern "C"
