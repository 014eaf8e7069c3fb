#pragma once
#include <string>

class CISOTransferItem;

// Streams the item's image into a file the way a host reads a transfer item; runs of zeros are
// left as holes, so a large sparse image costs no disk space. Answers the bytes read, or -1
// when a read failed.
int64_t StreamImageToFile(CISOTransferItem& item, const std::string& path);
