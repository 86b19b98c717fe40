// The word characters of filter syntax patterns: alphabetic characters,
// marks, decimal digits, connector punctuation and join controls (the
// Unicode sense of "\w").
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_WORD_CHARACTER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_WORD_CHARACTER_H_

namespace adblock {

[[nodiscard]] bool is_word_character(char32_t c);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_WORD_CHARACTER_H_
