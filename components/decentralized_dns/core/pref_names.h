// Local-state preferences of the decentralised name services.
#ifndef COMPONENTS_DECENTRALIZED_DNS_CORE_PREF_NAMES_H_
#define COMPONENTS_DECENTRALIZED_DNS_CORE_PREF_NAMES_H_

namespace decentralized_dns {

// These strings are the keys of stored settings: renaming one loses the users' earlier decisions,
// and they are asked again. The resolve methods are integers with the enum values of utils.h.
inline constexpr char kUnstoppableDomainsResolveMethod[] =
    "zelko.unstoppable_domains.resolve_method";
inline constexpr char kEnsResolveMethod[] = "zelko.ens.resolve_method";
inline constexpr char kEnsOffchainResolveMethod[] = "zelko.ens.offchain_resolve_method";
inline constexpr char kSnsResolveMethod[] = "zelko.sns.resolve_method";
// Boolean, true once the one-time SNS reset has run.
inline constexpr char kSnsResolveMethodMigrated[] = "zelko.sns.resolve_method_migrated";

}  // namespace decentralized_dns

#endif  // COMPONENTS_DECENTRALIZED_DNS_CORE_PREF_NAMES_H_
