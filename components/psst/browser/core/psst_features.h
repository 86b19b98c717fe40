// The switch of PSST (per-site scripts that adjust a site's own privacy
// settings). Off by default.
#ifndef COMPONENTS_PSST_BROWSER_CORE_PSST_FEATURES_H_
#define COMPONENTS_PSST_BROWSER_CORE_PSST_FEATURES_H_

#include "base/feature_list.h"

namespace psst::features {

BASE_DECLARE_FEATURE(kZelkoPsst);

}  // namespace psst::features

#endif  // COMPONENTS_PSST_BROWSER_CORE_PSST_FEATURES_H_
