// The node API reply parser against arbitrary replies: every reader takes
// any value without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/ipfs/ipfs_json_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ipfs::ImportedData imported;
  ipfs::IpfsJsonParser::ParseAddReply(text, &imported);
  std::string name;
  std::string id;
  ipfs::IpfsJsonParser::ParseKeyReplyText(text, &name, &id);
  // The peering edits take any configuration text: an edit that reads
  // gives a text that reads and lists the peer.
  const std::string added =
      ipfs::IpfsJsonParser::AddPeerToConfigText(text, "/ip4/127.0.0.1/tcp/1/p2p/12D3KooWFuzz");
  if (!added.empty()) {
    std::vector<std::string> listed;
    CHECK(ipfs::IpfsJsonParser::ListPeersInConfigText(added, &listed));
    CHECK(!listed.empty());
    (void)ipfs::IpfsJsonParser::RemovePeerFromConfigText(added, "12D3KooWFuzz", "/ip4/127.0.0.1/tcp/1");
  }
  std::optional<base::Value> value = base::JSONReader::Read(text);
  if (!value) {
    return 0;
  }
  ipfs::IpfsJsonParser::ParseAddPinReply(*value);
  ipfs::IpfsJsonParser::ParseRemovePinReply(*value);
  ipfs::IpfsJsonParser::ParsePinListReply(*value);
  std::vector<std::string> peers;
  ipfs::IpfsJsonParser::ParseSwarmPeersReply(*value, &peers);
  ipfs::RepoStats stats;
  ipfs::IpfsJsonParser::ParseRepoStatReply(*value, &stats);
  ipfs::NodeInfo info;
  ipfs::IpfsJsonParser::ParseNodeIdReply(*value, &info);
  std::string error;
  ipfs::IpfsJsonParser::ParseRepoGcReply(*value, &error);
  std::unordered_map<std::string, std::string> keys;
  ipfs::IpfsJsonParser::ParseKeyListReply(*value, &keys);
  return 0;
}
