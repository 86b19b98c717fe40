/*
 * Checks the jumble, the receiver parser, unified address extraction and transparent addresses
 * against fixed answers, published vectors and deliberately broken input. Counting supplies
 * predictable messages for the jumble tests, while MakeUnifiedAddress assembles whole addresses
 * with the project's own serializer, F4Jumble and Bech32 encoder. The published vectors are read
 * from JSON under test_data, so those tests need the source tree at run time. One test swaps in a
 * global log handler and has to put it back before its local log goes away.
 */
#include "components/talvex_wallet/common/zcash_utils.h"

#include <algorithm>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/bech32.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

// Values wrap after 255, so byte 256 is 00 again and long messages repeat with a period of 256.
std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

// Forward F4Jumble of the bytes 00 01 02 ... of each length, computed with
// an independent BLAKE2b (Python's hashlib) following the published
// definition; long outputs are given as their SHA-256.
struct JumbleCase {
  size_t length;
  const char* jumbled_or_digest;
};
constexpr JumbleCase kJumbles[] = {
    {48, "ad89bfac63c78b1cc325661c40cc56b291cf50be748dba7bc0b74851fc87ac797da3"
         "11647be438dcd8df735a3361a8d1"},
    {49, "4c8457d35bfaf9cc45c5c19021f7b356705a952ef7eb47a5f1493f3b97d9501e3ad5"
         "fc024a5b19edd50207e3c4cfd8d4bf"},
    {127, "5654a4581f7ddd27fda1cce8bb3e2a816fa61fb8bf85619e62780c374ec41c7b"},
    {128, "52f46c22b40ffa3b11a1a0d7abb8c343821c5995ab55309b41955ad688ee7abc"},
    {200, "80648949720bc986611a9f6dd17ec80a3e7ad93d5fb6e94310b91c4f9f02f9c1"},
    {1000, "32c123a590dde03054bdf2cf20f7d00b05a6312eff5cf43cb9ce0e2ee1864c0e"},
};

TEST(ZCashUtilsTest, F4JumbleKnownAnswersAndInverse) {
  for (const auto& c : kJumbles) {
    SCOPED_TRACE(c.length);
    const std::vector<uint8_t> message = Counting(c.length);
    auto jumbled = F4Jumble(message);
    ASSERT_TRUE(jumbled);
    // The limit of 49 must match the table: rows up to that length hold the full output in hex,
    // longer rows only its SHA-256. A new short row above 49 therefore needs a digest.
    const std::string got = c.length <= 49 ? HexEncodeLower(*jumbled)
                                           : HexEncodeLower(Sha256(*jumbled));
    EXPECT_EQ(got, c.jumbled_or_digest);
    EXPECT_EQ(F4JumbleInverse(*jumbled), message);
  }
  // 47 is one byte under the minimum, so both directions must refuse it.
  EXPECT_FALSE(F4JumbleInverse(Counting(47)));
  EXPECT_FALSE(F4Jumble(Counting(47)));
  EXPECT_FALSE(F4JumbleInverse({}));
}

// Input for MakeUnifiedAddress. It may hold sizes and typecodes that the parser refuses, which is
// how the broken addresses below are made.
struct Receiver {
  uint32_t typecode;
  std::vector<uint8_t> data;
};

// A unified address text of `receivers`, built as a wallet would.
std::string MakeUnifiedAddress(const std::vector<Receiver>& receivers,
                               std::string_view hrp, bool bech32m = true,
                               bool bad_trailer = false) {
  std::vector<uint8_t> raw;
  BitcoinSerializerStream stream(&raw);
  for (const auto& r : receivers) {
    stream.PushCompactSize(r.typecode);
    stream.PushSizeAndBytes(r.data);
  }
  std::vector<uint8_t> trailer(16, 0);
  std::copy(hrp.begin(), hrp.end(), trailer.begin());
  // The last padding byte is changed before jumbling and encoding, so the checksum still comes out
  // valid and only the trailer comparison can refuse the address.
  if (bad_trailer) trailer[15] = 1;
  stream.PushBytes(trailer);
  // The result is dereferenced unchecked, so callers must pass receivers that serialize to at
  // least 32 bytes; with the 16-byte trailer that makes the 48 F4Jumble needs. A hash and one
  // 43-byte receiver give 22 + 45 + 16 = 83.
  auto jumbled = F4Jumble(raw);
  auto values = ConvertBits(*jumbled, 8, 5, true);
  return Bech32Encode(bech32m ? Bech32Encoding::kBech32m : Bech32Encoding::kBech32,
                      hrp, *values);
}

