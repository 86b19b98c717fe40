// Cross-checks of the wallet's Ethereum keys, signatures and transactions
// against outside implementations (ethers, @scure/bip32, @noble/curves,
// @ethereumjs/tx), run through Node from components/talvex_wallet/test/js.
// The packages are installed by the test setup (npm ci there); without Node
// or the packages these tests skip and say so.
#include <openssl/rand.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/test/required_tool.h"
#include "base/logging.h"
#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/eip1559_transaction.h"
#include "components/talvex_wallet/browser/eth_request_params.h"
#include "components/talvex_wallet/browser/eth_sign_typed_data_helper.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

using nlohmann::json;

std::string MissingReason() {
  return test::NodeReferenceMissing({"ethers", "@ethereumjs/tx"});
}

// Runs the reference script once on the whole request. The tests gather their cases into JSON
// arrays and match the reply by position, so both sides must keep the same order. They check that
// the reply is an object before they index it.
json RunNode(const json& request) {
  return test::RunNodeReference("cross_check.mjs", request);
}

// OpenSSL's generator returns 1 on success. On failure the CHECK stops the run, since the buffer
// could not be relied on as random. Size 0 gives an empty vector.
std::vector<uint8_t> RandomBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  CHECK_EQ(RAND_bytes(bytes.data(), static_cast<int>(size)), 1);
  return bytes;
}

// Draws a length from 1 to max_bytes, then that many bytes: with max_bytes 8, a first byte of 13
// gives 1 + 13 % 8 = 6 bytes. Varying the length makes short integers common. max_bytes must lie
// between 1 and 32, the width of Uint256, because the result is dereferenced unchecked.
Uint256 RandomUint256(int max_bytes) {
  const auto bytes = RandomBytes(1 + RandomBytes(1)[0] % max_bytes);
  return *Uint256::FromBigEndian(bytes);
}

class EthereumCrossCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string reason = MissingReason();
    if (!reason.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("outside implementations unavailable: " + reason);
    }
  }
};

// Keccak-256 absorbs 136 bytes per block, so lengths 0 to 300 take in the padding edges around 136
// and 272 bytes as well as the empty input.
TEST_F(EthereumCrossCheckTest, KeccakOfEveryLengthAcrossTwoBlocks) {
  json request;
  std::vector<std::vector<uint8_t>> inputs;
  for (size_t length = 0; length <= 300; ++length) {
    inputs.push_back(RandomBytes(length));
    // ToHex writes an empty input as three characters, which is no whole number of bytes, so that
    // case is sent as a bare 0x. Other inputs give 2 + 2n characters, an even count, and cannot
    // match 3.
    request["keccak"].push_back(ToHex(inputs.back()).size() == 3
                                    ? std::string("0x")
                                    : ToHex(inputs.back()));
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(ToHex(KeccakHash(inputs[i])), reply["keccak"][i]) << i;
  }
}

