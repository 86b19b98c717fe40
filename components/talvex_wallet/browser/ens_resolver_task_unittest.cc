/*
 * Exercises the pure helpers behind off-chain lookups, with no task created and no request sent.
 * Revert data is ABI-encoded by TupleEncoder, wrapped as a JSON-RPC error by ErrorReply and read
 * back through ExtractFromJson, so encoding and parsing are checked against each other. The URL
 * rules and template expansion are driven by tables of cases. The last test joins the two halves:
 * a parsed lookup's own templates and call data go into the expansion.
 */
#include "components/talvex_wallet/browser/ens_resolver_task.h"

#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/eth_abi_encoder.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(EnsResolverTaskTest, GatewayUrlsArePublicHttpsOnly) {
  struct Case {
    const char* url;
    bool allowed;
    bool allowed_with_loopback;
  } cases[] = {
      {"https://gateway.example/{data}", true, true},
      {"http://gateway.example/x", false, false},
      {"https://127.0.0.1/x", false, true},
      {"http://127.0.0.1:8080/x", false, true},
      {"http://localhost/x", false, true},
      {"https://[::1]/x", false, true},
      {"https://10.1.2.3/x", false, false},
      {"https://192.168.0.1/x", false, false},
      {"https://172.16.5.4/x", false, false},
      {"https://169.254.169.254/latest/meta-data", false, false},
      {"https://100.64.0.1/x", false, false},
      {"https://0.0.0.0/x", false, false},
      {"https://[fd00::1]/x", false, false},
      {"https://[fe80::1]/x", false, false},
      {"https://[::ffff:127.0.0.1]/x", false, false},
      {"https://8.8.8.8/x", true, true},
      {"ftp://gateway.example/x", false, false},
      {"not a url", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsAllowedOffchainGatewayUrl(GURL(c.url), false), c.allowed);
    EXPECT_EQ(IsAllowedOffchainGatewayUrl(GURL(c.url), true), c.allowed_with_loopback);
  }
}

// Puts `data` as 0x-hex under "error.data", where ExtractFromJson looks. Hex needs no JSON
// escaping, so plain concatenation gives valid JSON, which the callers rely on when they
// dereference the reader's result unchecked.
std::string ErrorReply(const std::vector<uint8_t>& data) {
  return R"({"jsonrpc":"2.0","id":1,"error":{"code":3,"message":"reverted","data":")" +
         ToHex(data) + "\"}}";
}

