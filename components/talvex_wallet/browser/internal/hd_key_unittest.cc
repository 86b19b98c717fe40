/*
 * Checks the secp256k1 key class against the published BIP-32 vectors and then its limits: seed
 * sizes, path texts, raw keys, depth, signatures, recovery and box opening. Derived keys are
 * compared as extended-key texts, which cover depth, parent, index, chain code and key in one
 * string. The fixture gathers log messages through a global pointer, so tests can check that a
 * refusal gives the right reason, gives none, or leaks no key. Many tests start from the master
 * key of a vector's seed, fetched with Vector().
 */
#include "components/talvex_wallet/browser/internal/hd_key.h"

#include <sodium.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Set by the fixture for the length of one test, because the handler is a plain function with no
// access to the fixture.
std::vector<std::string>* g_log = nullptr;
bool CaptureLog(logging::LogSeverity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  // Marks the message as handled, so the many expected errors do not fill the test output.
  return true;
}

class HDKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    g_log = &log_;
    logging::SetLogMessageHandler(&CaptureLog);
  }
  void TearDown() override {
    // Unhooks the handler before the pointer is cleared, as `log_` is about to be destroyed.
    logging::SetLogMessageHandler(nullptr);
    g_log = nullptr;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> log_;
};

std::vector<uint8_t> FromHex(std::string_view hex) {
  auto bytes = HexStringToBytes(hex);
  // Stops at once on malformed hex. Several tests expect a refusal, and an empty input would be
  // refused too, so a typing error could otherwise pass as success.
  CHECK(bytes);
  return *bytes;
}

// The BIP-32 extended-key text of a key, for comparison with the published
// vectors (the wallet itself never serialises extended keys).
std::string ExtendedKey(const HDKey& key, bool private_form) {
  // These version bytes are what make the base58 text start with "xprv" or "xpub". The whole
  // record is 4 version, 1 depth, 4 parent fingerprint, 4 index, 32 chain code and 33 key bytes,
  // 78 in all.
  std::vector<uint8_t> data = private_form
                                  ? std::vector<uint8_t>{0x04, 0x88, 0xAD, 0xE4}
                                  : std::vector<uint8_t>{0x04, 0x88, 0xB2, 0x1E};
  data.push_back(key.depth());
  for (uint32_t v : {key.parent_fingerprint(), key.index()}) {
    // Writes each number most significant byte first: index 0x80000001 becomes 80 00 00 01. The
    // parent fingerprint must come before the index.
    for (int shift = 24; shift >= 0; shift -= 8) {
      data.push_back(static_cast<uint8_t>(v >> shift));
    }
  }
  const auto chain_code = key.GetChainCode();
  data.insert(data.end(), chain_code.begin(), chain_code.end());
  if (private_form) {
    const auto private_key = key.GetPrivateKeyBytes();
    // A private key has 32 bytes and a compressed public key 33; the zero byte fills the same
    // 33-byte field.
    data.push_back(0x00);
    data.insert(data.end(), private_key.begin(), private_key.end());
  } else {
    const auto public_key = key.GetPublicKeyBytes();
    data.insert(data.end(), public_key.begin(), public_key.end());
  }
  // Base58Check appends a four-byte checksum to the 78 bytes before encoding.
  return EncodeBase58Check(data);
}

struct Bip32Step {
  // Written from the master key, not from the step before, and in the exact form that path()
  // returns.
  const char* path;
  const char* xpub;
  const char* xprv;
};

struct Bip32Vector {
  // Hex text of 16 to 64 bytes.
  const char* seed;
  std::vector<Bip32Step> steps;
};

