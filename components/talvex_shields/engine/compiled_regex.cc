/*
 * Turns network filter patterns into matchers and tests text against them. compile_filter_regex
 * converts each text of a pattern and gives it a WildcardProgram or, failing that, adds it to one
 * shared, prefiltered set of regexes for ASCII text. When matching, wildcard programs are tried in
 * turn, the shared set serves ASCII text, and other text goes to a Unicode regex built on first
 * need. The shared set has to be compiled after the last expression is added and before the first
 * match. required_literal stands apart: it reads a pattern without compiling it and returns a run
 * of bytes to search for first.
 */
#include "components/talvex_shields/engine/compiled_regex.h"

#include <re2/re2.h>

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/fixed_expressions.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

// Both markers lie above 255, so one int can hold either a literal byte or a marker without a
// clash. Create relies on this when it stops a literal prefix at the first value of 256 or more.
constexpr int kSeparator = 256;
constexpr int kSeparatorOrEnd = 257;
// Deepest group nesting a filter's expression may have.
constexpr int kMaxNestingDepth = 250;

// One character of `text` at `pos` that the separator class accepts: any
// character other than a Unicode word character, ".", "_", "%" and "-".
// Returns its byte length, or 0 when it is no separator.
size_t SeparatorLength(std::string_view text, size_t pos) {
  // `pos` must be below text.size(); MatchSegmentAt tests for the end of the text before it calls
  // this.
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) {
    const bool word = base::IsAsciiAlphaNumeric(c) || c == '_' || c == '.' || c == '%' ||
                      c == '-';
    return word ? 0 : 1;
  }
  size_t next = pos;
  // decode_utf8 moves `next` past the character, so a separator of several bytes is consumed
  // whole.
  const char32_t cp = decode_utf8(text, &next);
  return is_unicode_word_char(cp) ? 0 : next - pos;
}

// Runs before the regex library sees the expression. Escaped characters and parentheses inside a
// class do not count, so "\(" adds no depth. With 300 opening parentheses in a row, the 251st
// returns false. A stray ")" leaves the depth at zero, since balance is for the library's own
// parse to judge.
bool NestingWithinLimit(std::string_view expression) {
  int depth = 0;
  bool in_class = false;
  for (size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (in_class) {
      if (c == ']') in_class = false;
      continue;
    }
    if (c == '[') {
      in_class = true;
      if (i + 1 < expression.size() && expression[i + 1] == ']') ++i;
    } else if (c == '(') {
      if (++depth > kMaxNestingDepth) return false;
    } else if (c == ')') {
      if (depth > 0) --depth;
    }
  }
  return true;
}

re2::RE2::Options FilterRegexOptions() {
  re2::RE2::Options options;
  // A filter that does not compile is an ordinary outcome here, reported through the error code or
  // ok(), so the library need not log it.
  options.set_log_errors(false);
  options.set_max_mem(kRegexMaxMemory);
  return options;
}

// The form for ASCII text: the library's ASCII classes (its \s lacks the
// vertical tab, which White_Space has), single-byte matching when the
// expression itself is ASCII.
std::string AsciiFormText(std::string_view expression) {
  std::string out;
  out.reserve(expression.size());
  bool in_class = false;
  for (size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    // Escapes are consumed in pairs. In "\\s" the two backslashes go together and the "s" stays a
    // plain letter. A lone backslash at the end falls through and is copied as it is.
    if (c == '\\' && i + 1 < expression.size()) {
      const char e = expression[++i];
      if (e == 's') {
        // Inside a class the extra character is simply one more member; outside, the pair needs
        // brackets of its own. So "a\s[\sb]" becomes "a[\s\x0B][\s\x0Bb]".
        out.append(in_class ? "\\s\\x0B" : "[\\s\\x0B]");
      } else if (e == 'S' && !in_class) {
        out.append("[^\\s\\x0B]");
      } else {
        out.push_back('\\');
        out.push_back(e);
      }
      continue;
    }
    if (c == '[' && !in_class) {
      in_class = true;
      out.push_back(c);
      if (i + 1 < expression.size() && expression[i + 1] == '^') out.push_back(expression[++i]);
      // A "]" straight after "[" or "[^" is a member of the class and does not close it, so it is
      // copied here before the closing test below can see it.
      if (i + 1 < expression.size() && expression[i + 1] == ']') out.push_back(expression[++i]);
      continue;
    }
    if (c == ']' && in_class) in_class = false;
    out.push_back(c);
  }
  return out;
}

