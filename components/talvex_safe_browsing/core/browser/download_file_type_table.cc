/*
 * Answers which policy and danger level a download's extension gets, from a configuration parsed
 * out of the browser's resources. GetInstance builds the table and feeds the shipped bytes to
 * InstallSerializedConfig, which checks a whole new configuration before swapping it in under the
 * lock. PolicyOfExtension then picks the listed policy, the default one, or a copy marked not
 * dangerous if the exemption preference covers the URL, and DangerLevelOf narrows that to this
 * platform. Until an install succeeds, a built-in policy answers.
 */
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"

#include <string_view>
#include <utility>

#include "base/metrics/histogram_functions.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_safe_browsing {
namespace {

// This build's platform among the table's per-platform settings.
constexpr auto kPlatform = DownloadFileType::PlatformSettings::PLATFORM_2;

// Answers while no configuration is installed, so a failed load leaves downloads at
// DANGEROUS_UNLESS_ALLOWED, with no ping and no auto-open.
DownloadFileType LastResortDefault() {
  DownloadFileType policy;
  policy.set_histogram_value(-1);
  policy.set_ping_setting(DownloadFileType::PING_NONE);
  DownloadFileType::PlatformSettings* settings = policy.add_platform_settings();
  settings->set_platform(kPlatform);
  settings->set_danger_level(DownloadFileType::DANGEROUS_UNLESS_ALLOWED);
  settings->set_auto_open_hint(DownloadFileType::AUTO_OPEN_DISALLOWED);
  return policy;
}

}  // namespace

// Peels the pattern from the outside in: scheme, path, port, then the leading dot, which leaves
// the host. A part that is present must match and a part left out matches anything, so
// "corp.test/dl" accepts any scheme and port.
bool UrlMatchesFilterPattern(const std::string& pattern_text, const GURL& url) {
  std::string_view pattern = pattern_text;
  if (!url.is_valid()) {
    return false;
  }
  if (pattern == "*") {
    return true;
  }
  const size_t scheme_end = pattern.find("://");
  if (scheme_end != std::string_view::npos) {
    if (!base::EqualsCaseInsensitiveASCII(pattern.substr(0, scheme_end), url.scheme())) {
      return false;
    }
    pattern.remove_prefix(scheme_end + 3);
  }
  std::string_view path;
  // The path is cut off before the port is looked for, since a colon inside the path would
  // otherwise be taken for the port's.
  const size_t slash = pattern.find('/');
  if (slash != std::string_view::npos) {
    path = pattern.substr(slash);
    pattern = pattern.substr(0, slash);
  }
  const size_t colon = pattern.rfind(':');
  if (colon != std::string_view::npos) {
    // EffectiveIntPort fills in the scheme's default, so a pattern ending in ":443" also matches
    // an https URL that names no port, while ":8443" does not.
    if (std::string(pattern.substr(colon + 1)) != std::to_string(url.EffectiveIntPort())) {
      return false;
    }
    pattern = pattern.substr(0, colon);
  }
  const bool exact = !pattern.empty() && pattern.front() == '.';
  if (exact) {
    pattern.remove_prefix(1);
  }
  const std::string host = base::ToLowerASCII(pattern);
  const std::string url_host = base::ToLowerASCII(url.host());
  if (host != "*" && !host.empty()) {
    const bool same = url_host == host;
    // The added dot keeps the match on a label boundary: "corp.test" takes in "x.corp.test" but
    // not "notcorp.test".
    const bool subdomain = !exact && url_host.size() > host.size() &&
                           url_host.ends_with("." + host);
    if (!same && !subdomain) {
      return false;
    }
  }
  // A plain prefix test on the path without its query: "/dl" accepts "/dl/a.exe" and "/dlx" alike.
  return path.empty() || url.path().starts_with(path);
}

// static
void DownloadFileTypeTable::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kExemptPairsPref);
}

// static
DownloadFileTypeTable* DownloadFileTypeTable::GetInstance() {
  // Made once (concurrent first callers wait); lives until the process ends.
  static DownloadFileTypeTable* const instance = [] {
    auto* table = new DownloadFileTypeTable();
    table->LoadShippedConfig();
    return table;
  }();
  return instance;
}

// static
std::unique_ptr<DownloadFileTypeTable> DownloadFileTypeTable::CreateForTesting() {
  return std::unique_ptr<DownloadFileTypeTable>(new DownloadFileTypeTable());
}

DownloadFileTypeTable::DownloadFileTypeTable() : last_resort_default_(LastResortDefault()) {}

DownloadFileTypeTable::~DownloadFileTypeTable() = default;

// If the bytes are empty or rejected, the table stays without a configuration and the failure
// shows in the histogram alone; callers then get the last-resort policy.
void DownloadFileTypeTable::LoadShippedConfig() {
  const ConfigUpdateResult result = InstallSerializedConfig(ReadShippedConfig());
  RecordConfigUpdate(result, "ResourceBundle");
}

std::string DownloadFileTypeTable::ReadShippedConfig() {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::string();
  }
  return std::string(ui::ResourceBundle::GetSharedInstance().GetRawDataResource(kResourceId));
}