// Test vectors 1 to 4 of BIP-32.
const Bip32Vector& Vector(int n) {
  // Built on the first call and kept for the whole run, so the references handed out stay valid.
  static const Bip32Vector kVectors[] = {
      {"000102030405060708090a0b0c0d0e0f",
       {{"m",
         "xpub661MyMwAqRbcFtXgS5sYJABqqG9YLmC4Q1Rdap9gSE8NqtwybGhePY2gZ29ESFjqJ"
         "oCu1Rupje8YtGqsefD265TMg7usUDFdp6W1EGMcet8",
         "xprv9s21ZrQH143K3QTDL4LXw2F7HEK3wJUD2nW2nRk4stbPy6cq3jPPqjiChkVvvNKmP"
         "GJxWUtg6LnF5kejMRNNU3TGtRBeJgk33yuGBxrMPHi"},
        {"m/0'",
         "xpub68Gmy5EdvgibQVfPdqkBBCHxA5htiqg55crXYuXoQRKfDBFA1WEjWgP6LHhwBZeNK"
         "1VTsfTFUHCdrfp1bgwQ9xv5ski8PX9rL2dZXvgGDnw",
         "xprv9uHRZZhk6KAJC1avXpDAp4MDc3sQKNxDiPvvkX8Br5ngLNv1TxvUxt4cV1rGL5hj6"
         "KCesnDYUhd7oWgT11eZG7XnxHrnYeSvkzY7d2bhkJ7"},
        {"m/0'/1",
         "xpub6ASuArnXKPbfEwhqN6e3mwBcDTgzisQN1wXN9BJcM47sSikHjJf3UFHKkNAWbWMiG"
         "j7Wf5uMash7SyYq527Hqck2AxYysAA7xmALppuCkwQ",
         "xprv9wTYmMFdV23N2TdNG573QoEsfRrWKQgWeibmLntzniatZvR9BmLnvSxqu53Kw1UmY"
         "PxLgboyZQaXwTCg8MSY3H2EU4pWcQDnRnrVA1xe8fs"},
        {"m/0'/1/2'",
         "xpub6D4BDPcP2GT577Vvch3R8wDkScZWzQzMMUm3PWbmWvVJrZwQY4VUNgqFJPMM3No2d"
         "FDFGTsxxpG5uJh7n7epu4trkrX7x7DogT5Uv6fcLW5",
         "xprv9z4pot5VBttmtdRTWfWQmoH1taj2axGVzFqSb8C9xaxKymcFzXBDptWmT7FwuEzG3"
         "ryjH4ktypQSAewRiNMjANTtpgP4mLTj34bhnZX7UiM"},
        {"m/0'/1/2'/2",
         "xpub6FHa3pjLCk84BayeJxFW2SP4XRrFd1JYnxeLeU8EqN3vDfZmbqBqaGJAyiLjTAwm6"
         "ZLRQUMv1ZACTj37sR62cfN7fe5JnJ7dh8zL4fiyLHV",
         "xprvA2JDeKCSNNZky6uBCviVfJSKyQ1mDYahRjijr5idH2WwLsEd4Hsb2Tyh8RfQMuPh7"
         "f7RtyzTtdrbdqqsunu5Mm3wDvUAKRHSC34sJ7in334"},
        {"m/0'/1/2'/2/1000000000",
         "xpub6H1LXWLaKsWFhvm6RVpEL9P4KfRZSW7abD2ttkWP3SSQvnyA8FSVqNTEcYFgJS2Ua"
         "FcxupHiYkro49S8yGasTvXEYBVPamhGW6cFJodrTHy",
         "xprvA41z7zogVVwxVSgdKUHDy1SKmdb533PjDz7J6N6mV6uS3ze1ai8FHa8kmHScGpWmj"
         "4WggLyQjgPie1rFSruoUihUZREPSL39UNdE3BBDu76"}}},
      {"fffcf9f6f3f0edeae7e4e1dedbd8d5d2cfccc9c6c3c0bdbab7b4b1aeaba8a5a29f9c99"
       "9693908d8a8784817e7b7875726f6c696663605d5a5754514e4b484542",
       {{"m",
         "xpub661MyMwAqRbcFW31YEwpkMuc5THy2PSt5bDMsktWQcFF8syAmRUapSCGu8ED9W6oD"
         "MSgv6Zz8idoc4a6mr8BDzTJY47LJhkJ8UB7WEGuduB",
         "xprv9s21ZrQH143K31xYSDQpPDxsXRTUcvj2iNHm5NUtrGiGG5e2DtALGdso3pGz6ssrd"
         "K4PFmM8NSpSBHNqPqm55Qn3LqFtT2emdEXVYsCzC2U"},
        {"m/0",
         "xpub69H7F5d8KSRgmmdJg2KhpAK8SR3DjMwAdkxj3ZuxV27CprR9LgpeyGmXUbC6wb7ER"
         "fvrnKZjXoUmmDznezpbZb7ap6r1D3tgFxHmwMkQTPH",
         "xprv9vHkqa6EV4sPZHYqZznhT2NPtPCjKuDKGY38FBWLvgaDx45zo9WQRUT3dKYnjwih2"
         "yJD9mkrocEZXo1ex8G81dwSM1fwqWpWkeS3v86pgKt"},
        {"m/0/2147483647'",
         "xpub6ASAVgeehLbnwdqV6UKMHVzgqAG8Gr6riv3Fxxpj8ksbH9ebxaEyBLZ85ySDhKiLD"
         "BrQSARLq1uNRts8RuJiHjaDMBU4Zn9h8LZNnBC5y4a",
         "xprv9wSp6B7kry3Vj9m1zSnLvN3xH8RdsPP1Mh7fAaR7aRLcQMKTR2vidYEeEg2mUCTAw"
         "Cd6vnxVrcjfy2kRgVsFawNzmjuHc2YmYRmagcEPdU9"},
        {"m/0/2147483647'/1",
         "xpub6DF8uhdarytz3FWdA8TvFSvvAh8dP3283MY7p2V4SeE2wyWmG5mg5EwVvmdMVCQcoN"
         "JxGoWaU9DCWh89LojfZ537wTfunKau47EL2dhHKon",
         "xprv9zFnWC6h2cLgpmSA46vutJzBcfJ8yaJGg8cX1e5StJh45BBciYTRXSd25UEPVuesF"
         "9yog62tGAQtHjXajPPdbRCHuWS6T8XA2ECKADdw4Ef"},
        {"m/0/2147483647'/1/2147483646'",
         "xpub6ERApfZwUNrhLCkDtcHTcxd75RbzS1ed54G1LkBUHQVHQKqhMkhgbmJbZRkrgZw4k"
         "oxb5JaHWkY4ALHY2grBGRjaDMzQLcgJvLJuZZvRcEL",
         "xprvA1RpRA33e1JQ7ifknakTFpgNXPmW2YvmhqLQYMmrj4xJXXWYpDPS3xz7iAxn8L39n"
         "jGVyuoseXzU6rcxFLJ8HFsTjSyQbLYnMpCqE2VbFWc"},
        {"m/0/2147483647'/1/2147483646'/2",
         "xpub6FnCn6nSzZAw5Tw7cgR9bi15UV96gLZhjDstkXXxvCLsUXBGXPdSnLFbdpq8p9HmG"
         "sApME5hQTZ3emM2rnY5agb9rXpVGyy3bdW6EEgAtqt",
         "xprvA2nrNbFZABcdryreWet9Ea4LvTJcGsqrMzxHx98MMrotbir7yrKCEXw7nadnHM8Dq"
         "38EGfSh6dqA9QWTyefMLEcBYJUuekgW4BYPJcr9E7j"}}},
      // Leading zeros of the private key are kept.
      {"4b381541583be4423346c643850da4b320e46a87ae3d2a4e6da11eba819cd4acba45d2"
       "39319ac14f863b8d5ab5a0d0c64d2e8a1e7d1457df2e5a3c51c73235be",
       {{"m",
         "xpub661MyMwAqRbcEZVB4dScxMAdx6d4nFc9nvyvH3v4gJL378CSRZiYmhRoP7mBy6gSP"
         "SCYk6SzXPTf3ND1cZAceL7SfJ1Z3GC8vBgp2epUt13",
         "xprv9s21ZrQH143K25QhxbucbDDuQ4naNntJRi4KUfWT7xo4EKsHt2QJDu7KXp1A3u7Bi"
         "1j8ph3EGsZ9Xvz9dGuVrtHHs7pXeTzjuxBrCmmhgC6"},
        {"m/0'",
         "xpub68NZiKmJWnxxS6aaHmn81bvJeTESw724CRDs6HbuccFQN9Ku14VQrADWgqbhhTHBa"
         "ohPX4CjNLf9fq9MYo6oDaPPLPxSb7gwQN3ih19Zm4Y",
         "xprv9uPDJpEQgRQfDcW7BkF7eTya6RPxXeJCqCJGHuCJ4GiRVLzkTXBAJMu2qaMWPrS7A"
         "ANYqdq6vcBcBUdJCVVFceUvJFjaPdGZ2y9WACViL4L"}}},
      // Hardened derivation of a private key with leading zeros.
      {"3ddd5602285899a946114506157c7997e5444528f3003f6134712147db19b678",
       {{"m",
         "xpub661MyMwAqRbcGczjuMoRm6dXaLDEhW1u34gKenbeYqAix21mdUKJyuyu5F1rzYGVx"
         "yL6tmgBUAEPrEz92mBXjByMRiJdba9wpnN37RLLAXa",
         "xprv9s21ZrQH143K48vGoLGRPxgo2JNkJ3J3fqkirQC2zVdk5Dgd5w14S7fRDyHH4dWNH"
         "UgkvsvNDCkvAwcSHNAQwhwgNMgZhLtQC63zxwhQmRv"},
        {"m/0'",
         "xpub69AUMk3qDBi3uW1sXgjCmVjJ2G6WQoYSnNHyzkmdCHEhSZ4tBok37xfFEqHd2AddP"
         "56Tqp4o56AePAgCjYdvpW2PU2jbUPFKsav5ut6Ch1m",
         "xprv9vB7xEWwNp9kh1wQRfCCQMnZUEG21LpbR9NPCNN1dwhiZkjjeGRnaALmPXCX7SgjF"
         "TiCTT6bXes17boXtjq3xLpcDjzEuGLQBM5ohqkao9G"},
        {"m/0'/1'",
         "xpub6BJA1jSqiukeaesWfxe6sNK9CCGaujFFSJLomWHprUL9DePQ4JDkM5d88n49sMGJx"
         "rhpjazuXYWdMf17C9T5XnxkopaeS7jGk1GyyVziaMt",
         "xprv9xJocDuwtYCMNAo3Zw76WENQeAS6WGXQ55RCy7tDJ8oALr4FWkuVoHJeHVAcAqiZL"
         "E7Je3vZJHxspZdFHfnBEjHqU5hG1Jaj32dVoS6XLT1"}}},
  };
  // `n` is the vector's published number, counted from 1, and is not range-checked: pass 1 to 4
  // only.
  return kVectors[n - 1];
}

