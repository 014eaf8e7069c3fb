/*
 * Joins the pieces in call order and adds no separator, so callers supply their own.
 */
#include "Ferrow/CStrollingString.h"

void CStrollingString::Append(const wchar_t* text) {
  if (text) m_text += text;
}
