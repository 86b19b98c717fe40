/*
 * Widens the shorthand classes of filter-syntax expression texts to Unicode, compiles the texts
 * with RE2, and searches or rewrites byte strings with the result. CompileFixed() passes each
 * constant text through translate_unicode_classes() and hands the compiled object to a
 * function-local static, which the accessors return by reference. The search helpers take any
 * compiled expression and work in byte offsets of the caller's text. pattern_to_expression_text()
 * sits on top: it chains replace_all() passes whose order matters, because later passes insert
 * characters that the first one would escape.
 */
#include "components/talvex_shields/engine/fixed_expressions.h"

#include <re2/re2.h>

#include <memory>

#include "base/logging.h"

namespace adblock {
namespace {

// Unicode word characters: Alphabetic (letters, letter numbers and the
// other-alphabetic symbols), marks, decimal digits, connector punctuation and
// the two join controls.
constexpr std::string_view kWordClassBody =
    R"(\p{L}\p{Nl}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})"
    R"(\x{24B6}-\x{24E9}\x{1F130}-\x{1F149}\x{1F150}-\x{1F169}\x{1F170}-\x{1F189})";
// Both bodies are held without brackets, so the same text can be spliced into a class that is
// already open or wrapped as [...] or [^...].
constexpr std::string_view kSpaceClassBody =
    R"(\t\n\x{0B}\f\r \x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029})"
    R"(\x{202F}\x{205F}\x{3000})";

std::unique_ptr<re2::RE2> CompileFixed(std::string_view text) {
  re2::RE2::Options options;
  // RE2's own logging is off because the CHECK below reports the error together with the text that
  // caused it.
  options.set_log_errors(false);
  auto expression =
      std::make_unique<re2::RE2>(translate_unicode_classes(text), options);
  // The texts are constants of this file; one that fails is a build fault.
  CHECK(expression->ok()) << "fixed expression " << text << ": "
                          << expression->error();
  return expression;
}

}  // namespace

// One left-to-right scan; in_class records whether the current byte lies inside brackets, which
// decides whether a class body needs brackets of its own. In [^\w\d] the \w becomes the bare body
// and the \d becomes \p{Nd}, giving one flat negated class.
std::string translate_unicode_classes(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 16);
  bool in_class = false;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // An escape is consumed as a pair, so \\w stays an escaped backslash followed by a plain w,
    // and \[ or \] never changes in_class. A lone backslash at the end fails the length test and
    // is copied as an ordinary byte.
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[i + 1];
      i += 2;
      switch (e) {
        case 'w':
          if (in_class) {
            out.append(kWordClassBody);
          } else {
            out.append("[").append(kWordClassBody).append("]");
          }
          continue;
        case 'W':
          if (in_class) {
            out.append("\\W");  // a negated set cannot nest in a class
          } else {
            out.append("[^").append(kWordClassBody).append("]");
          }
          continue;
        case 'd':
          // \p{Nd} is valid both inside and outside brackets, so digits need no in_class branch.
          out.append("\\p{Nd}");
          continue;
        case 'D':
          out.append("\\P{Nd}");
          continue;
        case 's':
          if (in_class) {
            out.append(kSpaceClassBody);
          } else {
            out.append("[").append(kSpaceClassBody).append("]");
          }
          continue;
        case 'S':
          if (in_class) {
            out.append("\\S");
          } else {
            out.append("[^").append(kSpaceClassBody).append("]");
          }
          continue;
        default:
          out.push_back('\\');
          out.push_back(e);
          continue;
      }
    }
    if (!in_class && c == '[') {
      in_class = true;
      out.push_back(c);
      ++i;
      // A "^" and a leading "]" belong to the class text.
      if (i < pattern.size() && pattern[i] == '^') out.push_back(pattern[i++]);
      // A "]" in first place is a literal. In []\w] the class would otherwise seem closed before
      // \w, which would then get brackets of its own inside the open class.
      if (i < pattern.size() && pattern[i] == ']') out.push_back(pattern[i++]);
      continue;
    }
    // The name is copied whole so that the "]" of its ":]" does not clear in_class. For [:alpha:]
    // close is i + 7, so 9 bytes are copied. Without a closing ":]" the "[" is copied as a plain
    // byte.
    if (in_class && c == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') {
      // POSIX class such as [:alpha:] stays as written.
      size_t close = pattern.find(":]", i + 2);
      if (close != std::string_view::npos) {
        out.append(pattern.substr(i, close + 2 - i));
        i = close + 2;
        continue;
      }
    }
    if (in_class && c == ']') in_class = false;
    out.push_back(c);
    ++i;
  }
  return out;
}

// The released pointer is never deleted, so no destructor runs at exit and the returned reference
// stays valid until the process ends.
#define ADBLOCK_FIXED_EXPRESSION(function, text)            \
  const re2::RE2& function() {                              \
    static const re2::RE2* const expression =               \
        CompileFixed(text).release();                       \
    return *expression;                                     \
  }

