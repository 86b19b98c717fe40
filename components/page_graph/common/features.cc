/*
 * Defines the feature object that the header declares for other code.
 */
#include "components/page_graph/common/features.h"

BASE_FEATURE(kPageGraph, "PageGraph", base::FEATURE_DISABLED_BY_DEFAULT);