// Each receiver has its own fill byte, so picking the wrong one changes the resulting address.
const std::vector<uint8_t> kHash(20, 0x5a);
const std::vector<uint8_t> kSapling(43, 0x11);
const std::vector<uint8_t> kOrchard(43, 0x22);

// The published F4Jumble vectors (zcash-test-vectors, f4jumble.py; their
// licence beside them): each message jumbles to its vector and back, and
// the two long ones (the bytes 00 01 02 ... of 3246395 bytes and of the
// largest length) are checked by the BLAKE2b-512 of the jumbled bytes.
TEST(ZCashUtilsTest, PublishedF4JumbleVectors) {
  // Parsing runs with exceptions off: broken JSON gives a discarded value, which is not an array,
  // and the caller's ASSERT_TRUE stops the test there.
  const auto read = [](const char* name) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(
        base::FilePath(base::test::SourceRoot())
            .Append("components/talvex_wallet/common/test_data")
            .Append(name),
        &text));
    return nlohmann::json::parse(text, nullptr, false);
  };
  const nlohmann::json vectors = read("zcash_f4jumble.json");
  ASSERT_TRUE(vectors.is_array());
  size_t checked = 0;
  // The first two rows are the source and the column names.
  for (size_t row = 2; row < vectors.size(); ++row, ++checked) {
    std::vector<uint8_t> normal, jumbled;
    ASSERT_TRUE(base::HexStringToBytes(vectors[row][0].get<std::string>(), &normal));
    ASSERT_TRUE(base::HexStringToBytes(vectors[row][1].get<std::string>(), &jumbled));
    SCOPED_TRACE(normal.size());
    EXPECT_EQ(F4Jumble(normal), jumbled);
    EXPECT_EQ(F4JumbleInverse(jumbled), normal);
  }
  // The exact count keeps a shortened file from passing with an empty or partial loop.
  EXPECT_EQ(checked, 8u);
  const nlohmann::json long_vectors = read("zcash_f4jumble_long.json");
  ASSERT_TRUE(long_vectors.is_array());
  checked = 0;
  for (size_t row = 2; row < long_vectors.size(); ++row, ++checked) {
    const size_t length = long_vectors[row][0].get<size_t>();
    SCOPED_TRACE(length);
    const std::vector<uint8_t> message = Counting(length);
    const auto jumbled = F4Jumble(message);
    ASSERT_TRUE(jumbled);
    // The outputs run to megabytes, so the file holds a 64-byte digest of each. The round trip
    // below still compares every byte.
    EXPECT_EQ(HexEncodeLower(Blake2bHash(*jumbled, 64)), long_vectors[row][1].get<std::string>());
    EXPECT_EQ(F4JumbleInverse(*jumbled), message);
  }
  EXPECT_EQ(checked, 2u);
  // One byte past the largest length is refused.
  EXPECT_FALSE(F4Jumble(Counting(kF4JumbleMaxLength + 1)));
}

