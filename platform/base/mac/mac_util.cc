/*
 * Reports the macOS version, which a scoped object can override for a test.
 */
#include "base/mac/mac_util.h"

#include <atomic>

namespace base::mac {
namespace {

// The release the stand-in models.
constexpr int kModelledVersion = 150000;

// Zero means no override is set.
std::atomic<int> g_version_for_testing{0};

}  // namespace

int MacOSVersion() {
  const int for_testing = g_version_for_testing.load(std::memory_order_relaxed);
  return for_testing ? for_testing : kModelledVersion;
}

int MacOSMajorVersion() {
  return MacOSVersion() / 10000;
}

ScopedMacOSVersionForTesting::ScopedMacOSVersionForTesting(int version)
    : previous_(g_version_for_testing.exchange(version)) {}

ScopedMacOSVersionForTesting::~ScopedMacOSVersionForTesting() {
  g_version_for_testing.store(previous_);
}

}  // namespace base::mac
