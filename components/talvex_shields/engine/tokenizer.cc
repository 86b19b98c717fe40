#include "components/talvex_shields/engine/tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/token_hash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

constexpr std::array<bool, 128> MakeAsciiTokenTable() {
  std::array<bool, 128> table{};
  for (char32_t c = 0; c < table.size(); ++c) {
    table[c] = base::IsAsciiAlphaNumeric(c) || c == '%';
  }
  return table;
}
constexpr std::array<bool, 128> kAsciiTokenChar = MakeAsciiTokenTable();

// Calls add(start, length) for every token of `text` that tokenize_text()
// keeps, in order, until add() returns false.
template <typename Add>
void ForEachToken(std::string_view text, SkipFirstToken skip_first, SkipLastToken skip_last,
                  Add&& add) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  // Whether the character at `i` is a token character; `next` is where the
  // one after it starts and `c` what it is.
  auto classify = [&](size_t i, size_t* next, char32_t* c) {
    if (s[i] < 0x80) {
      *next = i + 1;
      *c = s[i];
      return kAsciiTokenChar[s[i]];
    }
    size_t pos = i;
    *c = decode_utf8(text, &pos);
    *next = pos;
    return is_unicode_alphanumeric(*c);
  };
  // The separator before the current token; 0 stands for none yet.
  char32_t previous_separator = 0;
  size_t i = 0;
  while (i < n) {
    size_t next;
    char32_t c;
    if (!classify(i, &next, &c)) {
      previous_separator = c;
      i = next;
      continue;
    }
    // A run of token characters.
    const size_t token_start = i;
    i = next;
    bool ended_by_separator = false;
    char32_t separator = 0;
    while (i < n) {
      if (!classify(i, &next, &c)) {
        ended_by_separator = true;
        separator = c;
        break;
      }
      i = next;
    }
    const size_t length = i - token_start;
    bool drop;
    if (ended_by_separator) {
      drop = (skip_first == SkipFirstToken::kYes && token_start == 0) || length < 2 ||
             separator == '*' || previous_separator == '*';
    } else {
      // The text's last token: skip-first plays no part here.
      drop = skip_last == SkipLastToken::kYes || length < 2 || previous_separator == '*';
    }
    if (!drop && !add(token_start, length)) return;
    if (ended_by_separator) {
      previous_separator = separator;
      i = next;
    }
  }
}

}  // namespace

void tokenize_text(std::string_view text, SkipFirstToken skip_first,
                   SkipLastToken skip_last, std::vector<uint64_t>* tokens) {
  // Once the list is full nothing more is added.
  if (tokens->size() >= kMaxTokens) return;
  ForEachToken(text, skip_first, skip_last, [&](size_t start, size_t length) {
    tokens->push_back(token_hash(text.data() + start, length));
    return tokens->size() < kMaxTokens;
  });
}

void token_texts(std::string_view text, std::vector<std::string_view>* texts) {
  texts->clear();
  ForEachToken(text, SkipFirstToken::kNo, SkipLastToken::kNo, [&](size_t start, size_t length) {
    texts->push_back(text.substr(start, length));
    return true;
  });
}

namespace {

// The token bytes (lowercase ASCII letters, digits and "%") and, when
// kStars, the "*" bytes among the 64 at `p`, one bit per byte, of which the
// first kParts sixteen are read (the others are padding: no bits).
struct ByteMasks {
  uint64_t token = 0;
  uint64_t star = 0;
};

#if defined(__SSE2__)
template <bool kStars, int kParts>
inline ByteMasks ClassifyBlock(const unsigned char* p) {
  // A byte is within [low, low + count) when, moved so that `low` lands on
  // -128, it is below -128 + count as a signed byte.
  const __m128i to_letters = _mm_set1_epi8(static_cast<char>(0x80 - 'a'));
  const __m128i past_letters = _mm_set1_epi8(static_cast<char>(-128 + 26));
  const __m128i to_digits = _mm_set1_epi8(static_cast<char>(0x80 - '0'));
  const __m128i past_digits = _mm_set1_epi8(static_cast<char>(-128 + 10));
  const __m128i percent = _mm_set1_epi8('%');
  const __m128i star = _mm_set1_epi8('*');
  ByteMasks masks;
#pragma GCC unroll 4
  for (int part = 0; part < kParts; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const __m128i letter = _mm_cmpgt_epi8(past_letters, _mm_add_epi8(v, to_letters));
    const __m128i digit = _mm_cmpgt_epi8(past_digits, _mm_add_epi8(v, to_digits));
    const __m128i token = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, percent));
    masks.token |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(token)))
                   << (16 * part);
    if constexpr (kStars) {
      masks.star |= static_cast<uint64_t>(
                        static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, star))))
                    << (16 * part);
    }
  }
  return masks;
}
#else
template <bool kStars, int kParts>
inline ByteMasks ClassifyBlock(const unsigned char* p) {
  ByteMasks masks;
  for (int i = 0; i < 16 * kParts; ++i) {
    const unsigned char c = p[i];
    const bool token = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%';
    masks.token |= static_cast<uint64_t>(token) << i;
    if constexpr (kStars) masks.star |= static_cast<uint64_t>(c == '*') << i;
  }
  return masks;
}
#endif

