/*
 * Exercises type-1 transactions on a small example with one access-list item: message layout,
 * signature, hash, data fee, dictionary form and reading from an interface record. The signatures
 * are filler bytes, 64 times the value 3, so the tests check how r, s and v are stored and
 * encoded, not whether a key produced them.
 */
#include "components/talvex_wallet/browser/eip2930_transaction.h"

#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {
namespace {

// Makes an item whose keys differ from the address and from each other: Item(0xaa, 2) has an
// address of 0xaa bytes and keys filled with 0xab and 0xac.
Eip2930Transaction::AccessListItem Item(uint8_t fill, size_t keys) {
  Eip2930Transaction::AccessListItem item;
  item.address.fill(fill);
  for (size_t i = 0; i < keys; ++i) {
    std::array<uint8_t, 32> key;
    key.fill(static_cast<uint8_t>(fill + i + 1));
    item.storage_keys.push_back(key);
  }
  return item;
}

Eip2930Transaction Example() {
  Eip2930Transaction tx(
      Uint256(1), Uint256(30), Uint256(50000),
      EthAddress::FromHex("0x3535353535353535353535353535353535353535"),
      Uint256(7), {0xde, 0xad}, Uint256(5));
  // The constructor takes no access list, so the item is added through the mutable accessor.
  tx.mutable_access_list()->push_back(Item(0xaa, 2));
  return tx;
}

// The example's fields take 124 bytes, more than the 55 a one-byte RLP list prefix can express.
// The prefix is therefore two bytes, 0xf8 0x7c, and the chain id lands at index 3.
TEST(Eip2930TransactionTest, MessageCarriesTypeByteAndOwnChainId) {
  const Eip2930Transaction tx = Example();
  const auto message = tx.GetMessageToSign(Uint256(99), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  EXPECT_EQ((*message)[0], 0x01);
  // The chain id argument is ignored: the transaction's own one is used.
  EXPECT_EQ(*message, *tx.GetMessageToSign(Uint256(1), MessageForm::kUnhashed));
  // After the type byte and list prefix comes chain id 5.
  EXPECT_EQ((*message)[3], 0x05);
}

TEST(Eip2930TransactionTest, SignatureSetsVToTheRecoveryId) {
  Eip2930Transaction tx = Example();
  // The 64 bytes are r followed by s. The chain id of 1 passed here differs from the transaction's
  // 5, yet v must come out as the bare recovery id.
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 3), 1, Uint256(1)));
  EXPECT_EQ(tx.v(), Uint256(1));
  EXPECT_TRUE(tx.IsSigned());
  const std::string signed_tx = tx.GetSignedTransaction();
  ASSERT_EQ(signed_tx.substr(0, 4), "0x01");
  // ... then v (01), r and s, each a 32-byte string.
  std::string threes;
  for (int i = 0; i < 32; ++i) threes += "03";
  // 0xa0 is the RLP prefix of a 32-byte string (0x80 + 32), and a v of 1 is encoded as the single
  // byte 01. Comparing the end of the text avoids depending on the length of the fields before it.
  const std::string tail = "01a0" + threes + "a0" + threes;
  EXPECT_EQ(signed_tx.substr(signed_tx.size() - tail.size()), tail);
  // A zero v still counts as signed for typed transactions.
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 3), 0, Uint256(1)));
  EXPECT_TRUE(tx.IsSigned());
  // One byte short of r plus s, so the signature must be refused.
  EXPECT_FALSE(tx.ProcessSignature(std::vector<uint8_t>(63, 3), 0, Uint256(1)));
}

TEST(Eip2930TransactionTest, HashCoversTheTypeByte) {
  Eip2930Transaction tx = Example();
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 3), 1, Uint256()));
  // The hash is recomputed from the decoded output, which ties GetTransactionHash to the exact
  // bytes GetSignedTransaction gives.
  const auto bytes = PrefixedHexStringToBytesOpt(tx.GetSignedTransaction());
  ASSERT_TRUE(bytes);
  EXPECT_EQ((*bytes)[0], 0x01);
  EXPECT_EQ(tx.GetTransactionHash(), ToHex(KeccakHash(*bytes)));
}

