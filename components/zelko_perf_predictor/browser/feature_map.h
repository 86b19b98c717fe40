// The features of one page load: name to value, ordered by name (byte-wise),
// in one contiguous sorted array since a page has a few dozen features and
// each update is one ordered lookup.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_FEATURE_MAP_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_FEATURE_MAP_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko_perf_predictor {

class FeatureMap {
 public:
  using Entry = std::pair<std::string, double>;

  FeatureMap();
  FeatureMap(std::initializer_list<Entry> entries);
  FeatureMap(const FeatureMap&);
  FeatureMap& operator=(const FeatureMap&);
  ~FeatureMap();

  std::optional<double> Find(std::string_view name) const;
  void Set(std::string_view name, double value);
  // Adds `delta` to the feature (an absent one starts at 0).
  void Add(std::string_view name, double delta);
  void Clear() { entries_.clear(); }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  // The entry of `name`, made with 0 when absent.
  double& Slot(std::string_view name);

  std::vector<Entry> entries_;
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_FEATURE_MAP_H_