// Adds the vector number as a parameter while keeping the log capture of HDKeyTest.
class Bip32VectorTest : public HDKeyTest,
                        public testing::WithParamInterface<int> {};

TEST_P(Bip32VectorTest, ReproducesPublishedKeys) {
  const Bip32Vector& vector = Vector(GetParam());
  auto master = HDKey::GenerateFromSeed(FromHex(vector.seed));
  ASSERT_TRUE(master);
  for (const auto& step : vector.steps) {
    // Starts from the master for each step, because the paths are absolute and a derived key
    // refuses them.
    auto key = master->DeriveChildFromPath(step.path);
    ASSERT_TRUE(key) << step.path;
    EXPECT_EQ(key->path(), step.path);
    // Both forms come from the same derived key, so the public text also shows that the public key
    // was recomputed to match the private one.
    EXPECT_EQ(ExtendedKey(*key, true), step.xprv) << step.path;
    EXPECT_EQ(ExtendedKey(*key, false), step.xpub) << step.path;
  }
}

// The values are passed to Vector() as they are, so they must stay within its table.
INSTANTIATE_TEST_SUITE_P(Vectors1To4, Bip32VectorTest,
                         testing::Values(1, 2, 3, 4));

// Vector 5 lists extended-key texts that a deserialiser must refuse. The
// wallet has no deserialiser; the conditions behind them (a zero private
// key, one equal to the group order, a public key that is not on the curve or
// has a bad prefix) are refused where raw keys enter.
TEST_F(HDKeyTest, Bip32Vector5ConditionsAreRefused) {
  // Valid private keys run from 1 to the group order minus 1, so these two are the nearest values
  // outside at either end.
  const std::vector<uint8_t> zero(32, 0);
  const auto order = FromHex(
      "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
  for (const auto& bad : {zero, order}) {
    EXPECT_FALSE(HDKey::GenerateFromPrivateKey(bad));
    HDKey key;
    EXPECT_FALSE(key.SetPrivateKey(bad));
    // A refused key must leave the object as it was, here still without a private key.
    EXPECT_FALSE(key.has_private_key());
  }
  HDKey key;
  // The 32 bytes after the prefix are the x of the curve's generator, a valid coordinate, so the
  // prefix 04 alone is at fault: it announces the 65-byte form, but only 33 bytes follow.
  auto bad_prefix = FromHex(
      "0479be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");
  EXPECT_FALSE(key.SetPublicKey(bad_prefix));
  // Here the prefix is right, but x = 7 has no matching y on the curve.
  auto not_on_curve = FromHex(
      "020000000000000000000000000000000000000000000000000000000000000007");
  EXPECT_FALSE(key.SetPublicKey(not_on_curve));
  EXPECT_TRUE(Logged("SetPublicKey: not a valid public key"));
}

TEST_F(HDKeyTest, SeedSizes) {
  // 16 and 64 bytes are the accepted ends of the range; 15 and 65 are the first sizes beyond them.
  EXPECT_TRUE(HDKey::GenerateFromSeed(std::vector<uint8_t>(16, 1)));
  EXPECT_TRUE(HDKey::GenerateFromSeed(std::vector<uint8_t>(64, 1)));
  EXPECT_FALSE(HDKey::GenerateFromSeed(std::vector<uint8_t>(15, 1)));
  EXPECT_FALSE(HDKey::GenerateFromSeed(std::vector<uint8_t>(65, 1)));
  EXPECT_TRUE(Logged("GenerateFromSeed: Seed size should be 16 to 64 bytes"));
}

TEST_F(HDKeyTest, PathParsing) {
  auto master = HDKey::GenerateFromSeed(FromHex(Vector(1).seed));
  ASSERT_TRUE(master);

  auto copy = master->DeriveChildFromPath("m");
  ASSERT_TRUE(copy);
  // Even a path with no steps returns a new object, owned by the caller and carrying the same key,
  // depth and chain code.
  EXPECT_NE(copy.get(), master.get());
  EXPECT_EQ(copy->path(), "m");
  EXPECT_EQ(ExtendedKey(*copy, true), ExtendedKey(*master, true));

  auto canonical = master->DeriveChildFromPath("m/44'/60'");
  ASSERT_TRUE(canonical);
  struct {
    const char* path;
    // What path() should return: the steps rewritten from the parsed numbers, not the caller's
    // text.
    const char* expected_path;
  } equivalent[] = {
      {"m/", "m"},
      {"m//0", "m/0"},
      {" m / 44' /060' ", "m/44'/60'"},
      {"m/+5", "m/5"},
      {"m/2147483647'", "m/2147483647'"},
  };
  // Numbers are read as decimal with leading zeros and a plus sign dropped: "060'" becomes 60' and
  // "+5" becomes 5. Spaces around a piece go, and so do empty pieces, so "m//0" has the single
  // step 0.
  for (const auto& c : equivalent) {
    auto key = master->DeriveChildFromPath(c.path);
    ASSERT_TRUE(key) << c.path;
    EXPECT_EQ(key->path(), c.expected_path);
  }
  // Goes beyond the path text: the untidy spelling must also lead to the same key as the tidy one.
  EXPECT_EQ(ExtendedKey(*master->DeriveChildFromPath(" m / 44' /060' "), true),
            ExtendedKey(*canonical, true));
  // The largest hardened step: 2147483647 + 2^31 = 4294967295, which still fits in 32 bits.
  EXPECT_EQ(master->DeriveChildFromPath("m/2147483647'")->index(),
            0xffffffffu);

  // Removes earlier messages, so that the emptiness check below speaks for these three paths
  // alone.
  log_.clear();
  // After trimming and dropping empty pieces nothing is left of these, not even the root; that is
  // the one path failure here expected to log nothing.
  for (const char* silent : {"", "/", " "}) {
    EXPECT_FALSE(master->DeriveChildFromPath(silent)) << silent;
  }
  EXPECT_TRUE(log_.empty());

  // The root marker is case-sensitive.
  EXPECT_FALSE(master->DeriveChildFromPath("M/0"));
  EXPECT_TRUE(Logged("DeriveChildFromPath: path must start with \"m\""));
  // In turn: "h" is no hardened marker, a marker without digits, a negative number, 2^32, which
  // does not fit in 32 bits, and a space inside a number, which trimming does not remove.
  for (const char* bad : {"m/0h", "m/'", "m/-1", "m/4294967296", "m/1 2"}) {
    // Cleared for each path, or the message of the first would satisfy the check for all the
    // others.
    log_.clear();
    EXPECT_FALSE(master->DeriveChildFromPath(bad)) << bad;
    EXPECT_TRUE(Logged("path must contain number or number'")) << bad;
  }
  // 2^31 does fit in 32 bits, so it gets past the number parser and meets the separate range
  // check. Without the marker it would otherwise be taken for hardened child 0.
  EXPECT_FALSE(master->DeriveChildFromPath("m/2147483648"));
  EXPECT_TRUE(Logged("index must be less than 2147483648"));

  auto derived = master->DeriveChildFromPath("m/0");
  ASSERT_TRUE(derived);
  EXPECT_FALSE(derived->DeriveChildFromPath("m/1"));
  EXPECT_TRUE(Logged("must derive only from master key"));
  // Holds the same private key as the master but has an empty path and a zero chain code. Its
  // children would differ from the master's, so an absolute path has to be refused.
  auto raw = HDKey::GenerateFromPrivateKey(master->GetPrivateKeyBytes());
  ASSERT_TRUE(raw);
  EXPECT_FALSE(raw->DeriveChildFromPath("m/1"));
}

TEST_F(HDKeyTest, KeysFromRawBytes) {
  // The master private key of vector 1, so the public key and fingerprint below are known from
  // that vector.
  const auto bytes = FromHex(
      "e8f32e723decf4051aefac8e2c93c9c5b214313817cdb01a1494b917c8436b35");
  EXPECT_FALSE(HDKey::GenerateFromPrivateKey(std::span(bytes).first(31)));
  auto key = HDKey::GenerateFromPrivateKey(bytes);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->path(), "");
  EXPECT_EQ(key->depth(), 0);
  // With no parent or seed to supply one, the chain code stays 32 zero bytes.
  EXPECT_EQ(key->GetChainCode(), SecureByteVector(32, 0));
  EXPECT_EQ(HexEncodeLower(key->GetPublicKeyBytes()),
            "0339a36013301597daef41fbe593a02cc513d0b55527ec2df1050e2e8ff49c85c2");
  auto child = key->DeriveChild(1);
  ASSERT_TRUE(child);
  // Unlike HDKeyEd25519, which would record "/1'", this class leaves the path of a raw key's child
  // empty. Depth and parent fingerprint are still filled in.
  EXPECT_EQ(child->path(), "");
  EXPECT_EQ(child->depth(), 1);
  EXPECT_EQ(child->parent_fingerprint(), key->fingerprint());
  // The identifier is HASH160 of the public key; vector 1's master has the
  // fingerprint 3442193e.
  EXPECT_EQ(key->fingerprint(), 0x3442193eu);
}

