// Reads the JSON replies of the local IPFS node's HTTP interface into the
// records the IPFS service and its users work with. Stateless; failures are
// absent results or false.
#ifndef COMPONENTS_IPFS_IPFS_JSON_PARSER_H_
#define COMPONENTS_IPFS_IPFS_JSON_PARSER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/values.h"

namespace ipfs {

struct AddPinResult {
  bool recursive = true;
  std::vector<std::string> pins;
  int32_t progress = -1;
};
using RemovePinResult = std::vector<std::string>;
// Identifier -> pin type ("recursive", "direct", "indirect").
using GetPinsResult = std::map<std::string, std::string>;

// The node's "Addresses" configuration.
struct AddressesConfig {
  std::string api;
  std::string gateway;
  std::vector<std::string> swarm;
};

struct RepoStats {
  uint64_t objects = 0;
  uint64_t size = 0;
  uint64_t storage_max = 0;
  std::string path;
  std::string version;
};

struct NodeInfo {
  std::string id;
  std::string version;
};

struct ImportedData {
  std::string hash;
  std::string directory;
  int64_t size = -1;
  std::string published_key;
  std::string filename;
};

class IpfsJsonParser {
 public:
  // The pins' `recursive` is always true here: the caller sets the
  // request's flag.
  static std::optional<AddPinResult> ParseAddPinReply(const base::Value& value);
  static std::optional<RemovePinResult> ParseRemovePinReply(const base::Value& value);
  static std::optional<GetPinsResult> ParsePinListReply(const base::Value& value);
  // Appends "<address>/p2p/<peer>" per peer to `peers`.
  static bool ParseSwarmPeersReply(const base::Value& value, std::vector<std::string>* peers);
  static bool ParseRepoStatReply(const base::Value& value, RepoStats* stats);
  // {"Value": {"API": text, "Gateway": text, "Swarm": [texts]}}; elements of
  // "Swarm" that are not texts are skipped.
  static bool ParseAddressesConfigReply(const base::Value& value, AddressesConfig* config);
  static bool ParseNodeIdReply(const base::Value& value, NodeInfo* info);
  static bool ParseRepoGcReply(const base::Value& value, std::string* error);
  // One line of an "add" reply (the node answers one JSON object per line).
  static bool ParseAddReply(std::string_view text, ImportedData* data);
  static bool ParseKeyListReply(const base::Value& value,
                                std::unordered_map<std::string, std::string>* keys);
  static bool ParseKeyReply(const base::Value& value, std::string* name, std::string* id);
  static bool ParseKeyReplyText(std::string_view text, std::string* name, std::string* id);

  // Edits of the node configuration's "Peering"."Peers" list, on its JSON
  // text (the configuration holds the node's private key: it is never
  // logged whole). `peer` is "<multiaddress>/p2p/<id>" or a bare id; an
  // address is appended to the peer's "Addrs" (again when it is there).
  // Empty text when the peer or the configuration does not read.
  static std::string AddPeerToConfigText(std::string_view config, std::string_view peer);
  // Appends "<address>/p2p/<id>" per address (or the bare id) of every
  // configured peer; false when the configuration does not read or has no
  // "Peering.Peers" list.
  static bool ListPeersInConfigText(std::string_view config, std::vector<std::string>* peers);
  // Removes `address` from the peer (the peer itself once it has none left,
  // or when `address` is empty). The text is returned unchanged when there
  // is nothing to remove; empty when the configuration does not read.
  static std::string RemovePeerFromConfigText(std::string_view config, std::string_view peer_id,
                                              std::string_view address);
  // The first object of `peers` whose "ID" is `peer_id`.
  static base::Value::Dict* FindPeeringEntry(base::Value::List& peers, std::string_view peer_id);
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_JSON_PARSER_H_
