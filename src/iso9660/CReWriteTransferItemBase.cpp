#include "iso9660/CReWriteTransferItemBase.h"

#include "udfgen/TrackInfoRecord.h"

CReWriteTransferItemBase::CReWriteTransferItemBase() { FillSingleTrackInfo(&TrackInfo(), 0, 0); }

// The worker may still read the sectors this item sends; it ends before they can go.
CReWriteTransferItemBase::~CReWriteTransferItemBase() { CTransferWriteItem::End(); }