TEST_F(HDKeyTest, DepthWrapsAfter255) {
  auto key = HDKey::GenerateFromSeed(std::vector<uint8_t>(32, 9));
  ASSERT_TRUE(key);
  // Each pass replaces the key with its child, so 255 passes bring the depth to the largest value
  // a uint8_t holds.
  for (int i = 0; i < 255; ++i) {
    key = key->DeriveChild(0);
    ASSERT_TRUE(key);
  }
  EXPECT_EQ(key->depth(), 255);
  // 255 + 1 wraps to 0 in the one-byte depth, and derivation still succeeds. Depth 0 therefore
  // does not prove that a key is a master.
  EXPECT_EQ(key->DeriveChild(0)->depth(), 0);
}

TEST_F(HDKeyTest, CompactSignaturesAreDeterministicAndRecover) {
  auto key = HDKey::GenerateFromSeed(FromHex(Vector(1).seed));
  ASSERT_TRUE(key);
  const std::vector<uint8_t> digest(32, 0x42);
  const auto first = key->SignCompactRecoverable(digest);
  const auto second = key->SignCompactRecoverable(digest);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->compact, second->compact);
  EXPECT_EQ(first->recovery_id, second->recovery_id);
  // Both signing methods must give the same 64 bytes; the recoverable one adds just the id.
  EXPECT_EQ(key->SignCompact(digest), first->compact);
  // Low S: the top half of the order is never used.
  EXPECT_LT(first->compact[32], 0x80);

  // A recovered key equal to the signer's shows that the recovery id belongs to this very
  // signature; another id would give a different key or none.
  EXPECT_EQ(HDKey::RecoverCompact(PublicKeyForm::kCompressed, digest,
                                  first->compact, first->recovery_id),
            key->GetPublicKeyBytes());
  EXPECT_EQ(HDKey::RecoverCompact(PublicKeyForm::kUncompressed, digest,
                                  first->compact, first->recovery_id),
            key->GetUncompressedPublicKey());
  // The nearest ids on either side of the accepted 0 to 3.
  for (int bad_id : {-1, 4}) {
    EXPECT_FALSE(HDKey::RecoverCompact(PublicKeyForm::kCompressed, digest,
                                       first->compact, bad_id));
  }
  EXPECT_TRUE(Logged("RecoverCompact: recovery id must be 0, 1, 2 or 3"));
  // The signature and id are good here, so the refusal is down to the 31-byte digest.
  EXPECT_FALSE(HDKey::RecoverCompact(PublicKeyForm::kCompressed,
                                     std::span(digest).first(31),
                                     first->compact, 0));
}

