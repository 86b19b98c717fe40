#include "components/ipfs/content_hash.h"

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/required_tool.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "components/ipfs/test/multiformats_reference.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

std::string UrlOf(const std::string& hex) {
  std::vector<uint8_t> bytes;
  if (!base::HexStringToBytes(hex, &bytes)) return "<not hex>";
  const GURL url = ContentHashToIpfsUrl(bytes);
  return url.is_valid() ? url.spec() : "";
}

TEST(ContentHashTest, NamespacesAndContentIds) {
  const std::string digest = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";
  struct Case {
    std::string hex;
    std::string url;
  } cases[] = {
      // ipfs-ns, a raw-block id of sha2-256("hello").
      {"e3010155" "1220" + digest, "ipfs://bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"},
      // A version-0 id (a bare multihash) is its dag-pb version-1 form.
      {"e301" "1220" + digest, "ipfs://bafybeibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"},
      {"e3010170" "1220" + digest, "ipfs://bafybeibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"},
      // ipns-ns, the same id.
      {"e5010155" "1220" + digest, "ipns://bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"},
      // Swarm and onion namespaces are no IPFS content.
      {"e4010155" "1220" + digest, ""},
      {"bc030155" "1220" + digest, ""},
      // A digest shorter or longer than its length, a bare multihash that
      // is not 34 bytes, a version other than 1.
      {"e3010155" "1220" + digest.substr(2), ""},
      {"e3010155" "1220" + digest + "00", ""},
      {"e301" "1220" + digest + "00", ""},
      {"e3010255" "1220" + digest, ""},
      // Nothing, a namespace alone, a namespace cut inside its number.
      {"", ""},
      {"e301", ""},
      {"e3", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.url, UrlOf(c.hex)) << c.hex;
  }
}

// Against the multiformats reference library (components/ipfs/test/js):
// content hashes of ids of several versions, codecs and hashes in both
// namespaces, cut short, lengthened, and under other namespaces.
TEST(ContentHashTest, AgreesWithTheMultiformatsLibrary) {
  std::string missing;
  std::optional<base::Value> cases =
      ipfs::test::RunMultiformatsCrossCheck("content_hash_cross_check.mjs", &missing);
  if (!missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  ASSERT_TRUE(cases && cases->is_list());
  size_t addresses = 0;
  for (const base::Value& c : cases->GetList()) {
    const std::string* hex = c.GetDict().FindString("hex");
    const std::string* url = c.GetDict().FindString("url");
    ASSERT_TRUE(hex);
    addresses += url != nullptr;
    EXPECT_EQ(url ? *url : std::string(), UrlOf(*hex)) << *hex;
  }
  EXPECT_GT(addresses, 50u);
  EXPECT_GT(cases->GetList().size(), 4 * addresses);
}

}  // namespace
}  // namespace ipfs
