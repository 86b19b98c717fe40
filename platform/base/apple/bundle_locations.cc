/*
 * Keeps two bundle paths and an identifier in one process-wide record behind one mutex. Each
 * getter returns a copy made while the lock is held, so a later setter cannot change what a caller
 * already has.
 */
#include "base/apple/bundle_locations.h"

#include <mutex>
#include <utility>

namespace base::apple {
namespace {

struct BundleLocations {
  std::mutex lock;
  FilePath framework_bundle_path;
  FilePath outer_bundle_path;
  std::string base_bundle_id;
};

BundleLocations& Locations() {
  // Made on first use and never deleted, so code that runs during static destruction can still
  // take the lock and read the values.
  static BundleLocations* locations = new BundleLocations();
  return *locations;
}

}  // namespace

FilePath FrameworkBundlePath() {
  std::lock_guard<std::mutex> hold(Locations().lock);
  return Locations().framework_bundle_path;
}

void SetOverrideFrameworkBundlePath(const FilePath& path) {
  std::lock_guard<std::mutex> hold(Locations().lock);
  Locations().framework_bundle_path = path;
}

FilePath OuterBundlePath() {
  std::lock_guard<std::mutex> hold(Locations().lock);
  return Locations().outer_bundle_path;
}

void SetOverrideOuterBundlePath(const FilePath& path) {
  std::lock_guard<std::mutex> hold(Locations().lock);
  Locations().outer_bundle_path = path;
}

std::string BaseBundleID() {
  std::lock_guard<std::mutex> hold(Locations().lock);
  return Locations().base_bundle_id;
}

void SetBaseBundleID(std::string bundle_id) {
  std::lock_guard<std::mutex> hold(Locations().lock);
  Locations().base_bundle_id = std::move(bundle_id);
}

}  // namespace base::apple
