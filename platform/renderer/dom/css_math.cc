/*
 * Evaluates CSS math functions such as calc() and clamp() to one number or one px length, by
 * recursive descent. Evaluate() screens the token, then an Evaluator moves a single cursor through
 * it: Function() reads arguments with Sum(), which calls Product(), which calls Value(), which
 * goes back to Sum() or Function() for nested parts. Each Term carries its type, so mixing numbers
 * and lengths in a sum or argument list fails. Units are resolved by the caller's callback;
 * CssMathNumber() supplies none, so a value with a unit fails there.
 */
#include "renderer/dom/css_math.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/strings/string_util.h"

namespace dom {
namespace {

// A typed value: a number, or a length in px.
struct Term {
  double value = 0;
  bool is_length = false;
};

// The parenthesis is part of each entry, so a name must be followed by it directly and "minimum("
// can't pass for "min(".
constexpr std::string_view kFunctions[] = {"calc(", "-webkit-calc(", "min(", "max(", "clamp("};

// Good for one run: the cursor and depth are never reset, and a failure leaves both where they
// were. It keeps a view and a pointer, so the text and the callback must outlive it.
class Evaluator {
 public:
  Evaluator(std::string_view text, const CssMathLengthPx* length_px)
      : text_(text), length_px_(length_px) {}

  // The whole text as one function call.
  std::optional<Term> Run() {
    std::optional<Term> term = Function();
    SkipSpace();
    // Text left over after the closing parenthesis is an error: "calc(1) 2" gives nothing.
    if (!term || at_ != text_.size()) {
      return std::nullopt;
    }
    return term;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  // The '\0' at the end matches no operator, digit or letter, so callers need no end check of
  // their own.
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
  // Skips white space; whether there was any.
  bool SkipSpace() {
    const size_t from = at_;
    while (!AtEnd() && IsSpace(text_[at_])) {
      ++at_;
    }
    return at_ != from;
  }

  // name( sum [, sum]* ) for the functions above.
  std::optional<Term> Function() {
    // Functions and plain parentheses share this counter, which bounds the recursion and so the
    // stack used by nested input. Failing paths needn't lower it, as a failure ends the whole
    // evaluation.
    if (++depth_ > kMaxCssMathDepth) {
      return std::nullopt;
    }
    std::string_view name;
    for (std::string_view candidate : kFunctions) {
      if (text_.size() - at_ >= candidate.size() &&
          base::EqualsCaseInsensitiveASCII(text_.substr(at_, candidate.size()), candidate)) {
        name = candidate;
        break;
      }
    }
    if (name.empty()) {
      return std::nullopt;
    }
    at_ += name.size();
    std::vector<Term> arguments;
    // Sum() fails on an empty argument, so "min()" and "min(1,)" are refused and arguments[0]
    // exists once the loop ends.
    for (;;) {
      std::optional<Term> argument = Sum();
      if (!argument) {
        return std::nullopt;
      }
      arguments.push_back(*argument);
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() != ')') {
        return std::nullopt;
      }
      ++at_;
      break;
    }
    --depth_;
    // Every argument of one type.
    for (const Term& argument : arguments) {
      if (argument.is_length != arguments[0].is_length) {
        return std::nullopt;
      }
    }
    Term result = arguments[0];
    if (name == "min(" || name == "max(") {
      for (const Term& argument : arguments) {
        result.value = name == "min(" ? std::min(result.value, argument.value)
                                      : std::max(result.value, argument.value);
      }
    } else if (name == "clamp(") {
      // The count must be checked before the second and third arguments are read. In clamp(10px,
      // 5px, 3px) the inner minimum is 3 and the outer maximum 10, so the result is 10px.
      if (arguments.size() != 3) {
        return std::nullopt;
      }
      // The preferred value, no less than the least, no more than the most
      // (and the least wins over the most).
      result.value = std::max(arguments[0].value, std::min(arguments[1].value, arguments[2].value));
    } else if (arguments.size() != 1) {
      return std::nullopt;
    }
    // Arithmetic on finite operands can still overflow, so the result is checked here; as the
    // outermost call is a function, the final value passes this check too.
    return std::isfinite(result.value) ? std::optional<Term>(result) : std::nullopt;
  }

  // product [ ( ' + ' | ' - ' ) product ]*
  std::optional<Term> Sum() {
    std::optional<Term> sum = Product();
    while (sum) {
      const size_t before = at_;
      const bool space_before = SkipSpace();
      const char op = Peek();
      // An operator with no space before it isn't taken as part of the sum: in "1-2" the sum ends
      // at 1, and the caller then fails on the '-'. A missing space after it, as in "1 -2", fails
      // below.
      if ((op != '+' && op != '-') || !space_before) {
        at_ = before;
        return sum;
      }
      ++at_;
      if (!SkipSpace()) {
        return std::nullopt;
      }
      std::optional<Term> next = Product();
      if (!next || next->is_length != sum->is_length) {
        return std::nullopt;
      }
      // Terms are added from left to right: 10 - 4 - 3 is 6 and then 3.
      sum->value += op == '+' ? next->value : -next->value;
    }
    return sum;
  }

