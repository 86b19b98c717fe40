/*
 * Defines the feature switch, which is off unless enabled explicitly.
 */
#include "components/request_otr/browser/request_otr_features.h"

namespace request_otr::features {

BASE_FEATURE(kZelkoRequestOTRTab, "ZelkoRequestOTRTab", base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace request_otr::features
