#pragma once
#include <cstdint>

// The root of compilation items and transfer items. Hosts derive their items from it, so it
// lives wholly in this header: the generator library exports no code of its own.
class CItem {
 public:
  CItem() = default;
  CItem(const CItem&) = default;
  CItem& operator=(const CItem&) = default;
  virtual ~CItem() = default;

  // Each asks the other by default, so a class overrides one of the two; the recursion flag
  // makes a class that overrides neither answer 0.
  virtual int IsKindOf(uint32_t typeId) { return AskGuarded(&CItem::IsType, typeId); }
  virtual int IsType(uint32_t typeId) { return AskGuarded(&CItem::IsKindOf, typeId); }
  virtual const wchar_t* GetName() = 0;

 private:
  int AskGuarded(int (CItem::*other)(uint32_t), uint32_t typeId) {
    if (m_recursion) return 0;
    m_recursion = 1;
    int answer = (this->*other)(typeId);
    m_recursion = 0;
    return answer;
  }

  uint32_t m_recursion = 0;
};