re2::RE2::Options AsciiFormOptions(std::string_view expression) {
  re2::RE2::Options options = FilterRegexOptions();
  // This tests the expression, not the text to be matched. A non-ASCII expression must stay in
  // UTF-8, because Latin-1 would read each byte of a multi-byte character as a character of its
  // own.
  if (is_ascii(expression)) options.set_encoding(re2::RE2::Options::EncodingLatin1);
  return options;
}

std::unique_ptr<re2::RE2> CompileUnicodeForm(std::string_view expression) {
  auto regex = std::make_unique<re2::RE2>(translate_unicode_classes(expression),
                                          FilterRegexOptions());
  if (!regex->ok()) return nullptr;
  return regex;
}

// Drops the first and last byte without looking at them, so the text must hold at least two bytes
// or the length would wrap around; compile_filter_regex checks that. The first pass rewrites "\/"
// and the second "\:", which takes "/x\/y\:z/" to "x/y:z".
std::string UnescapeFullRegex(std::string_view text) {
  std::string body(text.substr(1, text.size() - 2));
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '/') {
      out.push_back('/');
      ++i;
    } else {
      out.push_back(body[i]);
    }
  }
  std::string result;
  result.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == ':') {
      result.push_back(':');
      ++i;
    } else {
      result.push_back(out[i]);
    }
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// WildcardProgram

WildcardProgram::~WildcardProgram() = default;

// Returns null for a pattern this form cannot express, and compile_filter_regex then hands the
// expression text to the regex library. "ad*x^" gives two segments, "ad" and "x" plus
// kSeparatorOrEnd, with the literal prefixes "ad" and "x".
std::unique_ptr<WildcardProgram> WildcardProgram::Create(std::string_view pattern,
                                                         bool left_anchored,
                                                         bool right_anchored) {
  if (pattern.find('\\') != std::string_view::npos) return nullptr;
  // "^^" before the end makes the conversion take the second caret as the
  // first one's following character, leaving a start-of-text assertion in
  // the expression: only the regex library reads that as written.
  const size_t double_caret = pattern.find("^^");
  if (double_caret != std::string_view::npos && double_caret + 2 != pattern.size()) {
    return nullptr;
  }
  auto program = std::unique_ptr<WildcardProgram>(new WildcardProgram());
  program->left_anchored_ = left_anchored;
  program->right_anchored_ = right_anchored;
  // There is at least one segment even for an empty pattern, which Matches needs when it computes
  // segments_.size() - 1. A leading or trailing "*" leaves an empty segment at that side.
  program->segments_.emplace_back();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c == '*') {
      program->segments_.emplace_back();
    } else if (c == '^') {
      // Only a caret that is the very last byte may stand for the end of the text. In "a^*" the
      // caret is followed by a "*", so it needs a real separator: the text "a" fails there but
      // matches "a^".
      program->segments_.back().push_back(i + 1 == pattern.size() ? kSeparatorOrEnd
                                                                  : kSeparator);
    } else {
      program->segments_.back().push_back(c);
    }
  }
  // literal_prefixes_ runs parallel to segments_, with an empty string where a segment is empty or
  // starts with "^". Matches uses the same index for both.
  for (const std::vector<int>& segment : program->segments_) {
    std::string prefix;
    for (int atom : segment) {
      if (atom >= 256) break;
      prefix.push_back(static_cast<char>(atom));
    }
    program->literal_prefixes_.push_back(std::move(prefix));
  }
  return program;
}

