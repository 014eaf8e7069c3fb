#pragma once
#include "host/EarlierSession.h"
#include "host/FolderContents.h"

class SourceRoot;

// Puts into the source folder's tree every file and folder of the earlier session that the
// folder does not have at the same path: a folder of both is merged, an entry of the folder
// replaces the earlier one of its name. The kept files refer to their recorded data and are in
// no data list; kept folders are built again. Answers the number of files kept.
uint64_t MergeEarlierSession(const RecordedNode& earlierRoot, FolderContents& contents,
                             const SourceRoot& root);
