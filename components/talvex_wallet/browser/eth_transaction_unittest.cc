/*
 * Exercises the untyped transaction from its fields to signed bytes and back through the stored
 * dictionary and the interface record. The EIP-155 worked example is the common starting point,
 * and two tests sign through the keyring while others feed made-up signature bytes. Expected
 * encodings are written out in hex, so a change in field order or number encoding shows at once.
 * The remaining tests cover refusals, unset nonces, contract creation and the cost formulas.
 */
#include "components/talvex_wallet/browser/eth_transaction.h"

#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "base/logging.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// A typing mistake in a test constant stops the run at the CHECK and cannot pass as empty bytes.
std::vector<uint8_t> FromHex(std::string_view hex) {
  auto bytes = HexStringToBytes(hex);
  CHECK(bytes);
  return *bytes;
}

// The worked example of EIP-155.
EthTransaction Eip155Example() {
  // Nonce 9, a gas price of 20 gwei, gas limit 21000, one ether and no call data.
  return EthTransaction(
      Uint256(9), Uint256(20000000000ull), Uint256(21000),
      EthAddress::FromHex("0x3535353535353535353535353535353535353535"),
      Uint256(1000000000000000000ull), {});
}

TEST(EthTransactionTest, Eip155WorkedExample) {
  EthTransaction tx = Eip155Example();
  const auto unhashed = tx.GetMessageToSign(Uint256(1), MessageForm::kUnhashed);
  ASSERT_TRUE(unhashed);
  // The first byte gives the length: the nine items take 1 + 6 + 3 + 21 + 9 + 1 + 3 = 44 bytes,
  // and 0xc0 + 44 is 0xec. The closing 01 80 80 is chain id 1 followed by two zeros.
  EXPECT_EQ(ToHex(*unhashed),
            "0xec098504a817c800825208943535353535353535353535353535353535353535"
            "880de0b6b3a764000080018080");
  // With the form left out, the Keccak-256 hash of the same bytes is returned.
  EXPECT_EQ(ToHex(*tx.GetMessageToSign(Uint256(1))),
            "0xdaf5a779ae972f972197303d7b574746c7ef83eadac0f2791ad23db92e4c8e53");

  EthereumKeyring keyring({});
  const std::string address = keyring.ImportAccount(FromHex(
      "4646464646464646464646464646464646464646464646464646464646464646")).value_or("");
  ASSERT_FALSE(address.empty());
  // The exact r and s expected below hold only if the keyring signs deterministically, giving the
  // same signature for the same key and message.
  ASSERT_TRUE(keyring.SignTransaction(address, &tx, Uint256(1)));
  // 1 x 2 + 35 + 0 = 37, so this signature has recovery id 0.
  EXPECT_EQ(tx.v(), Uint256(37));
  // r = 18515461264373351373200002665853028612451056578545711640558177340181847433846
  EXPECT_EQ(HexEncodeLower(tx.r()),
            "28ef61340bd939bc2195fe537567866003e1a15d3c71ff63e1590620aa636276");
  // s = 46948507304638947509940763649030358759909902576025900602547168820602576006531
  EXPECT_EQ(HexEncodeLower(tx.s()),
            "67cbe9d8997f761aecb703304b3800ccf555c9f3dc64214b297fb1966a3b6d83");
  // The unsigned six items take 41 bytes, v one more (0x25), and r and s 33 each with their
  // prefixes, together 108 = 0x6c. Lists above 55 bytes use the long form, hence f8 6c at the
  // start.
  EXPECT_EQ(tx.GetSignedTransaction(),
            "0xf86c098504a817c800825208943535353535353535353535353535353535353535"
            "880de0b6b3a76400008025a028ef61340bd939bc2195fe537567866003e1a15d3c7"
            "1ff63e1590620aa636276a067cbe9d8997f761aecb703304b3800ccf555c9f3dc64"
            "214b297fb1966a3b6d83");
  EXPECT_TRUE(tx.IsSigned());
  // "0x" and 64 digits for a 32-byte hash.
  EXPECT_EQ(tx.GetTransactionHash().size(), 66u);
}

