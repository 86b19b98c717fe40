// The page graph's feature switch, off by default.
#ifndef COMPONENTS_PAGE_GRAPH_COMMON_FEATURES_H_
#define COMPONENTS_PAGE_GRAPH_COMMON_FEATURES_H_

#include "base/feature_list.h"

BASE_DECLARE_FEATURE(kPageGraph);

#endif  // COMPONENTS_PAGE_GRAPH_COMMON_FEATURES_H_
