#pragma once
#include <cstdint>

class CBuffer;
class ISessionObject;

// The target drive as the generator sees it.
class IRecorder {
 public:
  virtual ~IRecorder() = default;
  // The second output is the disc-type mask; 0 stands for 0x3000.
  virtual int GetMediaType(uint32_t* mediaType, uint32_t* discTypeMask) = 0;
  // Nonzero when the drive has the capability; for id 188 the block size.
  virtual uint32_t QueryCapability(uint32_t id, uint32_t argument1, uint32_t argument2) = 0;
  // 0 on success; the capacity in blocks is `second`, or `first` when `second` is 0.
  virtual int GetCapacity(uint64_t* first, uint64_t* second) = 0;
  virtual int GetSessionStart(uint32_t session, uint32_t* start) = 0;
  // 0 on success, -1086 when the property is not supported.
  virtual int GetProperty(uint32_t id, int32_t* pair) = 0;
  virtual int GetValue(uint32_t id, uint64_t* value) = 0;
  virtual int SetProperty(uint32_t id, void* object) = 0;
  virtual int SetOption(uint32_t id, uint32_t value) = 0;
  // A session object the caller deletes, or null.
  virtual ISessionObject* CreateSessionObject(uint32_t kind) = 0;
  // 0 on success, with the drive's text (id 1 product, 21 firmware revision, 35 vendor) in text,
  // at most size bytes with its terminator.
  virtual int GetInfoText(uint32_t id, char* text, uint32_t size) = 0;
  // 0 on success, with the profile of the medium (which 1: the current one).
  virtual int GetProfile(uint32_t* profile, uint32_t which) = 0;
  // 0 on success, with the status of the disc as the drive reports it (3: neither empty, appendable
  // nor complete, which a randomly writable disc answers).
  virtual int GetDiscStatus(uint32_t* status, uint32_t which) = 0;
  // Reads count sectors from firstSector into buffer, whose size in use the drive sets to the
  // bytes it read; 0 on success. A drive that cannot read answers -1086, not supported.
  virtual int ReadSectors(CBuffer* /*buffer*/, uint32_t /*firstSector*/, uint32_t /*count*/) {
    return -1086;
  }
};
