#pragma once

class CProgress;
class ICompilation;
class RecorderList;

// What the ISO 9660 bridge needs from the prepare to run the ISO 9660 writer over the same
// compilation; none of it is owned.
struct ISOBridgeSource {
  CProgress* progress = nullptr;
  ICompilation* compilation = nullptr;
  RecorderList* recorders = nullptr;
};
