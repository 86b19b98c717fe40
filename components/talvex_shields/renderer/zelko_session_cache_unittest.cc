#include "components/talvex_shields/renderer/zelko_session_cache.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace talvex_shields {
namespace {

// The expected values below were computed apart from this code (Python's
// hmac and hashlib, with the shift step and string alphabet written out
// again) for the site "example.com" under session key 12345.
constexpr uint64_t kSessionKey = 12345;
constexpr uint64_t kDomainKeyValue = 0x8a0b26a1b1b5331bull;

std::unique_ptr<ZelkoSessionCache> Cache(FarblingLevel level = FarblingLevel::kBalanced) {
  return ZelkoSessionCache::CreateForSite("example.com", kSessionKey, level);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  return base::ToLowerASCII(base::HexEncode(bytes.data(), bytes.size()));
}

TEST(FarblingHmacTest, MatchesRfc4231TestCase2) {
  const std::array<uint8_t, 32> digest =
      zelko_shields::FarblingHmacSha256("Jefe", 4, "what do ya want for nothing?");
  EXPECT_EQ(base::ToLowerASCII(base::HexEncode(digest.data(), digest.size())),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(ZelkoSessionCacheTest, KeysAndStringsAreTheSitesOwn) {
  std::unique_ptr<ZelkoSessionCache> cache = Cache();
  EXPECT_EQ(cache->domain_key_value(), kDomainKeyValue);
  EXPECT_EQ(cache->MakeRandomString("PLUGIN_1_NAME", 8), "3Ir0asWq");
  EXPECT_EQ(cache->MakeRandomString("PLUGIN_2_NAME", 7), "fuAnyCJ");
  EXPECT_EQ(cache->MakeRandomString("PLUGIN_1_DESCRIPTION", 32),
            "sDo7GLkaVSJjZMGiwYMGqVpzZzCJMlxB");
  // A longer string extends a shorter one of the same seed.
  EXPECT_EQ(cache->MakeRandomString("PLUGIN_1_DESCRIPTION", 4), "sDo7");
  EXPECT_EQ(cache->MakeRandomString("x", 0), "");
  // Another site, or another session, draws other strings.
  EXPECT_NE(ZelkoSessionCache::CreateForSite("example.org", kSessionKey, FarblingLevel::kBalanced)
                ->MakeRandomString("PLUGIN_1_NAME", 8),
            "3Ir0asWq");
  EXPECT_NE(ZelkoSessionCache::CreateForSite("example.com", kSessionKey + 1,
                                             FarblingLevel::kBalanced)
                ->MakeRandomString("PLUGIN_1_NAME", 8),
            "3Ir0asWq");
  const std::optional<AudioJitterParameters>& audio = cache->audio_parameters();
  ASSERT_TRUE(audio);
  EXPECT_DOUBLE_EQ(audio->scale_factor, 0.9953923264930354);
  EXPECT_EQ(audio->seed, kDomainKeyValue);
  EXPECT_FALSE(audio->maximum);
  EXPECT_TRUE(Cache(FarblingLevel::kMaximum)->audio_parameters()->maximum);
  EXPECT_FALSE(Cache(FarblingLevel::kOff)->audio_parameters());
}

TEST(ZelkoSessionCacheTest, DrawsAreMemoisedOffsetsOfTheSitesEngine) {
  std::unique_ptr<ZelkoSessionCache> cache = Cache();
  // MakeEngine(key) is seeded with (domain-key value XOR key): these keys
  // give the engines of seeds 1 and 0, whose first outputs are Abseil's
  // (0x8b7a2bedd44e3fd9 and 0xc3c14f134e433977).
  const DrawKey seed_one = kDomainKeyValue ^ 1;
  const DrawKey seed_zero = kDomainKeyValue;
  EXPECT_EQ(cache->MakeEngine(seed_one)(), 0x8b7a2bedd44e3fd9ull);
  EXPECT_EQ(cache->DrawInteger(seed_one, 100, 0, 8), 100 + 4);
  EXPECT_EQ(cache->DrawInteger(seed_one, 200, 0, 8), 200 + 4);
  EXPECT_EQ(cache->DrawInteger(seed_zero, -10, 0, 8), -10 + 3);
  // low == high always gives low + base.
  EXPECT_EQ(cache->DrawInteger(77, 5, 3, 3), 8);
}

TEST(ZelkoSessionCacheTest, ScramblePixelsFlipsOnlyColourLowBits) {
  std::unique_ptr<ZelkoSessionCache> cache = Cache();
  struct Case {
    std::vector<uint8_t> pixels;
    const char* expected;
  } cases[] = {
      {std::vector<uint8_t>(16, 0), "01010000000001000100000001000100"},
      {[] {
         std::vector<uint8_t> v(32);
         for (int i = 0; i < 32; ++i) v[i] = static_cast<uint8_t>(i);
         return v;
       }(),
       "000003030505060708080b0b0d0c0e0f101113131414161719191a1b1c1d1e1f"},
  };
  for (Case& c : cases) {
    std::vector<uint8_t> copy = c.pixels;
    cache->ScramblePixels(copy.data(), copy.size());
    EXPECT_EQ(Hex(copy), c.expected);
    // The same content always gets the same flips.
    std::vector<uint8_t> again = c.pixels;
    cache->ScramblePixels(again.data(), again.size());
    EXPECT_EQ(again, copy);
    for (size_t i = 3; i < copy.size(); i += 4) {
      EXPECT_EQ(copy[i], c.pixels[i]) << "alpha of pixel " << i / 4;
    }
  }
  // Nothing, or less than a pixel: left alone (no division by zero pixels).
  cache->ScramblePixels(nullptr, 0);
  for (size_t size : {1u, 2u, 3u}) {
    std::vector<uint8_t> tiny(size, 0x80);
    cache->ScramblePixels(tiny.data(), tiny.size());
    EXPECT_EQ(tiny, std::vector<uint8_t>(size, 0x80));
  }
}

TEST(ZelkoSessionCacheTest, UserAgentPaddingAddsUpToFourSpaces) {
  const std::string padded = Cache()->PadUserAgent("UA");
  EXPECT_TRUE(padded.starts_with("UA"));
  EXPECT_LE(padded.size(), 6u);
  EXPECT_EQ(padded.find_first_not_of(' ', 2), std::string::npos);
  EXPECT_EQ(Cache()->PadUserAgent("UA"), padded);
}

TEST(ZelkoSessionCacheTest, SessionTokensParseTheirLeadingDigits) {
  struct Case {
    const char* token;
    uint64_t key;
  } cases[] = {
      {"12345", 12345},
      {"42abc", 42},
      {"abc", 0},
      {"", 0},
      {"18446744073709551615", 18446744073709551615ull},
      {"99999999999999999999999", 18446744073709551615ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SessionKeyFromToken(c.token), c.key) << c.token;
  }
}

}  // namespace
}  // namespace talvex_shields
