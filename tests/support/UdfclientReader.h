#pragma once
#include <filesystem>

#include "support/ImageReaders.h"

// udfclient (UDFclient, a user-space UDF reader with its own ad-hoc shell) copies the whole
// content of the image's first volume into target, which it creates. The reader names the
// volume after its identifiers, so it is looked up first; a failed look-up or copy answers a
// non-zero exit code with what udfclient printed.
CommandResult ExtractUdfclient(const std::filesystem::path& image, const std::filesystem::path& target);
