// Who may use an API, a function or a permission: a feature row. A simple
// row admits a caller when every criterion it sets holds: the extension is
// on its allow-list (component extensions pass unless that is switched
// off), the caller's context is one of its contexts, the release channel is
// at least as unstable as the row's, a page caller's URL (web page or web
// UI contexts) matches its patterns, the extension is of one of its types and every
// "permission:<name>" dependency is a permission the extension holds. A
// complex row is a list of simple rows under one name, available when any
// of them is.
//
// Built once per process, then read-only; any sequence.
#ifndef EXTENSIONS_COMMON_FEATURES_FEATURE_H_
#define EXTENSIONS_COMMON_FEATURES_FEATURE_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "extensions/common/extension.h"
#include "url/gurl.h"
#include "url/url_pattern_set.h"

namespace extensions {

// Where a caller runs. The numbers cross the message pipe.
enum class ContextType {
  kPrivilegedExtension = 0,
  kUnprivilegedExtension = 1,
  kContentScript = 2,
  kWebPage = 3,
  kWebUi = 4,
};

// Release channels, most unstable first: a row of a channel is available
// on it and on every less stable one.
enum class Channel { kUnknown = 0, kCanary = 1, kDev = 2, kBeta = 3, kStable = 4 };

enum class AvailabilityResult {
  kAvailable,
  kNotFoundInAllowlist,
  kInvalidContext,
  kUnsupportedChannel,
  kInvalidURL,
  kInvalidType,
  kMissingDependency,
  kNotPresent,
};

// Who is asking.
struct FeatureCaller {
  // Null for a page (web UI) that is no extension's.
  const Extension* extension = nullptr;
  ContextType context = ContextType::kWebPage;
  GURL url;
  Channel channel = Channel::kStable;
};

class Feature {
 public:
  explicit Feature(std::string name) : name_(std::move(name)) {}
  virtual ~Feature() = default;
  const std::string& name() const { return name_; }
  virtual AvailabilityResult IsAvailable(const FeatureCaller& caller) const = 0;

 private:
  const std::string name_;
};

class SimpleFeature : public Feature {
 public:
  explicit SimpleFeature(std::string name);
  ~SimpleFeature() override;

  // Upper-case hexadecimal SHA-1 identifiers; empty admits any extension.
  void set_allowlist(std::set<std::string> hashed_ids) { allowlist_ = std::move(hashed_ids); }
  void set_contexts(std::set<ContextType> contexts) { contexts_ = std::move(contexts); }
  void set_channel(Channel channel) { channel_ = channel; }
  // Patterns of every scheme the platform pages use.
  void set_matches(const std::vector<std::string>& patterns);
  void set_dependencies(std::vector<std::string> dependencies) {
    dependencies_ = std::move(dependencies);
  }
  void set_component_extensions_auto_granted(bool granted) {
    component_extensions_auto_granted_ = granted;
  }
  void set_extension_types(std::set<Extension::Type> types) { extension_types_ = std::move(types); }

  AvailabilityResult IsAvailable(const FeatureCaller& caller) const override;

 private:
  std::set<std::string> allowlist_;
  std::set<ContextType> contexts_;
  Channel channel_ = Channel::kStable;
  extensions::URLPatternSet matches_;
  std::vector<std::string> dependencies_;
  bool component_extensions_auto_granted_ = true;
  std::set<Extension::Type> extension_types_;
};

class ComplexFeature : public Feature {
 public:
  ComplexFeature(std::string name, std::vector<std::unique_ptr<SimpleFeature>> rows);
  ~ComplexFeature() override;

  // The first row's answer when none admits the caller.
  AvailabilityResult IsAvailable(const FeatureCaller& caller) const override;

 private:
  std::vector<std::unique_ptr<SimpleFeature>> rows_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_FEATURES_FEATURE_H_
