#include "base/apple/bundle_locations.h"

#include <utility>

namespace base::apple {
namespace {

struct BundleLocations {
  std::string framework_bundle_path;
  std::string base_bundle_id;
};

BundleLocations& Locations() {
  static BundleLocations* locations = new BundleLocations();
  return *locations;
}

}  // namespace

const std::string& FrameworkBundlePath() {
  return Locations().framework_bundle_path;
}

void SetOverrideFrameworkBundlePath(std::string path) {
  Locations().framework_bundle_path = std::move(path);
}

const std::string& BaseBundleID() { return Locations().base_bundle_id; }

void SetBaseBundleID(std::string bundle_id) {
  Locations().base_bundle_id = std::move(bundle_id);
}

}  // namespace base::apple
