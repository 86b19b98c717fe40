/*
 * Answers each key from its environment variable, or from the build's macro when the variable is
 * not set, reading the environment anew on each call.
 */
#include "browser/ethereum_remote_client/legacy_wallet_keys.h"

#include <cstdlib>

#ifndef TALVEX_INFURA_PROJECT_ID
#define TALVEX_INFURA_PROJECT_ID ""
#endif
#ifndef TALVEX_SERVICES_KEY
#define TALVEX_SERVICES_KEY ""
#endif

namespace legacy_wallet {
namespace {

constexpr char kProjectIdVariable[] = "ZELKO_INFURA_PROJECT_ID";
constexpr char kServicesKeyVariable[] = "ZELKO_SERVICES_KEY";

std::string FromEnvironmentOr(const char* variable, const char* built_in) {
  const char* value = std::getenv(variable);
  // Tests for a null pointer, not for empty text, so a variable set to "" hides the built-in
  // value.
  return value ? std::string(value) : std::string(built_in);
}

}  // namespace

std::string GetInfuraProjectID() {
  return FromEnvironmentOr(kProjectIdVariable, TALVEX_INFURA_PROJECT_ID);
}

std::string GetZelkoServicesKey() {
  return FromEnvironmentOr(kServicesKeyVariable, TALVEX_SERVICES_KEY);
}

bool HasInfuraProjectID() {
  // The second test decides only when the variable is set but empty.
  return !GetInfuraProjectID().empty() || std::getenv(kProjectIdVariable) != nullptr;
}

}  // namespace legacy_wallet
