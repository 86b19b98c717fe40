/*
 * Checks the JSON readers and the peer list edits with literal texts. The reply tests pass values
 * through Json() and look at three things: what is read, what is refused, and what the caller's
 * record keeps. The peering tests chain the edits, feeding the text from one call into the next
 * and reading the outcome back with ListPeersInConfigText(), so they depend on adding, listing and
 * removing agreeing with each other.
 */
#include "components/ipfs/ipfs_json_parser.h"

#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

// A text that does not parse fails the test but does not stop it: the caller gets a none value,
// which the readers refuse as no object.
base::Value Json(std::string_view text) {
  std::optional<base::Value> value = base::JSONReader::Read(text);
  EXPECT_TRUE(value) << text;
  return value ? std::move(*value) : base::Value();
}

TEST(IpfsJsonParserTest, PinReplies) {
  std::optional<AddPinResult> added =
      IpfsJsonParser::ParseAddPinReply(Json(R"({"Pins": ["a", "b"], "Progress": 2})"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->pins, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(added->progress, 2);
  // Without "Progress" the result holds -1, and an empty pin list still counts as a reply.
  added = IpfsJsonParser::ParseAddPinReply(Json(R"({"Pins": []})"));
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->recursive);
  EXPECT_TRUE(added->pins.empty());
  EXPECT_EQ(added->progress, -1);

  std::optional<GetPinsResult> pins = IpfsJsonParser::ParsePinListReply(
      Json(R"({"Keys": {"b": {"Type": "direct"}, "a": {"Type": "recursive"}}})"));
  ASSERT_TRUE(pins);
  // The result is a map, so the order of the keys in the reply does not matter.
  EXPECT_EQ(*pins, (GetPinsResult{{"a", "recursive"}, {"b", "direct"}}));

  std::optional<RemovePinResult> removed =
      IpfsJsonParser::ParseRemovePinReply(Json(R"({"Pins": ["a"]})"));
  ASSERT_TRUE(removed);
  EXPECT_EQ(*removed, (RemovePinResult{"a"}));

  // No object, no list, and a list with one element that is no text: the last shows that "a" is
  // not returned alone.
  for (const char* bad : {R"([])", R"({"Pins": "a"})", R"({"Pins": ["a", 1]})"}) {
    EXPECT_FALSE(IpfsJsonParser::ParseAddPinReply(Json(bad))) << bad;
    EXPECT_FALSE(IpfsJsonParser::ParseRemovePinReply(Json(bad))) << bad;
  }
  // Here "Keys" must be an object, unlike the list in a key reply, and each entry needs a text
  // "Type".
  for (const char* bad : {R"([])", R"({"Keys": []})", R"({"Keys": {"a": {}}})",
                          R"({"Keys": {"a": {"Type": 1}}})"}) {
    EXPECT_FALSE(IpfsJsonParser::ParsePinListReply(Json(bad))) << bad;
  }
}

TEST(IpfsJsonParserTest, PeersStatsIdentityAndGarbageCollection) {
  // The element already there shows that the reader appends and does not clear.
  std::vector<std::string> peers = {"kept"};
  EXPECT_TRUE(IpfsJsonParser::ParseSwarmPeersReply(
      Json(R"({"Peers": [{"Addr": "/ip4/127.0.0.2/tcp/4001", "Peer": "12D3a"},
                         {"Addr": "/ip4/127.0.0.3/tcp/4001"}, 7]})"),
      &peers));
  // The second peer has no "Peer" and the third is a number; both are skipped without failing the
  // reply.
  EXPECT_EQ(peers, (std::vector<std::string>{"kept", "/ip4/127.0.0.2/tcp/4001/p2p/12D3a"}));
  // A null list means no peers and succeeds, while an object in its place is an error.
  EXPECT_TRUE(IpfsJsonParser::ParseSwarmPeersReply(Json(R"({"Peers": null})"), &peers));
  EXPECT_FALSE(IpfsJsonParser::ParseSwarmPeersReply(Json(R"({"Peers": {}})"), &peers));
  EXPECT_FALSE(IpfsJsonParser::ParseSwarmPeersReply(Json(R"([])"), &peers));

  RepoStats stats;
  ASSERT_TRUE(IpfsJsonParser::ParseRepoStatReply(
      Json(R"({"NumObjects": 3, "RepoSize": 1500, "StorageMax": 1e10,
               "RepoPath": "/r", "Version": "fs-repo@13"})"),
      &stats));
  EXPECT_EQ(stats.objects, 3u);
  // 1e10 is beyond 32 bits, so this count reaches the record by way of a double.
  EXPECT_EQ(stats.storage_max, 10000000000u);
  EXPECT_EQ(stats.version, "fs-repo@13");
  EXPECT_FALSE(IpfsJsonParser::ParseRepoStatReply(Json(R"({"NumObjects": 3})"), &stats));
  // The JavaScript node writes its counts as decimal texts; a text that is
  // no whole number is still refused.
  ASSERT_TRUE(IpfsJsonParser::ParseRepoStatReply(
      Json(R"({"NumObjects": "7", "RepoSize": "2048", "StorageMax": "18446744073709551615",
               "RepoPath": "/js", "Version": "12"})"),
      &stats));
  EXPECT_EQ(stats.objects, 7u);
  EXPECT_EQ(stats.size, 2048u);
  // As a double this text rounds to 2^64, one more than fits, and is clamped back to the maximum.
  EXPECT_EQ(stats.storage_max, UINT64_MAX);
  EXPECT_FALSE(IpfsJsonParser::ParseRepoStatReply(
      Json(R"({"NumObjects": "7 blocks", "RepoSize": "2048", "StorageMax": "1",
               "RepoPath": "/js", "Version": "12"})"),
      &stats));

  NodeInfo info;
  ASSERT_TRUE(IpfsJsonParser::ParseNodeIdReply(
      Json(R"({"ID": "12D3x", "AgentVersion": "go-ipfs/0.20.0/zelko"})"), &info));
  EXPECT_EQ(info.version, "go-ipfs/0.20.0/zelko");
  EXPECT_FALSE(IpfsJsonParser::ParseNodeIdReply(Json(R"({"ID": "12D3x"})"), &info));

  std::string error;
  EXPECT_TRUE(IpfsJsonParser::ParseRepoGcReply(Json(R"({"Error": "busy"})"), &error));
  EXPECT_EQ(error, "busy");
  EXPECT_FALSE(IpfsJsonParser::ParseRepoGcReply(Json("[]"), &error));
}

