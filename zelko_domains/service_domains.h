// Hosts of the product's own network services. Every service lives under the
// services domain of one environment (production by default); switches move
// all services, or a single one, to another environment.
#ifndef ZELKO_DOMAINS_SERVICE_DOMAINS_H_
#define ZELKO_DOMAINS_SERVICE_DOMAINS_H_

#include <optional>
#include <string>
#include <string_view>

namespace base {
class CommandLine;
}

namespace zelko_domains {

enum class ServicesEnvironment { kDevelopment, kStaging, kProduction };

// The product's extension and component update service: the update source
// the main delegate gives the component updater, and the host that the
// services-key header goes to. Production and development are the same URL.
inline constexpr char kExtensionUpdateServiceUrl[] = "https://go-updater.talvex.info/extensions";

// Switch moving every service to another environment.
inline constexpr char kServicesEnvironmentSwitch[] = "zelko-services-env";
// Prefix of the per-service switch: "env-" followed by the service prefix.
inline constexpr char kServiceEnvironmentSwitchPrefix[] = "env-";

// The environment named by |name| ("dev", "staging", "prod"), compared byte
// for byte; nullopt for anything else.
std::optional<ServicesEnvironment> ParseServicesEnvironment(
    std::string_view name);

// The bare services domain of |environment| (no scheme, port or path).
std::string_view GetServicesDomainForEnvironment(
    ServicesEnvironment environment);

// The host for the service with |prefix|: "<prefix>.<domain>", or the bare
// domain for an empty prefix. The environment is production unless the
// global switch or, for a non-empty prefix, the service's own switch names
// another; the service's switch wins. Invalid switch values are logged as
// errors and ignored. A null |command_line| means the process's command line
// (no switches when it was never set up).
std::string GetServicesDomain(std::string_view prefix,
                              const base::CommandLine* command_line = nullptr);

}  // namespace zelko_domains

#endif  // ZELKO_DOMAINS_SERVICE_DOMAINS_H_
