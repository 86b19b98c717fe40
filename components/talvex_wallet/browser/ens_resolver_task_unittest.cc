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

std::string ErrorReply(const std::vector<uint8_t>& data) {
  return R"({"jsonrpc":"2.0","id":1,"error":{"code":3,"message":"reverted","data":")" +
         ToHex(data) + "\"}}";
}

TEST(EnsResolverTaskTest, OffchainLookupRevertsAreReadStrictly) {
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
  std::copy(sender.begin(), sender.end(), data.begin() + 4);
  auto request = OffchainLookupRequest::ExtractFromJson(*base::JSONReader::Read(ErrorReply(data)));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->sender.size(), 20u);
  EXPECT_EQ(request->sender.back(), 0x42);
  EXPECT_EQ(request->urls, std::vector<std::string>{"https://gw.example/{sender}/{data}.json"});
  EXPECT_EQ(request->call_data, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(request->callback_function, (std::vector<uint8_t>{0xaa, 0xbb, 0xcc, 0xdd}));
  EXPECT_EQ(request->extra_data, std::vector<uint8_t>{9});

  // Other selectors, empty or ragged arguments, and replies without error
  // data are no lookups.
  std::vector<uint8_t> other = data;
  other[0] = 0x08;
  std::vector<uint8_t> ragged = data;
  ragged.pop_back();
  for (const std::string& reply :
       {ErrorReply(other), ErrorReply(ragged), ErrorReply({0x55, 0x6f, 0x18, 0x30}),
        std::string(R"({"jsonrpc":"2.0","id":1,"result":"0x"})"),
        std::string(R"({"jsonrpc":"2.0","id":1,"error":{"code":3,"data":7}})")}) {
    SCOPED_TRACE(reply.substr(0, 80));
    EXPECT_FALSE(OffchainLookupRequest::ExtractFromJson(*base::JSONReader::Read(reply)));
  }
}

}  // namespace
}  // namespace talvex_wallet
