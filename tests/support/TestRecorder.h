#pragma once
#include <algorithm>
#include <cstring>

#include "portable/CBuffer.h"
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSessionObject.h"
#include "udfgen/IRecorder.h"

// A target drive with scripted answers: capabilities, properties and texts that a test does not
// set are absent; the options and properties the generator sets are recorded.
class TestRecorder : public IRecorder {
 public:
  uint32_t mediaType = 0;
  uint32_t discTypeMask = 0;
  std::map<uint32_t, uint32_t> capabilities;
  int capacityAnswer = 0;
  uint64_t capacityFirst = 0;
  uint64_t capacitySecond = 0;
  uint32_t sessionStart = 0;
  // Answers of GetProperty; an id not listed answers -1086, not supported.
  std::map<uint32_t, int> propertyAnswers;
  std::map<uint32_t, uint64_t> values;
  // The pair GetProperty hands back for an id (the layer break: last block of the first layer,
  // first of the second), and the ids asked with the pair's preloaded first value.
  std::map<uint32_t, std::pair<int32_t, int32_t>> propertyPairs;
  std::vector<std::pair<uint32_t, int32_t>> propertyQueries;
  std::map<uint32_t, std::string> infoTexts;
  int profileAnswer = -1;
  uint32_t profile = 0;
  int discStatusAnswer = -1;
  uint32_t discStatus = 0;

  // The medium whose tracks the session objects show; none: no session object.
  TestTrackMedium* trackMedium = nullptr;
  // What SetProperty answers.
  int setPropertyAnswer = 0;
  // ReadSectors fills sector s with the byte SectorByte(s); a readAnswer other than 0 fails the
  // read, and readLimit sectors (when not negative) make it short.
  int readAnswer = 0;
  int64_t readLimit = -1;
  std::vector<std::pair<uint32_t, uint32_t>> reads;
  static unsigned char SectorByte(uint32_t sector) { return static_cast<unsigned char>(sector * 7 + 1); }

  std::vector<std::pair<uint32_t, uint32_t>> optionsSet;
  std::vector<std::pair<uint32_t, void*>> propertiesSet;
  std::vector<uint32_t> infoTextsAsked;

  static constexpr int kNotSupported = -1086;

  int GetMediaType(uint32_t* type, uint32_t* mask) override {
    *type = mediaType;
    *mask = discTypeMask;
    return 0;
  }
  uint32_t QueryCapability(uint32_t id, uint32_t, uint32_t) override {
    auto found = capabilities.find(id);
    return found == capabilities.end() ? 0 : found->second;
  }
  int GetCapacity(uint64_t* first, uint64_t* second) override {
    if (capacityAnswer == 0) {
      *first = capacityFirst;
      *second = capacitySecond;
    }
    return capacityAnswer;
  }
  int GetSessionStart(uint32_t, uint32_t* start) override {
    *start = sessionStart;
    return 0;
  }
  int GetProperty(uint32_t id, int32_t* pair) override {
    if (pair) propertyQueries.emplace_back(id, pair[0]);
    auto found = propertyAnswers.find(id);
    const auto values = propertyPairs.find(id);
    if (pair && values != propertyPairs.end()) {
      pair[0] = values->second.first;
      pair[1] = values->second.second;
    }
    return found == propertyAnswers.end() ? kNotSupported : found->second;
  }
  int GetValue(uint32_t id, uint64_t* value) override {
    auto found = values.find(id);
    if (found == values.end()) return kNotSupported;
    *value = found->second;
    return 0;
  }
  int SetProperty(uint32_t id, void* object) override {
    propertiesSet.emplace_back(id, object);
    return setPropertyAnswer;
  }
  int ReadSectors(CBuffer* buffer, uint32_t first, uint32_t count) override {
    reads.emplace_back(first, count);
    if (readAnswer != 0) return readAnswer;
    const uint32_t delivered =
        readLimit >= 0 ? std::min<uint32_t>(count, static_cast<uint32_t>(readLimit)) : count;
    if (uint64_t{delivered} * 2048 > buffer->GetCapacity()) return -1;
    for (uint32_t sector = 0; sector < delivered; ++sector)
      std::memset(buffer->GetData() + sector * 2048, SectorByte(first + sector), 2048);
    buffer->SetSize(delivered * 2048);
    return 0;
  }
  int SetOption(uint32_t id, uint32_t value) override {
    optionsSet.emplace_back(id, value);
    return 0;
  }
  ISessionObject* CreateSessionObject(uint32_t) override {
    return trackMedium ? new TestSessionObject(*trackMedium) : nullptr;
  }
  int GetInfoText(uint32_t id, char* text, uint32_t size) override {
    infoTextsAsked.push_back(id);
    auto found = infoTexts.find(id);
    if (found == infoTexts.end() || size == 0) return -1;
    const size_t copied = found->second.copy(text, size - 1);
    text[copied] = 0;
    return 0;
  }
  int GetProfile(uint32_t* out, uint32_t) override {
    if (profileAnswer == 0) *out = profile;
    return profileAnswer;
  }
  int GetDiscStatus(uint32_t* out, uint32_t) override {
    if (discStatusAnswer == 0) *out = discStatus;
    return discStatusAnswer;
  }
};
