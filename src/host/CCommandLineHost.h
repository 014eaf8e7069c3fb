#pragma once
#include "udfgen/IGeneratorHost.h"

// The host object that the generator's prepare receives. The command line has no generator of
// its own to couple behind the image, so its generator side prepares nothing and lists no items.
class CCommandLineHost : public IGeneratorHost {
 public:
  explicit CCommandLineHost(ICompilation* compilation) : m_compilation(compilation) {}

  ICompilation* GetCompilation() override { return m_compilation; }
  IGeneratorHost* GetSecondaryHost() override { return nullptr; }
  int QueryOption(uint32_t) override { return 0; }
  int WantsSeparateTracks() override { return 0; }
  void SetGeneratedLength(uint64_t, uint32_t) override {}

  int Prepare(CProgress*, IGeneratorHost*, uint32_t, RecorderList*) override { return 0; }
  int ForwardSecondary(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
  int GetState() override { return 0; }
  IDataTrack* GetDataTrack() override { return nullptr; }
  CTransferItem* GetTransferItem(uint32_t) override { return nullptr; }
  int QuerySecondaryFlag() override { return 0; }
  void Abort() override {}

 private:
  ICompilation* m_compilation;
};
