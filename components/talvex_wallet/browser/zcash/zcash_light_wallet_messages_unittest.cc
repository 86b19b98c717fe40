// The wallet's light-wallet message writer and reader against protoc: the
// requests it writes decode with protoc as the messages they should be,
// and the replies protoc encodes read back field for field.
#include "components/talvex_wallet/browser/zcash/zcash_light_wallet_messages.h"

#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/zcash/light_wallet_test_server.h"
#include "gtest/gtest.h"

namespace talvex_wallet::zcash_messages {
namespace {

std::string Hex(std::string_view bytes) { return base::HexEncode(bytes); }

TEST(ZCashLightWalletMessagesTest, RequestsAreTheWireFormProtocReads) {
  EXPECT_EQ(Hex(SerializeGetAddressUtxosRequest("t1x")), "0A03743178");
  EXPECT_EQ(Hex(WrapGrpcFrame(SerializeGetAddressUtxosRequest("t1x"))), "00000000050A03743178");
  EXPECT_EQ(Hex(WrapGrpcFrame(SerializeChainSpec())), "0000000000");
  EXPECT_EQ(Hex(SerializeTxFilter({0x0B, 0x0A})), "1A020B0A");
  EXPECT_EQ(Hex(SerializeTxFilter({})), "");

  bool ok = false;
  const std::string filter = test::RunProtoc(
      "--decode", "TransparentAddressBlockFilter",
      SerializeTransparentAddressBlockFilter("t1abc", 1, 300), &ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(filter.find("address: \"t1abc\""), std::string::npos) << filter;
  EXPECT_NE(filter.find("height: 1"), std::string::npos) << filter;
  EXPECT_NE(filter.find("height: 300"), std::string::npos) << filter;
  const std::string raw =
      test::RunProtoc("--decode", "RawTransaction", SerializeRawTransaction({1, 2, 0xFF}), &ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(raw.find("data: \"\\001\\002\\377\""), std::string::npos) << raw;
}

TEST(ZCashLightWalletMessagesTest, RepliesEncodedByProtocReadBack) {
  bool ok = false;
  // Two outputs, one with a negative index, and a field of the server's
  // own message the wallet does not know (number 9).
  std::string utxos = test::RunProtoc(
      "--encode", "GetAddressUtxosResponse",
      "addressUtxos { txid: \"\\001\\002\" index: -1 script: \"\\x76\\xa9\" valueZatoshi: "
      "18446744073709551615 height: 300 address: \"t1abc\" } "
      "addressUtxos { index: 2 valueZatoshi: 5 address: \"t1def\" }",
      &ok);
  ASSERT_TRUE(ok);
  utxos += std::string("\x48\x07", 2);  // field 9, varint 7
  auto response = ParseGetAddressUtxosResponse(utxos);
  ASSERT_TRUE(response);
  ASSERT_EQ(response->utxos.size(), 2u);
  EXPECT_EQ(response->utxos[0]->txid, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(response->utxos[0]->index, -1);
  EXPECT_EQ(response->utxos[0]->script, (std::vector<uint8_t>{0x76, 0xA9}));
  EXPECT_EQ(response->utxos[0]->value, UINT64_MAX);
  EXPECT_EQ(response->utxos[0]->height, 300u);
  EXPECT_EQ(response->utxos[0]->address, "t1abc");
  EXPECT_EQ(response->utxos[1]->address, "t1def");
  EXPECT_TRUE(ParseGetAddressUtxosResponse("")->utxos.empty());

  auto block = ParseBlockID(test::RunProtoc("--encode", "BlockID", "height: 300", &ok));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->height, 300u);
  auto send = ParseSendResponse(
      test::RunProtoc("--encode", "SendResponse", "errorCode: -26 errorMessage: \"bad\"", &ok));
  ASSERT_TRUE(send);
  EXPECT_EQ(send->error_code, -26);
  EXPECT_EQ(send->error_message, "bad");
  auto tx = ParseRawTransaction(
      test::RunProtoc("--encode", "RawTransaction", "data: \"\\005\" height: 12", &ok));
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->data, std::vector<uint8_t>{5});
  EXPECT_EQ(tx->height, 12u);
}

TEST(ZCashLightWalletMessagesTest, MalformedRepliesAndFramesGiveNothing) {
  // A string that is not UTF-8 fails the whole message.
  EXPECT_FALSE(ParseSendResponse(std::string("\x12\x02\xC3\x28", 4)));
  // A length beyond the message, a cut varint, a group.
  EXPECT_FALSE(ParseBlockID(std::string("\x12\x05\x01", 3)));
  EXPECT_FALSE(ParseBlockID(std::string("\x08\xFF", 2)));
  EXPECT_FALSE(ParseBlockID(std::string("\x0B", 1)));
  // A known number with another wire type is skipped like an unknown one.
  auto block = ParseBlockID(std::string("\x0A\x01\x00\x08\x05", 5));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->height, 5u);

  EXPECT_TRUE(UnwrapGrpcFrame(std::string("\0\0\0\0\0", 5)));
  EXPECT_FALSE(UnwrapGrpcFrame(std::string("\0\0\0\0", 4)));
  EXPECT_FALSE(UnwrapGrpcFrame(std::string("\1\0\0\0\0", 5)));           // compressed
  EXPECT_FALSE(UnwrapGrpcFrame(std::string("\0\0\0\0\0\0", 6)));         // trailing byte
  EXPECT_FALSE(UnwrapGrpcFrame(std::string("\0\0\0\0\2\x08", 6)));       // cut message
}

}  // namespace
}  // namespace talvex_wallet::zcash_messages