TEST(EthTransactionTest, ChainIdZeroHasSixItemsAndV27) {
  EthTransaction tx = Eip155Example();
  const auto message = tx.GetMessageToSign(Uint256(0), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  // List prefix, then six items: no chain id and no two zeros.
  EXPECT_EQ(ToHex(*message),
            "0xe9098504a817c800825208943535353535353535353535353535353535353535"
            "880de0b6b3a764000080");
  // Arbitrary bytes will do, because ProcessSignature checks length and recovery id but does not
  // verify the signature.
  const std::vector<uint8_t> signature(64, 7);
  ASSERT_TRUE(tx.ProcessSignature(signature, 1, Uint256(0)));
  EXPECT_EQ(tx.v(), Uint256(28));
  // A second signature replaces the first, and v follows the new chain id: 1 x 2 + 35 + 1 = 38.
  ASSERT_TRUE(tx.ProcessSignature(signature, 1, Uint256(1)));
  EXPECT_EQ(tx.v(), Uint256(38));
  ASSERT_TRUE(tx.ProcessSignature(signature, 0, Uint256(137)));
  // 137 x 2 + 35 = 309 does not fit in one byte, which makes it a useful value for the stored
  // round trip that follows.
  EXPECT_EQ(tx.v(), Uint256(309));
  auto back = EthTransaction::FromValue(tx.ToValue());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->v(), Uint256(309));
}

TEST(EthTransactionTest, RejectedSignaturesChangeNothing) {
  EthTransaction tx = Eip155Example();
  // Sixty-five bytes is the length a signature has when the recovery id is appended; here the id
  // is a separate argument, so exactly 64 are accepted.
  EXPECT_FALSE(tx.ProcessSignature(std::vector<uint8_t>(65, 1), 0, Uint256(1)));
  EXPECT_FALSE(tx.ProcessSignature(std::vector<uint8_t>(64, 1), 4, Uint256(1)));
  // A negative id has to fail as well; it is caught by the unsigned comparison.
  EXPECT_FALSE(tx.ProcessSignature(std::vector<uint8_t>(64, 1), -1, Uint256(1)));
  EXPECT_FALSE(tx.IsSigned());
  // Empty r shows that the checks run before anything is stored.
  EXPECT_TRUE(tx.r().empty());
  EXPECT_TRUE(tx.v().IsZero());
}

TEST(EthTransactionTest, ZerosEncodeAsEmptyStrings) {
  EthTransaction tx(Uint256(0), Uint256(0), Uint256(0), EthAddress(),
                    Uint256(0), {});
  const auto message = tx.GetMessageToSign(Uint256(0), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  // Contract creation: the recipient is the empty string too.
  EXPECT_EQ(ToHex(*message), "0xc6808080808080");
  // Nine items of one byte each, so 0xc0 + 9 = 0xc9. v is zero and r and s are empty, and all
  // three encode as 0x80.
  EXPECT_EQ(tx.GetSignedTransaction(), "0xc9808080808080808080");
}

// r and s are integers in the signed form: leading zero bytes are dropped,
// or the transaction would be non-canonical RLP that nodes refuse. The
// stored value form keeps the 32 bytes.
TEST(EthTransactionTest, SignatureScalarsAreMinimalIntegers) {
  EthTransaction tx(Uint256(0), Uint256(0), Uint256(0), EthAddress(),
                    Uint256(0), {});
  std::vector<uint8_t> signature(64, 0x11);
  signature[0] = 0x00;   // r = 0x0011...
  signature[32] = 0x00;  // s = 0x0000ff11...
  signature[33] = 0x00;
  signature[34] = 0xff;
  // With chain id 0 and recovery id 0, v is 27 = 0x1b, the byte that comes just before r in the
  // list.
  ASSERT_TRUE(tx.ProcessSignature(signature, 0, Uint256(0)));
  const std::string signed_tx = tx.GetSignedTransaction();
  // One zero byte is dropped from r, leaving 31 bytes: prefix 0x80 + 31 = 0x9f, then the first
  // 0x11.
  EXPECT_NE(signed_tx.find("1b9f11"), std::string::npos) << signed_tx;
  // s loses two bytes, so its prefix is 0x80 + 30 = 0x9e and its first byte is 0xff.
  EXPECT_NE(signed_tx.find("9eff11"), std::string::npos) << signed_tx;
  EXPECT_EQ(tx.r().size(), 32u);
  auto back = EthTransaction::FromValue(tx.ToValue());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->s(), tx.s());
  // Trimming happens again at each serialisation, so a restored transaction gives the same signed
  // text as the one that was stored.
  EXPECT_EQ(back->GetSignedTransaction(), signed_tx);
}

