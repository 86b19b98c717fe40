/*
 * Decides whether a caller may use a feature and, if not, which criterion turned it away. A simple
 * feature tests its criteria in a fixed order and returns the first failure, so the result names
 * one reason even when several apply; a complex feature asks its simple rows in turn. An empty
 * set, list or pattern set places no limit.
 */
#include "extensions/common/features/feature.h"

#include <utility>

#include "url/url_pattern.h"

namespace extensions {
namespace {

constexpr std::string_view kPermissionDependency = "permission:";

}  // namespace

SimpleFeature::SimpleFeature(std::string name) : Feature(std::move(name)) {}
SimpleFeature::~SimpleFeature() = default;

void SimpleFeature::set_matches(const std::vector<std::string>& patterns) {
  matches_.ClearPatterns();
  // The rows are the program's own: a pattern that does not parse is a
  // programming error, caught by the tests of the rows.
  [[maybe_unused]] bool parsed =
      matches_.Populate(patterns, URLPattern::SCHEME_ALL, /*allow_file_access=*/false, nullptr);
}

AvailabilityResult SimpleFeature::IsAvailable(const FeatureCaller& caller) const {
  const Extension* extension = caller.extension;
  if (!allowlist_.empty()) {
    // A caller without an extension cannot pass a non-empty allow-list, whatever its context.
    const bool granted = extension && ((component_extensions_auto_granted_ &&
                                        extension->is_component()) ||
                                       allowlist_.contains(extension->hashed_id()));
    if (!granted) {
      return AvailabilityResult::kNotFoundInAllowlist;
    }
  }
  if (!contexts_.empty() && !contexts_.contains(caller.context)) {
    return AvailabilityResult::kInvalidContext;
  }
  // A lower number is a less stable channel: a kBeta (3) row admits a kDev (2) caller and turns
  // away a kStable (4) one.
  if (static_cast<int>(caller.channel) > static_cast<int>(channel_)) {
    return AvailabilityResult::kUnsupportedChannel;
  }
  // Patterns speak of pages; an extension's own context is not asked.
  const bool page_context =
      caller.context == ContextType::kWebPage || caller.context == ContextType::kWebUi;
  if (page_context && !matches_.is_empty() && !matches_.MatchesURL(caller.url)) {
    return AvailabilityResult::kInvalidURL;
  }
  if (!extension_types_.empty() &&
      (!extension || !extension_types_.contains(extension->type()))) {
    return AvailabilityResult::kInvalidType;
  }
  // For "permission:ipfs" the permission looked up is "ipfs"; a caller without an extension holds
  // none and fails.
  for (const std::string& dependency : dependencies_) {
    if (dependency.starts_with(kPermissionDependency) &&
        (!extension ||
         !extension->HasAPIPermission(dependency.substr(kPermissionDependency.size())))) {
      return AvailabilityResult::kMissingDependency;
    }
  }
  return AvailabilityResult::kAvailable;
}

ComplexFeature::ComplexFeature(std::string name, std::vector<std::unique_ptr<SimpleFeature>> rows)
    : Feature(std::move(name)), rows_(std::move(rows)) {}
ComplexFeature::~ComplexFeature() = default;

AvailabilityResult ComplexFeature::IsAvailable(const FeatureCaller& caller) const {
  // Stays kNotPresent only when there are no rows. Otherwise the refusal of row 0 is reported, so
  // the order of the rows decides which reason a caller sees.
  AvailabilityResult first = AvailabilityResult::kNotPresent;
  for (size_t i = 0; i < rows_.size(); ++i) {
    AvailabilityResult result = rows_[i]->IsAvailable(caller);
    if (result == AvailabilityResult::kAvailable) {
      return result;
    }
    if (i == 0) {
      first = result;
    }
  }
  return first;
}

}  // namespace extensions
