// The browser's secure-DNS settings as the network service's stub resolver
// uses them: the local-state preferences "dns_over_https.mode" ("off",
// "automatic", "secure") and "dns_over_https.templates" (DNS-over-HTTPS
// server URI templates, separated by whitespace). Every change of either
// is passed on to the running network service, which tells the clients of
// its DNS configuration change manager.
//
// Lives on the UI thread; owned by the browser process.
#ifndef REDOZE_BROWSER_NET_STUB_RESOLVER_CONFIG_READER_H_
#define REDOZE_BROWSER_NET_STUB_RESOLVER_CONFIG_READER_H_

#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "components/prefs/pref_change_registrar.h"

class PrefRegistrySimple;
class PrefService;

inline constexpr char kDnsOverHttpsModePref[] = "dns_over_https.mode";
inline constexpr char kDnsOverHttpsTemplatesPref[] = "dns_over_https.templates";

enum class SecureDnsMode { kOff, kAutomatic, kSecure };

struct DnsOverHttpsServerConfig {
  std::string server_template;
};

struct SecureDnsConfig {
  SecureDnsConfig();
  SecureDnsConfig(const SecureDnsConfig&);
  SecureDnsConfig& operator=(const SecureDnsConfig&);
  ~SecureDnsConfig();

  SecureDnsMode mode = SecureDnsMode::kOff;
  // In the order the setting lists them.
  std::vector<DnsOverHttpsServerConfig> servers;
};

class StubResolverConfigReader {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` must outlive the reader.
  explicit StubResolverConfigReader(PrefService* local_state);
  StubResolverConfigReader(const StubResolverConfigReader&) = delete;
  StubResolverConfigReader& operator=(const StubResolverConfigReader&) = delete;
  ~StubResolverConfigReader();

  // The settings now. An unknown mode reads as "off"; templates that are
  // not https:// URLs are left out. No parental-control check exists here,
  // so asking for one changes nothing.
  SecureDnsConfig GetSecureDnsConfiguration(
      bool force_check_parental_controls_for_automatic_mode) const;

 private:
  void OnSettingChanged();

  PrefService* const local_state_;
  PrefChangeRegistrar registrar_;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // REDOZE_BROWSER_NET_STUB_RESOLVER_CONFIG_READER_H_
