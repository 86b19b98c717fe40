// The identities of the product's own and its partner extensions (32
// letters of a to p, derived from their signing keys). Allow-lists name
// them by the upper-case hexadecimal SHA-1 of the identifier.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSION_IDS_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSION_IDS_H_

namespace zelko_extensions {

// The core component extension.
inline constexpr char kZelkoExtensionId[] = "pnmgjiocfjlmbijcpgecobjbnphgacjf";
// The legacy wallet extension, a downloadable component.
inline constexpr char kLegacyWalletExtensionId[] = "oolmffpbbihlpgdajlpdnjaoheeagiin";
// The IPFS companion extension, and the second companion listed after it.
inline constexpr char kIpfsCompanionExtensionId[] = "mmanbhlhganemgehjebibpjbfonbebab";
inline constexpr char kIpfsCompanionBetaExtensionId[] = "mnjbpomimpciejmhdpoelbkoapafpagk";
// Two further extensions that may start the node on the canary channel.
inline constexpr char kIpfsLaunchCanaryExtensionId1[] = "ipocfpdifdlhlkfmnibgkkfmhfgpmcmi";
inline constexpr char kIpfsLaunchCanaryExtensionId2[] = "edfdbimofhcejipbcennnjcjgjffljkj";

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSION_IDS_H_
