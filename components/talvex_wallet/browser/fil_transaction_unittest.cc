/*
 * Exercises Filecoin messages from their binary encoding up to a signature made by a keyring. The
 * first tests feed JSON straight to EncodeFilecoinMessage and compare CBOR bytes; the fixture
 * tests then drive FilTransaction through its stored form, the interface record and the message to
 * sign. The last test joins both halves: it signs a transfer, reads the signed text back and
 * recovers the sender's address from the signature. Fixed addresses, seeds and numbers keep the
 * results repeatable.
 */
#include "components/talvex_wallet/browser/fil_transaction.h"

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/filecoin_keyring.h"
#include "components/talvex_wallet/browser/filecoin_message_signer.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The f1 address of twenty zero bytes; the tail of the text carries its checksum.
constexpr char kZeroF1[] = "f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa";

TEST(FilecoinMessageTest, CborEncodingAndCid) {
  const std::string message = std::string(R"({"From":")") + kZeroF1 +
                              R"(","To":")" + kZeroF1 +
                              R"(","Nonce":1,"Value":"1000","Method":0,"Params":"",)"
                              R"("GasLimit":1000,"GasFeeCap":"0","GasPremium":"256","Version":0})";
  auto encoded = EncodeFilecoinMessage(true, message);
  ASSERT_TRUE(encoded);
  // 0x55 opens a CBOR byte string of 21 bytes: the protocol byte 01 and the twenty-byte hash.
  const std::string address = "5501" + std::string(40, '0');
  // 8a opens an array of ten and 00 is the version. After the addresses come nonce 01, value 43
  // 0003e8 (sign byte 00, then 1000), gas limit 19 03e8, fee cap 40 (zero is an empty byte
  // string), premium 43 000100 (256), method 00 and empty params 40.
  EXPECT_EQ(HexEncodeLower(*encoded),
            "8a00" + address + address + "01430003e81903e840430001000040");
  const std::vector<uint8_t> cid = FilecoinMessageCid(*encoded);
  // Six prefix bytes and a 32-byte digest: CID version 1, the DAG-CBOR codec 71, the BLAKE2b-256
  // code a0e402 and the length 20 in hex.
  ASSERT_EQ(cid.size(), 38u);
  EXPECT_EQ(HexEncodeLower(std::span(cid).first(6)), "0171a0e40220");
  // The testnet reading refuses f addresses; arrays of nine values work.
  EXPECT_FALSE(EncodeFilecoinMessage(false, message));
  // The array form leaves out the version and lists the values in a different order from the
  // encoding, yet must give the same bytes.
  const std::string array = std::string("[\"") + kZeroF1 + "\",\"" + kZeroF1 +
                            R"(",1,"1000",0,"",1000,"0","256"])";
  EXPECT_EQ(EncodeFilecoinMessage(true, array), encoded);

  // In turn: an address with its last character changed, a negative nonce, a fractional value, a
  // quoted nonce, an empty value, params that are not base64, no gas limit, an array that is too
  // short, a bare number and an empty text.
  const char* kBad[] = {
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xb","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":-1,"Value":"1","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1.5","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":"1","Value":"1","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1","Method":0,"Params":"!!","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1","Method":0,"Params":"","GasFeeCap":"0","GasPremium":"0"})",
      "[1,2,3]", "3", "",
  };
  for (const char* bad : kBad) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(EncodeFilecoinMessage(true, bad));
  }
}

