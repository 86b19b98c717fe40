/*
 * Checks the configuration patch and the file name parsing on literal inputs, without starting a
 * node. MakeConfig supplies the settings and Patch parses the rewritten text back, so most checks
 * look at values by path and not at formatting. The exception is the repeated patch, which
 * compares whole texts.
 */
#include "components/services/ipfs/ipfs_service_utils.h"

#include "base/json/json_reader.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

// Leaves the DNS-over-HTTPS server and the allowed origins unset, so a test gets the branches that
// drop the resolvers and keep the origins unless it fills them in.
mojom::IpfsNodeConfigPtr MakeConfig() {
  auto config = mojom::IpfsNodeConfig::New();
  config->node_program_path = base::FilePath("/node/go-ipfs_v0.20.0_linux-amd64");
  config->config_path = base::FilePath("/profile/zelko_ipfs/config");
  config->data_root = base::FilePath("/profile/zelko_ipfs");
  config->gateway_port = "48084";
  config->api_port = "45005";
  config->swarm_port = "44005";
  config->storage_max = "1GB";
  return config;
}

// A refused patch is recorded as a failure and then yields an empty dictionary, because "" does
// not parse.
base::Value::Dict Patch(std::string_view text, const mojom::IpfsNodeConfig& config) {
  std::optional<std::string> patched = PatchNodeConfig(text, config);
  EXPECT_TRUE(patched.has_value()) << text;
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(patched.value_or(""));
  return dict ? std::move(*dict) : base::Value::Dict();
}

TEST(PatchNodeConfigTest, ListensWhereTheBrowserExpectsAndKeepsTheRest) {
  // Holds one sample of each treatment: Addresses.API is overwritten, Swarm.ConnMgr and
  // DNS.Resolvers are removed, and Identity and Bootstrap pass through. Addresses.Gateway and
  // Datastore are absent here and have to be created.
  const char kInitConfig[] = R"({
    "Identity": {"PeerID": "12D3KooWtest", "PrivKey": "c2VjcmV0"},
    "Addresses": {"API": "/ip4/127.0.0.1/tcp/5001", "Announce": []},
    "Bootstrap": ["/dnsaddr/bootstrap.example"],
    "Swarm": {"ConnMgr": {"Type": "basic"}, "DisableNatPortMap": true},
    "Gateway": {"PublicGateways": {"a.test": {}, "b.test": {}}},
    "DNS": {"Resolvers": {"eth.": "https://old.test"}},
    "API": {"HTTPHeaders": {"Access-Control-Allow-Origin": ["kept"]}}})";
  base::Value::Dict dict = Patch(kInitConfig, *MakeConfig());
  EXPECT_EQ(*dict.FindStringByDottedPath("Identity.PrivKey"), "c2VjcmV0");
  EXPECT_EQ(*dict.FindListByDottedPath("Bootstrap"),
            base::Value::List().Append("/dnsaddr/bootstrap.example"));
  EXPECT_EQ(*dict.FindStringByDottedPath("Addresses.API"), "/ip4/127.0.0.1/tcp/45005");
  EXPECT_EQ(*dict.FindStringByDottedPath("Addresses.Gateway"), "/ip4/127.0.0.1/tcp/48084");
  // Announce sits beside the patched API key, so it would vanish if SetPath replaced a dictionary
  // instead of descending into it.
  EXPECT_NE(dict.FindByDottedPath("Addresses.Announce"), nullptr);
  EXPECT_EQ(*dict.FindStringByDottedPath("Datastore.GCPeriod"), "1h");
  EXPECT_EQ(*dict.FindStringByDottedPath("Datastore.StorageMax"), "1GB");
  EXPECT_EQ(dict.FindByDottedPath("Swarm.ConnMgr"), nullptr);
  EXPECT_EQ(dict.FindBoolByDottedPath("Swarm.DisableNatPortMap"), true);
  // With no server configured the whole entry goes, including the "eth." resolver.
  EXPECT_EQ(dict.FindByDottedPath("DNS.Resolvers"), nullptr);
  // No allowed origins: the existing list stays.
  EXPECT_EQ(*dict.FindListByDottedPath("API.HTTPHeaders.Access-Control-Allow-Origin"),
            base::Value::List().Append("kept"));

  const base::Value::Dict* gateways = dict.FindDictByDottedPath("Gateway.PublicGateways");
  ASSERT_NE(gateways, nullptr);
  // One entry is left: a.test and b.test went with the old dictionary.
  EXPECT_EQ(gateways->size(), 1u);
  const base::Value::Dict* localhost = gateways->FindDict("localhost");
  ASSERT_NE(localhost, nullptr);
  EXPECT_EQ(localhost->FindBool("UseSubdomains"), true);
  EXPECT_EQ(localhost->FindBool("InlineDNSLink"), true);
  EXPECT_EQ(*localhost->FindList("Paths"),
            base::Value::List().Append("/ipfs").Append("/ipns").Append("/api"));

  // Lists compare element by element, so this order has to match the one in SwarmAddresses.
  base::Value::List swarm;
  for (const char* address :
       {"/ip4/0.0.0.0/tcp/44005", "/ip4/0.0.0.0/udp/44005/quic-v1/webtransport",
        "/ip4/0.0.0.0/udp/44005/quic-v1", "/ip6/::/udp/44005/quic-v1",
        "/ip6/::/udp/44005/quic-v1/webtransport", "/ip6/::/tcp/44005"}) {
    swarm.Append(address);
  }
  EXPECT_EQ(*dict.FindListByDottedPath("Addresses.Swarm"), swarm);
}

