#include "components/psst/browser/core/psst_features.h"

namespace psst::features {

BASE_FEATURE(kZelkoPsst, "ZelkoPsst", base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace psst::features