// Tries one segment at exactly `pos`, without searching. `*end` is written only on success, so
// callers must not read it after a false result.
bool WildcardProgram::MatchSegmentAt(size_t segment, std::string_view text,
                                     size_t pos, bool must_end,
                                     size_t* end) const {
  for (int atom : segments_[segment]) {
    if (atom == kSeparatorOrEnd) {
      // The final "^": the end of the text, or one separator character.
      if (pos == text.size()) break;
      const size_t length = SeparatorLength(text, pos);
      if (length == 0) return false;
      pos += length;
    } else if (atom == kSeparator) {
      if (pos == text.size()) return false;
      const size_t length = SeparatorLength(text, pos);
      if (length == 0) return false;
      pos += length;
    } else {
      // The cast matters where char is signed: atoms hold bytes as 0 to 255, and a negative char
      // would never equal one of the upper half.
      if (pos == text.size() || static_cast<unsigned char>(text[pos]) != atom) {
        return false;
      }
      ++pos;
    }
  }
  if (must_end && pos != text.size()) return false;
  *end = pos;
  return true;
}

bool WildcardProgram::Matches(std::string_view text) const {
  // Segments are separated by ".*", so placing each one at its leftmost
  // position after the previous one finds a match whenever one exists; only
  // the last segment of a right-anchored program must end at the end.
  const size_t last = segments_.size() - 1;
  size_t pos = 0;
  for (size_t s = 0; s <= last; ++s) {
    const bool anchored_here = s == 0 && left_anchored_;
    const bool must_end = s == last && right_anchored_;
    bool found = false;
    const std::string& prefix = literal_prefixes_[s];
    if (!prefix.empty() && !anchored_here) {
      // Candidate starts are the occurrences of the literal prefix.
      size_t from = pos;
      // A prefix can occur where the rest of the segment fails, so the search resumes one byte
      // further on. For "a^" in "aa/" the start at 0 fails on the second "a", and the start at 1
      // succeeds with `pos` becoming 3.
      while (!found) {
        const size_t start = text.find(prefix, from);
        if (start == std::string_view::npos) return false;
        size_t end;
        if (MatchSegmentAt(s, text, start, must_end, &end)) {
          found = true;
          pos = end;
        }
        from = start + 1;
      }
      continue;
    }
    // The end of the text is itself a candidate start. An empty segment or a lone final "^" can
    // match there, and an empty last segment that must end at the end is placed there.
    for (size_t start = pos; start <= text.size(); ++start) {
      // Matches start at character boundaries only.
      if (start < text.size() &&
          (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        continue;
      }
      size_t end;
      if (MatchSegmentAt(s, text, start, must_end, &end)) {
        found = true;
        pos = end;
        break;
      }
      if (anchored_here) break;  // a left-anchored start has one place
    }
    if (!found) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// CompiledRegex

CompiledRegex::CompiledRegex() = default;
CompiledRegex::CompiledRegex(CompiledRegex&&) noexcept = default;
CompiledRegex& CompiledRegex::operator=(CompiledRegex&&) noexcept = default;
CompiledRegex::~CompiledRegex() = default;

CompiledRegex CompiledRegex::MatchAll() {
  CompiledRegex regex;
  regex.kind_ = Kind::kMatchAll;
  return regex;
}

bool CompiledRegex::Matches(std::string_view text) const {
  return Matches(text, is_ascii(text));
}

// Compiles on first use and keeps the outcome in the alternative's mutable fields, so this const
// method changes state. unicode_failed stops a failed compile from being repeated for later texts.
bool CompiledRegex::MatchesUnicode(const Alternative& alternative,
                                   std::string_view text) const {
  if (!alternative.unicode_regex && !alternative.unicode_failed) {
    alternative.unicode_regex = CompileUnicodeForm(alternative.expression_text);
    // Over the memory budget in its Unicode form: text that is not ASCII
    // never matches it.
    alternative.unicode_failed = !alternative.unicode_regex;
  }
  return alternative.unicode_regex &&
         re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()),
                                *alternative.unicode_regex);
}

// Requires the compiled ascii_forms_ and ASCII text. It collects the literal pieces present in the
// text, asks which forms those pieces allow, and runs just those forms.
bool CompiledRegex::MatchesAsciiForms(std::string_view text, MayContain may_contain,
                                      const void* context) const {
  // The literal pieces are lowercase; so is the text unless the filter
  // matches case, and then a lowercase copy is searched.
  thread_local std::string lowered;
  std::string_view haystack = text;
  // The text is copied only when it holds an uppercase letter. `haystack` then points into the
  // thread's buffer and serves the literal search alone; the regexes below run on the original
  // text, so case still counts.
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      ascii_lowercase_into(text, &lowered);
      haystack = lowered;
      break;
    }
  }
  thread_local std::vector<int> found;
  found.clear();
  uint64_t found_bits = 0;
  for (size_t i = 0; i < atoms_.size(); ++i) {
    // A false from may_contain rules the piece out without a search, so it must never be false for
    // a piece that is present, or a match would be lost. A true still has to be confirmed by find.
    // Pieces with a packed value of 0 go straight to find.
    if ((!may_contain || !atom_pairs_[i] || may_contain(context, atom_pairs_[i])) &&
        haystack.find(atoms_[i]) != std::string_view::npos) {
      found.push_back(static_cast<int>(i));
      if (i < 64) found_bits |= 1ull << i;
    }
  }
  // Without a literal piece in the text only the unfiltered forms can match.
  if (found.empty() && !has_unfiltered_forms_) return false;
  const re2::StringPiece piece(text.data(), text.size());
  // Beyond 64 pieces the bit set no longer identifies what was found, so the cache cannot be used
  // and the library does the selection itself.
  if (atoms_.size() > 64) return ascii_forms_->FirstMatch(piece, found) >= 0;
  const std::vector<int>* potentials = nullptr;
  // The key has one bit per piece index: finding pieces 0 and 2 gives 5. The cached value depends
  // only on which pieces were found, so different texts can share an entry.
  for (const auto& [bits, ids] : potentials_cache_) {
    if (bits == found_bits) {
      potentials = &ids;
      break;
    }
  }
  if (!potentials) {
    std::vector<int> ids;
    ascii_forms_->AllPotentials(found, &ids);
    constexpr size_t kCachedSets = 16;
    // Drops the oldest entry once 16 are held. `potentials` is taken only after the erase and the
    // insertion, since both can move the elements it points to.
    if (potentials_cache_.size() >= kCachedSets) potentials_cache_.erase(potentials_cache_.begin());
    potentials_cache_.emplace_back(found_bits, std::move(ids));
    potentials = &potentials_cache_.back().second;
  }
  for (int id : *potentials) {
    if (re2::RE2::PartialMatch(piece, ascii_forms_->GetRE2(id))) return true;
  }
  return false;
}

