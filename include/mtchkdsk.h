// MTCHKDSK: whether one of the known disc-authoring programs is installed, told by its
// registry key under HKEY_LOCAL_MACHINE. It starts nothing and changes nothing.
#pragma once

#define MTCHKDSK_EXPORT __attribute__((visibility("default")))

extern "C" {
// Ordinal 1: 1 when any of the programs is installed, else 0.
MTCHKDSK_EXPORT int MTCHKDSK_CheckOutputDVD(void);
// Ordinal 2: which program was found first (1..4), 0 when none is installed.
MTCHKDSK_EXPORT int MTCHKDSK_GetDVDAppType(void);
}
