#pragma once

class IRecorder;

namespace udf {

// Whether the tracks of an image with reliability data are to be filled to their end: only for
// one drive model and firmware revision holding a DVD+RW (profile 26) whose disc status is not 3.
// A drive that does not answer one of the questions has no quirk.
bool HasTrackFillDriveQuirk(IRecorder* recorder);

}  // namespace udf