bool CompiledRegex::Matches(std::string_view text, bool ascii_text) const {
  return Matches(text, ascii_text, nullptr, nullptr);
}

bool CompiledRegex::Matches(std::string_view text, bool ascii_text, MayContain may_contain,
                            const void* context) const {
  switch (kind_) {
    case Kind::kMatchAll:
      return true;
    case Kind::kInvalid:
      return false;
    case Kind::kSingle:
    case Kind::kSet: {
      for (const Alternative& alternative : alternatives_) {
        if (alternative.wildcard) {
          // Wildcard programs handle ASCII and other text alike, so this test comes before the
          // split by text type.
          if (alternative.wildcard->Matches(text)) return true;
        } else if (!ascii_text && MatchesUnicode(alternative, text)) {
          return true;
        }
      }
      // On ASCII text the loop above passes over the regex alternatives, and they are all tried
      // here in one call. ascii_forms_ is null when every alternative has a wildcard program.
      return ascii_text && ascii_forms_ && MatchesAsciiForms(text, may_contain, context);
    }
  }
  return false;
}

std::string CompiledRegex::Describe() const {
  switch (kind_) {
    case Kind::kMatchAll:
      return ".*";
    case Kind::kInvalid:
      return "ERROR";
    case Kind::kSingle:
    case Kind::kSet: {
      std::string text;
      for (size_t i = 0; i < alternatives_.size(); ++i) {
        if (i) text.append(" | ");
        // This is the stored expression, before its classes are rewritten for either compiled
        // form.
        text.append(alternatives_[i].expression_text);
      }
      return text;
    }
  }
  return "ERROR";
}

