#include "browser/extensions/api/ipfs_peer_config.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace ipfs {
namespace {

constexpr char kPeerId[] = "QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ";
constexpr char kOtherId[] = "QmcfgsJsMtx6qJb74akCw1M24X1zFwgGo11h1cuhwQjtJP";

std::vector<std::string> Peers(const std::string& config) {
  std::vector<std::string> peers;
  EXPECT_TRUE(GetPeersFromConfigJSON(config, &peers)) << config;
  return peers;
}

TEST(IpfsPeerConfigTest, PeersAreAddedJoinedAndRemoved) {
  const std::string address = std::string("/ip4/1.2.3.4/tcp/4001/p2p/") + kPeerId;
  EXPECT_TRUE(Peers("{}").empty());
  EXPECT_TRUE(Peers(R"({"Peering": {"Peers": null}})").empty());

  std::string config = AddPeerToConfigJSON(R"({"Identity": {"PeerID": "x"}})", address);
  ASSERT_FALSE(config.empty());
  EXPECT_EQ(std::vector<std::string>{address}, Peers(config));
  // The same peer again, and a second address of it.
  config = AddPeerToConfigJSON(config, address);
  config = AddPeerToConfigJSON(config, std::string("/ip4/5.6.7.8/tcp/4001/p2p/") + kPeerId);
  config = AddPeerToConfigJSON(config, kOtherId);
  EXPECT_EQ((std::vector<std::string>{address, std::string("/ip4/5.6.7.8/tcp/4001/p2p/") + kPeerId,
                                      kOtherId}),
            Peers(config));
  EXPECT_NE(std::string::npos, config.find("\"PeerID\""));

  // An unknown peer or address changes nothing; the last address takes the
  // peer with it.
  EXPECT_EQ(Peers(config), Peers(RemovePeerFromConfigJSON(config, "QmUnknown", "")));
  EXPECT_EQ(Peers(config), Peers(RemovePeerFromConfigJSON(config, kPeerId, "/ip4/9.9.9.9")));
  config = RemovePeerFromConfigJSON(config, kPeerId, "/ip4/1.2.3.4/tcp/4001");
  config = RemovePeerFromConfigJSON(config, kPeerId, "/ip4/5.6.7.8/tcp/4001");
  EXPECT_EQ(std::vector<std::string>{kOtherId}, Peers(config));
  config = RemovePeerFromConfigJSON(config, kOtherId, "");
  EXPECT_TRUE(Peers(config).empty());
}

TEST(IpfsPeerConfigTest, BadTextOrPeerGivesNoConfiguration) {
  for (const char* bad : {"", "[]", "not json", "\"x\""}) {
    EXPECT_EQ("", AddPeerToConfigJSON(bad, kPeerId)) << bad;
    EXPECT_EQ("", RemovePeerFromConfigJSON(bad, kPeerId, "")) << bad;
    std::vector<std::string> peers;
    EXPECT_FALSE(GetPeersFromConfigJSON(bad, &peers)) << bad;
  }
  EXPECT_EQ("", AddPeerToConfigJSON("{}", "not a peer"));
  std::vector<std::string> peers;
  EXPECT_FALSE(GetPeersFromConfigJSON(R"({"Peering": {"Peers": [{"Addrs": []}, {"ID": "Qm"}]}})",
                                      &peers));
  EXPECT_EQ(std::vector<std::string>{"Qm"}, peers);
}

}  // namespace
}  // namespace ipfs