TEST(FilecoinMessageTest, AmountsAndIdAddresses) {
  // Negative amounts carry the sign byte 01; ID addresses are LEB128.
  const std::string message =
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f0300",)"
      R"("Nonce":0,"Value":"-1","Method":3844450837,"Params":"AQI=",)"
      R"("GasLimit":18446744073709551615,"GasFeeCap":"-0","GasPremium":"0"})";
  auto encoded = EncodeFilecoinMessage(true, message);
  ASSERT_TRUE(encoded);
  const std::string hex = HexEncodeLower(*encoded);
  // The recipient is written before the sender, so f0300 comes right after the version. 300 is 2 *
  // 128 + 44, giving ac (44 with the continuation bit) and 02.
  EXPECT_EQ(hex.substr(0, 12), "8a004300ac02");  // f0300: 00 ac 02.
  EXPECT_NE(hex.find("420101"), std::string::npos);
  EXPECT_NE(hex.find("1bffffffffffffffff"), std::string::npos);
  // Fee cap "-0" and premium "0" both encode as 40, with no sign byte. The method follows as 1a
  // e525aa15, then 42 0102, the two bytes decoded from AQI=.
  EXPECT_NE(hex.find("40401ae525aa15" "420102"), std::string::npos);
}

class FilTransactionTest : public testing::Test {
 protected:
  // The negative gas limit lets the tests see that its sign survives, but such a transaction
  // cannot be signed.
  FilTransaction MakeTx(FilAddress to, std::optional<uint64_t> nonce = 5) {
    return FilTransaction(nonce, "100", "200", -3, "999", std::move(to), "12345");
  }
  const FilAddress to_ = FilAddress::FromAddress(kZeroF1);
};

TEST_F(FilTransactionTest, ValueFormRoundTrip) {
  const FilTransaction tx = MakeTx(to_);
  auto back = FilTransaction::FromValue(tx.ToValue());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToValue(), tx.ToValue());
  EXPECT_EQ(*tx.ToValue().FindString("MaxFee"), "999");
  base::Value::Dict bad = tx.ToValue();
  // The stored form is stricter than the interface record for two fields: an empty gas limit and a
  // nonce that is no number both refuse it.
  bad.Set("GasLimit", "");
  EXPECT_FALSE(FilTransaction::FromValue(bad));
  bad = tx.ToValue();
  bad.Set("Nonce", "x");
  EXPECT_FALSE(FilTransaction::FromValue(bad));
  bad = tx.ToValue();
  bad.Set("To", "not an address");
  auto lenient = FilTransaction::FromValue(bad);
  ASSERT_TRUE(lenient);
  EXPECT_TRUE(lenient->to().IsEmpty());
  bad = tx.ToValue();
  bad.Remove("Value");
  EXPECT_FALSE(FilTransaction::FromValue(bad));
}

TEST_F(FilTransactionTest, InterfaceRecordRoundTrip) {
  auto record = zelko_wallet::mojom::FilTxData::New(
      "7", "100", "200", "-3", "999", kZeroF1, "12345");
  auto tx = FilTransaction::FromTxData(FilNetwork::kMainnet, *record);
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->nonce(), 7u);
  EXPECT_EQ(tx->gas_limit(), -3);  // The gas limit is signed.
  EXPECT_EQ(tx->to().EncodeAsString(), kZeroF1);
  EXPECT_EQ(tx->max_fee(), "999");
  EXPECT_EQ(*tx->ToFilTxData(), *record);

  // Empty texts: no nonce, zero gas limit, empty amounts.
  auto sparse =
      zelko_wallet::mojom::FilTxData::New("", "", "", "", "", kZeroF1, "");
  tx = FilTransaction::FromTxData(FilNetwork::kMainnet, *sparse);
  ASSERT_TRUE(tx);
  EXPECT_FALSE(tx->nonce());
  EXPECT_EQ(tx->gas_limit(), 0);
  EXPECT_EQ(tx->ToFilTxData()->gas_limit, "0");
  EXPECT_EQ(tx->ToFilTxData()->nonce, "");
  // The message to sign of a transaction without nonce carries nonce 0.
  EXPECT_NE(tx->GetMessageToSign(to_)->find(R"("Nonce":0,)"),
            std::string::npos);
}

