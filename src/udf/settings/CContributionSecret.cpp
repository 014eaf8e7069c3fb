#include "udf/settings/CContributionSecret.h"

#include <cstring>

CContributionSecret& CContributionSecret::operator=(const CContributionSecret& other) {
  if (this != &other) Assign(other.GetBytes());
  return *this;
}

CContributionSecret::~CContributionSecret() { Clear(); }

void CContributionSecret::Assign(const uint8_t* bytes) {
  Clear();
  if (!bytes) return;
  std::memcpy(m_bytes, bytes, kSize);
  m_present = true;
}

// Overwritten before the memory goes back, so that the secret does not outlive the object.
void CContributionSecret::Clear() {
  explicit_bzero(m_bytes, kSize);
  m_present = false;
}
