/*
 * Pins down the farbling generator at two levels: the raw Randen stream for fixed seeds, and the
 * seed derived from a session key and a URL. Generators are compared by state with ==, which shows
 * equal streams without drawing from them. Together the tests require one stream per registrable
 * domain and key, and an untouched generator when the URL has no such domain.
 */
#include "components/talvex_shields/browser/farbling_generator.h"

#include <array>
#include <cstdint>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko_shields {
namespace {

// The bytes within each key all differ, so reading a key in the wrong byte order would change the
// HMAC and fail the seed test.
constexpr uint64_t kFirstKey = 0x0102030405060708ull;
constexpr uint64_t kSecondKey = 0x0123456789abcdefull;

// The first four draws and the 31st (the last of the first block) of
// Randen seeded with `seed`, produced with the pinned Abseil (20220623).
struct Golden {
  uint64_t seed;
  std::array<uint64_t, 4> first;
  uint64_t thirty_first;
};
// The last two seeds are the ones that the seed test below derives for example.com from kFirstKey
// and kSecondKey, so its first draws can be checked against this table.
constexpr Golden kGolden[] = {
    {0x0000000000000000ull,
     {0xc3c14f134e433977ull, 0xdda9f47cd90410eeull, 0x887bf3087fd8ca10ull,
      0xf0b780f545c72912ull},
     0x6f7e616704c4fa59ull},
    {0x0000000000000001ull,
     {0x8b7a2bedd44e3fd9ull, 0x048850bf81e31dffull, 0x6e4bb2dff51263ccull,
      0xafafc55befbe0af5ull},
     0x9dc375255397c3f4ull},
    {0xf922b4ed4067a2a9ull,
     {0x951cbeb6fbcb1f77ull, 0x59df69d536e89b07ull, 0x9e8cff1e59747088ull,
      0x343319227609fe55ull},
     0xeeb4e0a483b45eb1ull},
    {0xfbf19719e5f2b900ull,
     {0xf1967001d2977efeull, 0x06bddcf8af4eca21ull, 0xdbaefde2260698dbull,
      0x3a059f8267188af7ull},
     0xc4f4fa124e37e7d0ull},
};

TEST(FarblingGeneratorTest, RandenStreamMatchesGoldenValues) {
  for (const Golden& golden : kGolden) {
    SCOPED_TRACE(golden.seed);
    FarblingPRNG generator(golden.seed);
    for (uint64_t expected : golden.first) {
      EXPECT_EQ(generator(), expected);
    }
    // Four values are already drawn and this loop discards 26 more (i from 4 to 29), which makes
    // the next draw the 31st.
    for (int i = 4; i < 30; ++i) {
      generator();
    }
    EXPECT_EQ(generator(), golden.thirty_first);
  }
}

TEST(FarblingGeneratorTest, SeedIsTheHmacOfTheDomainUnderTheChosenKey) {
  // The seeds are the first 8 bytes (little-endian) of
  // HMAC-SHA256(key bytes in memory order, "example.com"), computed with
  // the openssl command-line tool:
  //   key 08 07 06 05 04 03 02 01 -> a9a26740edb422f9...
  //   key ef cd ab 89 67 45 23 01 -> 00b9f2e51997f1fb...
  FarblingPRNG first;
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL("https://www.example.com/page"),
                                          /*use_second_key=*/false, &first));
  // The digest bytes a9 a2 67 40 ed b4 22 f9 read little-endian give 0xf922b4ed4067a2a9. The state
  // is compared before the draw below, which advances `first` and would make it differ from a
  // freshly seeded generator.
  EXPECT_TRUE(first == FarblingPRNG(0xf922b4ed4067a2a9ull));
  EXPECT_EQ(first(), 0x951cbeb6fbcb1f77ull);

  FarblingPRNG second;
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL("https://www.example.com/page"),
                                          /*use_second_key=*/true, &second));
  EXPECT_TRUE(second == FarblingPRNG(0xfbf19719e5f2b900ull));
  EXPECT_EQ(second(), 0xf1967001d2977efeull);

  //   key 08 07 06 05 04 03 02 01, "example.co.uk" -> 4c40f2e2e9f4106b...
  FarblingPRNG uk;
  // "co.uk" is itself a public suffix, so the registrable domain has three labels, example.co.uk.
  // The subdomains a.b and the port do not enter the HMAC.
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL("http://a.b.example.co.uk:81/"),
                                          false, &uk));
  EXPECT_TRUE(uk == FarblingPRNG(0x6b10f4e9e2f2404cull));
}

TEST(FarblingGeneratorTest, OneStreamPerRegistrableDomain) {
  // These differ in scheme, subdomain, port, path, query and fragment, but share the domain
  // example.com.
  const char* const kSameSite[] = {
      "https://example.com/", "http://www.example.com:8080/a?b",
      "https://deep.sub.example.com/x#y", "wss://example.com/socket"};
  FarblingPRNG reference;
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL(kSameSite[0]), false, &reference));
  // The loop seeds from the first URL a second time as well, which shows that seeding is
  // repeatable.
  for (const char* url : kSameSite) {
    FarblingPRNG generator;
    ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey, GURL(url),
                                            false, &generator))
        << url;
    EXPECT_TRUE(generator == reference) << url;
  }
  FarblingPRNG other_site;
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL("https://example.org/"), false,
                                          &other_site));
  EXPECT_FALSE(other_site == reference);
  // Private registries count: two hosted sites are two sites.
  FarblingPRNG hosted_a;
  FarblingPRNG hosted_b;
  // github.io is a private entry of the public suffix list. If private registries were left out,
  // both hosts would reduce to github.io and share one stream.
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL("https://a.github.io/"), false,
                                          &hosted_a));
  ASSERT_TRUE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey,
                                          GURL("https://b.github.io/"), false,
                                          &hosted_b));
  EXPECT_FALSE(hosted_a == hosted_b);
}

TEST(FarblingGeneratorTest, NoRegistrableDomainLeavesTheGeneratorAlone) {
  // In order: an IPv4 and an IPv6 address, a single label, an empty URL, an invalid one and a file
  // URL without a host.
  const char* const kUrls[] = {"http://192.168.1.1/", "http://[::1]/",
                               "http://localhost/", "", "not a url",
                               "file:///home/a.html"};
  for (const char* url : kUrls) {
    // Seeding with 42 and drawing once gives a state that a reset or a reseed on the failure path
    // would visibly change.
    FarblingPRNG generator(42);
    generator();
    FarblingPRNG before = generator;
    EXPECT_FALSE(SeedFarblingGeneratorForUrl(kFirstKey, kSecondKey, GURL(url),
                                             false, &generator))
        << url;
    EXPECT_TRUE(generator == before) << url;
  }
}

}  // namespace
}  // namespace zelko_shields
