#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "kelvane/services/IPasswordQuality.h"

namespace PasswordQuality {

// Rates a password by the variety of its character classes, its length and how predictable
// its characters are (runs within a class, neighbours in a class, repeats).
class CPasswordQuality : public KVLDRMServices::IPasswordQuality {
 public:
  CPasswordQuality() = default;

  // Builds the eight classes and takes the length a full score is measured against; 1.
  int InitClasses(int32_t referenceLength);

  int RatePassword(const char16_t* password, double* quality, uint32_t* level, int32_t longPassword) override;
  int GetLevelThreshold(uint32_t level, double* threshold) override;

  // 1 with the class and the position in it of the first class that holds the code unit; 0
  // (both outputs 0) when none does.
  int FindCharacter(char16_t unit, int32_t* characterClass, int32_t* position) const;
  int FindInClass(char16_t unit, int32_t characterClass, int32_t* position) const;

 private:
  struct Score {
    double perReferenceLength;
    double perActualLength;
  };
  Score Evaluate(const char16_t* password, size_t length) const;

  static constexpr int kMaximumClasses = 16;
  int32_t m_referenceLength = 0;
  int32_t m_classCount = 0;
  std::array<int32_t, 256> m_classSizes{};
  int32_t m_totalCharacters = 0;
  std::array<std::array<char16_t, 256>, kMaximumClasses> m_classTables{};
  double m_level1Threshold = 0.6;
  double m_level2Threshold = 0.7;
};

}  // namespace PasswordQuality

namespace KVLDRMServices {
// Set up with a reference length of 16; null when it cannot be allocated.
IPasswordQuality* CreatePasswordQuality();
}  // namespace KVLDRMServices
