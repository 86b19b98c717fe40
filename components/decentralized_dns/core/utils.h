// The decentralised name services (Unstoppable Domains, ENS, the Solana
// Name Service): the user's resolve method of each, kept in local state and
// shared by every profile, ENS's off-chain lookup setting, which service a
// host belongs to, and the choice of the URL an Unstoppable Domains name
// opens. Functions on a PrefService run where it lives (the UI thread).
#ifndef COMPONENTS_DECENTRALIZED_DNS_CORE_UTILS_H_
#define COMPONENTS_DECENTRALIZED_DNS_CORE_UTILS_H_

#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;

namespace decentralized_dns {

// The stored resolve method of a name service.
enum class DecentralizedDnsResolveMethodPref : int {
  kAsk = 0,       // the first navigation shows the opt-in page
  kDisabled = 1,  // names are neither resolved nor asked about
  kRetired = 2,   // left by an old version; migrated away
  kEnabled = 3,   // names are resolved for navigation
};

// The stored off-chain lookup setting of ENS.
enum class EnsOffchainResolveMethodPref : int { kAsk = 0, kDisabled = 1, kEnabled = 2 };

// The network error of a request for an ENS name whose resolver needs an
// off-chain gateway the user has not yet allowed or refused; navigations
// that fail with it show the consent page.
inline constexpr int ERR_ENS_OFFCHAIN_LOOKUP_NOT_SELECTED = -10004;

void RegisterDecentralizedDnsLocalStatePrefs(PrefRegistrySimple* registry);
// Run at every start: retired values go back to ask; an SNS setting of
// enabled stored before the SNS migration goes back to ask, once.
void MigrateObsoleteDecentralizedDnsLocalStatePrefs(PrefService* local_state);

// The writers store the value as given.
void SetUnstoppableDomainsResolveMethodPref(PrefService* local_state, int value);
void SetEnsResolveMethodPref(PrefService* local_state, int value);
void SetEnsOffchainResolveMethodPref(PrefService* local_state, int value);
void SetSnsResolveMethodPref(PrefService* local_state, int value);
int GetUnstoppableDomainsResolveMethodPref(const PrefService* local_state);
int GetEnsResolveMethodPref(const PrefService* local_state);
int GetEnsOffchainResolveMethodPref(const PrefService* local_state);
int GetSnsResolveMethodPref(const PrefService* local_state);

// Whether a host (as the URL parser gives it, lower case) is a name of the
// service: it ends with one of the service's suffixes, dot included.
bool IsUnstoppableDomainsTld(std::string_view host);
bool IsEnsTld(std::string_view host);
bool IsSnsTld(std::string_view host);
// The fifteen Unstoppable Domains suffixes, each with its leading dot.
const std::vector<std::string_view>& UnstoppableDomainsTlds();

// The six record keys read to open an Unstoppable Domains name, and the URL
// chosen from their values (in that order): the IPFS hash, else the
// redirect URL; an invalid URL for no choice or a list of another size.
const std::vector<std::string>& MakeUnstoppableDomainsRecordKeys();
GURL SelectUnstoppableDomainsUrl(const std::vector<std::string>& values);

}  // namespace decentralized_dns

#endif  // COMPONENTS_DECENTRALIZED_DNS_CORE_UTILS_H_
