#include "components/api_request_helper/features.h"

namespace api_request_helper::features {

BASE_FEATURE(kUseZelkoJSONSanitizer, "UseZelkoJSONSanitizer", base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace api_request_helper::features
