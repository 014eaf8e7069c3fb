/*
 * Plays the host's side of a compilation: a test fills in the public fields, hands the object to
 * the code under test, and afterwards reads what was asked. Most getters pass their field through
 * one logging helper, so the answer and the entry in calls come from the same place. Getters with
 * output parameters log first and then fill in the caller's objects. The pointers set here are
 * handed out as they are and never deleted, so the test must keep their targets alive.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "udfgen/ICompilation.h"
#include "udfgen/IPasswordString.h"
#include "udfgen/TechnologySettings.h"
#include "udfgen/VolumeIdRecord.h"

// A host compilation with scripted answers: a test sets the fields it needs; the others answer as
// a plain single-session UDF 1.02 compilation does. Every operation asked is logged by name.
class TestCompilation : public ICompilation {
 public:
  // Option 13 starts out answering 1; an option missing from the map answers 0. Assigning a new
  // map drops that entry, whereas options[5] = 2 keeps it.
  std::map<uint32_t, int> options{{13, 1}};
  uint32_t revisionIndex = 0;
  uint32_t partitionType = 0;
  uint32_t specialMode = 0;
  uint32_t multiSessionMode = 2;
  VolumeIdRecord volumeId;
  int allowsUnicodeLabels = 0;
  uint32_t mediaMask = 0;
  CFileSystemItem* rootItem = nullptr;
  CFileItem* dataListA = nullptr;
  CFileItem* dataListB = nullptr;
  CFileItem* msInfoFile = nullptr;
  CFileItem* vmsRollbackFile = nullptr;
  int32_t physicalPartitionStart = 0;
  int wantsIsoBridge = 0;
  uint32_t nextWritableAddress = 0;
  int layoutSizeAnswer = 0;

  bool technologyEnabled = false;
  TechnologySettings technologySettings;
  bool keysAvailable = true;
  KVLDRMServices::IPrivateKey* privateKey = nullptr;
  KVLDRMServices::IPublicKey* publicKey = nullptr;
  std::wstring label;
  // Passed straight to Assign; the default is an empty string rather than null.
  const wchar_t* password1 = L"";
  const wchar_t* password2 = L"";
  uint32_t* resultRecord = nullptr;

  // Operation names in the order of the calls, without arguments: asking for options 13 and 30
  // leaves two equal entries.
  std::vector<std::string> calls;
  std::vector<uint32_t> partitionStarts;

  int QueryOption(uint32_t option) override {
    calls.push_back("QueryOption");
    auto found = options.find(option);
    return found == options.end() ? 0 : found->second;
  }
  // The block goes to partitionStarts and not to calls, so a test that compares calls does not see
  // this operation; repeated calls append, in order.
  void SetPartitionStart(uint32_t block) override { partitionStarts.push_back(block); }
  // Leaves no entry in calls, and the size asked about is ignored.
  int CheckLayoutSize(uint64_t) override { return layoutSizeAnswer; }
  void OptionChanged(uint32_t) override { calls.push_back("OptionChanged"); }

  uint32_t GetRevisionIndex() override { return Logged("GetRevisionIndex", revisionIndex); }
  uint32_t GetPartitionType() override { return Logged("GetPartitionType", partitionType); }
  uint32_t GetSpecialMode() override { return Logged("GetSpecialMode", specialMode); }
  uint32_t GetMultiSessionMode() override {
    return Logged("GetMultiSessionMode", multiSessionMode);
  }
  void GetVolumeId(VolumeIdRecord* record) override {
    calls.push_back("GetVolumeId");
    // Only fields the test has set overwrite the record: a null name or a negative startSector
    // leaves what the caller put there. A startSector of 0 counts as set and is copied.
    if (volumeId.name) record->name = volumeId.name;
    if (volumeId.startSector >= 0) record->startSector = volumeId.startSector;
  }
  int AllowsUnicodeLabels() override { return Logged("AllowsUnicodeLabels", allowsUnicodeLabels); }
  uint32_t GetMediaMask() override { return Logged("GetMediaMask", mediaMask); }
  CFileSystemItem* GetRootItem() override { return Logged("GetRootItem", rootItem); }
  CFileItem* GetDataItemListA() override { return Logged("GetDataItemListA", dataListA); }
  CFileItem* GetDataItemListB() override { return Logged("GetDataItemListB", dataListB); }
  CFileItem* GetMSInfoFile() override { return Logged("GetMSInfoFile", msInfoFile); }
  CFileItem* GetVMSRollbackFile() override { return Logged("GetVMSRollbackFile", vmsRollbackFile); }
  int32_t GetPhysicalPartitionStart() override {
    return Logged("GetPhysicalPartitionStart", physicalPartitionStart);
  }
  int WantsISOBridge() override { return Logged("WantsISOBridge", wantsIsoBridge); }
  uint32_t GetNextWritableAddress() override {
    return Logged("GetNextWritableAddress", nextWritableAddress);
  }

  bool IsTechnologyEnabled() override { return Logged("IsTechnologyEnabled", technologyEnabled); }
  void GetTechnologySettings(TechnologySettings* settings) override {
    calls.push_back("GetTechnologySettings");
    *settings = technologySettings;
  }
  bool GetKeys(KVLDRMServices::IPrivateKey** privateOut, KVLDRMServices::IPublicKey** publicOut,
               std::wstring* labelOut) override {
    calls.push_back("GetKeys");
    // On refusal the three outputs stay untouched, though the call is already logged. With
    // keysAvailable true the answer is true even while both key pointers are null.
    if (!keysAvailable) return false;
    *privateOut = privateKey;
    *publicOut = publicKey;
    *labelOut = label;
    return true;
  }
  void GetPassword1(IPasswordString* password) override {
    calls.push_back("GetPassword1");
    password->Assign(password1);
  }
  void GetPassword2(IPasswordString* password) override {
    calls.push_back("GetPassword2");
    password->Assign(password2);
  }
  uint32_t* GetResultRecord() override { return Logged("GetResultRecord", resultRecord); }

 private:
  // T is deduced from the field, and the answer is taken by value before the entry is added, so it
  // is the field's value at the time of the call.
  template <class T>
  T Logged(const char* operation, T answer) {
    calls.push_back(operation);
    return answer;
  }
};
