#include "kelvane/services/CPasswordQuality.h"

#include <algorithm>
#include <new>
#include <cstring>
#include <vector>

namespace PasswordQuality {
namespace {

// Each row in ascending code order, which the search relies on; the last is the double quote,
// the apostrophe, the grave accent and the acute accent (U+00B4).
const char* const kClassRows[] = {
    "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "*+-/<=>", "!,.:;?", "()[]{}", "0123456789",
    "#$%&@\\^_|~", "\"'`\xB4",
};

constexpr int kFullWeight = 10;
constexpr int kPenalty = 2;
constexpr double kMinimumGain = 0.5;
constexpr size_t kLengthForFullFactor = 60;

// Characters whose codes differ only in bit 4 share one repetition counter ("a" and "q", "1"
// and "!"). Every class character lies below 256, the acute accent included.
size_t RepetitionIndex(char16_t unit) { return unit & 0xEF; }

}  // namespace

int CPasswordQuality::InitClasses(int32_t referenceLength) {
  m_classSizes.fill(0);
  m_totalCharacters = 0;
  m_classCount = 0;
  for (const char* row : kClassRows) {
    auto& table = m_classTables[static_cast<size_t>(m_classCount)];
    const size_t size = std::strlen(row);
    for (size_t i = 0; i < size; ++i) table[i] = static_cast<unsigned char>(row[i]);
    m_classSizes[static_cast<size_t>(m_classCount)] = static_cast<int32_t>(size);
    m_totalCharacters += static_cast<int32_t>(size);
    ++m_classCount;
  }
  m_referenceLength = referenceLength;
  return 1;
}

int CPasswordQuality::FindInClass(char16_t unit, int32_t characterClass, int32_t* position) const {
  *position = 0;
  if (characterClass < 0 || characterClass >= m_classCount) return 0;
  const auto& table = m_classTables[static_cast<size_t>(characterClass)];
  const auto end = table.begin() + m_classSizes[static_cast<size_t>(characterClass)];
  const auto found = std::lower_bound(table.begin(), end, unit);
  if (found == end || *found != unit) return 0;
  *position = static_cast<int32_t>(found - table.begin());
  return 1;
}

int CPasswordQuality::FindCharacter(char16_t unit, int32_t* characterClass, int32_t* position) const {
  for (int32_t k = 0; k < m_classCount; ++k) {
    if (FindInClass(unit, k, position)) {
      *characterClass = k;
      return 1;
    }
  }
  *characterClass = 0;
  *position = 0;
  return 0;
}

CPasswordQuality::Score CPasswordQuality::Evaluate(const char16_t* password, size_t length) const {
  struct Placed {
    int32_t characterClass;
    int32_t position;
  };
  std::vector<Placed> placed;  // the class characters so far, in password order
  std::vector<int32_t> history;
  placed.reserve(length);
  history.reserve(length);
  std::array<uint32_t, kMaximumClasses> accepted{};
  std::array<uint32_t, 256> repeats{};
  double sum = 0.0;

  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = password[i];
    int32_t k = 0, p = 0;
    if (!FindCharacter(unit, &k, &p)) continue;
    const auto kk = static_cast<size_t>(k);
    int weight = accepted[kk] >= 6 ? kFullWeight - kPenalty : kFullWeight;
    if (accepted[kk] >= 3) {
      // Neighbours: earlier characters of the class at most three places before this one,
      // counting forward through the class with wrap-around.
      int neighbours = 0;
      for (const Placed& earlier : placed) {
        if (earlier.characterClass != k) continue;
        int32_t distance = p - earlier.position;
        if (distance < 0) distance += m_classSizes[kk];
        if (distance <= 3) ++neighbours;
      }
      if (neighbours >= 3) weight -= kPenalty;
      weight -= kPenalty;
    }
    if (history.size() >= 3 && history[history.size() - 1] == k && history[history.size() - 2] == k)
      weight -= kPenalty;
    if (repeats[RepetitionIndex(unit)] >= 3) weight -= kPenalty;

    placed.push_back({k, p});
    history.push_back(k);
    ++accepted[kk];
    ++repeats[RepetitionIndex(unit)];
    sum += weight > 0 ? weight : kMinimumGain;
  }

  int32_t used = 0;
  for (int32_t k = 0; k < m_classCount; ++k)
    if (accepted[static_cast<size_t>(k)] > 0) used += m_classSizes[static_cast<size_t>(k)];
  const double variety = static_cast<double>(used) / m_totalCharacters;
  const double lengthFactor =
      length < kLengthForFullFactor ? static_cast<double>(length) / kLengthForFullFactor : 1.0;
  const double factor = lengthFactor <= variety ? variety : (variety + lengthFactor) / 2;
  const double perReference = sum * factor / (10.0 * m_referenceLength);
  return {perReference, perReference * m_referenceLength / static_cast<double>(length)};
}

int CPasswordQuality::RatePassword(const char16_t* password, double* quality, uint32_t* level,
                                   int32_t longPassword) {
  if (!password || !quality || !level) return 0;
  size_t length = 0;
  while (password[length] != 0) ++length;
  if (length == 0) return 0;
  const Score score = Evaluate(password, length);
  double value = longPassword && length > static_cast<size_t>(m_referenceLength) ? score.perActualLength
                                                                                   : score.perReferenceLength;
  value = std::min(value, 1.0);
  *quality = value;
  *level = value >= m_level2Threshold ? 2 : value >= m_level1Threshold ? 1 : 0;
  return 1;
}

int CPasswordQuality::GetLevelThreshold(uint32_t level, double* threshold) {
  if (!threshold) return 0;
  *threshold = level == 0 ? 0.0 : level == 1 ? m_level1Threshold : m_level2Threshold;
  return 1;
}

}  // namespace PasswordQuality

namespace KVLDRMServices {
IPasswordQuality* CreatePasswordQuality() {
  auto* quality = new (std::nothrow) PasswordQuality::CPasswordQuality();
  if (quality) quality->InitClasses(16);
  return quality;
}
}  // namespace KVLDRMServices