TEST_F(HDKeyTest, FailedSignaturesAreErrorsNotZeros) {
  auto key = HDKey::GenerateFromSeed(FromHex(Vector(1).seed));
  ASSERT_TRUE(key);
  // One byte short of a digest. Each signing method must answer with an empty optional, not with a
  // signature filled with zeros.
  const std::vector<uint8_t> short_digest(31, 1);
  EXPECT_FALSE(key->SignCompact(short_digest));
  EXPECT_FALSE(key->SignCompactRecoverable(short_digest));
  EXPECT_FALSE(key->SignDer(short_digest));
  EXPECT_TRUE(Logged("SignCompact: message length should be 32"));
  // A key without a private key cannot sign.
  HDKey public_only;
  // Loads just the public half, which gives a valid key with nothing to sign with.
  ASSERT_TRUE(public_only.SetPublicKey(key->GetPublicKeyBytes()));
  // Of the right length this time, so the refusals that follow come from the missing private key.
  const std::vector<uint8_t> digest(32, 1);
  EXPECT_FALSE(public_only.SignCompact(digest));
  EXPECT_FALSE(public_only.SignCompactRecoverable(digest));
  EXPECT_FALSE(public_only.SignDer(digest));
  EXPECT_FALSE(public_only.GetX25519PublicKey());
  // An empty key has no uncompressed form.
  EXPECT_FALSE(HDKey().GetUncompressedPublicKey());
}

