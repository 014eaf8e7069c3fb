#pragma once

namespace udf {

// Marks the structures that can be cut at an offset (composites, file extents); their SplitAt
// reads the flag and behaves as an uncuttable structure while it is clear.
class ISplitableStructure {
 protected:
  bool m_splittable = false;
};

}  // namespace udf
