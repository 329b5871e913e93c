// MpegMtv stand-in: the ".MTV" header of a recording. The header is a 568-byte record and
// the ".MTV" file is that record, byte for byte. Paths are CP932 system paths.
//
// Header layout kept by this library (the caller writes its format bytes at 520..549):
//   0   u32  header size (568)
//   4   u32  block size the header was made for (the first argument of MTV_AllocMtv)
//   8   u64  length of the recording in bytes when the header was made
//   16  text creator text, NUL-terminated, at most 255 bytes
//   520..567 the recording's format, written by the caller
#pragma once

#include "platform/base/win_types.h"

constexpr DWORD kMtvHeaderSize = 568;
constexpr DWORD kMtvCreatorOffset = 16;
constexpr DWORD kMtvCreatorMax = 255;

extern "C" {
// A zero-filled header with the creator text at offset 16, or null when *size is not 568,
// the creator text is missing or too long, or the recording cannot be found. *reserved
// must be 0. Freed with MTV_FreeMtv.
void* MTV_AllocMtv(DWORD blockSize, DWORD* size, const char* creator, const char* mpgPath, DWORD* reserved,
                   DWORD flags);
// Writes the header as the ".MTV" file (replacing an old one): 0 when written.
int MTV_SaveFile(const char* mtvPath, const void* header, const DWORD* size, DWORD flags);
void MTV_FreeMtv(void* header, DWORD flags);
// Reads a ".MTV" file of exactly *size (568) bytes into `buffer`: 0 when read.
int MTV_LoadFile(const char* mtvPath, void* buffer, DWORD* size, DWORD flags);
}
