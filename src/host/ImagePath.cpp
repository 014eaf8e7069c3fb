/*
 * Splits the image's path at its last slash, resolves the folder alone and joins the name back on,
 * so that the result can be compared with the source folder before it is accepted.
 */
#include "host/ImagePath.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/SourceRoot.h"

namespace {

ImagePath Refused(std::string problem) { return {std::string(), std::move(problem)}; }

bool IsInside(const std::string& path, const std::string& folder) {
  // The added slash keeps "/data2/x.iso" from counting as inside "/data"; the root already ends in
  // one.
  const std::string prefix = folder == "/" ? folder : folder + "/";
  return path == folder || path.rfind(prefix, 0) == 0;
}

}  // namespace

ImagePath CheckImagePath(const std::string& imagePath, const SourceRoot& source) {
  const size_t slash = imagePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : imagePath.substr(0, slash);
  const std::string name = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return Refused(imagePath + ": names a folder, not an image file");
  // Only the folder is resolved, since realpath fails on a file that does not exist yet.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr), &std::free);
  if (!resolved) return Refused("cannot write " + imagePath + ": " + std::strerror(errno));
  const std::string path = std::string(resolved.get()) + (std::strcmp(resolved.get(), "/") == 0 ? "" : "/") + name;
  if (IsInside(path, source.Path())) {
    return Refused("the image " + imagePath + " would lie inside the source folder " + source.Path() +
                   "; write it elsewhere");
  }
  struct stat status {};
  // A failing stat is no refusal: a new image has nothing there to find.
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    return Refused(imagePath + ": is a folder, not an image file");
  }
  return {path, std::string()};
}