TEST_F(FilTransactionTest, InterfaceRecordNonceThatIsNoNumberLeavesNoNonce) {
  // None of these fits the unsigned parser: a letter, a minus sign, a fraction, 2^64 (one too
  // large) and a leading space. The record itself is still accepted.
  for (const char* nonce : {"x", "-1", "1.0", "18446744073709551616", " 1"}) {
    SCOPED_TRACE(nonce);
    auto record = zelko_wallet::mojom::FilTxData::New(
        nonce, "1", "1", "1", "1", kZeroF1, "1");
    auto tx = FilTransaction::FromTxData(FilNetwork::kTestnet, *record);
    ASSERT_TRUE(tx);
    EXPECT_FALSE(tx->nonce());
  }
}

TEST_F(FilTransactionTest, InterfaceRecordRefusesBadNumbersAndRecipients) {
  // "+1" and "-0" fail too, since amounts may hold digits only; 9223372036854775808 is 2^63, one
  // above the signed range.
  struct Case {
    const char* field;
    const char* text;
  } const kCases[] = {
      {"value", "1.5"},         {"value", "-1"},
      {"value", "1e3"},         {"value", "+1"},
      {"value", " 1"},          {"gas_fee_cap", "0x10"},
      {"gas_premium", "1,0"},   {"max_fee", "-0"},
      {"gas_limit", "x"},       {"gas_limit", "9223372036854775808"},
      {"gas_limit", "1.0"},     {"to", "not an address"},
      {"to", "0x52963ef50e27e06d72d59fcb4f3c2a687be3cf"},  // 19 bytes.
      {"to", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.field << "=" << c.text);
    // The record starts out valid and one field is replaced, so a refusal can be put down to that
    // field.
    auto record = zelko_wallet::mojom::FilTxData::New(
        "1", "1", "1", "1", "1", kZeroF1, "1");
    const std::string_view field = c.field;
    std::string* target = field == "value"         ? &record->value
                          : field == "gas_fee_cap" ? &record->gas_fee_cap
                          : field == "gas_premium" ? &record->gas_premium
                          : field == "max_fee"     ? &record->max_fee
                          : field == "gas_limit"   ? &record->gas_limit
                                                   : &record->to;
    *target = c.text;
    EXPECT_FALSE(FilTransaction::FromTxData(FilNetwork::kMainnet, *record));
  }
  // The value form does not insist on an address.
  base::Value::Dict stored = MakeTx(to_).ToValue();
  stored.Set("To", "not an address");
  EXPECT_TRUE(FilTransaction::FromValue(stored));
}

TEST_F(FilTransactionTest, InterfaceRecordEthereumRecipientBecomesDelegated) {
  constexpr char kEth[] = "0x52963ef50e27e06d72d59fcb4f3c2a687be3cfef";
  struct Case {
    FilNetwork network;
    const char* prefix;
  } const kCases[] = {{FilNetwork::kMainnet, "f410f"},
                      {FilNetwork::kTestnet, "t410f"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.prefix);
    auto record =
        zelko_wallet::mojom::FilTxData::New("", "1", "1", "1", "1", kEth, "1");
    auto tx = FilTransaction::FromTxData(c.network, *record);
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->to().protocol(), FilAddressProtocol::kDelegated);
    const std::string to = tx->ToFilTxData()->to;
    // rfind from position 0 tests the start of the text: the network letter, protocol 4, namespace
    // 10 and the separator f.
    EXPECT_EQ(to.rfind(c.prefix, 0), 0u) << to;
    EXPECT_EQ(tx->to(), FilAddress::FromFEVMAddress(
                            c.network == FilNetwork::kMainnet, kEth));
    // The method follows from the recipient's kind and not from the network, so both cases expect
    // the contract call.
    EXPECT_NE(tx->GetMessageToSign(to_)->find(R"("Method":3844450837)"),
              std::string::npos);
    // The recipient text reads back as the same address.
    auto again = FilTransaction::FromTxData(c.network, *tx->ToFilTxData());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->to(), tx->to());
  }
}