TEST(Eip2930TransactionTest, DataFeeCountsTheAccessList) {
  // With empty call data the base class adds nothing, so the expected 6200 is the access list
  // alone: 2400 for the item and 2 * 1900 for its keys.
  Eip2930Transaction tx(Uint256(0), Uint256(0), Uint256(0), EthAddress(),
                        Uint256(0), {}, Uint256(1));
  tx.mutable_access_list()->push_back(Item(1, 2));
  EXPECT_EQ(tx.GetDataFee(), Uint256(6200));
}

TEST(Eip2930TransactionTest, ValueFormRoundTripAndStrictness) {
  Eip2930Transaction tx = Example();
  // Signed before conversion, so that the round trip also has to preserve v, r and s.
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 3), 1, Uint256()));
  const base::Value::Dict value = tx.ToValue();
  EXPECT_EQ(*value.FindString("chain_id"), "0x5");
  EXPECT_EQ(*value.FindInt("type"), 1);
  auto back = Eip2930Transaction::FromValue(value);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->access_list(), tx.access_list());
  EXPECT_EQ(back->GetSignedTransaction(), tx.GetSignedTransaction());

  // The broken variants start from a clone of the good dictionary, so a refusal can only come from
  // the access list. A missing list is an error, while an empty one is valid.
  base::Value::Dict no_list = value.Clone();
  no_list.Remove("access_list");
  EXPECT_FALSE(Eip2930Transaction::FromValue(no_list));
  base::Value::Dict empty_list = value.Clone();
  empty_list.Set("access_list", base::Value::List());
  EXPECT_TRUE(Eip2930Transaction::FromValue(empty_list));

  // Malformed entries are refused, never truncated or padded.
  std::vector<base::Value::List> bad_lists;
  // In order: an entry that is no list, an entry without its key list, an address of 19 bytes, and
  // a key of 33 bytes.
  bad_lists.push_back(base::Value::List().Append("not a list"));
  bad_lists.push_back(base::Value::List().Append(
      base::Value::List().Append(base::Value::BlobStorage(20, 1))));
  bad_lists.push_back(base::Value::List().Append(
      base::Value::List()
          .Append(base::Value::BlobStorage(19, 1))
          .Append(base::Value::List())));
  bad_lists.push_back(base::Value::List().Append(
      base::Value::List()
          .Append(base::Value::BlobStorage(20, 1))
          .Append(base::Value::List().Append(base::Value::BlobStorage(33, 1)))));
  for (auto& bad : bad_lists) {
    base::Value::Dict broken = value.Clone();
    broken.Set("access_list", std::move(bad));
    EXPECT_FALSE(Eip2930Transaction::FromValue(broken));
  }
}


TEST(Eip2930TransactionTest, FromTxDataBindsTheChainId) {
  auto record = zelko_wallet::mojom::TxData::New(
      "0x3", "0x2", "0x5208", "0x3535353535353535353535353535353535353535",
      "0x0", std::vector<uint8_t>{0xab}, false, std::nullopt);
  auto tx = Eip2930Transaction::FromTxData(*record, TxDataParsing::kStrict, Uint256(5));
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->type(), 1);
  EXPECT_EQ(tx->chain_id(), Uint256(5));
  EXPECT_TRUE(tx->access_list().empty());
  EXPECT_EQ(tx->nonce(), Uint256(3));
  EXPECT_EQ(tx->gas_price(), Uint256(2));
  EXPECT_EQ(tx->data(), std::vector<uint8_t>{0xab});
  EXPECT_FALSE(tx->IsSigned());
  // The record's chain id goes first into the message, after the type byte.
  auto message = tx->GetMessageToSign(Uint256(1), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  ASSERT_GE(message->size(), 3u);
  EXPECT_EQ((*message)[0], 0x01);
  // The fields take only 31 bytes here, so the list prefix is one byte (0xdf) and the chain id
  // sits at index 2, not 3 as in the longer example.
  EXPECT_EQ((*message)[2], 0x05);

  // The legacy rules decide, in both modes.
  record->gas_limit = "0x1" + std::string(64, '0');
  // The gas limit is now 2^256, one more than a Uint256 can hold. Strict parsing refuses the
  // record; lenient parsing accepts it and reads the limit as zero.
  EXPECT_FALSE(Eip2930Transaction::FromTxData(*record, TxDataParsing::kStrict, Uint256(5)));
  auto lenient = Eip2930Transaction::FromTxData(*record, TxDataParsing::kLenient, Uint256(5));
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->gas_limit(), Uint256());
  EXPECT_EQ(lenient->chain_id(), Uint256(5));
}
}  // namespace
}  // namespace talvex_wallet
