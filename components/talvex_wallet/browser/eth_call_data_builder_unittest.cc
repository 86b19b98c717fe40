/*
 * Pins the exact output of the call data builders. Expected values are put together from a
 * four-byte selector in hex and 32-byte words, so a wrong selector, argument order or padding
 * shows as a plain string mismatch. The token builders give hex text, the forwarder builder gives
 * raw bytes, and refused input shows as an empty optional. The last test covers names: the
 * resolver call, DNS encoding, and the record keys looked up for a coin, symbol and chain.
 */
#include "components/talvex_wallet/browser/eth_call_data_builder.h"

#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
constexpr char kAddress[] = "0xd8da6bf26964af9d7eed9e03e53415d37aa96045";
// Left-pads hex digits to one 32-byte ABI word, so a 40-digit address gets 24 zeros. The value
// must come without "0x" and hold at most 64 digits, or the unsigned subtraction wraps.
std::string Word(std::string_view value) {
  return std::string(64 - value.size(), '0') + std::string(value);
}

// Selectors are the published ones of each signature.
TEST(EthCallDataBuilderTest, TokenCalls) {
  // Adding 2 to the pointer skips the "0x", which may not appear inside a word.
  const std::string address_word = Word(kAddress + 2);
  EXPECT_EQ(BuildErc20TransferCallData(kAddress, Uint256()),
            "0xa9059cbb" + address_word + Word("0"));
  // 138 characters are "0x", 8 selector digits and two words of 64 digits.
  EXPECT_EQ(BuildErc20TransferCallData(kAddress, Uint256())->size(), 138u);
  EXPECT_EQ(BuildErc20BalanceOfCallData(kAddress), "0x70a08231" + address_word);
  EXPECT_EQ(BuildErc20ApproveCallData(kAddress, Uint256(5)),
            "0x095ea7b3" + address_word + Word("5"));
  EXPECT_EQ(BuildErc20AllowanceCallData(kAddress, kAddress),
            "0xdd62ed3e" + address_word + address_word);
  // Both ERC-721 transfers get the same arguments here, so only the first 10 characters, "0x" and
  // the selector, are compared to tell them apart.
  EXPECT_EQ(BuildErc721TransferFromCallData(kAddress, kAddress, Uint256(1), Erc721Transfer::kSafe)
                ->substr(0, 10),
            "0x42842e0e");
  EXPECT_EQ(BuildErc721TransferFromCallData(kAddress, kAddress, Uint256(1), Erc721Transfer::kUnsafe)
                ->substr(0, 10),
            "0x23b872dd");
  EXPECT_EQ(BuildErc721OwnerOfCallData(Uint256(7)), "0x6352211e" + Word("7"));
  EXPECT_EQ(BuildErc721TokenUriCallData(Uint256(7)), "0xc87b56dd" + Word("7"));
  EXPECT_EQ(BuildErc1155BalanceOfCallData(kAddress, Uint256(3)),
            "0x00fdd58e" + address_word + Word("3"));
  EXPECT_EQ(BuildErc1155UriCallData(Uint256(3)), "0x0e89341c" + Word("3"));
  // The trailing bytes argument is dynamic: its head word holds the offset 0xa0, which is 160 or
  // five head words of 32 bytes, and the tail is a zero length.
  EXPECT_EQ(
      BuildErc1155SafeTransferFromCallData(kAddress, kAddress, Uint256(1), Uint256(2)),
      "0xf242432a" + address_word + address_word + Word("1") + Word("2") + Word("a0") + Word("0"));
  // A bytes4 value sits at the left of its word, so the 56 zeros follow it, unlike the numbers and
  // addresses above.
  EXPECT_EQ(BuildSupportsInterfaceCallData("0x80ac58cd"),
            "0x01ffc9a780ac58cd" + std::string(56, '0'));
  // Seven and nine digits lie on either side of the eight that four bytes need.
  EXPECT_FALSE(BuildSupportsInterfaceCallData("0x80ac58c"));
  EXPECT_FALSE(BuildSupportsInterfaceCallData("0x80ac58cd0"));
  // With no tokens the array is just its offset, 0x40 for two head words, and a zero length.
  EXPECT_EQ(BuildTokensBalanceCallData(kAddress, {}),
            GetFunctionSelector("tokensBalance(address,address[])") + address_word + Word("40") +
                Word("0"));
  // An address without its prefix is refused by every builder.
  EXPECT_FALSE(BuildErc20BalanceOfCallData(kAddress + 2));
  EXPECT_FALSE(BuildErc20AllowanceCallData(kAddress, kAddress + 2));
  EXPECT_FALSE(BuildTokensBalanceCallData(kAddress, {kAddress + 2}));
}

