#pragma once
#include "host/FolderContents.h"

// A DVD-Video disc holds the files of its VIDEO_TS folder in play order, each title set's
// information file first and its backup last, where the information files say; the generator
// places files in data-list order. This puts the VIDEO_TS files at the head of the data list in
// that order: VIDEO_TS.IFO, VIDEO_TS.VOB, VIDEO_TS.BUP, then for each title set nn VTS_nn_0.IFO,
// VTS_nn_0.VOB, VTS_nn_1.VOB ... VTS_nn_9.VOB, VTS_nn_0.BUP. Other files follow in their order.
void PutDvdVideoFilesInPlayOrder(FolderContents& contents);
