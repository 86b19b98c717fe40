// The switch of request-off-the-record.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_FEATURES_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_FEATURES_H_

#include "base/feature_list.h"

namespace request_otr::features {

BASE_DECLARE_FEATURE(kZelkoRequestOTRTab);

}  // namespace request_otr::features

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_FEATURES_H_