TEST(EthCallDataBuilderTest, ForwarderCall) {
  const FilAddress address =
      FilAddress::FromAddress("f1lzoyhvkyacd6zbqhxx4ue5nblhr6qfu4xkd3xsy");
  ASSERT_FALSE(address.IsEmpty());
  auto data = BuildForwardCallData(address);
  ASSERT_TRUE(data);
  // selector, offset, length 21, the byte form in one padded word
  EXPECT_EQ(data->size(), 4u + 32 + 32 + 32);
  EXPECT_EQ(HexEncodeLower(std::span(*data).first(4)), "d948d468");
  // Lengths are big-endian, so a small one sits in the last byte of its word. 21 is one protocol
  // byte and a 20-byte hash.
  EXPECT_EQ((*data)[4 + 32 + 31], 21);
  EXPECT_EQ((*data)[4 + 64], 1);  // the secp256k1 protocol byte
  EXPECT_FALSE(BuildForwardCallData(FilAddress()));
}

TEST(EthCallDataBuilderTest, NameServiceCalls) {
  // The selector is followed by the 32-byte name hash of "eth".
  EXPECT_EQ(BuildResolverCallData("eth"),
            "0x0178b8bf93cdeb708b7545dc668eb9280176169d1c33cfd8ed6f04690a0bcc88a93fc4ae");
  EXPECT_EQ(DnsEncodeName("ab.eth"), (std::vector<uint8_t>{2, 'a', 'b', 3, 'e', 't', 'h', 0}));
  EXPECT_EQ(DnsEncodeName("eth"), (std::vector<uint8_t>{3, 'e', 't', 'h', 0}));
  EXPECT_TRUE(DnsEncodeName("a-b.eth"));
  // 63 characters is the longest label accepted; the list below has one of 64.
  EXPECT_TRUE(DnsEncodeName(std::string(63, 'a') + ".eth"));
  // Besides bad characters and the overlong label, these names hold an empty label at the start,
  // middle or end, or a leading hyphen. "a.-b" shows that later labels are checked too.
  for (const std::string& bad : {std::string("-a.eth"), std::string("a..eth"),
                                 std::string("a.eth."), std::string(""), std::string(".eth"),
                                 std::string("a.-b"), std::string(64, 'a') + ".eth",
                                 std::string("a b.eth")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DnsEncodeName(bad));
  }

  using Keys = std::vector<std::string>;
  // Keys are compared in order and with repeats: "eth" yields its key twice where "ETH" yields it
  // once. The chain picks the version key, so FTM gets OPERA on 0xfa but ERC20 on 0x1, and DAI on
  // 0x2105 gets none.
  struct Case {
    mojom::CoinType coin;
    const char* symbol;
    const char* chain;
    Keys keys;
  } cases[] = {
      {mojom::CoinType::kEth, "ETH", "0x1", {"crypto.ETH.address"}},
      {mojom::CoinType::kEth, "eth", "0x1", {"crypto.ETH.address", "crypto.ETH.address"}},
      {mojom::CoinType::kEth, "USDT", "0x1",
       {"crypto.USDT.version.ERC20.address", "crypto.USDT.address", "crypto.ETH.address"}},
      {mojom::CoinType::kEth, "usdt", "0x1",
       {"crypto.USDT.version.ERC20.address", "crypto.USDT.address", "crypto.ETH.address"}},
      {mojom::CoinType::kEth, "FTM", "0xfa",
       {"crypto.FTM.version.OPERA.address", "crypto.FTM.address", "crypto.ETH.address"}},
      {mojom::CoinType::kEth, "FTM", "0x1",
       {"crypto.FTM.version.ERC20.address", "crypto.FTM.address", "crypto.ETH.address"}},
      {mojom::CoinType::kEth, "DAI", "0x2105", {"crypto.DAI.address", "crypto.ETH.address"}},
      {mojom::CoinType::kSol, "USDC", "0x65",
       {"crypto.USDC.version.SOLANA.address", "crypto.SOL.address"}},
      {mojom::CoinType::kSol, "SOL", "0x65", {"crypto.SOL.address"}},
      {mojom::CoinType::kFil, "FIL", "f", {"crypto.FIL.address"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.chain);
    EXPECT_EQ(GetUnstoppableDomainsWalletAddrKeys(c.coin, c.symbol, c.chain), c.keys);
  }
  // Both encodings of getMany agree.
  const Keys keys{"crypto.ETH.address"};
  EXPECT_EQ(BuildGetManyCallData(keys, "brad.crypto"),
            ToHex(BuildGetWalletAddrCallData("brad.crypto", mojom::CoinType::kEth, "ETH", "0x1")));
  // An empty key list still takes an offset and a length word, which leaves one word for the
  // domain.
  EXPECT_EQ(BuildGetManyCallData({}, "x.crypto")->size(), 2u + 8 + 64 * 3);
}

}  // namespace
}  // namespace talvex_wallet