// "API", "Gateway" and "Swarm" are all required with the right type, though "Swarm" may be empty.
// The first case also shows the 7 being skipped between two good addresses.
TEST(IpfsJsonParserTest, AddressesConfigReplies) {
  struct Case {
    const char* reply;
    bool parsed;
    std::vector<std::string> swarm;
  } cases[] = {
      {R"({"Key": "Addresses", "Value": {"API": "/ip4/127.0.0.1/tcp/45005",
          "Gateway": "/ip4/127.0.0.1/tcp/48084", "Swarm": ["/ip4/0.0.0.0/tcp/44005", 7,
          "/ip6/::/tcp/44005"]}})",
       true, {"/ip4/0.0.0.0/tcp/44005", "/ip6/::/tcp/44005"}},
      {R"({"Value": {"API": "a", "Gateway": "g", "Swarm": []}})", true, {}},
      {R"({"Value": {"API": "a", "Gateway": "g"}})", false, {}},
      {R"({"Value": {"API": "a", "Gateway": 1, "Swarm": []}})", false, {}},
      {R"({"Value": "Addresses"})", false, {}},
      {R"(["Value"])", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // A new record per case, since swarm addresses are appended. For the refused cases the empty
    // list shows that nothing was written.
    AddressesConfig config;
    EXPECT_EQ(c.parsed, IpfsJsonParser::ParseAddressesConfigReply(Json(c.reply), &config));
    EXPECT_EQ(c.swarm, config.swarm);
  }
  AddressesConfig config;
  ASSERT_TRUE(IpfsJsonParser::ParseAddressesConfigReply(
      Json(R"({"Value": {"API": "a", "Gateway": "g", "Swarm": ["s"]}})"), &config));
  EXPECT_EQ("a", config.api);
  EXPECT_EQ("g", config.gateway);
}

