#pragma once

namespace udf {

// Whether text matches pattern, bytes compared as they are: '?' is any one character, '*' any
// run; "*.*" counts as "*". A literal run after a '*' is taken at its first occurrence, without
// trying later ones.
bool MatchesWildcard(const char* text, const char* pattern);

}  // namespace udf