TEST(PatchNodeConfigTest, ResolverOriginsAndNonDictionaryValuesOnThePath) {
  // Both optional settings are filled in here, which takes the branches the previous test leaves
  // out.
  mojom::IpfsNodeConfigPtr config = MakeConfig();
  config->dns_over_https_server = "https://doh.test/dns-query{?dns}";
  config->allowed_api_origins = std::vector<std::string>{"redoze-extension://a", "http://b.test"};
  base::Value::Dict dict =
      Patch(R"({"Addresses": "not a dictionary", "API": {"HTTPHeaders": 7}})", *config);
  // The string under "Addresses" had to give way to a dictionary; the number 7 under "HTTPHeaders"
  // meets the same fate before the origins are stored.
  EXPECT_EQ(*dict.FindStringByDottedPath("Addresses.API"), "/ip4/127.0.0.1/tcp/45005");
  EXPECT_NE(dict.FindListByDottedPath("Addresses.Swarm"), nullptr);
  EXPECT_EQ(*dict.FindListByDottedPath("API.HTTPHeaders.Access-Control-Allow-Origin"),
            base::Value::List().Append("redoze-extension://a").Append("http://b.test"));
  // "." is one key (every domain), not a path.
  const base::Value::Dict* resolvers = dict.FindDictByDottedPath("DNS.Resolvers");
  ASSERT_NE(resolvers, nullptr);
  // FindString takes the key literally, whereas a dotted-path lookup would split ".".
  ASSERT_NE(resolvers->FindString("."), nullptr);
  EXPECT_EQ(*resolvers->FindString("."), "https://doh.test/dns-query");

  // An empty list of origins leaves the two in place.
  std::optional<std::string> once = PatchNodeConfig(R"({"Addresses": 1})", *config);
  ASSERT_TRUE(once);
  // The second patch now skips the origins, so the two written by the first must come through from
  // its output.
  config->allowed_api_origins = std::vector<std::string>();
  std::optional<std::string> twice = PatchNodeConfig(*once, *config);
  ASSERT_TRUE(twice);
  // With the list restored, the third patch writes the same origins over themselves. Comparing
  // texts works because a dictionary is written in sorted key order.
  config->allowed_api_origins = std::vector<std::string>{"redoze-extension://a", "http://b.test"};
  // Patching the output again changes nothing.
  EXPECT_EQ(PatchNodeConfig(*twice, *config), twice);
  EXPECT_EQ(*twice, *once);
}

TEST(PatchNodeConfigTest, RefusesWhatIsNotAJsonDictionary) {
  // Covers empty text, valid JSON of other types, an unterminated dictionary and a complete
  // dictionary followed by other text.
  for (const char* text : {"", "[]", "null", "{", "\"config\"", "{\"a\":1}garbage"}) {
    EXPECT_FALSE(PatchNodeConfig(text, *MakeConfig())) << text;
  }
}

TEST(NodeVersionTest, TheAgentSuffixNeedsVersionTenOrLater) {
  struct Case {
    const char* file_name;
    // Empty means the name does not match, and the suffix must then be refused.
    // "go-ipfs_v0.10.0_darwin" is such a case, as it lacks the "-amd64" part the pattern requires.
    const char* version;
    bool suffix;
  } cases[] = {
      {"go-ipfs_v0.9.1_darwin-amd64", "0.9.1", false},
      {"go-ipfs_v0.10.0-rc1_darwin-amd64", "0.10.0", true},
      {"go-ipfs_v0.10.0_linux-amd64", "0.10.0", true},
      {"go-ipfs_v0.18.1_darwin-arm64.extra", "0.18.1", true},
      {"go-ipfs_v1.2.3_win-x64", "1.2.3", true},
      {"go-ipfs_v0.10.0_darwin", "", false},
      {"my-go-ipfs_v0.10.0_darwin-amd64", "", false},
      {"kubo", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractNodeVersionFromFileName(c.file_name), c.version) << c.file_name;
    EXPECT_EQ(NodeVersionTakesAgentSuffix(c.file_name), c.suffix) << c.file_name;
  }
}

}  // namespace
}  // namespace ipfs