TEST(EthTransactionTest, NoNonceNoMessage) {
  EthTransaction tx(std::nullopt, Uint256(1), Uint256(1), EthAddress(),
                    Uint256(1), {});
  // The optional nonce is the sole reason for the refusals here; the other fields hold ordinary
  // values.
  EXPECT_FALSE(tx.GetMessageToSign(Uint256(1)));
  EXPECT_EQ(tx.GetSignedTransaction(), "");
  EXPECT_EQ(tx.GetTransactionHash(), "");
  EthereumKeyring keyring({});
  const std::string address = keyring.ImportAccount(FromHex(
      "4646464646464646464646464646464646464646464646464646464646464646")).value_or("");
  // The keyring must report the failure and leave the transaction unsigned, not sign with a nonce
  // of zero.
  EXPECT_FALSE(keyring.SignTransaction(address, &tx, Uint256(1)));
  EXPECT_FALSE(tx.IsSigned());
}

TEST(EthTransactionTest, ValueFormRoundTrip) {
  EthTransaction tx = Eip155Example();
  tx.set_data({0x00, 0x01});
  // A signature is added first so that v, r and s take part in the round trip with real content.
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 9), 1, Uint256(1)));
  const base::Value::Dict value = tx.ToValue();
  EXPECT_EQ(*value.FindString("nonce"), "0x9");
  EXPECT_EQ(*value.FindString("gas_price"), "0x4a817c800");
  EXPECT_EQ(*value.FindString("to"),
            "0x3535353535353535353535353535353535353535");
  // Base64 of the two bytes 00 01. The leading zero has to survive, as call data is not a number.
  EXPECT_EQ(*value.FindString("data"), "AAE=");
  EXPECT_EQ(*value.FindInt("v"), 38);
  EXPECT_EQ(*value.FindInt("type"), 0);
  auto back = EthTransaction::FromValue(value);
  ASSERT_TRUE(back);
  // Comparing the signed texts covers the nine encoded fields in one step, from the nonce to s.
  EXPECT_EQ(back->GetSignedTransaction(), tx.GetSignedTransaction());
  EXPECT_EQ(back->data(), tx.data());

  // No nonce and contract creation.
  EthTransaction creation(std::nullopt, Uint256(1), Uint256(2), EthAddress(),
                          Uint256(3), {});
  const base::Value::Dict creation_value = creation.ToValue();
  // An unset nonce is stored as an empty text and an empty recipient as "0x0"; both must read back
  // as unset and not as zero values.
  EXPECT_EQ(*creation_value.FindString("nonce"), "");
  EXPECT_EQ(*creation_value.FindString("to"), "0x0");
  auto creation_back = EthTransaction::FromValue(creation_value);
  ASSERT_TRUE(creation_back);
  EXPECT_FALSE(creation_back->nonce());
  EXPECT_TRUE(creation_back->to().IsEmpty());
}

TEST(EthTransactionTest, ValueFormReaderIsStrict) {
  const base::Value::Dict good = Eip155Example().ToValue();
  // The unmodified form has to read first, or the refusals below would prove nothing about the key
  // that was changed.
  ASSERT_TRUE(EthTransaction::FromValue(good));
  for (const char* key : {"nonce", "gas_price", "gas_limit", "to", "value",
                          "data", "v", "r", "s", "type"}) {
    // Every case starts from its own copy, since Dict is cloned explicitly and an earlier removal
    // would otherwise hide the effect of the next.
    base::Value::Dict missing = good.Clone();
    missing.Remove(key);
    EXPECT_FALSE(EthTransaction::FromValue(missing)) << key;
    base::Value::Dict wrong_kind = good.Clone();
    // A list is the wrong kind for text keys and integer keys alike, so one replacement serves all
    // ten.
    wrong_kind.Set(key, base::Value(base::Value::List()));
    EXPECT_FALSE(EthTransaction::FromValue(wrong_kind)) << key;
  }
  // The samples break a single rule at a time: a missing prefix, digits that are not hex, a space
  // inside Base64, characters outside its alphabet, and an upper-case "0X".
  for (const auto& [key, bad] :
       std::vector<std::pair<const char*, const char*>>{
           {"nonce", "9"}, {"gas_limit", "0xzz"}, {"data", "AA E="},
           {"r", "not base64!"}, {"value", "0X1"}}) {
    base::Value::Dict broken = good.Clone();
    broken.Set(key, bad);
    EXPECT_FALSE(EthTransaction::FromValue(broken)) << key;
  }
}