// Checks run on a local message first, so a rejected update leaves the installed configuration as
// it was. The version and size comparisons need something to compare with and are skipped for the
// first install.
ConfigUpdateResult DownloadFileTypeTable::InstallSerializedConfig(const std::string& serialized) {
  if (serialized.empty()) {
    return ConfigUpdateResult::kFailedEmpty;
  }
  auto config = std::make_unique<DownloadFileTypeConfig>();
  if (!config->ParseFromString(serialized)) {
    return ConfigUpdateResult::kFailedProtoParse;
  }
  // PolicyOfExtension reads platform_settings(0) of the policy it picked; this check and the loop
  // below guarantee that this entry exists.
  if (config->default_file_type().platform_settings_size() == 0) {
    return ConfigUpdateResult::kFailedDefaultSettingSet;
  }
  for (const DownloadFileType& file_type : config->file_types()) {
    if (file_type.platform_settings_size() != 1) {
      return ConfigUpdateResult::kFailedWrongSettingsCount;
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (config_) {
    if (config->version_id() == config_->version_id()) {
      return ConfigUpdateResult::kSkippedVersionCheckEqual;
    }
    if (config->version_id() < config_->version_id()) {
      return ConfigUpdateResult::kFailedVersionCheck;
    }
    // An update that loses more than half of the file types is refused: with 10 installed, 4 gives
    // 8 < 10 and fails, while 5 gives 10 and passes.
    if (config->file_types_size() * 2 < config_->file_types_size()) {
      return ConfigUpdateResult::kFailedDeltaCheck;
    }
  }
  // by_extension_ points into the message that config_ owns, so its old pointers dangle from here
  // until the map is rebuilt. The lock must cover both steps.
  config_ = std::move(config);
  by_extension_.clear();
  for (const DownloadFileType& file_type : config_->file_types()) {
    by_extension_.emplace(file_type.file_extension(), &file_type);  // The first keeps it.
  }
  // These copies were made from the previous configuration's policies and would otherwise outlive
  // it.
  exempted_variants_.clear();
  return ConfigUpdateResult::kSuccess;
}

void DownloadFileTypeTable::RecordConfigUpdate(ConfigUpdateResult result,
                                               const std::string& source) {
  base::UmaHistogramSparse("SafeBrowsing.FileTypeUpdate." + source + "Result",
                           static_cast<int>(result));
  if (result == ConfigUpdateResult::kSuccess) {
    // version() takes lock_, which is not recursive, so this method must be called without holding
    // the lock.
    base::UmaHistogramSparse("SafeBrowsing.FileTypeUpdate." + source + "Version",
                             static_cast<int>(version()));
  }
}

uint32_t DownloadFileTypeTable::version() const {
  std::lock_guard<std::mutex> hold(lock_);
  return config_ ? config_->version_id() : 0;
}

bool DownloadFileTypeTable::IsExempted(const std::string& lower_extension, const GURL& url,
                                       const PrefService* prefs) const {
  // A blob URL is replaced by its origin's URL, whose path is just "/", so a pattern with a longer
  // path does not match it. An opaque origin gives an invalid URL and thus no exemption.
  const GURL effective = url.SchemeIsBlob() ? url::Origin::Create(url).GetURL() : url;
  if (!prefs || !effective.is_valid()) {
    return false;
  }
  const PrefService::Preference* pref = prefs->FindPreference(kExemptPairsPref);
  if (!pref || pref->IsDefaultValue() || !pref->GetValue()->is_list()) {
    return false;
  }
  // Malformed entries are passed over one at a time, so a bad one does not disable the rest.
  // `lower_extension` must already be lower case, as only the entry's side is lowered here.
  for (const base::Value& entry : pref->GetValue()->GetList()) {
    const base::Value::Dict* dict = entry.is_dict() ? &entry.GetDict() : nullptr;
    const std::string* extension = dict ? dict->FindString("file_extension") : nullptr;
    const base::Value::List* domains = dict ? dict->FindList("domains") : nullptr;
    if (!extension || !domains || base::ToLowerASCII(*extension) != lower_extension) {
      continue;
    }
    for (const base::Value& domain : *domains) {
      if (!domain.is_string()) {
        continue;
      }
      if (UrlMatchesFilterPattern(domain.GetString(), effective)) {
        return true;
      }
    }
  }
  return false;
}

DownloadFileType DownloadFileTypeTable::PolicyOfExtension(const std::string& extension,
                                                          const GURL& url,
                                                          const PrefService* prefs) {
  // Held until the return, since base_policy refers into config_. The caller gets a copy, which
  // stays valid across a later install.
  std::lock_guard<std::mutex> hold(lock_);
  if (!config_) {
    return last_resort_default_;
  }
  auto it = by_extension_.find(extension);
  const DownloadFileType& base_policy =
      it != by_extension_.end() ? *it->second : config_->default_file_type();
  const std::string lower = base::ToLowerASCII(extension);
  if (!IsExempted(lower, url, prefs)) {
    return base_policy;
  }
  auto variant = exempted_variants_.find(lower);
  if (variant == exempted_variants_.end()) {
    // Only the first platform setting is carried over, with its danger level lowered; the policy's
    // other fields stay as they are. The copy is kept until the next install, but whether the URL
    // is exempted is decided anew on each call.
    DownloadFileType exempted = base_policy;
    DownloadFileType::PlatformSettings first = base_policy.platform_settings(0);
    first.set_danger_level(DownloadFileType::NOT_DANGEROUS);
    exempted.clear_platform_settings();
    *exempted.add_platform_settings() = first;
    variant = exempted_variants_.emplace(lower, std::move(exempted)).first;
  }
  return variant->second;
}

DownloadFileType::DangerLevel DownloadFileTypeTable::DangerLevelOf(const std::string& extension,
                                                                   const GURL& url,
                                                                   const PrefService* prefs) {
  const DownloadFileType policy = PolicyOfExtension(extension, url, prefs);
  for (const DownloadFileType::PlatformSettings& settings : policy.platform_settings()) {
    if (settings.platform() == kPlatform) {
      return settings.danger_level();
    }
  }
  // The settings may all be for other platforms; then the first one decides.
  return policy.platform_settings_size() > 0 ? policy.platform_settings(0).danger_level()
                                             : DownloadFileType::DANGEROUS_UNLESS_ALLOWED;
}

}  // namespace talvex_safe_browsing