TEST(EnsResolverTaskTest, OffchainLookupRevertsAreReadStrictly) {
  // An address fills a 32-byte word from the right: 12 zero bytes, then its 20.
  std::vector<uint8_t> sender(32, 0);
  sender[31] = 0x42;
  std::vector<uint8_t> data{0x55, 0x6f, 0x18, 0x30};
  TupleEncoder()
      .AddFixedBytes(std::vector<uint8_t>(12, 0))  // replaced below
      .AddStringArray({"https://gw.example/{sender}/{data}.json"})
      .AddBytes(std::vector<uint8_t>{1, 2})
      .AddFixedBytes(std::vector<uint8_t>{0xaa, 0xbb, 0xcc, 0xdd})
      .AddBytes(std::vector<uint8_t>{9})
      .EncodeTo(data);
  // Overwrites the first argument word, bytes 4 to 35, just past the selector. A bytesN value sits
  // at the left of its word but an address at the right. The size is unchanged, so the offsets in
  // the later words still hold.
  std::copy(sender.begin(), sender.end(), data.begin() + 4);
  auto request = OffchainLookupRequest::ExtractFromJson(*base::JSONReader::Read(ErrorReply(data)));
  ASSERT_TRUE(request);
  // The 12 padding bytes are dropped, and the word's last byte, 0x42, remains last.
  EXPECT_EQ(request->sender.size(), 20u);
  EXPECT_EQ(request->sender.back(), 0x42);
  EXPECT_EQ(request->urls, std::vector<std::string>{"https://gw.example/{sender}/{data}.json"});
  EXPECT_EQ(request->call_data, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(request->callback_function, (std::vector<uint8_t>{0xaa, 0xbb, 0xcc, 0xdd}));
  EXPECT_EQ(request->extra_data, std::vector<uint8_t>{9});

  // Other selectors, empty or ragged arguments, and replies without error
  // data are no lookups.
  std::vector<uint8_t> other = data;
  // The arguments stay well formed, so the selector alone must cause the refusal.
  other[0] = 0x08;
  std::vector<uint8_t> ragged = data;
  // One byte less, and what follows the selector is no longer a whole number of 32-byte words.
  ragged.pop_back();
  for (const std::string& reply :
       {ErrorReply(other), ErrorReply(ragged), ErrorReply({0x55, 0x6f, 0x18, 0x30}),
        std::string(R"({"jsonrpc":"2.0","id":1,"result":"0x"})"),
        std::string(R"({"jsonrpc":"2.0","id":1,"error":{"code":3,"data":7}})")}) {
    SCOPED_TRACE(reply.substr(0, 80));
    EXPECT_FALSE(OffchainLookupRequest::ExtractFromJson(*base::JSONReader::Read(reply)));
  }
}

TEST(EnsResolverTaskTest, GatewayUrlsAreExpandedWithinTheirBound) {
  const std::string sender = "0x" + std::string(40, 'a');
  struct Case {
    std::string url_template;
    std::string data;
    std::optional<std::string> expanded;
    // Expected even when nothing is built: true for the oversized "{data}" row, false for the last
    // row, whose template is too long by itself.
    bool has_data;
  } cases[] = {
      {"https://gw.example/{sender}/{data}.json", "0x0102",
       "https://gw.example/" + sender + "/0x0102.json", true},
      {"https://gw.example/{sender}", "0x0102", "https://gw.example/" + sender, false},
      {"https://gw.example/{data}{data}", "0x0", "https://gw.example/0x00x0", true},
      // Exactly at the bound, and one character past it.
      {"https://gw.example/{data}", std::string(kMaxOffchainGatewayUrlLength - 19, 'f'),
       "https://gw.example/" + std::string(kMaxOffchainGatewayUrlLength - 19, 'f'), true},
      {"https://gw.example/{data}", std::string(kMaxOffchainGatewayUrlLength - 18, 'f'),
       std::nullopt, true},
      {"https://gw.example/" + std::string(kMaxOffchainGatewayUrlLength, 'x'), "0x0",
       std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url_template.substr(0, 60));
    // Starts as the opposite of the expected value, so a call that returns without writing it
    // fails the check below.
    bool has_data = !c.has_data;
    std::optional<std::string> expanded =
        ExpandOffchainGatewayUrl(c.url_template, sender, c.data, &has_data);
    EXPECT_EQ(expanded.has_value(), c.expanded.has_value());
    if (expanded && c.expanded) {
      // On a mismatch EXPECT_EQ would print both strings, up to 2 MiB each.
      EXPECT_TRUE(*expanded == *c.expanded);
    }
    EXPECT_EQ(has_data, c.has_data);
  }
}

// A resolver's revert with a quarter megabyte of call data and a template
// of a thousand "{data}" (half a gigabyte expanded): read as any lookup, but
// no URL is built from it.
TEST(EnsResolverTaskTest, AHostileLookupsTemplatesBuildNoHugeUrl) {
  std::string many_data = "https://gw.example/";
  for (int i = 0; i < 1000; ++i) many_data += "{data}";
  std::vector<uint8_t> data{0x55, 0x6f, 0x18, 0x30};
  TupleEncoder()
      .AddFixedBytes(std::vector<uint8_t>(32, 0))
      .AddStringArray({many_data, "https://gw.example/{sender}/{data}.json"})
      .AddBytes(std::vector<uint8_t>(1 << 18, 0xab))
      .AddFixedBytes(std::vector<uint8_t>{0xaa, 0xbb, 0xcc, 0xdd})
      .AddBytes(std::vector<uint8_t>{9})
      .EncodeTo(data);
  auto request = OffchainLookupRequest::ExtractFromJson(*base::JSONReader::Read(ErrorReply(data)));
  ASSERT_TRUE(request);
  ASSERT_EQ(request->urls.size(), 2u);
  ASSERT_EQ(request->call_data.size(), 1u << 18);
  const std::string sender = "0x" + std::string(40, '0');
  // "0x" plus two digits for each of 262144 bytes is 524290 characters. Four copies make 2097160,
  // already past the bound of 2097152, and the first template asks for a thousand.
  const std::string hex_data = ToHex(request->call_data);
  bool has_data = false;
  EXPECT_FALSE(ExpandOffchainGatewayUrl(request->urls[0], sender, hex_data, &has_data));
  // The other template, with one copy of the data, fits.
  std::optional<std::string> second =
      ExpandOffchainGatewayUrl(request->urls[1], sender, hex_data, &has_data);
  ASSERT_TRUE(second);
  // The literal is the template without its placeholders: 25 + 42 + 524290 = 524357 characters.
  EXPECT_EQ(second->size(), std::string("https://gw.example//.json").size() + sender.size() +
                                hex_data.size());
}

}  // namespace
}  // namespace talvex_wallet