TEST(EthTransactionTest, SetSignatureFromHex) {
  EthTransaction tx = Eip155Example();
  // The four calls fail at different points: the prefix of v, the prefix of r, the digits of v and
  // the digits of r. None of them may leave part of a signature behind.
  EXPECT_FALSE(tx.SetSignatureFromHex("0X25", "0x01", "0x02"));
  EXPECT_FALSE(tx.SetSignatureFromHex("0x25", "01", "0x02"));
  EXPECT_FALSE(tx.SetSignatureFromHex("0xzz", "0x01", "0x02"));
  EXPECT_FALSE(tx.SetSignatureFromHex("0x25", "0xq1", "0x02"));
  EXPECT_FALSE(tx.IsSigned());
  ASSERT_TRUE(tx.SetSignatureFromHex("0x25", "0x0102", "0x0304"));
  EXPECT_EQ(tx.v(), Uint256(37));
  // The bytes are kept as decoded, without padding to 32.
  EXPECT_EQ(tx.r(), std::vector<uint8_t>({1, 2}));
  EXPECT_TRUE(tx.IsSigned());
  // r and s without v is not signed.
  EthTransaction unsigned_v = Eip155Example();
  // "0x0" is a valid number, so the call succeeds, yet a zero v still means unsigned.
  ASSERT_TRUE(unsigned_v.SetSignatureFromHex("0x0", "0x01", "0x02"));
  EXPECT_FALSE(unsigned_v.IsSigned());
}

TEST(EthTransactionTest, Costs) {
  EthTransaction tx = Eip155Example();
  tx.set_data({0x00, 0x01});
  // One zero byte at 4 and one other byte at 16.
  EXPECT_EQ(tx.GetDataFee(), Uint256(20));
  EXPECT_EQ(tx.GetUpfrontCost(),
            Uint256(21000) * Uint256(20000000000ull) +
                Uint256(1000000000000000000ull));
  // Wrapping arithmetic, as on chain.
  EthTransaction huge(Uint256(0), Uint256::Max(), Uint256(2), EthAddress(),
                      Uint256(3), {});
  // Modulo 2^256, twice the largest value is -2, and adding 3 gives 1.
  EXPECT_EQ(huge.GetUpfrontCost(), Uint256(1));
}


// The EIP-155 example as the interface record carries it.
zelko_wallet::mojom::TxDataPtr Eip155ExampleRecord() {
  // The hex texts equal the numbers of the constructor example: 0x4a817c800 is 20000000000, 0x5208
  // is 21000 and 0xde0b6b3a7640000 is 10^18.
  return zelko_wallet::mojom::TxData::New(
      "0x9", "0x4a817c800", "0x5208",
      "0x3535353535353535353535353535353535353535", "0xde0b6b3a7640000",
      std::vector<uint8_t>{}, /*sign_only=*/false, std::nullopt);
}

TEST(EthTransactionTest, FromTxDataReadsTheRecord) {
  auto record = Eip155ExampleRecord();
  record->data = {0x00, 0x01};
  // A well-formed record must read the same in both modes, as they differ only for numbers that do
  // not parse.
  for (TxDataParsing parsing : {TxDataParsing::kStrict, TxDataParsing::kLenient}) {
    auto tx = EthTransaction::FromTxData(*record, parsing);
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->type(), 0);
    EXPECT_EQ(tx->nonce(), Uint256(9));
    EXPECT_EQ(tx->gas_price(), Uint256(20000000000ull));
    EXPECT_EQ(tx->gas_limit(), Uint256(21000));
    EXPECT_EQ(tx->to(), Eip155Example().to());
    EXPECT_EQ(tx->value(), Uint256(1000000000000000000ull));
    EXPECT_EQ(tx->data(), (std::vector<uint8_t>{0x00, 0x01}));
    EXPECT_FALSE(tx->IsSigned());
  }
  // Without data the record gives the worked example's message exactly.
  auto tx = EthTransaction::FromTxData(*Eip155ExampleRecord(), TxDataParsing::kStrict);
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->GetMessageToSign(Uint256(1)),
            Eip155Example().GetMessageToSign(Uint256(1)));
}

