#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "udf/creator/PowTrackRecord.h"

class ISessionObject;

namespace udf {

// The tracks a further session is written into: the volume structure and metadata go to the
// metadata record's next writable block, the data to the data record's, the trailer to the
// start of the medium's last track.
class PowTrackUsage {
 public:
  PowTrackRecord metadata;
  PowTrackRecord data;
  PowTrackRecord trailer;
  // The track the data record was read from, -1 once the metadata room was cut out of it.
  int32_t dataTrack = -1;

  // Cuts room for need1 blocks of volume structure and metadata out of the data track, behind
  // its written blocks, keeping need2 blocks for the data. 0, or the composer's answer: 1 the
  // data track lacks the blocks, 2 there is no data track, 3 the recorder refused.
  int ReserveMetaDataSpace(std::unique_ptr<ISessionObject>* sessionObject, int64_t need1,
                           int64_t need2);

  // The table of the three records for the log, with the track numbers they were read from.
  std::wstring Table(int32_t metadataTrack, int32_t dataTrackNumber, int32_t trailerTrack) const;
};

// Half a percent of x, rounded to the nearest block, but never less than minimum.
int64_t HalfPercentReserve(int64_t x, int64_t minimum);

}  // namespace udf
