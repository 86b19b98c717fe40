// The peer list of the IPFS node's configuration ("Peering.Peers": objects
// with "ID" and "Addrs"), read and changed as JSON text. A peer string is
// "<multiaddress>/p2p/<peer id>" or a bare peer id.
#ifndef BROWSER_EXTENSIONS_API_IPFS_PEER_CONFIG_H_
#define BROWSER_EXTENSIONS_API_IPFS_PEER_CONFIG_H_

#include <string>
#include <string_view>
#include <vector>

namespace ipfs {

// Every peer as a peer string, an address each ("<address>/p2p/<id>"), or
// the bare id for a peer without addresses. False when the text is not a
// JSON object or its peer list is malformed; `peers` holds what was read.
bool GetPeersFromConfigJSON(std::string_view config, std::vector<std::string>* peers);
// The configuration with the peer added (its address joined to an existing
// peer of that id); empty when the text is not a JSON object or `peer` is
// not a peer string.
std::string AddPeerToConfigJSON(std::string_view config, std::string_view peer);
// The configuration without the address of peer `id` (without the whole
// peer when `address` is empty or was its last address); unchanged when the
// peer or address is not listed; empty when the text is not a JSON object.
std::string RemovePeerFromConfigJSON(std::string_view config, std::string_view id,
                                     std::string_view address);

}  // namespace ipfs

#endif  // BROWSER_EXTENSIONS_API_IPFS_PEER_CONFIG_H_
