// The compiled form of a network filter's expression: a pattern with "*" or
// "^" (converted to its expression text), or a complete regular expression
// written between slashes.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPILED_REGEX_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPILED_REGEX_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <re2/filtered_re2.h>
#include <re2/re2.h>

#include "components/talvex_shields/engine/network_filter.h"

namespace adblock {

// A converted wildcard pattern as a small program: the same language as its
// expression text, matched without the regex library (the hot path). Only
// patterns made of literal bytes, "*" and "^" take this form.
class WildcardProgram {
 public:
  // Nothing when the pattern holds a byte whose expression meaning is not
  // literal (a backslash).
  static std::unique_ptr<WildcardProgram> Create(std::string_view pattern,
                                                 bool left_anchored,
                                                 bool right_anchored);
  ~WildcardProgram();

  // Whether some substring of `text` matches (anchored at the start of
  // `text` when left-anchored, at its end when right-anchored).
  bool Matches(std::string_view text) const;

 private:
  WildcardProgram() = default;
  bool MatchSegmentAt(size_t segment, std::string_view text, size_t pos,
                      bool must_end, size_t* end) const;

  // Segments between "*"; each is a run of atoms: a literal byte, kSeparator
  // (one separator character) or kSeparatorOrEnd (a final "^").
  std::vector<std::vector<int>> segments_;
  // The literal bytes each segment starts with: a substring search finds
  // the places where it can start.
  std::vector<std::string> literal_prefixes_;
  bool left_anchored_ = false;
  bool right_anchored_ = false;
};

class CompiledRegex {
 public:
  enum class Kind { kSingle, kSet, kMatchAll, kInvalid };

  static CompiledRegex MatchAll();
  CompiledRegex(CompiledRegex&&) noexcept;
  CompiledRegex& operator=(CompiledRegex&&) noexcept;
  ~CompiledRegex();

  Kind kind() const { return kind_; }
  // Whether any alternative matches somewhere in `text`. `ascii_text` says
  // that `text` is pure ASCII, which lets a cheaper form run.
  bool Matches(std::string_view text, bool ascii_text) const;
  // The same, where `may_contain` (when given) tells cheaply whether a
  // lowercase literal can be in `text` at all.
  // `packed_pairs` is pack_byte_pairs(literal), or 0 for a short literal.
  using MayContain = bool (*)(const void* context, uint64_t packed_pairs);
  bool Matches(std::string_view text, bool ascii_text, MayContain may_contain,
               const void* context) const;
  bool Matches(std::string_view text) const;
  // The text shown on the debug page: the expression, the expressions of a
  // set joined by " | ", ".*" for match-all, "ERROR" for a failed compile.
  std::string Describe() const;
  const std::string& error() const { return error_; }

 private:
  friend CompiledRegex compile_filter_regex(const FilterPattern&, bool, bool,
                                            bool);
  CompiledRegex();
  static CompiledRegex Invalid(CompiledRegex compiled);

  // An expression has two compiled forms that agree on ASCII text: one
  // with the library's own ASCII classes (and, for an ASCII expression,
  // single-byte matching), which is small and fast, and one with the
  // Unicode classes of the filter syntax, compiled when text that is not
  // ASCII first needs it. The ASCII forms sit behind a prefilter: an
  // expression runs only when the literal pieces it needs are in the text.
  struct Alternative {
    std::string expression_text;
    std::unique_ptr<WildcardProgram> wildcard;  // fast form, when possible
    bool is_regex = false;                      // otherwise, in `ascii_forms_`
    mutable std::unique_ptr<re2::RE2> unicode_regex;
    mutable bool unicode_failed = false;
  };

  bool MatchesUnicode(const Alternative& alternative, std::string_view text) const;
  bool MatchesAsciiForms(std::string_view text, MayContain may_contain,
                         const void* context) const;

  Kind kind_ = Kind::kInvalid;
  std::vector<Alternative> alternatives_;
  std::unique_ptr<re2::FilteredRE2> ascii_forms_;
  std::vector<std::string> atoms_;  // lowercase literal pieces of the forms
  std::vector<uint64_t> atom_pairs_;  // their packed byte pairs (0: none)
  bool has_unfiltered_forms_ = false;  // some form has no literal piece
  // The forms that can match, by the set of literal pieces found (as a bit
  // set, when there are at most 64 pieces): texts of one engine's requests
  // hold the same few pieces again and again.
  mutable std::vector<std::pair<uint64_t, std::vector<int>>> potentials_cache_;
  std::string error_;
};

// Compiles a filter pattern. Empty patterns and lists holding an empty text
// match everything. A complete expression loses its slashes and its "\/"
// and "\:" escapes; other texts go through the pattern-to-expression passes
// and get "^" / "$" from the anchors. A text that does not compile (or
// exceeds the regex memory budget) makes the whole result kInvalid.
CompiledRegex compile_filter_regex(const FilterPattern& pattern,
                                   bool right_anchored, bool left_anchored,
                                   bool full_regex);

// The longest run of bytes that every match of a filter pattern holds, for
// a cheap test before the expression runs: for a "*"/"^" pattern one of its
// literal pieces, for a complete expression a literal run outside groups
// and classes (none when the expression has a top-level alternation).
// Nothing when no run of two or more bytes is certain.
std::optional<std::string> required_literal(std::string_view pattern, bool full_regex);

// Memory budgets of the regex library for filter expressions.
inline constexpr int64_t kRegexMaxMemory = 10 << 20;

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPILED_REGEX_H_
