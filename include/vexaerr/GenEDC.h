#pragma once
#include <cstddef>
#include <cstdint>

// The CD-ROM error-detection code of ECMA-130 (clause 14.3): a CRC-32 over
// P(x) = (x^16 + x^15 + x^2 + 1)(x^16 + x^2 + x + 1), fed least significant bit first, starting
// from 0 and not inverted at the end. Sectors store it least significant byte first.
uint32_t CdRomEdc(const uint8_t* data, size_t length);

// The EDC of a multisession-information record: the long record (32 bytes) or the short one
// (16 bytes), taken whole, with whatever its EDC field holds at the time. The four EDC bytes are
// written to LittleEndian, least significant first, as a sector carries them; LittleEndian may
// point at the record's own EDC field. Answers 1, or 0 (writing nothing) for any other length
// or a null pointer.
int GenEDC(const uint8_t* data, uint32_t length, uint8_t* LittleEndian);
