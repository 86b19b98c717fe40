// The feature rows of one kind (API rows, permission rows) by name. The API
// providers fill it once when the extensions client is made.
//
// Read-only after it is filled; any sequence.
#ifndef EXTENSIONS_COMMON_FEATURES_FEATURE_PROVIDER_H_
#define EXTENSIONS_COMMON_FEATURES_FEATURE_PROVIDER_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "extensions/common/features/feature.h"

namespace extensions {

class FeatureProvider {
 public:
  FeatureProvider();
  FeatureProvider(const FeatureProvider&) = delete;
  FeatureProvider& operator=(const FeatureProvider&) = delete;
  ~FeatureProvider();

  // A later row of the same name replaces the earlier one.
  void AddFeature(std::unique_ptr<Feature> feature);
  // Null when there is no row of that name.
  const Feature* GetFeature(std::string_view name) const;
  // The row that governs `name` ("namespace.function"): its own, else its
  // namespace's; null when neither exists.
  const Feature* GetGoverningFeature(std::string_view name) const;
  size_t size() const { return features_.size(); }

 private:
  std::map<std::string, std::unique_ptr<Feature>, std::less<>> features_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_FEATURES_FEATURE_PROVIDER_H_