std::optional<std::string> required_literal(std::string_view pattern, bool full_regex) {
  std::string best;
  std::string run;
  auto end_run = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  if (!full_regex) {
    // Every piece between "*" and "^" is in every match.
    for (char c : pattern) {
      if (c == '*' || c == '^') {
        end_run();
      } else {
        run.push_back(c);
      }
    }
    end_run();
  } else {
    if (pattern.size() < 2) return std::nullopt;
    const std::string_view body = pattern.substr(1, pattern.size() - 2);
    // A top-level alternation leaves no literal certain.
    {
      // This pass over the whole body comes first because a "|" near the end would undo literals
      // already gathered. In "a|bcdef" neither side is certain, while in "(a|b)cdef" the bar sits
      // at depth 1 and does no harm.
      int depth = 0;
      bool in_class = false;
      for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\') {
          ++i;
        } else if (in_class) {
          if (c == ']') in_class = false;
        } else if (c == '[') {
          in_class = true;
          if (i + 1 < body.size() && body[i + 1] == '^') ++i;
          if (i + 1 < body.size() && body[i + 1] == ']') ++i;
        } else if (c == '(') {
          ++depth;
        } else if (c == ')') {
          if (depth > 0) --depth;
        } else if (c == '|' && depth == 0) {
          return std::nullopt;
        }
      }
    }
    // "+" is left out because it keeps at least one copy of the character and is handled
    // separately below.
    auto is_quantifier = [](char c) { return c == '?' || c == '*' || c == '{'; };
    for (size_t i = 0; i < body.size();) {
      const char c = body[i];
      char literal = 0;
      size_t next = i + 1;
      if (c == '\\') {
        if (i + 1 >= body.size()) return std::nullopt;
        const char e = body[i + 1];
        next = i + 2;
        if (base::IsAsciiAlphaNumeric(e)) {
          // A class, an anchor or a character code: skip its argument too.
          end_run();
          if (e == 'Q') return std::nullopt;  // quoted text: not worth reading
          // The argument must be skipped or its characters would pass for literals: "\x41bcd" and
          // "\x{41}bcd" both yield "bcd", not "41bcd".
          if ((e == 'x' || e == 'p' || e == 'P') && next < body.size() && body[next] == '{') {
            const size_t close = body.find('}', next);
            if (close == std::string_view::npos) return std::nullopt;
            next = close + 1;
          } else if (e == 'x') {
            next = std::min(body.size(), next + 2);
          } else if (e == 'p' || e == 'P') {
            next = std::min(body.size(), next + 1);
          } else if (e >= '0' && e <= '7') {
            // `i` is still at the backslash, so the bound i + 4 allows three octal digits in
            // total, counting the one already in `e`.
            while (next < body.size() && next < i + 4 && body[next] >= '0' && body[next] <= '7') {
              ++next;
            }
          }
          // A quantifier on it applies to it alone.
          i = next;
          continue;
        }
        literal = e;
      } else if (c == '[') {
        // Skip the class.
        size_t j = i + 1;
        if (j < body.size() && body[j] == '^') ++j;
        if (j < body.size() && body[j] == ']') ++j;
        while (j < body.size() && body[j] != ']') j += body[j] == '\\' ? 2 : 1;
        end_run();
        i = j + 1;
        continue;
      } else if (c == '(') {
        // Skip the group.
        int depth = 1;
        size_t j = i + 1;
        bool in_class = false;
        while (j < body.size() && depth > 0) {
          const char d = body[j];
          if (d == '\\') {
            j += 2;
            continue;
          }
          if (in_class) {
            if (d == ']') in_class = false;
          } else if (d == '[') {
            in_class = true;
          } else if (d == '(') {
            ++depth;
          } else if (d == ')') {
            --depth;
          }
          ++j;
        }
        // A group's content may be optional or one of several choices, so none of it is used and
        // the run cannot continue across it. "(a|b)cdef" yields "cdef".
        end_run();
        i = j;
        continue;
      } else if (c == '{') {
        // A counted repetition: its digits are no literal.
        const size_t close = body.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        end_run();
        i = close + 1;
        continue;
      } else if (c == '.' || c == '^' || c == '$' || c == ')' || c == '|' || c == '+' ||
                 is_quantifier(c)) {
        end_run();
        i = next;
        continue;
      } else {
        literal = c;
      }
      // A quantifier that allows zero makes the character optional; "+" keeps
      // one, but what follows may repeat it.
      if (next < body.size() && is_quantifier(body[next])) {
        end_run();
      } else if (next < body.size() && body[next] == '+') {
        run.push_back(literal);
        end_run();
      } else {
        run.push_back(literal);
      }
      i = next;
    }
    end_run();
  }
  // For "a*b" both pieces are one byte long, so there is no result.
  if (best.size() < 2) return std::nullopt;
  return best;
}

