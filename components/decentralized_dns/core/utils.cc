/*
 * Stores the resolve methods as integers in local state, matches hosts to services by suffix and
 * picks the URL an Unstoppable Domains name opens. Registration has to come before any read, write
 * or migration. The getters accept a null service, while the setters and the migration dereference
 * theirs.
 */
#include "components/decentralized_dns/core/utils.h"

#include "components/decentralized_dns/core/pref_names.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace decentralized_dns {
namespace {

// The host must be longer than the suffix, so a bare ".eth" is no name, while "vitalik.eth" (11
// characters against 4) is.
bool EndsWithSuffix(std::string_view host, std::string_view suffix) {
  return host.size() > suffix.size() && host.ends_with(suffix);
}

int ReadInteger(const PrefService* local_state, const char* key) {
  // 0 is kAsk in both enums, so a missing service reads as undecided.
  return local_state ? local_state->GetInteger(key) : 0;
}

}  // namespace

void RegisterDecentralizedDnsLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterIntegerPref(kUnstoppableDomainsResolveMethod,
                                static_cast<int>(DecentralizedDnsResolveMethodPref::kAsk));
  registry->RegisterIntegerPref(kEnsResolveMethod,
                                static_cast<int>(DecentralizedDnsResolveMethodPref::kAsk));
  registry->RegisterIntegerPref(kEnsOffchainResolveMethod,
                                static_cast<int>(EnsOffchainResolveMethodPref::kAsk));
  registry->RegisterIntegerPref(kSnsResolveMethod,
                                static_cast<int>(DecentralizedDnsResolveMethodPref::kAsk));
  registry->RegisterBooleanPref(kSnsResolveMethodMigrated, false);
}

void MigrateObsoleteDecentralizedDnsLocalStatePrefs(PrefService* local_state) {
  constexpr int kRetired = static_cast<int>(DecentralizedDnsResolveMethodPref::kRetired);
  // 1. and 2.
  for (const char* key : {kUnstoppableDomainsResolveMethod, kEnsResolveMethod}) {
    // Clearing, unlike writing 0, removes the stored value, so reads fall back to the registered
    // default, kAsk.
    if (local_state->GetInteger(key) == kRetired) local_state->ClearPref(key);
  }
  // 3. Once per installation.
  if (!local_state->GetBoolean(kSnsResolveMethodMigrated)) {
    if (local_state->GetInteger(kSnsResolveMethod) ==
        static_cast<int>(DecentralizedDnsResolveMethodPref::kEnabled)) {
      local_state->ClearPref(kSnsResolveMethod);
    }
    // Set even when nothing was cleared. A stored 3 is reset on the first run; if the user enables
    // SNS again, the next start finds the flag and keeps the new 3.
    local_state->SetBoolean(kSnsResolveMethodMigrated, true);
  }
}

void SetUnstoppableDomainsResolveMethodPref(PrefService* local_state, int value) {
  local_state->SetInteger(kUnstoppableDomainsResolveMethod, value);
}
void SetEnsResolveMethodPref(PrefService* local_state, int value) {
  local_state->SetInteger(kEnsResolveMethod, value);
}
void SetEnsOffchainResolveMethodPref(PrefService* local_state, int value) {
  local_state->SetInteger(kEnsOffchainResolveMethod, value);
}
void SetSnsResolveMethodPref(PrefService* local_state, int value) {
  local_state->SetInteger(kSnsResolveMethod, value);
}
int GetUnstoppableDomainsResolveMethodPref(const PrefService* local_state) {
  return ReadInteger(local_state, kUnstoppableDomainsResolveMethod);
}
int GetEnsResolveMethodPref(const PrefService* local_state) {
  return ReadInteger(local_state, kEnsResolveMethod);
}
int GetEnsOffchainResolveMethodPref(const PrefService* local_state) {
  return ReadInteger(local_state, kEnsOffchainResolveMethod);
}
int GetSnsResolveMethodPref(const PrefService* local_state) {
  return ReadInteger(local_state, kSnsResolveMethod);
}

const std::vector<std::string_view>& UnstoppableDomainsTlds() {
  // Allocated once and deliberately never freed, so the reference stays valid until the process
  // ends and no destructor runs at exit.
  static const auto* const kTlds = new std::vector<std::string_view>{
      ".crypto", ".x",        ".nft",    ".dao",   ".wallet",  ".blockchain",  ".bitcoin", ".zil",
      ".altimist", ".anime", ".klever", ".manga", ".polygon", ".unstoppable", ".pudgy"};
  return *kTlds;
}

bool IsUnstoppableDomainsTld(std::string_view host) {
  for (std::string_view tld : UnstoppableDomainsTlds()) {
    if (EndsWithSuffix(host, tld)) return true;
  }
  return false;
}

bool IsEnsTld(std::string_view host) { return EndsWithSuffix(host, ".eth"); }
bool IsSnsTld(std::string_view host) { return EndsWithSuffix(host, ".sol"); }

const std::vector<std::string>& MakeUnstoppableDomainsRecordKeys() {
  // The order is a contract with the index enum in SelectUnstoppableDomainsUrl; change both
  // together.
  static const auto* const kKeys = new std::vector<std::string>{
      "dweb.ipfs.hash", "ipfs.html.value", "dns.A",
      "dns.AAAA",       "browser.redirect_url", "ipfs.redirect_domain.value"};
  return *kKeys;
}

GURL SelectUnstoppableDomainsUrl(const std::vector<std::string>& values) {
  // Positions of the values, in the order of the record keys; kCount is 6, and the size check
  // below keeps each index in range.
  enum { kIpfsHash, kIpfsHtml, kDnsA, kDnsAAAA, kRedirectUrl, kRedirectDomain, kCount };
  // 1.
  if (values.size() != kCount) return GURL();
  // 2.
  const std::string& ipfs = !values[kIpfsHash].empty() ? values[kIpfsHash] : values[kIpfsHtml];
  if (!ipfs.empty()) return GURL("ipfs://" + ipfs);
  // 3.
  const std::string& redirect =
      !values[kRedirectUrl].empty() ? values[kRedirectUrl] : values[kRedirectDomain];
  // browser.redirect_url goes before ipfs.redirect_domain.value, and the chosen text is parsed as
  // it stands, so a malformed value yields an invalid URL.
  if (!redirect.empty()) return GURL(redirect);
  return GURL();
}

}  // namespace decentralized_dns