TEST(ZCashUtilsTest, TransparentPartOfUnifiedAddresses) {
  // Built from literal prefix bytes rather than through PubkeyToTransparentAddress, so a wrong
  // prefix constant in the code under test would show.
  const std::string expected_main = [] {
    // The mainnet P2PKH prefix, then the hash.
    std::vector<uint8_t> payload(2 + kHash.size());
    payload[0] = 0x1c;
    payload[1] = 0xb8;
    std::copy(kHash.begin(), kHash.end(), payload.begin() + 2);
    return EncodeBase58Check(payload);
  }();
  const std::string main = MakeUnifiedAddress(
      {{0, kHash}, {2, kSapling}, {3, kOrchard}}, "u");
  EXPECT_TRUE(IsUnifiedAddress(main));
  // Ordinary Bech32 stops at 90 characters, and this proves the address is past that. 128 raw
  // bytes make 205 symbols; with "u1" and 6 checksum characters the text is 213 long.
  EXPECT_GT(main.size(), 90u);
  EXPECT_EQ(ExtractTransparentPart(main, false), expected_main);
  EXPECT_EQ(expected_main.substr(0, 2), "t1");
  // The other network's part.
  EXPECT_FALSE(ExtractTransparentPart(main, true));

  // Here the transparent receiver comes second, so extraction must search the list and not just
  // take its first entry.
  const std::string test = MakeUnifiedAddress({{3, kOrchard}, {0, kHash}}, "utest");
  EXPECT_TRUE(IsUnifiedAddress(test));
  auto test_part = ExtractTransparentPart(test, true);
  ASSERT_TRUE(test_part);
  EXPECT_EQ(test_part->substr(0, 2), "tm");
  EXPECT_EQ(DecodeZCashTransparentAddress(*test_part)->pubkey_hash, kHash);

  // Most entries carry a single defect in an otherwise complete address, so the named check is the
  // one that has to refuse it. "short transparent" has a 19-byte hash, and "unknown typecode" has
  // a usable hash in front of a typecode 4 receiver.
  const struct {
    const char* name;
    std::string address;
  } kNothing[] = {
      {"p2sh only", MakeUnifiedAddress({{1, kHash}, {2, kSapling}}, "u")},
      {"shielded only", MakeUnifiedAddress({{2, kSapling}, {3, kOrchard}}, "u")},
      {"unknown typecode", MakeUnifiedAddress({{0, kHash}, {4, kOrchard}}, "u")},
      {"bech32", MakeUnifiedAddress({{0, kHash}, {3, kOrchard}}, "u", false)},
      {"trailer", MakeUnifiedAddress({{0, kHash}, {3, kOrchard}}, "u", true, true)},
      {"short transparent",
       MakeUnifiedAddress({{0, std::vector<uint8_t>(19, 1)}, {3, kOrchard}}, "u")},
      {"not bech32", "u1qqqq"},
      {"mixed case", [&] {
         std::string s = main;
         // Starts after "u1" so the prefix stays intact, and raises just one letter (ASCII 'a' -
         // 32 is 'A'). Bech32 forbids mixing cases, so that one letter spoils the text.
         for (size_t i = 2; i < s.size(); ++i) {
           if (s[i] >= 'a' && s[i] <= 'z') {
             s[i] = static_cast<char>(s[i] - 32);
             break;
           }
         }
         return s;
       }()},
  };
  for (const auto& c : kNothing) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ExtractTransparentPart(c.address, false));
  }
  EXPECT_FALSE(IsUnifiedAddress("U1abc"));
  EXPECT_FALSE(IsUnifiedAddress("t1abc"));
  EXPECT_TRUE(IsUnifiedAddress("utest1abc"));
}

