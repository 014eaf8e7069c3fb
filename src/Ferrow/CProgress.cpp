/*
 * Copies errors from the list ERRMyList gives into a temporary list, passing m_reportedErrors
 * along by pointer, and reports the copies one by one.
 */
#include "udfgen/CProgress.h"

#include <memory>

#include "vexaerr/CVexaErrorList.h"

void CProgress::ReportThreadErrors() {
  std::unique_ptr<CVexaErrorList> fresh(CreateVexaErrorList());
  if (!fresh) return;
  ERRMyList()->CopyErrorsTo(fresh.get(), &m_reportedErrors);
  uint64_t position = 0;
  fresh->GetHeadPosition(&position);
  while (position != 0) {
    CErrorClone clone;
    // GetNextPosition overwrites position, so the entry to fetch is remembered first.
    uint64_t current = position;
    fresh->GetNextPosition(&position);
    if (fresh->GetAt(clone, current)) ReportError(clone);
  }
}
