#include "components/talvex_wallet/browser/filecoin_message_signer.h"

#include <string>
#include <vector>

#include "base/base64.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/engine/bls/bls_signature.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// A BLS key of bytes 01..20 (little-endian) and its f3 address, and a
// secp256k1 key of 32 bytes 07 and its f1 address.
constexpr char kBlsFrom[] =
    "f3xdz2nqpdohj33oq2atts6p5lt3qe7hsxeom4643depowai2fsys6wrh6waw53cvitp2klg6"
    "7tbm575idqxaa";
constexpr char kSecpFrom[] = "f1ick6svk3i23qdgn74hz2yu4wsoryzuaw4h3jk4y";

std::vector<uint8_t> BlsKey() {
  std::vector<uint8_t> key;
  for (uint8_t i = 1; i <= 32; ++i) key.push_back(i);
  return key;
}

std::string Message(std::string_view from, std::string_view extra = "") {
  return std::string(R"({"To":")") + kSecpFrom + R"(","From":")" +
         std::string(from) +
         R"(","Nonce":1,"Value":"1000","GasLimit":1000,"GasFeeCap":"10",)"
         R"("GasPremium":"20","Method":0,"Params":"")" +
         std::string(extra) + "}";
}

TEST(FilecoinMessageSignerTest, SignaturesOfBothSchemes) {
  // Signatures an outside Filecoin signing library gives for these messages.
  const std::string bls = SignFilecoinMessage(true, Message(kBlsFrom), BlsKey());
  EXPECT_EQ(bls,
            "kwNKbXiGfCHvnkW4+cYu0UY4xL9x+xUusdXLM2OzOr/DdWt1wGzBLIPsApb9Tr0fF3d6"
            "a2CVpLRRIbYgkZwwQcrDZxGCc7Kp8U8F7avkmNDvWjfLsVNydI8btUazA+IN");
  EXPECT_EQ(bls.size(), 128u);
  const std::string secp = SignFilecoinMessage(true, Message(kSecpFrom),
                                               std::vector<uint8_t>(32, 7));
  EXPECT_EQ(secp,
            "AiIHdxivYDL0omwgYTPm0qSWuxIlsukJo6yuOzMvnvUS8hg9Fq5JK44ejrHvfw/B6SFL"
            "FIZvdAd7S6/kg+Z8XQA=");

  // BLS signs the 38 identifier bytes themselves.
  const auto encoded = EncodeFilecoinMessage(true, Message(kBlsFrom));
  ASSERT_TRUE(encoded);
  const auto direct = BlsSign(BlsKey(), FilecoinMessageCid(*encoded));
  ASSERT_TRUE(direct);
  EXPECT_EQ(base::Base64Decode(bls), std::vector<uint8_t>(direct->begin(), direct->end()));

  // The nine values as an array, From first, sign the same.
  const std::string array = std::string("[\"") + kBlsFrom + "\",\"" + kSecpFrom +
                            R"(",1,"1000",0,"",1000,"10","20"])";
  EXPECT_EQ(SignFilecoinMessage(true, array, BlsKey()), bls);

  // Only the first 32 bytes of the key count.
  std::vector<uint8_t> longer = BlsKey();
  longer.push_back(0xff);
  EXPECT_EQ(SignFilecoinMessage(true, Message(kBlsFrom), longer), bls);
  // The zero key is a valid BLS key: the signature is the point at infinity.
  const std::string infinity =
      SignFilecoinMessage(true, Message(kBlsFrom), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(infinity, "wA" + std::string(126, 'A'));
}

TEST(FilecoinMessageSignerTest, Refusals) {
  // r (little-endian) is no BLS key; as a secp256k1 key it is fine.
  const std::vector<uint8_t> order = *HexStringToBytes(
      "01000000fffffffffe5bfeff02a4bd5305d8a10908d83933487d9d2953a7ed73");
  EXPECT_EQ(SignFilecoinMessage(true, Message(kBlsFrom), order), "");
  EXPECT_NE(SignFilecoinMessage(true, Message(kSecpFrom), order), "");
  // The secp256k1 order n is no secp256k1 key.
  const std::vector<uint8_t> n = *HexStringToBytes(
      "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
  EXPECT_EQ(SignFilecoinMessage(true, Message(kSecpFrom), n), "");
  std::vector<uint8_t> n_minus_1 = n;
  n_minus_1.back() -= 1;
  EXPECT_EQ(SignFilecoinMessage(true, Message(kSecpFrom), n_minus_1).size(), 88u);
  EXPECT_EQ(SignFilecoinMessage(true, Message(kSecpFrom), std::vector<uint8_t>(32, 0)), "");
  const struct {
    const char* what;
    bool mainnet;
    std::string message;
    std::vector<uint8_t> key;
  } kCases[] = {
      {"short key", true, Message(kBlsFrom), std::vector<uint8_t>(31, 1)},
      {"testnet reading of an f3 sender", false, Message(kBlsFrom), BlsKey()},
      {"ID sender", true, Message("f0300"), BlsKey()},
      {"actor sender", true, Message("f2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaal3wehri"), BlsKey()},
      {"delegated sender", true,
       Message("f410fkkld55ioe7qg24wvt7fu6pbknb56ht7pt4zamxa"), BlsKey()},
      {"repeated From", true, Message(kBlsFrom, std::string(R"(,"From":")") + kBlsFrom + "\""),
       BlsKey()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SignFilecoinMessage(c.mainnet, c.message, c.key), "");
  }
  // The senders of other protocols are refused for their protocol alone:
  // their messages encode.
  for (const char* from : {"f0300", "f2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaal3wehri",
                           "f410fkkld55ioe7qg24wvt7fu6pbknb56ht7pt4zamxa"}) {
    EXPECT_TRUE(EncodeFilecoinMessage(true, Message(from))) << from;
  }
}

TEST(FilecoinMessageSignerTest, RepeatedFieldsAreRefused) {
  const struct {
    const char* what;
    std::string extra;
    bool ok;
  } kCases[] = {
      {"no repeat", "", true},
      {"Nonce again, same value", R"(,"Nonce":1)", false},
      {"GasPremium again", R"(,"GasPremium":"21")", false},
      {"escaped Value", R"(,"Val\u0075e":"1")", false},
      {"Params again after whitespace", "  ,\n  \"Params\" : \"\"", false},
      // Other keys are skipped, even when repeated; case matters.
      {"Version twice", R"(,"Version":0,"Version":1)", true},
      {"nonce in lower case", R"(,"nonce":2)", true},
      {"field names inside a skipped value",
       R"(,"Extra":{"From":"x","Nonce":[1,{"To":"}"}]},"Note":"\"Nonce\":1")", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodeFilecoinMessage(true, Message(kSecpFrom, c.extra)).has_value(), c.ok);
  }
}

}  // namespace
}  // namespace talvex_wallet
