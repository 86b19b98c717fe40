/*
 * Keeps one process-wide list of scale factors, which the setter replaces as a whole and the other
 * functions read, so a reference obtained from the getter also shows later changes.
 */
#include "ui/base/resource/resource_scale_factor.h"

#include <algorithm>

namespace ui {
namespace {

std::vector<ResourceScaleFactor>& SupportedFactors() {
  // Never deleted, so it stays usable during process exit.
  static auto* factors =
      new std::vector<ResourceScaleFactor>{k100Percent, k200Percent};
  return *factors;
}

}  // namespace

const std::vector<ResourceScaleFactor>& GetSupportedResourceScaleFactors() {
  return SupportedFactors();
}

void SetSupportedResourceScaleFactors(std::vector<ResourceScaleFactor> factors) {
  SupportedFactors() = std::move(factors);
}

bool IsScaleFactorSupported(ResourceScaleFactor factor) {
  const auto& factors = SupportedFactors();
  return std::find(factors.begin(), factors.end(), factor) != factors.end();
}

}  // namespace ui
