/*
 * Each type test asks the other through a member pointer; m_recursion ends the round trip with 0
 * when neither has an answer of its own.
 */
#include "udfgen/CItem.h"

int CItem::IsKindOf(uint32_t typeId) { return AskGuarded(&CItem::IsType, typeId); }

int CItem::IsType(uint32_t typeId) { return AskGuarded(&CItem::IsKindOf, typeId); }

int CItem::AskGuarded(int (CItem::*other)(uint32_t), uint32_t typeId) {
  if (m_recursion) return 0;
  m_recursion = 1;
  int answer = (this->*other)(typeId);
  m_recursion = 0;
  return answer;
}
