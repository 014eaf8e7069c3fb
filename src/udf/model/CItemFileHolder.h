#pragma once
#include <cstdint>
#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>
#include <functional>
#include <memory>
#include <string>

class CFileItem;
class PFile;

namespace udf {

// Keeps the data file of one host item open across the ranges that the file-item sources of an
// image write one after the other, so that a file cut into several ranges is opened once. The
// held file belongs to one item: a range of another item opens that item's file instead. No
// lock: the sources that share a holder are written from one thread at a time. Every data source
// of an image shares one, so the count sits in the holder and a source's share takes one word.
class CItemFileHolder
    : public boost::intrusive_ref_counter<CItemFileHolder, boost::thread_safe_counter> {
 public:
  using Shared = boost::intrusive_ptr<CItemFileHolder>;
  static Shared MakeShared() { return Shared(new CItemFileHolder); }

  CItemFileHolder();
  CItemFileHolder(const CItemFileHolder&) = delete;
  CItemFileHolder& operator=(const CItemFileHolder&) = delete;
  ~CItemFileHolder();

  // The item's file positioned at pos, opened anew when none or another item's is held, or when
  // the item's data are read from the start again; null (with a transfer file error on the list)
  // when it cannot be opened or positioned. origin names the file in errors; it is asked only
  // for an error, since making the name costs more than reading a small file from memory.
  using Origin = std::function<std::wstring()>;
  PFile* Acquire(CFileItem* item, int64_t pos, const Origin& origin);
  // Ends the range that Acquire began. The file stays for the item's next range, unless the range
  // failed or reached the end of the item's data.
  void Release(bool succeeded, int64_t rangeEnd);

  // The item whose file is held, or null.
  CFileItem* GetHeldItem() const { return m_file ? m_item : nullptr; }

 private:
  bool Open(CFileItem* item, const Origin& origin);
  void CheckSize(const Origin& origin);
  void Drop();

  CFileItem* m_item = nullptr;
  std::unique_ptr<PFile> m_file;
};

}  // namespace udf