TEST_F(FilTransactionTest, MessageToSign) {
  const FilAddress from = FilAddress::FromAddress(kZeroF1);
  // Building the message does not check the gas limit's sign, so -3 passes here and fails only
  // when the message is signed.
  auto message = MakeTx(to_, std::nullopt).GetMessageToSign(from);
  ASSERT_TRUE(message);
  EXPECT_NE(message->find(R"("Nonce":0)"), std::string::npos);
  EXPECT_NE(message->find(R"("GasLimit":-3)"), std::string::npos);
  EXPECT_NE(message->find(R"("Method":0)"), std::string::npos);
  EXPECT_EQ(message->find("MaxFee"), std::string::npos);
  const FilAddress delegated = FilAddress::FromFEVMAddress(
      true, "0x52963ef50e27e06d72d59fcb4f3c2a687be3cfef");
  auto to_contract = MakeTx(delegated).GetMessageToSign(from);
  EXPECT_NE(to_contract->find(R"("Method":3844450837)"), std::string::npos);
}

TEST_F(FilTransactionTest, SignedBySecp256k1Key) {
  // A fixed seed of 64 bytes, each 9, gives the same account in each run; the "t" makes its
  // addresses testnet ones.
  FilecoinKeyring keyring(std::vector<uint8_t>(64, 9), "t");
  const std::string address = keyring.AddNewHDAccount()->address;
  const FilTransaction tx = MakeTx(FilAddress::FromAddress(address));
  // The gas limit of a signed message is unsigned: a negative one fails.
  EXPECT_FALSE(keyring.SignTransaction(address, &tx));
  const FilTransaction good(7, "100", "200", 1000, "999",
                            FilAddress::FromAddress(address), "12345");
  auto signed_json = keyring.SignTransaction(address, &good);
  ASSERT_TRUE(signed_json);
  EXPECT_EQ(signed_json->find("MaxFee"), std::string::npos);
  auto value = FilTransaction::SignedTxToValue(*signed_json);
  ASSERT_TRUE(value && value->is_dict());
  EXPECT_EQ(*value->GetDict().FindIntByDottedPath("Signature.Type"), 1);
  // SignedTxToValue turned the nonce back into a text, so it is looked up as a string.
  EXPECT_EQ(*value->GetDict().FindStringByDottedPath("Message.Nonce"), "7");
  const std::string* data = value->GetDict().FindStringByDottedPath("Signature.Data");
  ASSERT_TRUE(data);
  // 65 bytes are 22 groups of up to three, the last one padded, and each group becomes four base64
  // characters.
  EXPECT_EQ(data->size(), 88u);

  // The signature recovers the sender's key over BLAKE2b-256 of the CID.
  auto message = good.GetMessageToSign(FilAddress::FromAddress(address));
  auto encoded = EncodeFilecoinMessage(false, *message);
  ASSERT_TRUE(encoded);
  const auto digest = Blake2bHash(FilecoinMessageCid(*encoded), 32);
  const auto signature = base::Base64Decode(*data);
  ASSERT_EQ(signature->size(), 65u);
  // The first 64 bytes are the compact signature and the last is the recovery id that picks the
  // right key among the candidates.
  auto recovered = HDKey::RecoverCompact(
      PublicKeyForm::kUncompressed, digest,
      std::span(*signature).first(64), (*signature)[64]);
  ASSERT_TRUE(recovered);
  EXPECT_EQ(FilAddress::FromUncompressedPublicKey(
                *recovered, FilAddressProtocol::kSecp256k1, "t")
                .EncodeAsString(),
            address);

  // A missing transaction, a malformed sender and a well-formed sender that the keyring does not
  // hold are all refused.
  EXPECT_FALSE(keyring.SignTransaction(address, nullptr));
  EXPECT_FALSE(keyring.SignTransaction("t1bad", &good));
  EXPECT_FALSE(keyring.SignTransaction(kZeroF1, &good));
  // A BLS sender whose address does not parse.
  EXPECT_EQ(SignFilecoinMessage(false, R"({"From":"t3abc"})",
                                std::vector<uint8_t>(32, 1)),
            "");
}

}  // namespace
}  // namespace talvex_wallet
