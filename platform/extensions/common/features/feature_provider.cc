/*
 * Stores feature rows by name and finds the row for a name, falling back from a function to its
 * namespace.
 */
#include "extensions/common/features/feature_provider.h"

#include <utility>

namespace extensions {

FeatureProvider::FeatureProvider() = default;
FeatureProvider::~FeatureProvider() = default;

void FeatureProvider::AddFeature(std::unique_ptr<Feature> feature) {
  std::string name = feature->name();
  features_[std::move(name)] = std::move(feature);
}

const Feature* FeatureProvider::GetFeature(std::string_view name) const {
  auto it = features_.find(name);
  return it == features_.end() ? nullptr : it->second.get();
}

const Feature* FeatureProvider::GetGoverningFeature(std::string_view name) const {
  if (const Feature* own = GetFeature(name)) {
    return own;
  }
  // Only the last part is cut, and only once: "a.b.c" falls back to "a.b" but not to "a".
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? nullptr : GetFeature(name.substr(0, dot));
}

}  // namespace extensions
