/*
 * Reads single bits of 32-bit values and counts their set or clear bits.
 */
#include <bit>

#include "include/sorvexutil.h"

CNumUtil& CNumUtil::operator=(const CNumUtil&) = default;

// The bit number wraps at 32, so 33 reads bit 1.
BYTE CNumUtil::GetBits(const DWORD& value, const BYTE& bit) { return BYTE((value >> (bit & 31)) & 1); }

BYTE CNumUtil::GetBit1Count(const DWORD& value) { return BYTE(std::popcount(value)); }

BYTE CNumUtil::GetBit0Count(const DWORD& value) { return BYTE(32 - std::popcount(value)); }
