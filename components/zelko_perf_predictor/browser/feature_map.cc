/*
 * Keeps features in a vector sorted by name, so that one binary search serves both reads and
 * writes.
 */
#include "components/zelko_perf_predictor/browser/feature_map.h"

#include <algorithm>

namespace zelko_perf_predictor {
namespace {

bool NameLess(const FeatureMap::Entry& entry, std::string_view name) {
  return std::string_view(entry.first) < name;
}

}  // namespace

FeatureMap::FeatureMap() = default;

// Goes through Set, so the list may come in any order, and the last value wins for a repeated
// name.
FeatureMap::FeatureMap(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) {
    Set(entry.first, entry.second);
  }
}

FeatureMap::FeatureMap(const FeatureMap&) = default;
FeatureMap& FeatureMap::operator=(const FeatureMap&) = default;
FeatureMap::~FeatureMap() = default;

std::optional<double> FeatureMap::Find(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name, NameLess);
  if (it == entries_.end() || it->first != name) {
    return std::nullopt;
  }
  return it->second;
}

double& FeatureMap::Slot(std::string_view name) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name, NameLess);
  if (it == entries_.end() || it->first != name) {
    // `it` is the first entry not less than `name`, so inserting there keeps the order: "b" lands
    // between "a" and "c". Insertion can move the entries, so the callers use Slot's reference at
    // once and do not keep it.
    it = entries_.insert(it, Entry(std::string(name), 0.0));
  }
  return it->second;
}

void FeatureMap::Set(std::string_view name, double value) {
  Slot(name) = value;
}

void FeatureMap::Add(std::string_view name, double delta) {
  Slot(name) += delta;
}

}  // namespace zelko_perf_predictor