// tokenize_text() with neither token skipped, for a lowercased text of
// ASCII bytes only whose buffer is padded: a token is dropped when shorter
// than two bytes or when the byte just before or after it is "*" (which
// only a text with kStars holds). The bytes are classified 64 at a time
// (the padding reads as separators); the first and the last byte of every
// run are read off the masks, and the runs are taken in order. Returns how
// many tokens it wrote.
template <bool kStars>
size_t AsciiUrlTokens(const PaddedText& text, uint64_t* tokens) {
  static_assert(PaddedText::kPadding >= 65, "a block and the byte after it are read");
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t count = 0;
  // Where a run that goes on into the next block started; npos for none.
  size_t open_start = std::string_view::npos;
  // Whether a "*" was among the bytes classified so far or is the byte
  // after the block: the bytes on either side of a run are, when it
  // closes, so without one no run is starred.
  bool seen_star = false;
  // Whether the byte before the block is a token byte.
  uint64_t before = 0;
  // Adds the run [start, end) of two bytes or more, unless a "*" stands
  // beside it.
  auto add = [&](const unsigned char* start, const unsigned char* end)
                 __attribute__((always_inline)) {
    if constexpr (kStars) {
      if (seen_star && ((start > s && start[-1] == '*') || *end == '*')) return;
    }
    tokens[count++] = token_hash_padded(reinterpret_cast<const char*>(start),
                                        static_cast<size_t>(end - start));
  };
  // The bit positions, as unsigned values, so that they widen for free.
  auto lowest = [](uint64_t bits) { return static_cast<unsigned>(__builtin_ctzll(bits)); };
  // Fewer runs than this end in one block (each takes two bytes and a
  // separator, and one more may have come from the block before).
  constexpr size_t kMostRunsPerBlock = 64 / 3 + 2;
  for (size_t base = 0; base < n; base += 64) {
    // The last block reads only the sixteens that hold some of the text.
    const size_t left = n - base;
    const ByteMasks masks = left > 48   ? ClassifyBlock<kStars, 4>(s + base)
                            : left > 32 ? ClassifyBlock<kStars, 3>(s + base)
                            : left > 16 ? ClassifyBlock<kStars, 2>(s + base)
                                        : ClassifyBlock<kStars, 1>(s + base);
    if constexpr (kStars) seen_star |= (masks.star != 0) | (s[base + 64] == '*');
    const uint64_t token = masks.token;
    const uint64_t after = kAsciiTokenChar[s[base + 64]];
    uint64_t firsts = token & ~((token << 1) | before);
    uint64_t lasts = token & ~((token >> 1) | (after << 63));
    before = token >> 63;
    const size_t was_open = open_start;
    open_start = std::string_view::npos;
    if (was_open != std::string_view::npos && lasts == 0) {
      open_start = was_open;  // the open run goes over all of the block
      continue;
    }
    // One-byte runs are no tokens.
    const uint64_t single = firsts & lasts;
    firsts &= ~single;
    lasts &= ~single;
    // A run that goes on into the next block starts at the last first byte.
    if (token >> 63 & after) {
      const unsigned last_first = 63 - static_cast<unsigned>(__builtin_clzll(firsts | 1));
      if (firsts >> last_first & 1) {
        open_start = base + last_first;
        firsts &= ~(uint64_t{1} << last_first);
      } else {
        open_start = was_open;  // it started in an earlier block
      }
    }
    // The runs that end in this block, in order: its first end closes the
    // run that was open, if any.
    const unsigned char* const block = s + base;
    auto take = [&](auto checked) __attribute__((always_inline)) {
      if (was_open != std::string_view::npos && open_start != was_open) {
        if (checked.value && count >= kMaxTokens) return;
        add(s + was_open, block + lowest(lasts) + 1);
        lasts &= lasts - 1;
      }
      while (firsts) {
        if (checked.value && count >= kMaxTokens) return;
        const unsigned char* const start = block + lowest(firsts);
        firsts &= firsts - 1;
        const unsigned char* const end = block + lowest(lasts) + 1;
        lasts &= lasts - 1;
        add(start, end);
      }
    };
    if (count + kMostRunsPerBlock <= kMaxTokens) {
      take(std::false_type());
    } else {
      take(std::true_type());
      if (count >= kMaxTokens) break;
    }
  }
  return count;
}

}  // namespace

size_t url_tokens(const PaddedText& lowercased_url, LowercasedUrlFacts facts, uint64_t* tokens) {
  size_t count;
  if (facts.is_ascii) {
    count = facts.has_star ? AsciiUrlTokens<true>(lowercased_url, tokens)
                           : AsciiUrlTokens<false>(lowercased_url, tokens);
  } else {
    std::vector<uint64_t> general;
    tokenize_text(lowercased_url, SkipFirstToken::kNo, SkipLastToken::kNo, &general);
    count = general.size();
    std::copy(general.begin(), general.end(), tokens);
  }
  tokens[count] = 0;
  return count + 1;
}

void url_tokens(std::string_view lowercased_url, std::vector<uint64_t>* tokens) {
  PaddedText padded;
  std::memcpy(padded.Resize(lowercased_url.size()), lowercased_url.data(),
              lowercased_url.size());
  uint64_t buffer[kTokenBufferCapacity];
  const LowercasedUrlFacts facts{
      .is_ascii = is_ascii(lowercased_url),
      .has_star = lowercased_url.find('*') != std::string_view::npos};
  const size_t count = url_tokens(padded, facts, buffer);
  tokens->assign(buffer, buffer + count);
}

}  // namespace adblock
