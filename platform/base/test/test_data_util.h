// Locations of committed test data and of the build tree, for tests.
#ifndef BASE_TEST_TEST_DATA_UTIL_H_
#define BASE_TEST_TEST_DATA_UTIL_H_

#include <string>

namespace base::test {

// The source tree's root ("TALVEX_SOURCE_DIR", set by CTest; falls back to
// the path compiled in).
std::string SourceRoot();

// The build tree's root ("TALVEX_BUILD_DIR", set by CTest).
std::string BuildRoot();

}  // namespace base::test

#endif  // BASE_TEST_TEST_DATA_UTIL_H_
