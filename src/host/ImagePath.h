#pragma once
#include <optional>
#include <string>

class SourceRoot;

// Where the image goes, checked before anything is written: its folder must exist, it must not
// name a folder, and it must not lie inside the source folder, where the walk would take the
// image into itself.
struct ImagePath {
  // The image's path with its folder resolved; empty with a problem set when it is refused.
  std::string resolved;
  std::string problem;
};

ImagePath CheckImagePath(const std::string& imagePath, const SourceRoot& source);
