#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "vexaerr/CErrorClone.h"

// An ordered list of error copies. Positions are 1-based; 0 means none.
class CVexaErrorList {
 public:
  CVexaErrorList() = default;
  CVexaErrorList(const CVexaErrorList&) = delete;
  CVexaErrorList& operator=(const CVexaErrorList&) = delete;
  virtual ~CVexaErrorList() = default;

  // The first entry's position, 0 for an empty list.
  virtual void GetHeadPosition(uint64_t* position) const;
  // Answers the entry at *position and moves *position to the next one (0 after the last);
  // null when *position names no entry.
  virtual const CErrorClone* GetNextPosition(uint64_t* position) const;
  // Copies the entry at position into clone; nonzero when there is one.
  virtual int GetAt(CErrorClone& clone, uint64_t position) const;
  // Copies the entries after the first *copied ones to target and sets *copied to the count
  // copied so far, so that repeated calls pass on only what was added in between.
  virtual void CopyErrorsTo(CVexaErrorList* target, int64_t* copied) const;
  virtual void CopyErrorsTo(CVexaErrorList* target) const;

  void Add(const IVexaError& error);
  size_t GetCount() const;
  void RemoveAll();

 private:
  std::vector<CErrorClone> Snapshot(size_t first) const;
  void Append(std::vector<CErrorClone>&& entries);

  mutable std::mutex m_mutex;
  std::vector<CErrorClone> m_entries;
};

// The calling thread's list: a registered worker's own list, else one that the thread keeps.
CVexaErrorList* ERRMyList();
// A new empty list, owned by the caller, or null.
CVexaErrorList* CreateVexaErrorList();
// Keeps a copy of error in the calling thread's list and answers error itself.
const IVexaError& ERRAdd(const IVexaError& error);
