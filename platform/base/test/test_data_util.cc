/*
 * Looks up the source and build roots in the environment on each call; an empty variable counts as
 * unset and yields the compiled-in path.
 */
#include "base/test/test_data_util.h"

#include <cstdlib>

namespace base::test {
namespace {

std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

std::string SourceRoot() {
  return FromEnvironment("TALVEX_SOURCE_DIR", TALVEX_SOURCE_DIR_DEFAULT);
}

std::string BuildRoot() {
  return FromEnvironment("TALVEX_BUILD_DIR", TALVEX_BUILD_DIR_DEFAULT);
}

}  // namespace base::test
