// Feature rows written as JSON in the resource packs, gathered from every
// layer's files into one dictionary ("name" -> a row, or a list of rows for
// a complex feature). A name defined in two files is a build error that
// ends the process.
//
// A row's keys: "allowlist" (hashed identifiers), "contexts" (of
// "privileged_extension", "unprivileged_extension", "content_script",
// "web_page", "webui"), "channel" ("canary", "dev", "beta", "stable"),
// "matches", "dependencies", "extension_types" (of "extension",
// "hosted_app", "theme") and "component_extensions_auto_granted".
//
// Used while the extensions client builds its tables; one sequence.
#ifndef EXTENSIONS_COMMON_FEATURES_JSON_FEATURE_PROVIDER_SOURCE_H_
#define EXTENSIONS_COMMON_FEATURES_JSON_FEATURE_PROVIDER_SOURCE_H_

#include <string>
#include <string_view>

#include "base/values.h"

namespace extensions {

class FeatureProvider;

class JSONFeatureProviderSource {
 public:
  // `name`: what the files hold ("api"), for the error message.
  explicit JSONFeatureProviderSource(std::string name);
  JSONFeatureProviderSource(const JSONFeatureProviderSource&) = delete;
  JSONFeatureProviderSource& operator=(const JSONFeatureProviderSource&) = delete;
  ~JSONFeatureProviderSource();

  // Merges the JSON dictionary of the shared resource bundle's resource
  // `resource_id`. A text that is not a JSON dictionary is logged and adds
  // nothing.
  void LoadJSON(int resource_id);
  // The same, from the text itself.
  void LoadJSONText(std::string_view json);

  const base::Value::Dict& dictionary() const { return dictionary_; }

  // Adds a feature for every entry of `dictionary()` that makes one; an
  // entry that does not is logged and left out.
  void AddFeaturesTo(FeatureProvider* provider) const;

 private:
  const std::string name_;
  base::Value::Dict dictionary_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_FEATURES_JSON_FEATURE_PROVIDER_SOURCE_H_
