/*
 * Supplies the base behaviour of a transfer item: fixed answers to the queries and empty bodies
 * for several setters. Real state lies in two places, the track record and the start address. The
 * constructor gives the record its initial values, and after that it is copied in and out as a
 * whole.
 */
#include "udfgen/CTransferItem.h"

#include <cstring>

CTransferItem::CTransferItem() { InitTrackInfoRecord(&m_trackInfo); }

void CTransferItem::SetHint(uint32_t) {}

int CTransferItem::DescribeSector(uint32_t, wchar_t*, uint32_t, uint32_t*) { return -3; }

CTransferChainWriteItem* CTransferItem::GetChainItem() { return nullptr; }

int CTransferItem::GetTrackInfo(TrackInfoRecord* record) {
  // A null target is refused before the copy. The Size field is copied with the rest, so the
  // caller need not preset it.
  if (!record) return -1;
  std::memcpy(record, &m_trackInfo, sizeof m_trackInfo);
  return 0;
}

void CTransferItem::SetTrackInfo(const TrackInfoRecord* record) {
  // A null record is ignored and the earlier contents stay.
  if (record) std::memcpy(&m_trackInfo, record, sizeof m_trackInfo);
}

void CTransferItem::SetMediaType(uint32_t, uint32_t, uint32_t, uint32_t*) {}

void CTransferItem::SetStartAddress(uint32_t sector) { m_startAddress = sector; }

uint32_t CTransferItem::GetStartAddress() { return m_startAddress; }

// Address 0 counts as set; kNoStartAddress is the one value that means none was given.
int CTransferItem::HasStartAddress() { return m_startAddress != kNoStartAddress ? 1 : 0; }

uint32_t CTransferItem::GetFixedStartAddress() { return 0; }

int CTransferItem::QueryA() { return 1; }

int CTransferItem::HasFixedStart() { return 0; }

int CTransferItem::QueryB(uint32_t) { return 0; }

int CTransferItem::QueryC() { return 0; }

std::pair<uint32_t, uint32_t> CTransferItem::QueryPair() { return {3, 0}; }

int CTransferItem::QueryD() { return 0; }

int CTransferItem::CanWriteToPFile() { return 0; }

int CTransferItem::WriteImageToPFile(CProgress*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  return 1;
}

void CTransferItem::SetOptionWord(uint32_t) {}

int CTransferItem::QueryE(uint32_t) { return 1; }

int CTransferItem::QueryF() { return 1; }

int CTransferItem::QueryG() { return 1; }

int CTransferItem::QueryH() { return 0; }

int CTransferItem::QueryI() { return 0; }

int CTransferItem::QueryJ(uint32_t) { return 1; }

int CTransferItem::QueryK() { return 1; }

uint32_t CTransferItem::GetTrackCount() { return 0; }

int CTransferItem::GetTrackLength(uint32_t, uint32_t*) { return 0; }
