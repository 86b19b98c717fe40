/*
 * Builds a service's host name from its prefix and an environment chosen by command-line switches.
 * The global switch is read first and the service's own second, so a valid value in the latter
 * overrides the former. Both go through one reader that logs what it found. The environment then
 * selects the domain that the prefix is put in front of.
 */
#include "zelko_domains/service_domains.h"

#include "base/command_line.h"
#include "base/logging.h"

namespace zelko_domains {

namespace {

// One domain serves all three environments in this product.
constexpr char kProductionDomain[] = "talvex.com";
constexpr char kStagingDomain[] = "talvex.com";
constexpr char kDevelopmentDomain[] = "talvex.com";

constexpr char kDevName[] = "dev";
constexpr char kStagingName[] = "staging";
constexpr char kProdName[] = "prod";

// Reads |switch_name| and reports its value; returns the environment it names
// when valid.
std::optional<ServicesEnvironment> ReadEnvironmentSwitch(
    const base::CommandLine* command_line,
    const std::string& switch_name) {
  // Null here means that the caller passed no command line and the process has none either.
  if (!command_line) {
    return std::nullopt;
  }
  const std::string value = command_line->GetSwitchValueASCII(switch_name);
  // A missing switch and one with an empty value look the same here, so neither is logged.
  if (value.empty()) {
    return std::nullopt;
  }
  std::optional<ServicesEnvironment> environment =
      ParseServicesEnvironment(value);
  if (environment) {
    LOG(WARNING) << "Services domain(s) was overriden with the parameter: --"
                 << switch_name << " and value \"" << value << "\"";
  } else {
    LOG(ERROR) << "The switch value for --" << switch_name << " is \""
               << value << "\" which is not a valid value, please provide"
               << " either \"" << kDevName << "\", \"" << kStagingName
               << "\", or \"" << kProdName << "\" (default).";
  }
  // Still nullopt after a bad value, so the caller keeps what it had: global "dev" with own "qa"
  // stays development.
  return environment;
}

}  // namespace

std::optional<ServicesEnvironment> ParseServicesEnvironment(
    std::string_view name) {
  if (name == kDevName) {
    return ServicesEnvironment::kDevelopment;
  }
  if (name == kStagingName) {
    return ServicesEnvironment::kStaging;
  }
  if (name == kProdName) {
    return ServicesEnvironment::kProduction;
  }
  return std::nullopt;
}

std::string_view GetServicesDomainForEnvironment(
    ServicesEnvironment environment) {
  switch (environment) {
    case ServicesEnvironment::kDevelopment:
      return kDevelopmentDomain;
    case ServicesEnvironment::kStaging:
      return kStagingDomain;
    case ServicesEnvironment::kProduction:
      return kProductionDomain;
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return kProductionDomain;
}

std::string GetServicesDomain(std::string_view prefix,
                              const base::CommandLine* command_line) {
  // ForCurrentProcess() requires an initialized command line, so that is checked first.
  if (!command_line && base::CommandLine::InitializedForCurrentProcess()) {
    command_line = base::CommandLine::ForCurrentProcess();
  }
  ServicesEnvironment environment = ServicesEnvironment::kProduction;
  if (auto global =
          ReadEnvironmentSwitch(command_line, kServicesEnvironmentSwitch)) {
    environment = *global;
  }
  // Without this test an empty prefix would look up a switch named just "env-".
  if (!prefix.empty()) {
    std::string switch_name = kServiceEnvironmentSwitchPrefix;
    switch_name.append(prefix);
    if (auto own = ReadEnvironmentSwitch(command_line, switch_name)) {
      environment = *own;
    }
  }
  std::string_view domain = GetServicesDomainForEnvironment(environment);
  if (prefix.empty()) {
    return std::string(domain);
  }
  // Prefix "api" becomes "api.talvex.com".
  std::string host(prefix);
  host.push_back('.');
  host.append(domain);
  return host;
}

}  // namespace zelko_domains