TEST(IpfsJsonParserTest, ImportAndKeyReplies) {
  ImportedData data;
  // Preset to show that a line without "Name" leaves the field alone; the size likewise keeps its
  // default of -1.
  data.filename = "before";
  ASSERT_TRUE(IpfsJsonParser::ParseAddReply(R"({"Hash": "bafy"})", &data));
  EXPECT_EQ(data.hash, "bafy");
  EXPECT_EQ(data.filename, "before");
  EXPECT_EQ(data.size, -1);
  // The size is read as a leading number: the blank before 42 is skipped and " bytes" ignored.
  ASSERT_TRUE(IpfsJsonParser::ParseAddReply(R"({"Name": "a.txt", "Size": " 42 bytes"})", &data));
  EXPECT_EQ(data.filename, "a.txt");
  EXPECT_EQ(data.size, 42);
  // One text is broken JSON, the other is valid JSON but no object.
  EXPECT_FALSE(IpfsJsonParser::ParseAddReply("{", &data));
  EXPECT_FALSE(IpfsJsonParser::ParseAddReply("[1]", &data));

  std::unordered_map<std::string, std::string> keys = {{"old", "k0"}};
  ASSERT_TRUE(IpfsJsonParser::ParseKeyListReply(
      Json(R"({"Keys": [{"Name": "self", "Id": "k1"}, {"Name": 2}, {"Name": "self", "Id": "k2"}]})"),
      &keys));
  // "old" survives because the map is added to, the entry without an "Id" is skipped, and the
  // second "self" overwrites "k1" with "k2".
  EXPECT_EQ(keys, (std::unordered_map<std::string, std::string>{{"old", "k0"}, {"self", "k2"}}));
  EXPECT_FALSE(IpfsJsonParser::ParseKeyListReply(Json(R"({"Keys": {}})"), &keys));

  std::string name = "untouched";
  std::string id = "untouched";
  // "Name" alone is there, yet `name` must not change: the outputs are written together or not at
  // all.
  EXPECT_FALSE(IpfsJsonParser::ParseKeyReplyText(R"({"Name": "a"})", &name, &id));
  EXPECT_EQ(name, "untouched");
  EXPECT_FALSE(IpfsJsonParser::ParseKeyReplyText("not json", &name, &id));
  ASSERT_TRUE(IpfsJsonParser::ParseKeyReplyText(R"({"Name": "a", "Id": "k3"})", &name, &id));
  EXPECT_EQ(id, "k3");
}

}  // namespace
}  // namespace ipfs

