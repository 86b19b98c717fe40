#include "components/talvex_wallet/browser/bitcoin/bitcoin_rpc.h"

#include <optional>
#include <string>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(BitcoinRpcTest, TextRepliesComeBackWholeOrNotAtAll) {
  // The fuzzer's find: invalid UTF-8 after a number.
  std::string not_utf8;
  ASSERT_TRUE(base::Base64Decode(
      "PTQwMDAwMDAwMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
      "AAAAAACdnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2d"
      "nZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
      "AAAAAAAAMA==",
      &not_utf8));
  EXPECT_FALSE(BitcoinRpc::WrapTextAsJsonList(not_utf8));
  EXPECT_FALSE(BitcoinRpc::WrapTextAsJsonList("\xc3\x28"));

  for (const std::string& text : {std::string("871234"), std::string(""), std::string("a\0b", 3),
                                  std::string("\"quoted\" \\ text\n"), std::string("h\xc3\xa9")}) {
    std::optional<std::string> wrapped = BitcoinRpc::WrapTextAsJsonList(text);
    ASSERT_TRUE(wrapped) << text;
    std::optional<base::Value> value = base::JSONReader::Read(*wrapped);
    ASSERT_TRUE(value && value->is_list() && value->GetList().size() == 1u);
    EXPECT_EQ(value->GetList()[0].GetString(), text);
  }
}

}  // namespace
}  // namespace talvex_wallet
