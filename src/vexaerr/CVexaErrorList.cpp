/*
 * Stores clones of errors behind a mutex and gives each thread a list to report to. ERRAdd files
 * an error in the list that ERRMyList picks, the current worker's if there is one, else the
 * thread's own. Iteration uses positions counted from 1, with 0 as the end.
 */
#include "vexaerr/CVexaErrorList.h"

#include <new>

#include "vexaerr/WorkerThread.h"

void CVexaErrorList::GetHeadPosition(uint64_t* position) const {
  if (!position) return;
  std::lock_guard lock(m_mutex);
  *position = m_entries.empty() ? 0 : 1;
}

// Returns the entry at the position and moves on: with three entries the position runs 1, 2, 3,
// then 0. The pointer refers to the list's own entry, so it ends with RemoveAll.
const CErrorClone* CVexaErrorList::GetNextPosition(uint64_t* position) const {
  if (!position) return nullptr;
  std::lock_guard lock(m_mutex);
  if (*position == 0 || *position > m_entries.size()) {
    *position = 0;
    return nullptr;
  }
  const CErrorClone* entry = &m_entries[*position - 1];
  *position = *position < m_entries.size() ? *position + 1 : 0;
  return entry;
}

int CVexaErrorList::GetAt(CErrorClone& clone, uint64_t position) const {
  std::lock_guard lock(m_mutex);
  if (position == 0 || position > m_entries.size()) return 0;
  clone = m_entries[position - 1];
  return 1;
}

// On entry copied tells how many entries to skip, on return how many are covered: 2 with five
// entries here appends the last three and becomes 5. Null or a negative count starts at the first.
void CVexaErrorList::CopyErrorsTo(CVexaErrorList* target, int64_t* copied) const {
  if (!target || target == this) return;
  size_t first = copied && *copied > 0 ? static_cast<size_t>(*copied) : 0;
  // The snapshot releases this list's mutex before Append takes the target's. Holding both could
  // deadlock two threads copying in opposite directions.
  std::vector<CErrorClone> entries = Snapshot(first);
  if (copied) *copied = static_cast<int64_t>(first + entries.size());
  target->Append(std::move(entries));
}

void CVexaErrorList::CopyErrorsTo(CVexaErrorList* target) const { CopyErrorsTo(target, nullptr); }

void CVexaErrorList::Add(const IVexaError& error) {
  // Cloned before locking, so the calls into the error object run without the mutex held.
  CErrorClone clone(error);
  std::lock_guard lock(m_mutex);
  m_entries.push_back(std::move(clone));
}

size_t CVexaErrorList::GetCount() const {
  std::lock_guard lock(m_mutex);
  return m_entries.size();
}

void CVexaErrorList::RemoveAll() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
}

std::vector<CErrorClone> CVexaErrorList::Snapshot(size_t first) const {
  std::lock_guard lock(m_mutex);
  if (first >= m_entries.size()) return {};
  return {m_entries.begin() + static_cast<std::ptrdiff_t>(first), m_entries.end()};
}

void CVexaErrorList::Append(std::vector<CErrorClone>&& entries) {
  std::lock_guard lock(m_mutex);
  for (CErrorClone& entry : entries) m_entries.push_back(std::move(entry));
}

CVexaErrorList* ERRMyList() {
  thread_local CVexaErrorList threadList;
  CVexaErrorList* workerList = CurrentWorkerErrorList();
  return workerList ? workerList : &threadList;
}

// Gives null instead of throwing when memory for the list runs out.
CVexaErrorList* CreateVexaErrorList() { return new (std::nothrow) CVexaErrorList; }

// Hands back the same error, not the stored clone, so the call can stand inside a larger
// expression.
const IVexaError& ERRAdd(const IVexaError& error) {
  ERRMyList()->Add(error);
  return error;
}