  // value [ ( '*' | '/' ) value ]*
  std::optional<Term> Product() {
    std::optional<Term> product = Value();
    while (product) {
      const size_t before = at_;
      SkipSpace();
      const char op = Peek();
      if (op != '*' && op != '/') {
        // The skipped space must be given back: Sum() has to see it before a '+' or '-', and
        // without this step "1 + 2" would be refused.
        at_ = before;
        return product;
      }
      ++at_;
      SkipSpace();
      std::optional<Term> next = Value();
      if (!next) {
        return std::nullopt;
      }
      if (op == '*') {
        // One side a number.
        if (product->is_length && next->is_length) {
          return std::nullopt;
        }
        product->value *= next->value;
        product->is_length = product->is_length || next->is_length;
      } else {
        // The divisor must be a non-zero number, so a quotient keeps the type of its left side:
        // 10px / 4 is 2.5px.
        if (next->is_length || next->value == 0) {
          return std::nullopt;
        }
        product->value /= next->value;
      }
    }
    return product;
  }

  // A number, a dimension, a percentage, ( sum ) or a nested function.
  std::optional<Term> Value() {
    SkipSpace();
    if (Peek() == '(') {
      if (++depth_ > kMaxCssMathDepth) {
        return std::nullopt;
      }
      ++at_;
      std::optional<Term> inner = Sum();
      SkipSpace();
      if (!inner || Peek() != ')') {
        return std::nullopt;
      }
      ++at_;
      --depth_;
      return inner;
    }
    // A '-' before 'w' begins "-webkit-calc("; otherwise it is read as the sign of a number, as in
    // "-5px".
    const bool prefixed = Peek() == '-' && at_ + 1 < text_.size() && text_[at_ + 1] == 'w';
    if (std::isalpha(static_cast<unsigned char>(Peek())) || prefixed) {
      return Function();
    }
    // A numeric token: sign, digits, a fraction, an exponent, then a unit.
    const size_t from = at_;
    if (Peek() == '+' || Peek() == '-') {
      ++at_;
    }
    while (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.') {
      ++at_;
    }
    // An 'e' counts as an exponent only if a digit, or a sign and a digit, follows. So "1e3px" is
    // 1000 with the unit px, while "1em" is 1 with the unit em.
    if ((Peek() == 'e' || Peek() == 'E') && at_ + 1 < text_.size() &&
        (std::isdigit(static_cast<unsigned char>(text_[at_ + 1])) ||
         ((text_[at_ + 1] == '+' || text_[at_ + 1] == '-') && at_ + 2 < text_.size() &&
          std::isdigit(static_cast<unsigned char>(text_[at_ + 2]))))) {
      at_ += 2;
      while (std::isdigit(static_cast<unsigned char>(Peek()))) {
        ++at_;
      }
    }
    const size_t number_end = at_;
    while (std::isalpha(static_cast<unsigned char>(Peek())) || Peek() == '%') {
      ++at_;
    }
    if (number_end == from) {
      return std::nullopt;
    }
    const std::string number(text_.substr(from, number_end - from));
    char* end = nullptr;
    const double parsed = std::strtod(number.c_str(), &end);
    // The scan above takes any run of digits and dots, so strtod() must consume all of it: "1.2.3"
    // stops early and a lone "+" doesn't convert, and both are refused.
    if (end != number.c_str() + number.size() || !std::isfinite(parsed)) {
      return std::nullopt;
    }
    // A bare 0 is a number too, so "calc(0 + 1px)" fails on mixed types.
    if (at_ == number_end) {
      return Term{parsed, false};
    }
    if (!length_px_) {
      return std::nullopt;
    }
    // The callback gets the whole token with sign and unit, such as "-1.5em", and its answer
    // replaces the number parsed here.
    std::optional<double> px = (*length_px_)(text_.substr(from, at_ - from));
    if (!px || !std::isfinite(*px)) {
      return std::nullopt;
    }
    return Term{*px, true};
  }

  std::string_view text_;
  const CssMathLengthPx* length_px_;
  size_t at_ = 0;
  size_t depth_ = 0;
};

std::optional<Term> Evaluate(std::string_view token, const CssMathLengthPx* length_px) {
  const std::string_view trimmed = base::TrimWhitespaceASCII(token, base::TRIM_ALL);
  // The length limit applies after trimming, so surrounding white space doesn't count.
  if (trimmed.size() > kMaxCssMathLength || !IsCssMathFunction(trimmed)) {
    return std::nullopt;
  }
  return Evaluator(trimmed, length_px).Run();
}

}  // namespace

// Looks only at the start of the token: "calc(x" passes although its evaluation fails. A bare
// "calc(" or a leading space gives false.
bool IsCssMathFunction(std::string_view token) {
  return std::any_of(std::begin(kFunctions), std::end(kFunctions), [&](std::string_view name) {
    return token.size() > name.size() &&
           base::EqualsCaseInsensitiveASCII(token.substr(0, name.size()), name);
  });
}

// A valid expression that comes to a plain number gives nothing here: "calc(2 * 3)" is for
// CssMathNumber().
std::optional<double> CssMathLength(std::string_view token, const CssMathLengthPx& length_px) {
  std::optional<Term> term = Evaluate(token, &length_px);
  return term && term->is_length ? std::optional<double>(term->value) : std::nullopt;
}

std::optional<double> CssMathNumber(std::string_view token) {
  std::optional<Term> term = Evaluate(token, nullptr);
  return term && !term->is_length ? std::optional<double>(term->value) : std::nullopt;
}

}  // namespace dom