TEST(EthTransactionTest, FromTxDataEmptyNonceAndRecipient) {
  auto record = Eip155ExampleRecord();
  record->nonce = "";
  record->to = "";
  auto tx = EthTransaction::FromTxData(*record, TxDataParsing::kStrict);
  ASSERT_TRUE(tx);
  // None is expected here, not zero; a zero would make the transaction signable with a nonce
  // nobody chose.
  EXPECT_FALSE(tx->nonce());
  EXPECT_TRUE(tx->to().IsEmpty());
  // A recipient that is no address is contract creation in both modes.
  for (const char* to : {"0x1234", "3535353535353535353535353535353535353535",
                         "0x35353535353535353535353535353535353535zz"}) {
    // The three texts are too short, lack the prefix, and end in digits that are not hex. Neither
    // mode fails, and the recipient ends up empty.
    record->to = to;
    for (TxDataParsing parsing : {TxDataParsing::kStrict, TxDataParsing::kLenient}) {
      auto read = EthTransaction::FromTxData(*record, parsing);
      ASSERT_TRUE(read) << to;
      EXPECT_TRUE(read->to().IsEmpty()) << to;
    }
  }
}

// Every number of the record against texts that are not "0x" hex numbers
// below 2^256: the strict reading refuses, the lenient one reads zero (a
// nonce: none), never a truncated part of the text.
TEST(EthTransactionTest, FromTxDataMalformedNumbers) {
  // A 1 followed by 64 hex zeros is 2^256, the smallest number that no longer fits; 64 f digits,
  // one less, is the largest that does.
  const std::string overflow = "0x1" + std::string(64, '0');
  const std::string max = "0x" + std::string(64, 'f');
  const std::vector<std::string> bad = {"", "9", "0xzz", "0X9", " 0x9",
                                        "0x9 ", "-0x9", overflow};
  using Field = std::string zelko_wallet::mojom::TxData::*;
  // The member pointer lets one loop spoil any field of the record, and `read` brings the matching
  // getter to an optional, so the nonce and the plain numbers compare in the same way.
  struct Case {
    const char* name;
    Field field;
    std::optional<Uint256> (*read)(const EthTransaction&);
  } const cases[] = {
      {"nonce", &zelko_wallet::mojom::TxData::nonce,
       [](const EthTransaction& tx) { return tx.nonce(); }},
      {"gas_price", &zelko_wallet::mojom::TxData::gas_price,
       [](const EthTransaction& tx) {
         return std::optional<Uint256>(tx.gas_price());
       }},
      {"gas_limit", &zelko_wallet::mojom::TxData::gas_limit,
       [](const EthTransaction& tx) {
         return std::optional<Uint256>(tx.gas_limit());
       }},
      {"value", &zelko_wallet::mojom::TxData::value,
       [](const EthTransaction& tx) {
         return std::optional<Uint256>(tx.value());
       }},
  };
  for (const Case& c : cases) {
    for (const std::string& text : bad) {
      SCOPED_TRACE(testing::Message() << c.name << " '" << text << "'");
      // A new record for each text keeps the other fields valid, so the outcome depends on the
      // spoiled field alone.
      auto record = Eip155ExampleRecord();
      (*record).*c.field = text;
      // The nonce row needs its own expectations twice: an empty text is accepted by the strict
      // reading, and the lenient result is none where the other fields give zero.
      const bool is_nonce = c.field == &zelko_wallet::mojom::TxData::nonce;
      auto strict = EthTransaction::FromTxData(*record, TxDataParsing::kStrict);
      // An empty nonce is the one empty text with a meaning: none yet.
      EXPECT_EQ(strict.has_value(), is_nonce && text.empty());
      auto lenient = EthTransaction::FromTxData(*record, TxDataParsing::kLenient);
      // The lenient reading must succeed for every bad text; the assertion also guards the
      // dereference in the next check.
      ASSERT_TRUE(lenient);
      EXPECT_EQ(c.read(*lenient), is_nonce ? std::nullopt
                                           : std::optional<Uint256>(Uint256()));
    }
    // The largest number still reads.
    auto record = Eip155ExampleRecord();
    (*record).*c.field = max;
    auto tx = EthTransaction::FromTxData(*record, TxDataParsing::kStrict);
    ASSERT_TRUE(tx) << c.name;
    // Reading the maximum unchanged shows that the overflow refusal starts exactly one above it.
    EXPECT_EQ(c.read(*tx), Uint256::Max()) << c.name;
  }
}
}  // namespace
}  // namespace talvex_wallet