ADBLOCK_FIXED_EXPRESSION(simple_selector_expression, kSimpleSelectorText)
ADBLOCK_FIXED_EXPRESSION(selector_key_expression, kSelectorKeyText)
ADBLOCK_FIXED_EXPRESSION(escaped_selector_key_expression, kEscapedSelectorKeyText)
ADBLOCK_FIXED_EXPRESSION(css_escape_expression, kCssEscapeText)
ADBLOCK_FIXED_EXPRESSION(host_anchor_end_expression, kHostAnchorEndText)
ADBLOCK_FIXED_EXPRESSION(special_chars_expression, kSpecialCharsText)
ADBLOCK_FIXED_EXPRESSION(wildcard_expression, kWildcardText)
ADBLOCK_FIXED_EXPRESSION(separator_before_char_expression, kSeparatorBeforeCharText)
ADBLOCK_FIXED_EXPRESSION(separator_at_end_expression, kSeparatorAtEndText)
ADBLOCK_FIXED_EXPRESSION(hosts_forbidden_char_expression, kHostsForbiddenCharText)

#undef ADBLOCK_FIXED_EXPRESSION

bool find_first(const re2::RE2& expression, std::string_view text,
                MatchSpan* span) {
  re2::StringPiece match;
  re2::StringPiece input(text.data(), text.size());
  if (!expression.Match(input, 0, text.size(), re2::RE2::UNANCHORED, &match,
                        1)) {
    // The span is left untouched here, so it still holds whatever the caller had in it.
    return false;
  }
  // RE2 returns the match as a view into the input, so subtracting the two data pointers gives the
  // byte offset.
  span->begin = static_cast<size_t>(match.data() - text.data());
  span->end = span->begin + match.size();
  return true;
}

// Asking for no submatches lets RE2 answer yes or no without working out where the match lies.
bool contains_match(const re2::RE2& expression, std::string_view text) {
  return expression.Match(re2::StringPiece(text.data(), text.size()), 0,
                          text.size(), re2::RE2::UNANCHORED, nullptr, 0);
}

std::string replace_all(const re2::RE2& expression, std::string_view text,
                        std::string_view replacement) {
  std::string out;
  out.reserve(text.size() + 8);
  re2::StringPiece input(text.data(), text.size());
  re2::StringPiece groups[2];
  const int group_count = expression.NumberOfCapturingGroups() >= 1 ? 2 : 1;
  size_t pos = 0;
  // RE2 gets the whole text and a start offset rather than a shortened view, so "^" cannot match
  // again at a later pos. Allowing pos to equal the size lets an empty match at the very end
  // count.
  while (pos <= text.size() &&
         expression.Match(input, pos, text.size(), re2::RE2::UNANCHORED,
                          groups, group_count)) {
    const size_t begin = static_cast<size_t>(groups[0].data() - text.data());
    const size_t end = begin + groups[0].size();
    out.append(text.substr(pos, begin - pos));
    for (size_t r = 0; r < replacement.size(); ++r) {
      if (replacement[r] == '$' && r + 1 < replacement.size() &&
          replacement[r + 1] == '1') {
        // A group that took no part in the match has null data. $1 then adds nothing, but both of
        // its characters are still consumed.
        if (group_count == 2 && groups[1].data() != nullptr) {
          out.append(groups[1].data(), groups[1].size());
        }
        ++r;
      } else {
        out.push_back(replacement[r]);
      }
    }
    // Without this step an empty match would repeat at the same pos forever. An expression that
    // matches only the empty string turns "ab" with replacement "-" into "-a-b-".
    if (end == begin) {
      // An empty match: copy one byte so the walk moves on.
      if (end < text.size()) out.push_back(text[end]);
      pos = end + 1;
    } else {
      pos = end;
    }
  }
  // After an empty match at the end pos is size + 1, which substr() would reject by throwing.
  if (pos < text.size()) out.append(text.substr(pos));
  return out;
}

// Specials are escaped first, because the later passes insert ".", "(", "[" and "$" as syntax. "*"
// and "^" are not among the specials, so they reach their own passes: "ad.js?v=*" becomes
// ad\.js\?v=* and then ad\.js\?v=.*
std::string pattern_to_expression_text(std::string_view pattern) {
  std::string text =
      replace_all(special_chars_expression(), pattern, kSpecialCharsReplacement);
  text = replace_all(wildcard_expression(), text, kWildcardReplacement);
  text = replace_all(separator_before_char_expression(), text,
                     kSeparatorBeforeCharReplacement);
  return replace_all(separator_at_end_expression(), text,
                     kSeparatorAtEndReplacement);
}

}  // namespace adblock
