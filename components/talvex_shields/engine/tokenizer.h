// Tokens: token_hash() keys of the alphanumeric runs of a text. Filters are
// indexed by them and requests look their buckets up by them, so both sides
// tokenize through these functions.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_TOKENIZER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_TOKENIZER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/padded_text.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

// Most tokens a tokenized text contributes to one list; with the final 0 of
// a request's list it fits a 128-entry buffer.
inline constexpr size_t kMaxTokens = 127;
inline constexpr size_t kTokenBufferCapacity = 128;

enum class SkipFirstToken : bool { kNo = false, kYes = true };
enum class SkipLastToken : bool { kNo = false, kYes = true };

// Appends the hash of every token of `text`: a maximal run of ASCII letters
// and digits, "%" and non-ASCII alphanumeric characters, at least two bytes
// long, not directly before or after a "*". Stops once `tokens` holds
// kMaxTokens values. `skip_first` drops a token that starts at byte 0 (unless
// it runs to the end); `skip_last` drops a token that runs to the end.
void tokenize_text(std::string_view text, SkipFirstToken skip_first,
                   SkipLastToken skip_last, std::vector<uint64_t>* tokens);

// The texts of the tokens tokenize_text() finds in `text` with neither
// edge token skipped and no cap, in order (views into `text`), into `texts`
// (cleared first): for code that needs a token's text rather than its key.
void token_texts(std::string_view text, std::vector<std::string_view>* texts);

// Writes the tokens of `lowercased_url` (already ASCII lowercased, with
// `facts` true of it) and then the fallback key 0 into `tokens`, which has
// room for kTokenBufferCapacity values; returns how many it wrote.
size_t url_tokens(const PaddedText& lowercased_url, LowercasedUrlFacts facts, uint64_t* tokens);
// The same into `tokens` (cleared first).
void url_tokens(std::string_view lowercased_url, std::vector<uint64_t>* tokens);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_TOKENIZER_H_
