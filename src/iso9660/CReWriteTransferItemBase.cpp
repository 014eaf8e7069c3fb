#include "iso9660/CReWriteTransferItemBase.h"

#include "udfgen/TrackInfoRecord.h"

CReWriteTransferItemBase::CReWriteTransferItemBase() { FillSingleTrackInfo(&TrackInfo(), 0, 0); }

// The worker may still read the sectors this item sends; it ends before they can go.
CReWriteTransferItemBase::~CReWriteTransferItemBase() { CReWriteTransferItemBase::End(); }

int CReWriteTransferItemBase::Start() {
  // Open before the worker exists: it may read from its first instant. A refused second Start
  // leaves the running transfer open.
  const bool wasOpen = m_transferOpen;
  m_transferOpen = true;
  const int result = CTransferWriteItem::Start();
  if (result != 0) m_transferOpen = wasOpen;
  return result;
}

int CReWriteTransferItemBase::End() {
  const int result = CTransferWriteItem::End();
  m_transferOpen = false;
  return result;
}