// The published ZIP-316 unified-address vectors (zcash-test-vectors,
// unified_address.py; MIT, the licence beside the copy in test_data/).
// Each address unjumbles to its receivers and gives its transparent
// receiver as a t-address. Where a vector holds a receiver of a typecode
// above 3 (which ZIP 316 asks decoders to skip), this wallet refuses the
// whole address instead: it reads only the receivers it can pay.
TEST(ZCashUtilsTest, PublishedUnifiedAddressVectors) {
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .Append("components/talvex_wallet/common/test_data/zcash_unified_address.json"),
      &text));
  const nlohmann::json vectors = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(vectors.is_array());
  // A null column gives an empty vector without failing, since a vector need not have every
  // receiver.
  auto bytes = [](const nlohmann::json& hex) {
    std::vector<uint8_t> out;
    if (hex.is_string()) {
      EXPECT_TRUE(base::HexStringToBytes(hex.get<std::string>(), &out));
    }
    return out;
  };
  int with_transparent = 0, refused_unknown = 0;
  // The first two rows are the source and the column names: p2pkh, p2sh,
  // sapling, orchard, unknown typecode, unknown bytes, the address, ...
  for (size_t row = 2; row < vectors.size(); ++row) {
    SCOPED_TRACE(testing::Message() << "vector " << row - 2);
    const nlohmann::json& v = vectors[row];
    const std::string address = v[6].get<std::string>();
    EXPECT_TRUE(IsUnifiedAddress(address));
    EXPECT_FALSE(ExtractTransparentPart(address, true)) << "a mainnet address read as testnet";

    // The receivers, in the published order of typecodes.
    Bech32DecodeResult decoded = Bech32Decode(address, address.size());
    ASSERT_EQ(decoded.encoding, Bech32Encoding::kBech32m);
    ASSERT_EQ(decoded.hrp, "u");
    // Unpadded conversion drops the filler bits added by the encoder, giving back whole bytes.
    auto jumbled = ConvertBits(decoded.data, 5, 8, false);
    ASSERT_TRUE(jumbled);
    auto raw = F4JumbleInverse(*jumbled);
    ASSERT_TRUE(raw);
    ASSERT_GT(raw->size(), 16u);
    EXPECT_EQ(F4Jumble(*raw), *jumbled);
    std::vector<uint8_t> trailer(16, 0);
    trailer[0] = 'u';
    EXPECT_EQ(std::vector<uint8_t>(raw->end() - 16, raw->end()), trailer);
    // The parser must not see the 16-byte trailer, which it would read as more receivers. The size
    // assertion above keeps the subtraction from wrapping.
    const std::span<const uint8_t> body(raw->data(), raw->size() - 16);
    auto receivers = ParseUnifiedAddressReceivers(body);

    // Column 4 marks a receiver of unknown typecode. Both the parser and the extraction must
    // refuse, and the rest of the loop is skipped because there is no list to compare.
    if (!v[4].is_null()) {
      ++refused_unknown;
      EXPECT_FALSE(receivers);
      EXPECT_FALSE(ExtractTransparentPart(address, false));
      continue;
    }
    ASSERT_TRUE(receivers);
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected, got;
    for (uint32_t typecode = 0; typecode <= 3; ++typecode) {
      if (!v[typecode].is_null()) expected.emplace_back(typecode, bytes(v[typecode]));
    }
    for (const UnifiedAddressReceiver& receiver : *receivers) {
      got.emplace_back(receiver.typecode, receiver.data);
    }
    // The parser keeps the order found in the address, while `expected` is filled by rising
    // typecode. Sorting pairs compares the typecode first, which brings the two into line.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    // Without a P2PKH hash there is no transparent part, even if the vector has a P2SH receiver.
    if (v[0].is_null()) {
      EXPECT_FALSE(ExtractTransparentPart(address, false));
      continue;
    }
    ++with_transparent;
    std::vector<uint8_t> payload = {0x1c, 0xb8};
    const std::vector<uint8_t> hash = bytes(v[0]);
    payload.insert(payload.end(), hash.begin(), hash.end());
    const std::string t_address = EncodeBase58Check(payload);
    EXPECT_EQ(ExtractTransparentPart(address, false), t_address);
    EXPECT_EQ(DecodeZCashTransparentAddress(t_address)->pubkey_hash, hash);
    EXPECT_EQ(HexEncodeLower(ZCashAddressToScriptPubkey(t_address, false)),
              "76a914" + HexEncodeLower(hash) + "88ac");
  }
  // These floors make sure the file really exercised both branches; otherwise the loop could pass
  // without reaching one of them.
  EXPECT_GT(with_transparent, 20);
  EXPECT_GT(refused_unknown, 10);
}

// The log handler is a plain function pointer and cannot capture a local, so the test reaches its
// vector through this global. Null means messages are dropped.
std::vector<std::string>* g_log = nullptr;
bool CaptureLog(logging::LogSeverity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  return true;
}

// Decoding failures are logged with the key bridge's error text; texts that
// cannot be addresses before decoding are refused quietly.
TEST(ZCashUtilsTest, BridgeDecodingErrorsAreLogged) {
  std::vector<std::string> log;
  // The target is set before the handler is installed, and the handler is removed before the
  // target is cleared, so no message is captured after `log` is gone.
  g_log = &log;
  logging::SetLogMessageHandler(&CaptureLog);
  std::string tampered = MakeUnifiedAddress({{0, kHash}, {3, kOrchard}}, "u");
  // The last character always changes and stays within the Bech32 alphabet, so the checksum is the
  // only thing wrong.
  tampered.back() = tampered.back() == 'q' ? 'p' : 'q';
  EXPECT_FALSE(ExtractTransparentPart(tampered, false));
  EXPECT_FALSE(ExtractTransparentPart("u1\xff\xfe", false));
  logging::SetLogMessageHandler(nullptr);
  g_log = nullptr;
  // One entry for two refusals: the tampered address reaches the bridge, while the text with bytes
  // ff fe is not UTF-8 and is rejected earlier. The assertion also guards the log[0] accesses
  // below.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("ExtractTransparentPart: Error: invalid checksum"),
            std::string::npos)
      << log[0];
}

