#include "components/talvex_shields/engine/token_hash.h"

#include <array>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/test_data_util.h"
#include "components/talvex_shields/engine/network_filter_list.h"
#include "components/talvex_shields/engine/tokenizer.h"

namespace adblock {
namespace {

// Every distinct token of the committed list excerpt, as the list builder
// takes them from rule texts.
std::set<std::string> ExcerptTokens() {
  std::ifstream in(base::test::SourceRoot() +
                   "/components/talvex_shields/engine/test/data/"
                   "easylist_easyprivacy_excerpt.txt");
  std::set<std::string> tokens;
  std::vector<std::string_view> texts;
  for (std::string line; std::getline(in, line);) {
    token_texts(line, &texts);
    for (std::string_view token : texts) tokens.emplace(token);
  }
  return tokens;
}

// A text read in place inside a larger buffer hashes as the text alone,
// whatever bytes follow it (zeros, as in a padded record, or the rest of a
// URL), at every length up to several words.
TEST(TokenHashTest, PaddedAndUnpaddedTextsOfEveryLengthHashAlike) {
  std::mt19937 random(7);
  for (size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::string text(n, 'a');
    for (char& c : text) c = static_cast<char>('a' + random() % 26);
    const uint64_t alone = token_hash(std::string_view(text));
    for (const char after : {'\0', 'z', '\xff'}) {
      std::string buffer = text + std::string(48, after);
      EXPECT_EQ(token_hash_padded(buffer.data(), n), alone) << int{after};
    }
    // One byte more is another text; past a word, so is a NUL byte more
    // (within one word a NUL byte reads as the padding: tokens hold none).
    EXPECT_NE(token_hash(std::string_view(text + "b")), alone);
    if (n >= 8) {
      EXPECT_NE(token_hash(std::string_view(text + std::string(1, '\0'))), alone);
    }
  }
}

// The fallback bucket's key 0 is never a token's, and no two tokens of a
// real list share a key. (Texts of up to eight bytes cannot: the hash is a
// bijection of their words; for longer ones a shared key would only cost a
// bucket visit that finds nothing, but the list has none.)
TEST(TokenHashTest, TokensOfARealListHaveDistinctNonZeroKeys) {
  const std::set<std::string> tokens = ExcerptTokens();
  ASSERT_GT(tokens.size(), 500u);
  std::unordered_map<uint64_t, std::string> seen;
  size_t long_tokens = 0;
  for (const std::string& token : tokens) {
    const uint64_t key = token_hash(token);
    EXPECT_NE(key, 0u) << token;
    auto [it, inserted] = seen.emplace(key, token);
    EXPECT_TRUE(inserted) << token << " and " << it->second;
    long_tokens += token.size() > 8;
  }
  EXPECT_GT(long_tokens, 50u);
  EXPECT_EQ(token_hash(std::string_view()), 0u);
}

// A request's token set places a key by its top byte: the keys of a real
// list spread over all of its positions, none holding a large share. Keys
// that left the top byte to a token's eighth character would pile up on a
// few positions.
TEST(TokenHashTest, KeysSpreadOverTheRequestTokenSet) {
  const std::set<std::string> tokens = ExcerptTokens();
  std::array<size_t, 256> at{};
  for (const std::string& token : tokens) ++at[RequestTokens::PositionOf(token_hash(token))];
  size_t used = 0;
  size_t most = 0;
  for (size_t count : at) {
    used += count != 0;
    most = std::max(most, count);
  }
  EXPECT_GT(used, 240u);
  EXPECT_LT(most, tokens.size() / 50) << "of " << tokens.size();
}

}  // namespace
}  // namespace adblock
