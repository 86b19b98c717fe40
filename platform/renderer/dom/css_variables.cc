#include "renderer/dom/css_variables.h"

#include "base/strings/string_util.h"

namespace dom {
namespace {

bool IsNameCharacter(char c) {
  return base::IsAsciiAlphaNumeric(c) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Where a quoted string starting at `at` (its quote) ends, past its closing
// quote (or at the end of `value`).
size_t SkipString(std::string_view value, size_t at) {
  const char quote = value[at];
  for (size_t i = at + 1; i < value.size(); ++i) {
    if (value[i] == '\\') {
      ++i;
    } else if (value[i] == quote) {
      return i + 1;
    }
  }
  return value.size();
}

// Calls `visit(i)` for each character of `value` from `from` that is
// neither in a string nor escaped, until it returns true; where it stopped
// (npos: at the end).
template <typename Visit>
size_t ScanOutsideStrings(std::string_view value, size_t from, Visit visit) {
  for (size_t i = from; i < value.size();) {
    const char c = value[i];
    if (c == '"' || c == '\'') {
      i = SkipString(value, i);
    } else if (c == '\\') {
      i += 2;
    } else if (visit(i)) {
      return i;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

// The start of the next "var(" in `value` from `from` that is not inside a
// string, not escaped and not the end of a longer name; npos where none.
size_t FindReference(std::string_view value, size_t from) {
  return ScanOutsideStrings(value, from, [&](size_t i) {
    return (value[i] == 'v' || value[i] == 'V') && i + 4 <= value.size() &&
           base::EqualsCaseInsensitiveASCII(value.substr(i, 4), "var(") &&
           (i == 0 || !IsNameCharacter(value[i - 1]));
  });
}

// The arguments of the function whose "(" is just before `open`: up to its
// matching ")" (or the end of `value`, where CSS closes what is open), and
// where the text after it starts.
struct Arguments {
  std::string_view text;
  size_t end = 0;
  size_t comma = std::string_view::npos;  // the first at its own level, in `text`
};
Arguments ReadArguments(std::string_view value, size_t open) {
  size_t depth = 0;
  Arguments arguments;
  const size_t close = ScanOutsideStrings(value, open, [&](size_t i) {
    const char c = value[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) {
        return true;
      }
      --depth;
    } else if (c == ',' && depth == 0 && arguments.comma == std::string_view::npos) {
      arguments.comma = i - open;
    }
    return false;
  });
  arguments.text = value.substr(open, close == std::string_view::npos ? std::string_view::npos
                                                                       : close - open);
  arguments.end = close == std::string_view::npos ? value.size() : close + 1;
  return arguments;
}

bool IsCustomPropertyName(std::string_view name) {
  if (name.size() < 3 || !name.starts_with("--")) {
    return false;
  }
  for (char c : name) {
    if (!IsNameCharacter(c)) {
      return false;
    }
  }
  return true;
}

// Counts one level of nesting for as long as it lives.
class NestingScope {
 public:
  explicit NestingScope(SubstitutionBudget& budget) : budget_(budget) { ++budget_.depth; }
  ~NestingScope() { --budget_.depth; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

 private:
  SubstitutionBudget& budget_;
};

}  // namespace

bool HasVariableReference(std::string_view value) {
  return FindReference(value, 0) != std::string_view::npos;
}

std::optional<std::string> SubstituteVariables(std::string_view value,
                                               const CustomPropertyLookup& lookup,
                                               SubstitutionBudget& budget) {
  NestingScope nesting(budget);
  if (budget.depth > kMaxNesting) {
    return std::nullopt;
  }
  std::string out;
  size_t done = 0;
  for (size_t at = FindReference(value, 0); at != std::string_view::npos;
       at = FindReference(value, done)) {
    out.append(value.substr(done, at - done));
    const Arguments arguments = ReadArguments(value, at + 4);
    done = arguments.end;
    // 1. The name, which must come first.
    const std::string_view name = base::TrimWhitespaceASCII(
        arguments.text.substr(0, arguments.comma), base::TRIM_ALL);
    if (!IsCustomPropertyName(name) || budget.substitutions_left == 0) {
      return std::nullopt;
    }
    --budget.substitutions_left;
    // 2. Its value, else the fallback with its own references replaced.
    std::optional<std::string> replacement = lookup(name);
    if (!replacement && arguments.comma != std::string_view::npos) {
      replacement = SubstituteVariables(
          base::TrimWhitespaceASCII(arguments.text.substr(arguments.comma + 1), base::TRIM_ALL),
          lookup, budget);
    }
    if (!replacement) {
      return std::nullopt;
    }
    out.append(*replacement);
    if (out.size() > kMaxSubstitutedLength) {
      return std::nullopt;
    }
  }
  out.append(value.substr(done));
  if (out.size() > kMaxSubstitutedLength) {
    return std::nullopt;
  }
  return out;
}

}  // namespace dom
