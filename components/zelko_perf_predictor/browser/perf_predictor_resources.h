// Resources of the performance predictor in the product's resource pack
// ("zelko_resources.pak").
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_RESOURCES_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_RESOURCES_H_

namespace zelko_perf_predictor {

// The named third parties and their host names, as JSON.
inline constexpr int IDR_THIRD_PARTY_ENTITIES_JSON = 43100;

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_RESOURCES_H_
