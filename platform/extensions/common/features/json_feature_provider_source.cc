/*
 * Reads feature rows from JSON texts and turns them into features in a provider. Loading merges
 * the top-level keys of each text into one shared dictionary; the values are interpreted only in
 * AddFeaturesTo, so a malformed row is reported there and not at load time. A dictionary becomes a
 * simple feature, a non-empty list of dictionaries a complex one. A row that cannot be parsed is
 * logged and left out, and the remaining ones are still added.
 */
#include "extensions/common/features/json_feature_provider_source.h"

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"
#include "ui/base/resource/resource_bundle.h"

namespace extensions {
namespace {

// An unlisted word gives no value, and ParseRow then drops the row instead of falling back to a
// default.
std::optional<ContextType> ContextOf(const std::string& text) {
  if (text == "privileged_extension") return ContextType::kPrivilegedExtension;
  if (text == "unprivileged_extension") return ContextType::kUnprivilegedExtension;
  if (text == "content_script") return ContextType::kContentScript;
  if (text == "web_page") return ContextType::kWebPage;
  if (text == "webui") return ContextType::kWebUi;
  return std::nullopt;
}

// There is no word for kUnknown, so a JSON row cannot be set to it.
std::optional<Channel> ChannelOf(const std::string& text) {
  if (text == "canary") return Channel::kCanary;
  if (text == "dev") return Channel::kDev;
  if (text == "beta") return Channel::kBeta;
  if (text == "stable") return Channel::kStable;
  return std::nullopt;
}

std::optional<Extension::Type> TypeOf(const std::string& text) {
  if (text == "extension") return Extension::Type::kExtension;
  if (text == "hosted_app") return Extension::Type::kHostedApp;
  if (text == "theme") return Extension::Type::kTheme;
  return std::nullopt;
}

// The texts of `key` in `row`; false when it is there but not a list of
// texts.
bool ReadTexts(const base::Value::Dict& row, const char* key, std::vector<std::string>* texts) {
  const base::Value* value = row.Find(key);
  // A missing key counts as success and leaves the output empty, which is how ParseRow treats
  // criteria as optional.
  if (!value) {
    return true;
  }
  if (!value->is_list()) {
    return false;
  }
  for (const base::Value& item : value->GetList()) {
    if (!item.is_string()) {
      return false;
    }
    // Items are added as they are read: for ["a", 1] the output already holds "a" when false is
    // returned, so it is usable only after true.
    texts->push_back(item.GetString());
  }
  return true;
}

// Returns null when a value has the wrong type or names an unknown context, type or channel. An
// empty dictionary is a valid row: privileged extension contexts, the kStable channel and no other
// limit.
std::unique_ptr<SimpleFeature> ParseRow(const std::string& name, const base::Value::Dict& row) {
  auto feature = std::make_unique<SimpleFeature>(name);
  std::vector<std::string> allowlist, contexts, matches, dependencies, types;
  if (!ReadTexts(row, "allowlist", &allowlist) || !ReadTexts(row, "contexts", &contexts) ||
      !ReadTexts(row, "matches", &matches) || !ReadTexts(row, "dependencies", &dependencies) ||
      !ReadTexts(row, "extension_types", &types)) {
    return nullptr;
  }
  // Entries are stored as written and compared exactly with the upper-case hash, so one in lower
  // case matches no extension.
  feature->set_allowlist(std::set<std::string>(allowlist.begin(), allowlist.end()));
  // SimpleFeature reads an empty set as "any context". Passing it on unchanged would open a row
  // without contexts to web pages too, hence the default below.
  std::set<ContextType> context_set;
  for (const std::string& text : contexts) {
    std::optional<ContextType> context = ContextOf(text);
    if (!context) {
      return nullptr;
    }
    context_set.insert(*context);
  }
  // A row without contexts is for privileged extensions.
  feature->set_contexts(context_set.empty() ? std::set<ContextType>{ContextType::kPrivilegedExtension}
                                            : context_set);
  std::set<Extension::Type> type_set;
  for (const std::string& text : types) {
    std::optional<Extension::Type> type = TypeOf(text);
    if (!type) {
      return nullptr;
    }
    type_set.insert(*type);
  }
  feature->set_extension_types(std::move(type_set));
  feature->set_matches(matches);
  feature->set_dependencies(std::move(dependencies));
  // When the key is absent the row keeps kStable, which admits callers of every channel.
  if (const base::Value* channel = row.Find("channel")) {
    std::optional<Channel> parsed =
        channel->is_string() ? ChannelOf(channel->GetString()) : std::nullopt;
    if (!parsed) {
      return nullptr;
    }
    feature->set_channel(*parsed);
  }
  if (const base::Value* granted = row.Find("component_extensions_auto_granted")) {
    if (!granted->is_bool()) {
      return nullptr;
    }
    feature->set_component_extensions_auto_granted(granted->GetBool());
  }
  return feature;
}

}  // namespace

JSONFeatureProviderSource::JSONFeatureProviderSource(std::string name) : name_(std::move(name)) {}

JSONFeatureProviderSource::~JSONFeatureProviderSource() = default;

void JSONFeatureProviderSource::LoadJSON(int resource_id) {
  // Without a shared bundle the dictionary is left as it was, and rows from other texts are
  // unaffected.
  if (!ui::ResourceBundle::HasSharedInstance()) {
    LOG(ERROR) << "No resources to read " << name_ << " feature file " << resource_id << " from";
    return;
  }
  LoadJSONText(ui::ResourceBundle::GetSharedInstance().GetRawDataResource(resource_id));
}

void JSONFeatureProviderSource::LoadJSONText(std::string_view json) {
  std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(json);
  if (!parsed) {
    LOG(ERROR) << "A " << name_ << " feature file is no JSON dictionary";
    return;
  }
  for (auto [key, value] : *parsed) {
    // The files are built with the program: a repeated name is its fault.
    CHECK(!dictionary_.contains(key))
        << "Key " << key << " is defined in " << name_ << " JSON feature files more than once.";
    dictionary_.Set(key, std::move(value));
  }
}

void JSONFeatureProviderSource::AddFeaturesTo(FeatureProvider* provider) const {
  // The dictionary is only read, and each call parses it into new features that the provider then
  // owns.
  for (const auto [name, value] : dictionary_) {
    if (value.is_dict()) {
      if (std::unique_ptr<SimpleFeature> row = ParseRow(name, value.GetDict())) {
        provider->AddFeature(std::move(row));
        // Skips the error at the end of the loop body, which a value of any other shape or a
        // failed parse falls through to.
        continue;
      }
    } else if (value.is_list() && !value.GetList().empty()) {
      std::vector<std::unique_ptr<SimpleFeature>> rows;
      for (const base::Value& item : value.GetList()) {
        std::unique_ptr<SimpleFeature> row = item.is_dict() ? ParseRow(name, item.GetDict()) : nullptr;
        if (!row) {
          // One bad row voids the whole list, since keeping the others would change who is
          // admitted. Clearing also discards the good rows before it, so the check below fails and
          // the error is logged.
          rows.clear();
          break;
        }
        rows.push_back(std::move(row));
      }
      if (!rows.empty()) {
        provider->AddFeature(std::make_unique<ComplexFeature>(name, std::move(rows)));
        continue;
      }
    }
    LOG(ERROR) << "The " << name_ << " feature " << name << " is not a valid row";
  }
}

}  // namespace extensions