// Follows a phrase from entropy to addresses: the seed is compared first, then five accounts
// against two outside derivations, so a failure shows which stage differs.
TEST_F(EthereumCrossCheckTest, RandomMnemonicsGiveTheSameAddresses) {
  constexpr int kAccounts = 5;
  json request;
  std::vector<std::string> phrases;
  // Entropy sizes in bytes, covering the five that BIP-39 allows: 16 bytes make 128 bits plus 4
  // checksum bits, or 12 words of 11 bits, and 32 bytes make 24 words.
  for (size_t entropy : {16u, 16u, 20u, 24u, 28u, 32u, 32u, 16u}) {
    // view() points into the temporary mnemonic, so the text is copied into phrases before the
    // statement ends.
    phrases.emplace_back(GenerateMnemonic(entropy).view());
    request["mnemonics"].push_back({{"phrase", phrases.back()},
                                    {"count", kAccounts}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t m = 0; m < phrases.size(); ++m) {
    const json& theirs = reply["mnemonics"][m];
    EXPECT_TRUE(theirs["valid"].get<bool>()) << phrases[m];
    const auto seed = MnemonicToSeed(phrases[m], "");
    ASSERT_TRUE(seed);
    EXPECT_EQ(ToHex(*seed), theirs["seed"]) << phrases[m];
    EthereumKeyring keyring(*seed);
    for (int i = 0; i < kAccounts; ++i) {
      // Accounts come out in order, so the i-th call must line up with the i-th address of the
      // reply; a skipped or extra call would shift the rest.
      const std::string ours = keyring.AddNewHDAccount()->address;
      EXPECT_EQ(ours, theirs["ethers"][i]) << phrases[m] << " #" << i;
      EXPECT_EQ(ours, theirs["scure"][i]) << phrases[m] << " #" << i;
    }
  }
}

// BIP-39 normalises the passphrase to NFKD before using it in the salt. ASCII text comes through
// that unchanged, so only the other entries can show a missing or different normalisation.
TEST_F(EthereumCrossCheckTest, SeedsWithUnicodePassphrases) {
  const std::string passphrases[] = {
      "", "TREZOR", "caf\xc3\xa9", "cafe\xcc\x81", "\xef\xbc\xb4REZOR",
      "\xe3\x81\x8c\xe3\x82\xac",  // Hiragana and katakana with dakuten.
      "\xf0\x9f\x94\x91 key",          // Outside the basic plane.
  };
  json request;
  std::vector<std::string> ours;
  for (const std::string& passphrase : passphrases) {
    const std::string phrase(GenerateMnemonic(16).view());
    const auto seed = MnemonicToSeed(phrase, passphrase);
    ASSERT_TRUE(seed);
    ours.push_back(ToHex(*seed));
    request["passphrase_seeds"].push_back(
        {{"phrase", phrase}, {"passphrase", passphrase}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(ours[i], reply["passphrase_seeds"][i]) << passphrases[i];
  }
}

// The BIP-32 extended private key of a key (the wallet itself never
// serialises extended keys).
std::string ExtendedPrivateKey(const HDKey& key) {
  // Builds the 78 bytes of the BIP-32 layout: 4 of version, 1 of depth, 4 of parent fingerprint, 4
  // of child number, 32 of chain code and 33 of key.
  std::vector<uint8_t> data = {0x04, 0x88, 0xAD, 0xE4, key.depth()};
  for (uint32_t v : {key.parent_fingerprint(), key.index()}) {
    // Both numbers go in big-endian: index 0x80000001 becomes 80 00 00 01.
    for (int shift = 24; shift >= 0; shift -= 8) {
      data.push_back(static_cast<uint8_t>(v >> shift));
    }
  }
  const auto chain_code = key.GetChainCode();
  data.insert(data.end(), chain_code.begin(), chain_code.end());
  // The key field is 33 bytes wide to fit a compressed public key, so a 32-byte private key needs
  // a leading zero.
  data.push_back(0x00);
  const auto private_key = key.GetPrivateKeyBytes();
  data.insert(data.end(), private_key.begin(), private_key.end());
  return EncodeBase58Check(data);
}

TEST_F(EthereumCrossCheckTest, RandomSeedsAndPathsDeriveTheSameKeys) {
  json request;
  std::vector<std::vector<std::string>> ours;
  // BIP-32 seeds run from 16 to 64 bytes; 17 and 63 lie just inside those limits.
  for (size_t seed_size : {16u, 32u, 64u, 17u, 63u}) {
    const auto seed = RandomBytes(seed_size);
    auto master = HDKey::GenerateFromSeed(seed);
    ASSERT_TRUE(master);
    json paths = json::array();
    ours.emplace_back();
    for (int p = 0; p < 6; ++p) {
      std::string path = "m";
      const int depth = 1 + RandomBytes(1)[0] % 6;
      for (int d = 0; d < depth; ++d) {
        const auto r = RandomBytes(4);
        // The top bit of a child number marks a hardened key, and in a path the apostrophe says
        // that instead, so the number keeps only its low 31 bits.
        const uint32_t number =
            ((uint32_t{r[0]} << 24) | (r[1] << 16) | (r[2] << 8) | r[3]) &
            0x7fffffff;
        // Odd p keeps indices below 100, even p uses the full range. With bytes 81 00 00 05 the
        // number is 16777221, and as 0x81 is odd the step is hardened: /16777221' for even p, /21'
        // for odd p.
        path += "/" + std::to_string(p % 2 ? number % 100 : number) +
                (r[0] & 1 ? "'" : "");
      }
      auto key = master->DeriveChildFromPath(path);
      ASSERT_TRUE(key) << path;
      paths.push_back(path);
      ours.back().push_back(ExtendedPrivateKey(*key));
    }
    request["hd_paths"].push_back({{"seed", ToHex(seed)}, {"paths", paths}});
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t s = 0; s < ours.size(); ++s) {
    for (size_t p = 0; p < ours[s].size(); ++p) {
      EXPECT_EQ(ours[s][p], reply["hd_paths"][s][p])
          << request["hd_paths"][s]["paths"][p];
    }
  }
}

// The signatures are verified outside rather than compared byte for byte: the reference gets
// digest, signature and public key, and answers true or false. Four random keys sign ten digests
// each, 40 in all.
TEST_F(EthereumCrossCheckTest, LowRDerSignaturesVerifyInNoble) {
  json request;
  size_t count = 0;
  for (int k = 0; k < 4; ++k) {
    auto key = HDKey::GenerateFromPrivateKey(RandomBytes(32));
    ASSERT_TRUE(key);
    for (int i = 0; i < 10; ++i) {
      const auto digest = RandomBytes(32);
      const auto der = key->SignDer(digest);
      ASSERT_TRUE(der);
      request["der"].push_back({{"digest", ToHex(digest)},
                                {"signature", ToHex(*der)},
                                {"public_key", ToHex(key->GetPublicKeyBytes())}});
      ++count;
    }
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  ASSERT_EQ(reply["der"].size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(reply["der"][i].get<bool>()) << request["der"][i].dump();
  }
}

// Takes two trips to Node: the first fetches typed-data digests, the second sends back signatures
// over them. Personal and typed signatures are judged by the address recovered from them, so the
// recovery value counts as much as r and s.
TEST_F(EthereumCrossCheckTest, PersonalAndTypedSignaturesRecoverInEthers) {
  const auto seed = MnemonicToSeed(GenerateMnemonic(16).view(), "");
  ASSERT_TRUE(seed);
  EthereumKeyring keyring(*seed);
  std::vector<std::string> addresses;
  for (int i = 0; i < 3; ++i) addresses.push_back(keyring.AddNewHDAccount()->address);
  // An imported key joins the three derived accounts, so both kinds of account sign. A failed
  // import becomes an empty address, which the next line rejects.
  addresses.push_back(keyring.ImportAccount(RandomBytes(32)).value_or(""));
  ASSERT_FALSE(addresses.back().empty());

  json digests_request;
  digests_request["typed_digests"] = true;
  const json digests = RunNode(digests_request);
  ASSERT_TRUE(digests.is_object());
  // The typed-data example of EIP-712.
  EXPECT_EQ(digests["typed_digests"][0],
            "0xbe609aee343fb3c4b28e1df9e632fca64fcfaede20f02e86244efddf30957bd2");

  json request;
  std::vector<std::string> personal_signers;
  std::vector<std::string> typed_signers;
  std::vector<json> compact_keys;
  for (const std::string& address : addresses) {
    // The personal-message prefix holds the length as decimal text, so these lengths try one to
    // four digits, the empty message included.
    for (size_t length : {0u, 1u, 32u, 100u, 1000u}) {
      const std::vector<uint8_t> message = RandomBytes(length);
      const auto signature = keyring.SignMessage(address, message, Uint256(0),
                                                 EthMessageKind::kPersonal);
      ASSERT_TRUE(signature);
      EXPECT_EQ(EthereumKeyring::RecoverAddress(message, *signature), address);
      request["personal"].push_back(
          {{"message", length ? ToHex(message) : std::string("0x")},
           {"signature", ToHex(*signature)}});
      personal_signers.push_back(address);
    }
    for (size_t sample = 0; sample < digests["typed_digests"].size(); ++sample) {
      const auto digest =
          PrefixedHexStringToBytesOpt(digests["typed_digests"][sample].get<std::string>());
      ASSERT_TRUE(digest);
      const auto signature = keyring.SignMessage(address, *digest, Uint256(0),
                                                 EthMessageKind::kEip712Digest);
      ASSERT_TRUE(signature);
      // The sample number travels with the signature, because the second run must tie it to the
      // same typed data that gave this digest.
      request["typed_signatures"].push_back(
          {{"sample", sample}, {"signature", ToHex(*signature)}});
      typed_signers.push_back(address);

      // The bare compact signature with its recovery id, for @noble/curves.
      HDKey* key = keyring.GetHDKeyFromAddress(address);
      const auto compact = key->SignCompactRecoverable(*digest);
      ASSERT_TRUE(compact);
      request["compact"].push_back(
          {{"digest", ToHex(*digest)},
           {"signature", ToHex(compact->compact)},
           {"recovery_id", compact->recovery_id},
           {"public_key", ToHex(key->GetPublicKeyBytes())}});
      compact_keys.push_back(ToHex(key->GetPublicKeyBytes()));
    }
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < personal_signers.size(); ++i) {
    EXPECT_EQ(reply["personal"][i], personal_signers[i]) << i;
  }
  for (size_t i = 0; i < typed_signers.size(); ++i) {
    EXPECT_EQ(reply["typed_signers"][i], typed_signers[i]) << i;
  }
  for (size_t i = 0; i < compact_keys.size(); ++i) {
    EXPECT_TRUE(reply["compact"][i]["verified"].get<bool>()) << i;
    EXPECT_EQ(reply["compact"][i]["recovered"], compact_keys[i]) << i;
  }
}

// Typed data as pages send it for "eth_signTypedData_v4", read by the
// provider's request reader and hashed: the type hash, the domain and
// message hashes and the digest the account signs are ethers' own.
TEST_F(EthereumCrossCheckTest, TypedDataHashesAsEthersDoes) {
  // Mail nests structs and arrays, with a fixed-size array, empty ones and non-ASCII text. Atoms
  // puts integers at their limits, such as uint8 255 and int8 -128, written as JSON numbers,
  // decimal strings and hex. Zoo reaches Mango before Apple, while EIP-712 sorts referenced types
  // by name, so its type hash is right only with Apple first. The domains also declare different
  // sets of fields.
  const json samples = json::parse(R"([
    {"primaryType": "Mail",
     "types": {
       "EIP712Domain": [{"name": "name", "type": "string"}, {"name": "version", "type": "string"},
                        {"name": "chainId", "type": "uint256"},
                        {"name": "verifyingContract", "type": "address"}],
       "Person": [{"name": "name", "type": "string"}, {"name": "wallets", "type": "address[]"}],
       "Mail": [{"name": "from", "type": "Person"}, {"name": "to", "type": "Person[]"},
                {"name": "contents", "type": "string"}, {"name": "attachments", "type": "Group[2]"}],
       "Group": [{"name": "name", "type": "string"}, {"name": "members", "type": "Person[]"}]},
     "domain": {"name": "Ether Mail", "version": "1", "chainId": 1,
                "verifyingContract": "0xcccccccccccccccccccccccccccccccccccccccc"},
     "message": {
       "from": {"name": "Cow", "wallets": ["0xCD2a3d9F938E13CD947Ec05AbC7FE734Df8DD826",
                                           "0xDeaDbeefdEAdbeefdEadbEEFdeadbeEFdEaDbeeF"]},
       "to": [{"name": "Bob", "wallets": ["0xbBbBBBBbbBBBbbbBbbBbbbbBBbBbbbbBbBbbBBbB"]},
              {"name": "Émilie ✓", "wallets": []}],
       "contents": "Hello, Bob!",
       "attachments": [{"name": "none", "members": []},
                       {"name": "one", "members": [{"name": "Al", "wallets": []}]}]}},
    {"primaryType": "Atoms",
     "types": {
       "EIP712Domain": [{"name": "name", "type": "string"}, {"name": "chainId", "type": "uint256"},
                        {"name": "salt", "type": "bytes32"}],
       "Atoms": [{"name": "u8", "type": "uint8"}, {"name": "u256", "type": "uint256"},
                 {"name": "uhex", "type": "uint64"}, {"name": "i8", "type": "int8"},
                 {"name": "i256", "type": "int256"}, {"name": "i32", "type": "int32"},
                 {"name": "b1", "type": "bytes1"}, {"name": "b32", "type": "bytes32"},
                 {"name": "blob", "type": "bytes"}, {"name": "empty", "type": "bytes"},
                 {"name": "flag", "type": "bool"}, {"name": "text", "type": "string"},
                 {"name": "who", "type": "address"}]},
     "domain": {"name": "Atoms", "chainId": "0x89",
                "salt": "0x00000000000000000000000000000000000000000000000000000000000000ff"},
     "message": {
       "u8": 255,
       "u256": "115792089237316195423570985008687907853269984665640564039457584007913129639935",
       "uhex": "0xffffffffffffffff", "i8": -128,
       "i256": "-57896044618658097711785492504343953926634992332820282019728792003956564819968",
       "i32": "-2147483648", "b1": "0xab",
       "b32": "0x0102030405060708091011121314151617181920212223242526272829303132",
       "blob": "0xdeadbeef00", "empty": "0x", "flag": false, "text": "",
       "who": "0x0000000000000000000000000000000000000001"}},
    {"primaryType": "Zoo",
     "types": {
       "EIP712Domain": [{"name": "version", "type": "string"},
                        {"name": "verifyingContract", "type": "address"}],
       "Zoo": [{"name": "keeper", "type": "Mango"}, {"name": "pens", "type": "Apple[]"},
               {"name": "ids", "type": "uint256[]"}, {"name": "tags", "type": "string[]"},
               {"name": "hashes", "type": "bytes32[]"}, {"name": "open", "type": "bool[]"}],
       "Mango": [{"name": "ripe", "type": "Apple"}, {"name": "n", "type": "int16"}],
       "Apple": [{"name": "seed", "type": "bytes"}, {"name": "id", "type": "uint32"}]},
     "domain": {"version": "7", "verifyingContract": "0x1111111111111111111111111111111111111111"},
     "message": {
       "keeper": {"ripe": {"seed": "0x01", "id": 4294967295}, "n": -300},
       "pens": [{"seed": "0x", "id": 0}, {"seed": "0xabcdef", "id": "12"}],
       "ids": ["1", "0x2", 3], "tags": ["a", "", "c"],
       "hashes": ["0x1111111111111111111111111111111111111111111111111111111111111111"],
       "open": []}}
  ])");
  json request;
  std::vector<TypedDataParams> ours;
  std::vector<std::string> type_hashes;
  for (const json& sample : samples) {
    // The typed data goes in as a string, so it is JSON within JSON. The inner braces of params
    // hold two plain strings and no pairs, from which nlohmann makes an array and not an object.
    json page_request = {{"id", 1}, {"jsonrpc", "2.0"}, {"method", "eth_signTypedData_v4"},
                         {"params", {"0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266", sample.dump()}}};
    std::optional<TypedDataParams> params =
        TypedDataParamsFromJson(page_request.dump(), EthSignTypedDataHelper::Version::kV4);
    ASSERT_TRUE(params) << sample["primaryType"];
    // The helper takes base::Value and not nlohmann's type, so the types are dumped and parsed
    // again.
    base::Value::Dict types =
        std::move(base::JSONReader::Read(sample["types"].dump())->GetDict());
    type_hashes.push_back(ToHex(EthSignTypedDataHelper::Create(std::move(types),
                                                               EthSignTypedDataHelper::Version::kV4)
                                    ->TypeHash(sample["primaryType"].get<std::string>())));
    ours.push_back(std::move(*params));
    request["typed_data"].push_back(sample);
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  ASSERT_EQ(reply["typed_data"].size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i]["primaryType"].get<std::string>());
    const json& theirs = reply["typed_data"][i];
    // The hashes below can't be compared if the reference took another struct as the primary one,
    // so a mismatch ends the test here.
    ASSERT_EQ(theirs["primary"], samples[i]["primaryType"]);
    EXPECT_EQ(type_hashes[i], theirs["type_hash"]);
    EXPECT_EQ(ToHex(ours[i].domain_hash), theirs["domain_hash"]);
    EXPECT_EQ(ToHex(ours[i].primary_hash), theirs["struct_hash"]);
    std::optional<std::vector<uint8_t>> digest =
        EthSignTypedDataHelper::TypedDataDigest(ours[i].domain_hash, ours[i].primary_hash);
    ASSERT_TRUE(digest);
    EXPECT_EQ(ToHex(*digest), theirs["digest"]);
  }
}

// Byte equality needs both sides to derive the signature from key and hash alone; with a random
// signing nonce, r and s would differ from run to run while still being valid.
TEST_F(EthereumCrossCheckTest, SignedTransactionsAreByteIdentical) {
  struct Ours {
    std::string serialized;
    std::string hash;
  };
  json request;
  std::vector<Ours> ours;
  const Uint256 chain_ids[] = {Uint256(1), Uint256(5), Uint256(137),
                               Uint256(11155111), Uint256(0x7fffffff)};
  for (int round = 0; round < 30; ++round) {
    // 3 and 5 share no factor, so 30 rounds pair each of the three types with each of the five
    // chain ids twice.
    const int type = round % 3;
    const Uint256 chain_id = chain_ids[round % 5];
    EthereumKeyring keyring({});
    std::vector<uint8_t> private_key;
    std::string address;
    // Draws again if the import is refused, as for a value outside the range of valid secp256k1
    // keys.
    while (address.empty()) {
      private_key = RandomBytes(32);
      address = keyring.ImportAccount(private_key).value_or("");
    }
    const Uint256 nonce = RandomUint256(round % 4 == 0 ? 1 : 8);
    const Uint256 gas_price = RandomUint256(9);
    const Uint256 gas_limit = RandomUint256(4);
    // A zero value is a case of its own, since RLP writes the integer zero as an empty string.
    const Uint256 value = round % 5 == 0 ? Uint256() : RandomUint256(20);
    // Rounds 3, 10, 17 and 24 have no recipient, which means contract creation; their types are 0,
    // 1, 2 and 0, so all three types meet it.
    const EthAddress to = round % 7 == 3 ? EthAddress()
                                         : EthAddress::FromBytes(RandomBytes(20));
    // Lengths cross RLP's change of form after 55 bytes: round 7 gives 49, round 8 gives 56. Round
    // 0 gives no data and round 13 gives 91 % 90 = 1 byte.
    const std::vector<uint8_t> data = RandomBytes(round * 7 % 90);
    Eip2930Transaction::AccessList access_list;
    json access_json = json::array();
    if (type != 0) {
      // The count equals type here, both being round % 3: type 1 gets one entry with one key, type
      // 2 gets two entries with one and two keys.
      for (int item = 0; item < round % 3; ++item) {
        Eip2930Transaction::AccessListItem entry;
        const auto address_bytes = RandomBytes(20);
        std::copy(address_bytes.begin(), address_bytes.end(), entry.address.begin());
        json keys = json::array();
        for (int k = 0; k < item + 1; ++k) {
          std::array<uint8_t, 32> storage_key;
          const auto key_bytes = RandomBytes(32);
          std::copy(key_bytes.begin(), key_bytes.end(), storage_key.begin());
          entry.storage_keys.push_back(storage_key);
          keys.push_back(ToHex(storage_key));
        }
        access_json.push_back({{"address", ToHex(entry.address)},
                               {"storageKeys", keys}});
        access_list.push_back(std::move(entry));
      }
    }
    std::unique_ptr<EthTransaction> tx;
    json fields = {{"type", type},
                   {"chain_id", Uint256ValueToHex(chain_id)},
                   {"nonce", Uint256ValueToHex(nonce)},
                   {"gas_limit", Uint256ValueToHex(gas_limit)},
                   {"to", to.IsEmpty() ? std::string() : to.ToHex()},
                   {"value", Uint256ValueToHex(value)},
                   {"data", data.empty() ? std::string("0x") : ToHex(data)},
                   {"access_list", access_json},
                   {"private_key", ToHex(private_key)}};
    if (type == 0) {
      tx = std::make_unique<EthTransaction>(nonce, gas_price, gas_limit, to,
                                            value, data);
      fields["gas_price"] = Uint256ValueToHex(gas_price);
    } else if (type == 1) {
      // Held by its own type until the access list is set, as tx is a pointer to the base class.
      auto typed = std::make_unique<Eip2930Transaction>(
          nonce, gas_price, gas_limit, to, value, data, chain_id);
      *typed->mutable_access_list() = access_list;
      tx = std::move(typed);
      fields["gas_price"] = Uint256ValueToHex(gas_price);
    } else {
      const Uint256 max_priority = RandomUint256(6);
      // Adding to the priority fee keeps max_fee at or above it, as EIP-1559 demands.
      const Uint256 max_fee = max_priority + RandomUint256(8);
      auto typed = std::make_unique<Eip1559Transaction>(
          nonce, Uint256(), gas_limit, to, value, data, chain_id, max_priority,
          max_fee, Eip1559Transaction::GasEstimation());
      *typed->mutable_access_list() = access_list;
      tx = std::move(typed);
      fields["max_priority_fee_per_gas"] = Uint256ValueToHex(max_priority);
      fields["max_fee_per_gas"] = Uint256ValueToHex(max_fee);
    }
    // Signing changes the transaction in place, so the serialised form and the hash are read only
    // afterwards.
    ASSERT_TRUE(keyring.SignTransaction(address, tx.get(), chain_id));
    ours.push_back({tx->GetSignedTransaction(), tx->GetTransactionHash()});
    request["transactions"].push_back(fields);
  }
  const json reply = RunNode(request);
  ASSERT_TRUE(reply.is_object());
  for (size_t i = 0; i < ours.size(); ++i) {
    // The inputs are random, so a failure prints the request that gave it.
    EXPECT_EQ(ours[i].serialized, reply["transactions"][i]["serialized"])
        << request["transactions"][i].dump();
    EXPECT_EQ(ours[i].hash, reply["transactions"][i]["hash"]) << i;
  }
}

}  // namespace
}  // namespace talvex_wallet
