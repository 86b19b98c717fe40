/*
 * Turns two local-state preferences into a secure-DNS configuration and reports their changes.
 * Nothing is cached: GetSecureDnsConfiguration reads the preferences at each call, and
 * OnSettingChanged only signals the network service, without passing values along.
 */
#include "redoze/browser/net/stub_resolver_config_reader.h"

#include "base/functional/bind.h"
#include "base/strings/string_split.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/network_service_instance.h"
#include "services/network/network_service.h"
#include "url/gurl.h"

SecureDnsConfig::SecureDnsConfig() = default;
SecureDnsConfig::SecureDnsConfig(const SecureDnsConfig&) = default;
SecureDnsConfig& SecureDnsConfig::operator=(const SecureDnsConfig&) = default;
SecureDnsConfig::~SecureDnsConfig() = default;

// static
void StubResolverConfigReader::RegisterPrefs(PrefRegistrySimple* registry) {
  // An untouched setting thus reads as automatic with no servers, unlike the struct's own default
  // of off.
  registry->RegisterStringPref(kDnsOverHttpsModePref, "automatic");
  registry->RegisterStringPref(kDnsOverHttpsTemplatesPref, "");
}

StubResolverConfigReader::StubResolverConfigReader(PrefService* local_state)
    : local_state_(local_state) {
  registrar_.Init(local_state_);
  for (const char* pref : {kDnsOverHttpsModePref, kDnsOverHttpsTemplatesPref}) {
    // Unretained relies on registrar_ being a member: its subscriptions end with this object.
    registrar_.Add(pref, base::BindRepeating(&StubResolverConfigReader::OnSettingChanged,
                                             base::Unretained(this)));
  }
}

StubResolverConfigReader::~StubResolverConfigReader() = default;

SecureDnsConfig StubResolverConfigReader::GetSecureDnsConfiguration(
    bool force_check_parental_controls_for_automatic_mode) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SecureDnsConfig config;
  // Where the preference was never registered, the result is off with an empty server list.
  if (!local_state_->FindPreference(kDnsOverHttpsModePref)) {
    return config;
  }
  const std::string mode = local_state_->GetString(kDnsOverHttpsModePref);
  // The match is exact and case-sensitive, so "Secure" gives kOff.
  config.mode = mode == "secure"      ? SecureDnsMode::kSecure
                : mode == "automatic" ? SecureDnsMode::kAutomatic
                                      : SecureDnsMode::kOff;
  for (const std::string& server_template :
       base::SplitString(local_state_->GetString(kDnsOverHttpsTemplatesPref), " \t\r\n",
                         base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    // Entries are judged one by one: of an https template followed by an http one, the first
    // stays. Repeated templates are kept.
    if (GURL(server_template).SchemeIs("https")) {
      config.servers.push_back({server_template});
    }
  }
  return config;
}

void StubResolverConfigReader::OnSettingChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With no network service there is nobody to tell; the new value is still in the preferences for
  // the next read.
  if (network::NetworkService* service = content::GetNetworkService()) {
    service->OnDnsConfigChanged();
  }
}
