// The fixed regular expressions of the filter syntax. Each is compiled once
// per process on first use (thread-safe; late callers wait for the first
// build) and then shared read-only by every thread.
//
// Their texts are written with Unicode meanings: `\w` is any Unicode word
// character, `\d` any decimal digit and `\s` any White_Space character.
// The regex library's own classes are ASCII-only, so every expression text
// (fixed or taken from a filter) goes through translate_unicode_classes()
// before it is compiled.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_FIXED_EXPRESSIONS_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_FIXED_EXPRESSIONS_H_

#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace adblock {

// Rewrites \w \W \d \D \s \S (outside and inside character classes) into
// the Unicode classes they stand for in the filter syntax. Other text,
// escapes included, is copied unchanged.
std::string translate_unicode_classes(std::string_view pattern);

// The constant texts, exactly as the filter syntax defines them.
inline constexpr std::string_view kSimpleSelectorText = R"(^[#.]?[A-Za-z_][\w-]*$)";
inline constexpr std::string_view kSelectorKeyText = R"(^[#.][\w\\-]+)";
inline constexpr std::string_view kEscapedSelectorKeyText =
    R"(^[#.](?:\\[0-9A-Fa-f]+ |\\.|\w|-)+)";
inline constexpr std::string_view kCssEscapeText = R"(\\([0-9A-Fa-f]+ |.))";
inline constexpr std::string_view kHostAnchorEndText = R"([/^*])";
inline constexpr std::string_view kSpecialCharsText =
    R"(([\|\.\$\+\?\{\}\(\)\[\]]))";
inline constexpr std::string_view kWildcardText = R"(\*)";
inline constexpr std::string_view kSeparatorBeforeCharText = R"(\^(.))";
inline constexpr std::string_view kSeparatorAtEndText = R"(\^$)";
inline constexpr std::string_view kHostsForbiddenCharText =
    R"([/^*!?$&(){}\[\]+=~`\s|@,'"><:;])";

// Replacement templates of the pattern-to-expression passes ($1 is group 1).
inline constexpr std::string_view kSpecialCharsReplacement = R"(\$1)";
inline constexpr std::string_view kWildcardReplacement = ".*";
inline constexpr std::string_view kSeparatorBeforeCharReplacement =
    R"((?:[^\w\d\._%-])$1)";
inline constexpr std::string_view kSeparatorAtEndReplacement =
    R"((?:[^\w\d\._%-]|$))";

// 1. A whole selector that is one simple name (cosmetic selector check).
const re2::RE2& simple_selector_expression();
// 2. Leading "#"/"." name of a selector, escapes not resolved.
const re2::RE2& selector_key_expression();
// 3. Leading "#"/"." name of a selector with CSS escapes.
const re2::RE2& escaped_selector_key_expression();
// 4. One CSS escape; group 1 follows the backslash.
const re2::RE2& css_escape_expression();
// 5. The end of the host of a host-anchored pattern.
const re2::RE2& host_anchor_end_expression();
// 6.-9. The pattern-to-expression passes.
const re2::RE2& special_chars_expression();
const re2::RE2& wildcard_expression();
const re2::RE2& separator_before_char_expression();
const re2::RE2& separator_at_end_expression();
// 10. A character that a hosts-file host name never holds.
const re2::RE2& hosts_forbidden_char_expression();

// Leftmost match of `expression` in `text`: start and end byte offsets.
struct MatchSpan {
  size_t begin = 0;
  size_t end = 0;
};
bool find_first(const re2::RE2& expression, std::string_view text,
                MatchSpan* span);

// Whether `text` holds a match of `expression`.
bool contains_match(const re2::RE2& expression, std::string_view text);

// Replaces every non-overlapping match, left to right, with `replacement`,
// in which $1 stands for group 1 and any other "$" stands for itself.
std::string replace_all(const re2::RE2& expression, std::string_view text,
                        std::string_view replacement);

// Turns a pattern that is not written between slashes into expression text
// by the four passes (escape the specials, "*", "^" before a character,
// "^" at the end).
std::string pattern_to_expression_text(std::string_view pattern);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_FIXED_EXPRESSIONS_H_