TEST(ZCashUtilsTest, ReceiverLists) {
  auto parse = [](std::string_view hex) {
    return ParseUnifiedAddressReceivers(*HexStringToBytes(hex));
  };
  // An empty list is a valid result of zero receivers, not a failure.
  EXPECT_EQ(parse("")->size(), 0u);
  // fd announces a two-byte little-endian length, 14 00 = 20, and forty hex digits supply those 20
  // bytes.
  auto one = parse("00fd1400" + std::string(40, 'a'));  // Long-form length 20.
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].typecode, 0u);
  EXPECT_EQ((*one)[0].data.size(), 20u);
  // Lengths need not be in their shortest form.
  auto long_form = parse("00ff0100000000000000aa");
  ASSERT_TRUE(long_form);
  EXPECT_EQ((*long_form)[0].data.size(), 1u);
  auto repeated = parse("0001aa0001bb");
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->size(), 2u);
  // In turn: no length, zero length, two bytes promised but one present, typecode 4 (twice), a cut
  // typecode, a long-form typecode 0 with no length, a cut length, and an eight-byte length of 2
  // with one byte left.
  for (const char* bad : {"00", "0000", "0002aa", "04 01aa", "0401aa", "fd",
                          "fd0000", "00fd", "00ff0200000000000000aa"}) {
    SCOPED_TRACE(bad);
    std::string hex(bad);
    std::erase(hex, ' ');
    auto bytes = HexStringToBytes(hex);
    if (!bytes) continue;
    EXPECT_FALSE(ParseUnifiedAddressReceivers(*bytes));
  }
}

TEST(ZCashUtilsTest, TransparentAddresses) {
  // Shaped like a compressed public key, 33 bytes starting with 02. It is only hashed, so it need
  // not be a real curve point.
  std::vector<uint8_t> key(33, 0x07);
  key[0] = 0x02;
  const std::string main = PubkeyToTransparentAddress(key, false);
  const std::string test = PubkeyToTransparentAddress(key, true);
  EXPECT_EQ(main.substr(0, 2), "t1");
  EXPECT_EQ(test.substr(0, 2), "tm");
  auto decoded = DecodeZCashTransparentAddress(main);
  ASSERT_TRUE(decoded);
  EXPECT_FALSE(decoded->testnet);
  EXPECT_EQ(decoded->pubkey_hash, Hash160(key));
  EXPECT_TRUE(DecodeZCashTransparentAddress(test)->testnet);

  const std::vector<uint8_t> script = ZCashAddressToScriptPubkey(main, false);
  EXPECT_EQ(HexEncodeLower(script),
            "76a914" + HexEncodeLower(Hash160(key)) + "88ac");
  EXPECT_TRUE(ZCashAddressToScriptPubkey(main, true).empty());
  EXPECT_TRUE(ZCashAddressToScriptPubkey("t1xyz", false).empty());

  // 21 and 23 lie on either side of the required 22. EncodeBase58Check adds a valid checksum, so
  // the size alone must cause the refusal.
  for (size_t size : {0, 1, 21, 23}) {
    std::vector<uint8_t> payload(size, 0x1c);
    EXPECT_FALSE(DecodeZCashTransparentAddress(EncodeBase58Check(payload)));
  }
  // The size is right and the first byte matches mainnet; only the second differs, which shows
  // that both prefix bytes are compared.
  std::vector<uint8_t> other = {0x1c, 0xb9};
  other.resize(22, 3);
  EXPECT_FALSE(DecodeZCashTransparentAddress(EncodeBase58Check(other)));
}

}  // namespace
}  // namespace talvex_wallet