TEST_F(HDKeyTest, DerSignaturesAreLowR) {
  auto key = HDKey::GenerateFromSeed(FromHex(Vector(2).seed));
  ASSERT_TRUE(key);
  // Without grinding, about half of all signatures would have a high r, so 64 different digests
  // could hardly all pass by luck.
  for (int i = 0; i < 64; ++i) {
    std::vector<uint8_t> digest(32, static_cast<uint8_t>(i));
    digest[0] = 0xd1;
    const auto der = key->SignDer(digest);
    ASSERT_TRUE(der);
    EXPECT_EQ((*der)[0], 0x30);
    // The most a low-r, low-S signature can take: 2 bytes of outer header, then 2 + 32 for r and 2
    // + 32 for s, 70 in all. A high r would need a leading zero byte and make it 71.
    EXPECT_LE(der->size(), 70u);
    // r's length byte, then r itself without a leading 0x00.
    ASSERT_EQ((*der)[2], 0x02);
    // Byte 4 is the first of r, after the 0x30 tag, the total length, the 0x02 tag and r's length.
    // DER puts 0x00 there only when the next byte is 0x80 or more, so its absence together with a
    // value below 0x80 means r is low.
    EXPECT_NE((*der)[4], 0x00) << i;
    EXPECT_LT((*der)[4], 0x80) << i;
    // The search for a low r must also be repeatable, so the whole encoding has to come out the
    // same again.
    EXPECT_EQ(key->SignDer(digest), der);
  }
}

