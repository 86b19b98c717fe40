// token_hash(): the key of a token, the text every bucket of a filter list
// is found by. A URL's tokens are hashed here and so are the tokens of the
// filter texts a list is built from, and the keys are only ever compared with
// each other, so the hash is the engine's own choice: a token of up to
// eight bytes (almost every one) costs one masked load and one multiply,
// a longer one a multiply and a xor-shift per word, where the
// general-purpose SeaHash (which host and domain hashes, filter ids and
// cosmetic keys keep) takes two diffusion rounds per word and two more to
// finish.
//
// Properties the lists rely on:
// - A text of up to eight bytes is one zero-extended little-endian word
//   taken through a bijection, so two such texts without NUL bytes (tokens
//   never hold one) never share a key.
// - Only a text of up to eight NUL bytes (the empty text among them) hashes
//   to 0, the key of the fallback bucket; no token does.
// - The top bits of the key depend on every byte of the text: a request's
//   token set places keys by their top byte, the blocker's small-list slots
//   by their top bits as they are. The low bits need not (bit k of a
//   one-word key depends only on the text's bits 0..k), so the readers of
//   other bits mix keys again first: presence sets by a multiply-shift, key
//   tables by their seeded mix.
// - token_hash_padded() of a text inside a larger buffer equals
//   token_hash() of the text alone.
//
// Pure functions: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_TOKEN_HASH_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_TOKEN_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace adblock {

namespace token_hash_internal {

inline constexpr uint64_t kMultiplier = 0xc4ceb9fe1a85ec53ULL;

// A bijection of 64-bit words that keeps 0 at 0 and spreads every bit
// upwards: the key of a text of up to eight bytes.
inline uint64_t ShortKey(uint64_t word) { return word * kMultiplier; }

// The same, with the high half brought back down (the shift), so that
// each word folded into a longer text's key reaches all of it.
inline uint64_t Step(uint64_t x) {
  x *= kMultiplier;
  return x ^ (x >> 32);
}

// The low `n` bytes of a word, for n = 0..8: a table read costs less than
// building the mask from `n`.
inline constexpr uint64_t kLowBytes[9] = {
    0,
    0xFFull,
    0xFFFFull,
    0xFFFFFFull,
    0xFFFFFFFFull,
    0xFFFFFFFFFFull,
    0xFFFFFFFFFFFFull,
    0xFFFFFFFFFFFFFFull,
    ~0ull,
};

inline uint64_t LittleEndian(uint64_t word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return __builtin_bswap64(word);
#else
  return word;
#endif
}

// The `size` (0..8) bytes at `p` as a zero-extended little-endian word;
// the eight bytes from `p` on may be read when `kPadded`.
template <bool kPadded>
inline uint64_t ReadWord(const char* p, size_t size) {
  uint64_t word = 0;
  if (kPadded || size == 8) {
    __builtin_memcpy(&word, p, 8);
    return LittleEndian(word) & kLowBytes[size];
  }
  __builtin_memcpy(&word, p, size);
  return LittleEndian(word);
}

// Texts longer than a word: each further word is folded in by one more
// step, and the length last, so that texts which differ only by trailing
// NUL bytes still differ.
template <bool kPadded>
uint64_t LongTokenHash(const char* p, size_t size) {
  uint64_t h = Step(ReadWord<true>(p, 8));
  size_t at = 8;
  for (; at + 8 <= size; at += 8) h = Step(h ^ ReadWord<true>(p + at, 8));
  if (at < size) h = Step(h ^ ReadWord<kPadded>(p + at, size - at));
  h = Step(h ^ size);
  return h + (h == 0);  // 0 is the fallback bucket's
}

}  // namespace token_hash_internal

// The key of the `size` bytes at `data`.
inline uint64_t token_hash(const char* data, size_t size) {
  using namespace token_hash_internal;
  if (size > 8) return LongTokenHash<false>(data, size);
  return ShortKey(ReadWord<false>(data, size));
}
inline uint64_t token_hash(std::string_view text) {
  return token_hash(text.data(), text.size());
}

// token_hash() of the `size` bytes at `data`, where the eight bytes from
// `data` on, and from every eighth byte after it inside the text, may all be
// read whatever follows the text (a padded buffer): each word is one load,
// with the bytes past the text's end masked off.
inline uint64_t token_hash_padded(const char* data, size_t size) {
  using namespace token_hash_internal;
  if (size > 8) [[unlikely]] return LongTokenHash<true>(data, size);
  return ShortKey(ReadWord<true>(data, size));
}

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_TOKEN_HASH_H_