// Takes over the half-built object so that the error_ text set just before the call survives,
// while the forms built so far are released.
CompiledRegex CompiledRegex::Invalid(CompiledRegex compiled) {
  compiled.kind_ = Kind::kInvalid;
  compiled.alternatives_.clear();
  compiled.ascii_forms_.reset();
  compiled.atoms_.clear();
  return compiled;
}

// Here right_anchored comes before left_anchored, the reverse of WildcardProgram::Create; both are
// bool, so swapped arguments still compile. Neither anchor is applied to a complete expression.
CompiledRegex compile_filter_regex(const FilterPattern& pattern,
                                   bool right_anchored, bool left_anchored,
                                   bool full_regex) {
  // 1./2. Empty patterns, and lists with an empty text, match everything.
  if (pattern.kind == FilterPattern::Kind::kEmpty) return CompiledRegex::MatchAll();
  // This loop finishes before anything is compiled, so an empty text anywhere in the list decides
  // the result even if another text is malformed.
  for (std::string_view text : pattern.texts) {
    if (text.empty()) return CompiledRegex::MatchAll();
  }
  CompiledRegex compiled;
  for (std::string_view text : pattern.texts) {
    CompiledRegex::Alternative alternative;
    if (full_regex && text.size() >= 2) {
      // 3. A complete expression: slashes and "\/", "\:" escapes dropped.
      alternative.expression_text = UnescapeFullRegex(text);
    } else {
      // 4. The four passes, then the anchors.
      alternative.expression_text = pattern_to_expression_text(text);
      // The anchors go into the expression text even when a wildcard program is built, because
      // Describe shows that text and the regex forms are compiled from it.
      if (left_anchored) alternative.expression_text.insert(0, "^");
      if (right_anchored) alternative.expression_text.push_back('$');
      alternative.wildcard =
          WildcardProgram::Create(text, left_anchored, right_anchored);
    }
    if (!alternative.wildcard) {
      // 5. Compiled without flags; one that does not compile (or is over the
      // budget) makes the whole pattern invalid.
      if (!NestingWithinLimit(alternative.expression_text)) {
        compiled.error_ = "expression nesting too deep";
        return CompiledRegex::Invalid(std::move(compiled));
      }
      if (!compiled.ascii_forms_) {
        // Created only once some text needs the regex library. The 3 is the shortest literal piece
        // the prefilter uses, so a form with only shorter pieces counts as unfiltered.
        compiled.ascii_forms_ = std::make_unique<re2::FilteredRE2>(3);
      }
      int id = 0;
      const re2::RE2::ErrorCode code = compiled.ascii_forms_->Add(
          AsciiFormText(alternative.expression_text),
          AsciiFormOptions(alternative.expression_text), &id);
      if (code != re2::RE2::NoError) {
        compiled.error_ = "expression does not compile";
        return CompiledRegex::Invalid(std::move(compiled));
      }
      alternative.is_regex = true;
    }
    compiled.alternatives_.push_back(std::move(alternative));
  }
  compiled.kind_ = compiled.alternatives_.size() == 1 ? CompiledRegex::Kind::kSingle
                                                      : CompiledRegex::Kind::kSet;
  if (compiled.ascii_forms_) {
    // Fills atoms_ with the pieces to search for. Their order matters: the library knows each
    // piece by its index, and atom_pairs_ is built in the same order.
    compiled.ascii_forms_->Compile(&compiled.atoms_);
    for (const std::string& atom : compiled.atoms_) {
      compiled.atom_pairs_.push_back(pack_byte_pairs(atom).value_or(0));
    }
    std::vector<int> unfiltered;
    // With no pieces found, the library returns just the forms it could not filter. When there are
    // none, MatchesAsciiForms can return early for a text that holds no piece.
    compiled.ascii_forms_->AllPotentials({}, &unfiltered);
    compiled.has_unfiltered_forms_ = !unfiltered.empty();
  }
  return compiled;
}

}  // namespace adblock
