// Features of the request helper.
#ifndef COMPONENTS_API_REQUEST_HELPER_FEATURES_H_
#define COMPONENTS_API_REQUEST_HELPER_FEATURES_H_

#include "base/feature_list.h"

namespace api_request_helper::features {

// Parse replies in process with the JSON reader on a background sequence;
// when off, through the data decoder.
BASE_DECLARE_FEATURE(kUseZelkoJSONSanitizer);

}  // namespace api_request_helper::features

#endif  // COMPONENTS_API_REQUEST_HELPER_FEATURES_H_
