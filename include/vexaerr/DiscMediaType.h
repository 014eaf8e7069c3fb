#pragma once
#include <cstdint>

// The medium types of the host's disc-type mask, one bit each. The host platform fixes the bits
// and names none of them; the layout rules treat groups of bits alike, and the groups pin the
// media down:
//   - DVDs (16-sector ECC blocks, 4.7 and 8.5 GB classes, 0x4887e): bits 1-6, 11, 15, 18. Bit 5
//     alone stays out of the writable DVD family (0x4885e) and its 16-block sparing: DVD-ROM.
//   - CDs (700 MB class, 0x7000): bits 12-14. The writable ones (0x3000, also the mask of an
//     unknown medium) are 12, which is write-once, and 13: CD-R, CD-RW; 14 is CD-ROM.
//   - BDs (25 to 128 GB classes, 0xc1f30000): bits 16, 17, 20-24, 30, 31. Used space is counted on
//     the BD-Rs, 16, 21, 23, 30 (0x40a10000); pseudo-overwrite is offered on exactly 21 and 23,
//     BD-R and BD-R DL, which leaves 16 and 30 to the three- and four-layer BD-Rs. 22 and 24 are
//     laid out in tracks and randomly writable (0x1400048): BD-RE and BD-RE DL. 17 and 31 share
//     their rounding of the next writable address (0x99420000) and are not write-once: the
//     multi-layer BD-REs, named after the BD-Rs at 16 and 30. 20, in no such group, is BD-ROM.
//   - Write-once (0x64a59000 | 0x14): bits 2, 4, 12, 15, 16, 18, 21, 23, 26, 29, 30.
//   - Layer jumps are recorded on exactly 0x8000, write-once (DVD-R DL, which also gets remapped
//     anchors), and 0x800, rewritable (DVD-RW DL); the layer break is set on exactly 0x40000, the
//     other write-once dual-layer DVD: DVD+R DL.
//   - Track layout and the trailer at the medium's end hold on exactly 8, 64, 0x400000, 0x1000000
//     and 0x10000000, the randomly writable media. 64 is overwritable in the DVD-VR mode: DVD-RAM;
//     so 8 is DVD+RW, and 2, the remaining rewritable DVD, DVD-RW. The single-layer write-once
//     DVDs are 2 and 4 (0x4, 0x10), which no rule tells apart: DVD-R sits beside DVD-RW, DVD+R
//     beside DVD+RW.
//   - HD DVDs are left: outside every family, with 32-sector ECC blocks. 26 and 29 are write-once
//     (HD DVD-R, HD DVD-R DL); 28 is randomly writable (HD DVD-RAM), and 27, which rounds the next
//     writable address like it, is HD DVD-RW.
// Bits 0, 7-10, 19 and 25 take part in no rule and name no medium.
enum DISC_MEDIA_TYPE : uint32_t {
  kMediumDvdRw = 1u << 1,
  kMediumDvdR = 1u << 2,
  kMediumDvdPlusRw = 1u << 3,
  kMediumDvdPlusR = 1u << 4,
  kMediumDvdRom = 1u << 5,
  kMediumDvdRam = 1u << 6,
  kMediumDvdRwDl = 1u << 11,
  kMediumCdR = 1u << 12,
  kMediumCdRw = 1u << 13,
  kMediumCdRom = 1u << 14,
  kMediumDvdRDl = 1u << 15,
  kMediumBdRTl = 1u << 16,
  kMediumBdReTl = 1u << 17,
  kMediumDvdPlusRDl = 1u << 18,
  kMediumBdRom = 1u << 20,
  kMediumBdR = 1u << 21,
  kMediumBdRe = 1u << 22,
  kMediumBdRDl = 1u << 23,
  kMediumBdReDl = 1u << 24,
  kMediumHdDvdR = 1u << 26,
  kMediumHdDvdRw = 1u << 27,
  kMediumHdDvdRam = 1u << 28,
  kMediumHdDvdRDl = 1u << 29,
  kMediumBdRQl = 1u << 30,
  kMediumBdReQl = 1u << 31,
};

struct DiscMedium {
  DISC_MEDIA_TYPE type;
  const wchar_t* name;
};

// Every medium of the mask, in bit order.
inline constexpr DiscMedium kDiscMedia[] = {
    {kMediumDvdRw, L"DVD-RW"},         {kMediumDvdR, L"DVD-R"},
    {kMediumDvdPlusRw, L"DVD+RW"},     {kMediumDvdPlusR, L"DVD+R"},
    {kMediumDvdRom, L"DVD-ROM"},       {kMediumDvdRam, L"DVD-RAM"},
    {kMediumDvdRwDl, L"DVD-RW DL"},    {kMediumCdR, L"CD-R"},
    {kMediumCdRw, L"CD-RW"},           {kMediumCdRom, L"CD-ROM"},
    {kMediumDvdRDl, L"DVD-R DL"},      {kMediumBdRTl, L"BD-R TL"},
    {kMediumBdReTl, L"BD-RE TL"},      {kMediumDvdPlusRDl, L"DVD+R DL"},
    {kMediumBdRom, L"BD-ROM"},         {kMediumBdR, L"BD-R"},
    {kMediumBdRe, L"BD-RE"},           {kMediumBdRDl, L"BD-R DL"},
    {kMediumBdReDl, L"BD-RE DL"},      {kMediumHdDvdR, L"HD DVD-R"},
    {kMediumHdDvdRw, L"HD DVD-RW"},    {kMediumHdDvdRam, L"HD DVD-RAM"},
    {kMediumHdDvdRDl, L"HD DVD-R DL"}, {kMediumBdRQl, L"BD-R QL"},
    {kMediumBdReQl, L"BD-RE QL"},
};