TEST_F(HDKeyTest, X25519BoxOpens) {
  auto key = HDKey::GenerateFromSeed(FromHex(Vector(1).seed));
  ASSERT_TRUE(key);
  const auto recipient = key->GetX25519PublicKey();
  ASSERT_TRUE(recipient);
  // sodium_init returns 0 the first time and 1 when the library is already set up; only -1 is a
  // failure. It must run before the key pair and nonce are made.
  ASSERT_GE(sodium_init(), 0);
  uint8_t ephemeral_public[32];
  uint8_t ephemeral_secret[32];
  crypto_box_keypair(ephemeral_public, ephemeral_secret);
  uint8_t nonce[24];
  // A random nonce does no harm to repeatability, since the same bytes are used to seal and to
  // open.
  randombytes_buf(nonce, sizeof(nonce));
  const std::string message = "hello box";
  // The box is longer than the message by the tag: 9 + 16 = 25 bytes.
  std::vector<uint8_t> box(message.size() + crypto_box_MACBYTES);
  // The test plays the sender: it seals with the recipient's public key and the ephemeral secret,
  // and the key opens with its own secret and the ephemeral public key. Both sides reach the same
  // shared key.
  ASSERT_EQ(crypto_box_easy(box.data(),
                            reinterpret_cast<const uint8_t*>(message.data()),
                            message.size(), nonce, recipient->data(),
                            ephemeral_secret),
            0);
  const auto opened = key->DecryptX25519XSalsa20Poly1305(
      HDKey::kX25519Version, nonce, ephemeral_public, box);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(opened->begin(), opened->end()), message);

  // An empty message is a bare tag.
  std::vector<uint8_t> empty_box(crypto_box_MACBYTES);
  ASSERT_EQ(crypto_box_easy(empty_box.data(), nullptr, 0, nonce,
                            recipient->data(), ephemeral_secret),
            0);
  const auto empty = key->DecryptX25519XSalsa20Poly1305(
      HDKey::kX25519Version, nonce, ephemeral_public, empty_box);
  // The optional separates the two outcomes: an opened empty message has a value of size 0, while
  // a failed opening has no value.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  std::vector<uint8_t> tampered = box;
  // Flips one bit of the encrypted text in a copy, which the tag must catch. `box` itself stays
  // valid, so each later refusal is due to the one argument that was changed.
  tampered.back() ^= 1;
  EXPECT_FALSE(key->DecryptX25519XSalsa20Poly1305(
      HDKey::kX25519Version, nonce, ephemeral_public, tampered));
  // The version text is compared exactly, so the same name in capitals is refused.
  EXPECT_FALSE(key->DecryptX25519XSalsa20Poly1305(
      "X25519-XSALSA20-POLY1305", nonce, ephemeral_public, box));
  // 23 bytes where the nonce needs 24; the next call shortens the 32-byte ephemeral key in the
  // same way.
  EXPECT_FALSE(key->DecryptX25519XSalsa20Poly1305(
      HDKey::kX25519Version, std::span(nonce).first(23), ephemeral_public,
      box));
  EXPECT_FALSE(key->DecryptX25519XSalsa20Poly1305(
      HDKey::kX25519Version, nonce, std::span(ephemeral_public).first(31),
      box));
  // 15 bytes cannot even hold the 16-byte tag. The size has to be checked before the tag length is
  // subtracted, or the unsigned message length would wrap round.
  EXPECT_FALSE(key->DecryptX25519XSalsa20Poly1305(
      HDKey::kX25519Version, nonce, ephemeral_public,
      std::span(box).first(15)));
  // A low-order ephemeral key (all zeros) is refused.
  const uint8_t zero_point[32] = {};
  EXPECT_FALSE(key->DecryptX25519XSalsa20Poly1305(HDKey::kX25519Version,
                                                  nonce, zero_point, box));
}

TEST_F(HDKeyTest, NoKeyMaterialInLogs) {
  auto key = HDKey::GenerateFromSeed(FromHex(Vector(1).seed));
  ASSERT_TRUE(key);
  // Lower-case hex, the form in which the log lines are searched. The three calls after it fail on
  // purpose, so that there are messages to search.
  const std::string secret = HexEncodeLower(key->GetPrivateKeyBytes());
  (void)key->SignCompact(std::vector<uint8_t>(5, 1));
  (void)key->DeriveChildFromPath("m/bad");
  (void)key->SignDer(std::vector<uint8_t>(3, 1));
  // With no messages the loop below would pass without checking a thing.
  ASSERT_FALSE(log_.empty());
  for (const auto& line : log_) {
    EXPECT_EQ(line.find(secret), std::string::npos);
    // The first 16 digits stand for 8 bytes of the key, so a shortened or cut-off print of it is
    // caught as well.
    EXPECT_EQ(line.find(secret.substr(0, 16)), std::string::npos);
  }
}

}  // namespace
}  // namespace talvex_wallet
