// The display scale factors for which resource packs hold images.
#ifndef UI_BASE_RESOURCE_RESOURCE_SCALE_FACTOR_H_
#define UI_BASE_RESOURCE_RESOURCE_SCALE_FACTOR_H_

#include <vector>

namespace ui {

enum ResourceScaleFactor {
  kScaleFactorNone = 0,  // data that does not depend on the scale (strings)
  k100Percent,
  k200Percent,
  k300Percent,
  NUM_SCALE_FACTORS,
};

// The scale factors of this machine's displays; 100 % and 200 % unless a
// caller (tests, a display set-up) says otherwise.
const std::vector<ResourceScaleFactor>& GetSupportedResourceScaleFactors();
void SetSupportedResourceScaleFactors(std::vector<ResourceScaleFactor> factors);
bool IsScaleFactorSupported(ResourceScaleFactor factor);

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_SCALE_FACTOR_H_
