#pragma once
#include <cstdint>

// A CD-ROM XA Mode 2 Form 1 sector without its sync and header, i.e. bytes 16 to 2351 of the
// 2352-byte sector (ECMA-130 with the XA layout), 2336 bytes:
//   0- 7   sub-header (subHeader as given: the 4-byte sub-header and its copy)
//   8-2055 the 2048 user bytes
//   2056-2059  EDC over bytes 0-2055, least significant byte first
//   2060-2231  P parity, 2232-2335 Q parity
// The parity is computed with the 4 header bytes taken as zero, as Form 1 requires, so the body
// does not depend on the address it is later written at. userData may lie inside sector.
void Convert2kToMode2Form1With2336(const uint8_t* userData, uint8_t* sector,
                                   const uint8_t* subHeader);
