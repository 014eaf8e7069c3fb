/*
 * Splits the data track so that its front part, written blocks included, becomes the metadata
 * track and the rest stays for data. The records change only after the recorder has granted a
 * checked reservation, so a refusal leaves them as they were.
 */
#include "udf/creator/PowTrackUsage.h"

#include <cstdio>

#include "udfgen/ISessionObject.h"

namespace udf {

namespace {

constexpr int kAnswerNoCapacity = 1;
constexpr int kAnswerNotUsable = 2;
constexpr int kAnswerRefused = 3;
constexpr uint32_t kFromStart = 0;

std::wstring Row(const wchar_t* opening, int32_t track, const PowTrackRecord& record) {
  wchar_t row[128];
  std::swprintf(row, sizeof row / sizeof row[0], L"%ls%3d |%8lld|%8lld|%8lld\n", opening, track,
                static_cast<long long>(record.start), static_cast<long long>(record.length),
                static_cast<long long>(record.nextWritable));
  return row;
}

}  // namespace

int64_t HalfPercentReserve(int64_t x, int64_t minimum) {
  // Adding 0.5 before the cast rounds to the nearest block: 1340 gives 6.7 and so 7.
  const auto reserve = static_cast<int64_t>(static_cast<double>(x) * 0.005 + 0.5);
  return reserve > minimum ? reserve : minimum;
}

int PowTrackUsage::ReserveMetaDataSpace(std::unique_ptr<ISessionObject>* sessionObject,
                                        int64_t need1, int64_t need2) {
  if (dataTrack < 0) return kAnswerNotUsable;
  const int64_t free2 = data.FreeBlocks();
  // Keeps the difference passed on below from going negative.
  if (need2 > free2) return kAnswerNoCapacity;
  const int64_t reserve = HalfPercentReserve(free2 - need2, need1);
  if (reserve + need2 > free2) return kAnswerNoCapacity;
  // The reservation counts from the track's start, so the blocks already written must be included.
  // With start 1000, next writable 1200, length 10000, need1 50 and need2 5000, half a percent of
  // 4800 is 24, so 50 are reserved and 250 requested.
  const int64_t written = data.nextWritable - data.start;
  int64_t nextStart = 0;
  int64_t lastBlock = 0;
  if (!ReserveTrackChecked(sessionObject->get(), kFromStart, static_cast<uint32_t>(dataTrack),
                           data, reserve + written, &nextStart, &lastBlock))
    return kAnswerRefused;
  // Must come before the data record is moved. If the recorder grants exactly 250, metadata keeps
  // start 1000 with length 250, and data begins at 1250 with length 9750.
  metadata = {data.nextWritable, data.start, lastBlock + 1 - data.start};
  data.length -= nextStart - data.start;
  data.start = nextStart;
  data.nextWritable = nextStart;
  // A second call now answers 2 instead of cutting the track again.
  dataTrack = -1;
  return 0;
}

std::wstring PowTrackUsage::Table(int32_t metadataTrack, int32_t dataTrackNumber,
                                  int32_t trailerTrack) const {
  return L"POW Track usage:   Nr | start  | length |  NWA   \n" +
         Row(L"Meta Data Track: #", metadataTrack, metadata) +
         Row(L"Data Track:      #", dataTrackNumber, data) +
         Row(L"Trailer Track:   #", trailerTrack, trailer);
}

}  // namespace udf