namespace ipfs {
namespace {

// A peer id that reads as a content identifier (libp2p keys may).
constexpr char kPeer[] = "bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";
constexpr char kAddress[] = "/ip4/127.0.0.1/tcp/4001";

TEST(IpfsPeeringConfigTest, PeersAreAddedWithTheirAddressesAndListed) {
  // "Peers" is null here, so the first edit has to put a list in its place.
  const std::string config = R"({"Identity":{"PrivKey":"secret"},"Peering":{"Peers":null}})";
  // Without an address: an entry holding only its id.
  std::string edited = IpfsJsonParser::AddPeerToConfigText(config, kPeer);
  ASSERT_FALSE(edited.empty());
  std::vector<std::string> peers;
  ASSERT_TRUE(IpfsJsonParser::ListPeersInConfigText(edited, &peers));
  EXPECT_EQ(std::vector<std::string>{kPeer}, peers);
  // The same address twice is listed twice; the rest of the file stays.
  const std::string with_address = std::string(kAddress) + "/p2p/" + kPeer;
  // The peer exists by now with only its id, so this call gives it an "Addrs" list and the next
  // one appends to that list.
  edited = IpfsJsonParser::AddPeerToConfigText(edited, with_address);
  edited = IpfsJsonParser::AddPeerToConfigText(edited, with_address);
  // Listing appends to what the vector holds, hence "kept" in front of the results.
  peers = {"kept"};
  ASSERT_TRUE(IpfsJsonParser::ListPeersInConfigText(edited, &peers));
  EXPECT_EQ((std::vector<std::string>{"kept", with_address, with_address}), peers);
  // Searches for the pair without a space after the colon, which is how the JSON writer sets it.
  EXPECT_NE(std::string::npos, edited.find("\"PrivKey\":\"secret\""));
  // Refused: a peer text that is none, a configuration that does not read.
  EXPECT_EQ("", IpfsJsonParser::AddPeerToConfigText(config, "/ip4/1.2.3.4/tcp/1/p2p/"));
  // Valid JSON that is no object is refused just like the broken text on the next line.
  EXPECT_EQ("", IpfsJsonParser::AddPeerToConfigText("[1,2]", kPeer));
  EXPECT_EQ("", IpfsJsonParser::AddPeerToConfigText("{", kPeer));
}

TEST(IpfsPeeringConfigTest, RemovingTheLastAddressRemovesThePeerAndMissesChangeNothing) {
  const std::string with_address = std::string(kAddress) + "/p2p/" + kPeer;
  const std::string config = IpfsJsonParser::AddPeerToConfigText(
      IpfsJsonParser::AddPeerToConfigText(R"({"Peering":{"Peers":[{"ID":"other"}]}})",
                                          with_address),
      "/ip4/10.0.0.1/tcp/4001/p2p/" + std::string(kPeer));
  // One of two addresses: the peer stays with the other.
  std::string edited = IpfsJsonParser::RemovePeerFromConfigText(config, kPeer, kAddress);
  std::vector<std::string> peers;
  ASSERT_TRUE(IpfsJsonParser::ListPeersInConfigText(edited, &peers));
  EXPECT_EQ((std::vector<std::string>{"other", "/ip4/10.0.0.1/tcp/4001/p2p/" + std::string(kPeer)}),
            peers);
  // The last address: the peer goes.
  edited = IpfsJsonParser::RemovePeerFromConfigText(edited, kPeer, "/ip4/10.0.0.1/tcp/4001");
  // Cleared because listing would otherwise add to the former results.
  peers.clear();
  ASSERT_TRUE(IpfsJsonParser::ListPeersInConfigText(edited, &peers));
  EXPECT_EQ(std::vector<std::string>{"other"}, peers);
  // Nothing to remove: the text comes back byte for byte.
  for (const auto& [id, address] : std::vector<std::pair<std::string, std::string>>{
           {kPeer, "/ip4/9.9.9.9/tcp/1"}, {"nobody", ""}}) {
    // Two different misses: a known peer without that address, and a peer that is not in the list.
    EXPECT_EQ(config, IpfsJsonParser::RemovePeerFromConfigText(config, id, address));
  }
  const std::string no_peering = R"({"Identity":{"PeerID":"x"}})";
  EXPECT_EQ(no_peering, IpfsJsonParser::RemovePeerFromConfigText(no_peering, kPeer, ""));
  // Removing from a configuration without a peer list is a harmless miss, but listing it is a
  // failure.
  EXPECT_FALSE(IpfsJsonParser::ListPeersInConfigText(no_peering, &peers));
  EXPECT_EQ("", IpfsJsonParser::RemovePeerFromConfigText("not json", kPeer, ""));
  // Without an address the whole entry goes.
  edited = IpfsJsonParser::RemovePeerFromConfigText(config, "other", "");
  peers.clear();
  ASSERT_TRUE(IpfsJsonParser::ListPeersInConfigText(edited, &peers));
  // Both lines belong to kPeer, one for each of its two addresses.
  EXPECT_EQ(2u, peers.size());
}

TEST(IpfsPeeringConfigTest, TextsThatAreNoConfigurationOrPeerAreRefused) {
  for (const char* bad : {"", "[]", "not json", "\"x\"", "{\"Peering\": "}) {
    SCOPED_TRACE(bad);
    // kPeer is a good peer, so the empty result can only come from the configuration text.
    EXPECT_EQ("", IpfsJsonParser::AddPeerToConfigText(bad, kPeer));
    EXPECT_EQ("", IpfsJsonParser::RemovePeerFromConfigText(bad, kPeer, ""));
    std::vector<std::string> peers;
    EXPECT_FALSE(IpfsJsonParser::ListPeersInConfigText(bad, &peers));
    EXPECT_TRUE(peers.empty());
  }
  for (const char* bad_peer : {"not a peer", "", "/p2p/", "/ip4/1.2.3.4/tcp/1/p2p/nope"}) {
    SCOPED_TRACE(bad_peer);
    // The other way round: "{}" is a usable configuration, so here the refusal comes from the peer
    // text.
    EXPECT_EQ("", IpfsJsonParser::AddPeerToConfigText("{}", bad_peer));
  }
  // A list that is no list, and entries without an id: nothing listed.
  std::vector<std::string> peers;
  EXPECT_FALSE(IpfsJsonParser::ListPeersInConfigText(R"({"Peering": {"Peers": null}})", &peers));
  // Succeeds with nothing listed: the first entry has no "ID", the second has only an empty
  // address, which does not fall back to the bare id, and 7 is no object.
  ASSERT_TRUE(IpfsJsonParser::ListPeersInConfigText(
      R"({"Peering": {"Peers": [{"Addrs": ["/ip4/1.2.3.4/tcp/1"]}, {"ID": "Qm", "Addrs": [""]}, 7]}})",
      &peers));
  EXPECT_TRUE(peers.empty());
}

}  // namespace
}  // namespace ipfs
