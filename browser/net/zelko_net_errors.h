// The product's own network error codes, beside the platform's.
#ifndef BROWSER_NET_ZELKO_NET_ERRORS_H_
#define BROWSER_NET_ZELKO_NET_ERRORS_H_

namespace zelko {

// An IPFS navigation in a profile where IPFS may not run.
inline constexpr int kErrIncognitoIpfsNotAllowed = -10001;
// IPFS is switched off.
inline constexpr int kErrIpfsDisabled = -10002;
// The user has not chosen how IPFS is resolved yet.
inline constexpr int kErrIpfsResolveMethodNotSelected = -10003;
// -10004, an ENS name that needs the off-chain consent, is
// decentralized_dns::ERR_ENS_OFFCHAIN_LOOKUP_NOT_SELECTED.

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_NET_ERRORS_H_
