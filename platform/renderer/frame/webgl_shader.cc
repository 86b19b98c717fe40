/*
 * Turns WebGL shader source into tables of declarations and, when main() is simple enough, into an
 * expression tree that can be run here without a GPU. CompileShaderSource drives the path:
 * comments are stripped, macros and conditionals resolved, the text split into tokens, the global
 * declarations collected, and main() parsed into nodes and statements. Tokens are views into the
 * preprocessed text, so that text has to outlive both readers. A failure up to the declarations
 * leaves compiled false with a log, while a main() outside the parser's subset still compiles and
 * just carries no code. ShaderCode::Run evaluates the statements in order over an environment
 * indexed by name slot, and returns false as soon as a value cannot be worked out.
 */
#include "renderer/frame/webgl_shader.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

namespace content::gl {
namespace {

constexpr uint32_t kVertexShader = 0x8B31;
// The deepest expression tree main() may have.
constexpr int kMaxNodeDepth = 256;

struct TypeEntry {
  std::string_view name;
  uint32_t type;
  int components;  // as a Value; 0 for none
  int lanes;       // its vector's size (1 for a scalar or a sampler)
};
// Lookups by code stop at the first match, so order matters where two names share one: mat2 and
// mat2x2 are both 0x8B5A, and TypeName answers "mat2" because that row comes first. For a matrix,
// lanes counts the whole matrix, so mat2x3 has 6.
constexpr TypeEntry kTypes[] = {
    {"float", 0x1406, 1, 1},   {"vec2", 0x8B50, 2, 2},   {"vec3", 0x8B51, 3, 3},
    {"vec4", 0x8B52, 4, 4},    {"int", 0x1404, 1, 1},    {"ivec2", 0x8B53, 2, 2},
    {"ivec3", 0x8B54, 3, 3},   {"ivec4", 0x8B55, 4, 4},  {"bool", 0x8B56, 0, 1},
    {"bvec2", 0x8B57, 0, 2},   {"bvec3", 0x8B58, 0, 3},  {"bvec4", 0x8B59, 0, 4},
    {"mat2", 0x8B5A, 0, 4},    {"mat3", 0x8B5B, 0, 9},   {"mat4", 0x8B5C, 0, 16},
    {"sampler2D", 0x8B5E, 0, 1}, {"samplerCube", 0x8B60, 0, 1},
    // GLSL ES 3.00's.
    {"uint", 0x1405, 0, 1},    {"uvec2", 0x8DC6, 0, 2},  {"uvec3", 0x8DC7, 0, 3},
    {"uvec4", 0x8DC8, 0, 4},   {"mat2x2", 0x8B5A, 0, 4}, {"mat3x3", 0x8B5B, 0, 9},
    {"mat4x4", 0x8B5C, 0, 16}, {"mat2x3", 0x8B65, 0, 6}, {"mat2x4", 0x8B66, 0, 8},
    {"mat3x2", 0x8B67, 0, 6},  {"mat3x4", 0x8B68, 0, 12}, {"mat4x2", 0x8B69, 0, 8},
    {"mat4x3", 0x8B6A, 0, 12}, {"sampler3D", 0x8B5F, 0, 1}, {"sampler2DShadow", 0x8B62, 0, 1},
    {"sampler2DArray", 0x8DC1, 0, 1}, {"sampler2DArrayShadow", 0x8DC4, 0, 1},
    {"samplerCubeShadow", 0x8DC5, 0, 1}, {"isampler2D", 0x8DCA, 0, 1},
    {"isampler3D", 0x8DCB, 0, 1}, {"isamplerCube", 0x8DCC, 0, 1},
    {"isampler2DArray", 0x8DCF, 0, 1}, {"usampler2D", 0x8DD2, 0, 1},
    {"usampler3D", 0x8DD3, 0, 1}, {"usamplerCube", 0x8DD4, 0, 1},
    {"usampler2DArray", 0x8DD7, 0, 1},
};
// Null means the name is not built in; the declaration reader then looks it up among the shader's
// structs. The pointer is into the static table, so it stays valid.
const TypeEntry* TypeNamed(std::string_view name) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

bool IsPrecision(std::string_view word) {
  return word == "lowp" || word == "mediump" || word == "highp";
}

// An unknown code gives 1 here but 0 from ComponentsOf. The two also differ for bool, uint,
// matrices and samplers, which have lanes but no components.
int VectorComponentsOf(uint32_t type) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.type == type) {
      return entry.lanes;
    }
  }
  return 1;
}

// --- Tokens ---------------------------------------------------------------

struct Token {
  enum class Kind { kNumber, kName, kOp };
  Kind kind;
  // A view into the string given to Tokenize, not a copy, so that string must live as long as the
  // tokens.
  std::string_view text;
};

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The source without its comments (each becomes a space).
std::string WithoutComments(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  for (size_t i = 0; i < source.size();) {
    if (source.compare(i, 2, "/*") == 0) {
      const size_t end = source.find("*/", i + 2);
      if (end == std::string_view::npos) {
        // A block comment that is never closed swallows the rest of the source.
        break;
      }
      // The space keeps the neighbours apart: a name, a comment and another name stay two tokens.
      out += ' ';
      i = end + 2;
    } else if (source.compare(i, 2, "//") == 0) {
      const size_t end = source.find('\n', i + 2);
      if (end == std::string_view::npos) {
        break;
      }
      // Stops on the newline rather than after it, so the next round copies it and a directive
      // with a trailing comment still ends at its line.
      i = end;
    } else {
      out += source[i++];
    }
  }
  return out;
}

// Tokens of comment-free text; nothing when a character is outside GLSL's.
std::optional<std::vector<Token>> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t i = 0;
  const auto digits = [&] {
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
    }
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    const size_t start = i;
    // A dot starts a number when a digit follows, so ".5" is one token while "v.x" gives a name,
    // an operator and a name.
    if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
      digits();
      if (i < text.size() && text[i] == '.') {
        ++i;
        digits();
      }
      if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
          ++j;
        }
        // The exponent is taken once a digit is seen after it. "1e-3" is one token; in "1em" the
        // number stops at "1" and "em" becomes a name.
        if (j < text.size() && IsDigit(text[j])) {
          i = j;
          digits();
        }
      }
      tokens.push_back({Token::Kind::kNumber, text.substr(start, i - start)});
      continue;
    }
    if (IsNameStart(c)) {
      while (i < text.size() && (IsNameStart(text[i]) || IsDigit(text[i]))) {
        ++i;
      }
      tokens.push_back({Token::Kind::kName, text.substr(start, i - start)});
      continue;
    }
    // Tried before the single characters, or "<=" would split into "<" and "=". The shifts are
    // absent from this list, and the #if evaluator puts them together itself.
    static constexpr std::string_view kCompound[] = {"+=", "-=", "*=", "/=", "==", "!=",
                                                     "<=", ">=", "&&", "||", "++", "--"};
    bool compound = false;
    for (std::string_view op : kCompound) {
      if (text.compare(i, 2, op) == 0) {
        tokens.push_back({Token::Kind::kOp, text.substr(i, 2)});
        i += 2;
        compound = true;
        break;
      }
    }
    if (compound) {
      continue;
    }
    if (std::string_view("{}()[];,.=+-*/<>!?:&|^%#~").find(c) == std::string_view::npos) {
      return std::nullopt;
    }
    tokens.push_back({Token::Kind::kOp, text.substr(i, 1)});
    ++i;
  }
  return tokens;
}

// --- The preprocessor -----------------------------------------------------

struct Macro {
  // Kept apart from the parameter list because "#define F() 1" has no parameters and still needs
  // parentheses where it is used.
  bool function_like = false;
  std::vector<std::string> parameters;
  std::string body;
};

bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c);
}

// Carriage returns count as space, so sources with CRLF line ends work. Newlines do not, as
// callers pass text from a single logical line.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// One object handles one source: macros and the work budget carry over from line to line, so a
// second source needs a fresh object.
class Preprocessor {
 public:
  explicit Preprocessor(int version) {
    Define("GL_ES", "1");
    Define("GL_FRAGMENT_PRECISION_HIGH", "1");
    Define("__VERSION__", std::to_string(version));
  }

  // Joins continued lines, then either expands a line into the output or acts on its directive. A
  // directive or a dropped line still yields one newline. On failure *error is set; *version is
  // written by a #version directive alone, so the caller sets its default first.
  std::optional<std::string> Run(std::string_view text, int* version, std::string* error) {
    std::string out;
    // Each conditional: whether its lines are kept, whether a branch was
    // taken already, and whether the lines around it are kept.
    struct Conditional {
      bool active;
      bool taken;
      bool outer;
      // Set by #else, after which another #elif or #else in the same group is refused.
      bool seen_else;
    };
    std::vector<Conditional> stack;
    // Looking at the top is enough, since a conditional opened inside dropped lines is pushed with
    // active false.
    const auto active = [&] { return stack.empty() || stack.back().active; };
    int line_number = 0;
    bool first_line = true;
    size_t at = 0;
    while (at <= text.size()) {
      // A logical line: backslash-newlines join.
      std::string line;
      while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string_view piece =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // One past the end means the last line was read. For "a", newline, "b" (3 characters) the
        // position goes 0, 2, 4 and the loop ends. For "a", newline (2 characters) it lands on 2,
        // and the step after this loop moves it to 3, so no extra empty line comes out.
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counts physical lines, so an error in a continued directive carries the number of its
        // last line.
        ++line_number;
        if (!piece.empty() && piece.back() == '\\') {
          line.append(piece.substr(0, piece.size() - 1));
          continue;
        }
        line.append(piece);
        break;
      }
      if (at == text.size()) {
        ++at;
      }
      const std::string_view trimmed = TrimSpaces(line);
      if (trimmed.empty() || trimmed.front() != '#') {
        if (!trimmed.empty()) {
          first_line = false;
        }
        if (active()) {
          if (!Expand(line, {}, 0, out)) {
            *error = "macros expand past what the compiler reads";
            return std::nullopt;
          }
        }
        out += '\n';
        continue;
      }
      out += '\n';
      std::string_view rest = TrimSpaces(trimmed.substr(1));
      size_t word_end = 0;
      // Reading name characters alone lets "#if(X)" work: the directive is "if" and the rest
      // "(X)".
      while (word_end < rest.size() && IsNameChar(rest[word_end])) {
        ++word_end;
      }
      const std::string_view directive = rest.substr(0, word_end);
      rest = TrimSpaces(rest.substr(word_end));
      const auto fail = [&](const std::string& why) {
        *error = std::to_string(line_number) + ": " + why;
        return std::nullopt;
      };
      // Conditionals are tracked inside dropped lines too, otherwise an inner #endif would close
      // the outer #if.
      if (directive == "ifdef" || directive == "ifndef" || directive == "if") {
        if (stack.size() >= static_cast<size_t>(kMaxConditionalDepth)) {
          return fail("conditionals nest too deep");
        }
        bool value = false;
        // In dropped lines the expression is not evaluated, so an invalid one there is no error.
        if (active()) {
          if (directive == "if") {
            std::optional<int64_t> result = Evaluate(rest);
            if (!result) {
              return fail("invalid #if expression");
            }
            value = *result != 0;
          } else {
            value = macros_.count(std::string(FirstName(rest))) != 0;
            if (directive == "ifndef") {
              value = !value;
            }
          }
        }
        const bool outer = active();
        stack.push_back({outer && value, outer && value, outer, false});
        continue;
      }
      if (directive == "elif" || directive == "else") {
        if (stack.empty() || stack.back().seen_else) {
          return fail("#" + std::string(directive) + " without #if");
        }
        Conditional& top = stack.back();
        bool value = directive == "else";
        // Skipped once a branch was taken, so a bad expression in a later #elif does no harm.
        if (top.outer && !top.taken && directive == "elif") {
          std::optional<int64_t> result = Evaluate(rest);
          if (!result) {
            return fail("invalid #elif expression");
          }
          value = *result != 0;
        }
        // At most one branch of a group is kept. For #if 0, #elif 1, #else the active flag goes
        // false, true, false and taken goes false, true, true. With outer false the whole group
        // stays off.
        top.active = top.outer && !top.taken && value;
        top.taken = top.taken || top.active;
        top.seen_else = directive == "else";
        continue;
      }
      if (directive == "endif") {
        if (stack.empty()) {
          return fail("#endif without #if");
        }
        stack.pop_back();
        continue;
      }
      // The directives below take effect in kept lines alone: a #define or #error in a dropped
      // branch does nothing.
      if (!active()) {
        continue;
      }
      if (directive == "version") {
        // Blank lines do not clear first_line, and comments are spaces by now, so both may come
        // before #version.
        if (!first_line) {
          return fail("#version must be the first line");
        }
        *version = rest.starts_with("300") ? 300 : rest.starts_with("100") ? 100 : 0;
        if (*version == 0) {
          return fail("unsupported #version");
        }
        // Replaces the value set by the constructor, so that a later "#if __VERSION__ >= 300" sees
        // the declared version.
        Define("__VERSION__", std::to_string(*version));
      } else if (directive == "define") {
        if (!ReadDefine(rest)) {
          return fail("invalid #define");
        }
      } else if (directive == "undef") {
        macros_.erase(std::string(FirstName(rest)));
      } else if (directive == "error") {
        return fail("#error " + std::string(rest));
      } else if (directive != "extension" && directive != "pragma" && directive != "line" &&
                 !directive.empty()) {
        return fail("unknown directive #" + std::string(directive));
      }
      first_line = false;
    }
    if (!stack.empty()) {
      *error = "#if without #endif";
      return std::nullopt;
    }
    return out;
  }

 private:
  void Define(const std::string& name, std::string body) {
    macros_[name] = Macro{false, {}, std::move(body)};
  }

  // The leading run of name characters, empty when there is none. It may begin with a digit, which
  // is why ReadDefine checks the first character itself.
  static std::string_view FirstName(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && IsNameChar(text[end])) {
      ++end;
    }
    return text.substr(0, end);
  }

  bool ReadDefine(std::string_view rest) {
    const std::string_view name = FirstName(rest);
    if (name.empty() || !IsNameStart(name[0]) || macros_.size() > kMaxDeclarations) {
      return false;
    }
    rest.remove_prefix(name.size());
    Macro macro;
    // The parenthesis must touch the name: "F(x) x" defines a macro with a parameter, while "F
    // (x)" defines a plain one whose body is "(x)".
    if (!rest.empty() && rest.front() == '(') {
      macro.function_like = true;
      const size_t close = rest.find(')');
      if (close == std::string_view::npos) {
        return false;
      }
      std::string_view list = rest.substr(1, close - 1);
      while (!TrimSpaces(list).empty()) {
        const size_t comma = list.find(',');
        const std::string_view parameter = TrimSpaces(list.substr(0, comma));
        if (parameter.empty()) {
          return false;
        }
        macro.parameters.emplace_back(parameter);
        if (comma == std::string_view::npos) {
          break;
        }
        list.remove_prefix(comma + 1);
      }
      rest.remove_prefix(close + 1);
    }
    macro.body = std::string(TrimSpaces(rest));
    // A second #define of a name replaces the first without an error.
    macros_[std::string(name)] = std::move(macro);
    return true;
  }

  // Appends `text` with its macros expanded to `out`; false past the
  // bounds. A macro is not expanded inside its own expansion. Every
  // character read or written counts against one budget for the whole
  // source, so what the expansions hold at once (the arguments of nested
  // calls too) and the time they take stay bounded.
  bool Expand(std::string_view text, const std::vector<std::string_view>& disabled, int depth,
              std::string& out) {
    if (depth > kMaxMacroDepth) {
      return false;
    }
    size_t i = 0;
    while (i < text.size()) {
      if (out.size() > kMaxExpandedBytes || ++work_ > kMaxExpansionWork) {
        return false;
      }
      const char c = text[i];
      // Copied whole, so that in "2u" or "1e5" a macro named u or e5 is not put in.
      if (IsDigit(c)) {
        // A number (with its suffixes) is no name.
        while (i < text.size() && (IsNameChar(text[i]) || text[i] == '.')) {
          out += text[i++];
        }
        continue;
      }
      if (!IsNameStart(c)) {
        out += c;
        ++i;
        continue;
      }
      size_t end = i;
      while (end < text.size() && IsNameChar(text[end])) {
        ++end;
      }
      const std::string_view name = text.substr(i, end - i);
      auto found = macros_.find(std::string(name));
      if (found == macros_.end() ||
          std::find(disabled.begin(), disabled.end(), name) != disabled.end()) {
        out.append(name);
        i = end;
        continue;
      }
      // Remains valid through the recursion below, because expanding does not change macros_.
      const Macro& macro = found->second;
      // Holds the names being expanded on this path. With "#define A A+1", A becomes "A+1" and the
      // inner A is left as it stands instead of recursing.
      std::vector<std::string_view> inner = disabled;
      inner.push_back(name);
      if (!macro.function_like) {
        if (!Expand(macro.body, inner, depth + 1, out)) {
          return false;
        }
        i = end;
        continue;
      }
      size_t open = end;
      while (open < text.size() && (text[open] == ' ' || text[open] == '\t')) {
        ++open;
      }
      // The name of a macro with parameters, used without parentheses, is ordinary text.
      if (open >= text.size() || text[open] != '(') {
        out.append(name);
        i = end;
        continue;
      }
      // The arguments, split at the commas outside parentheses.
      std::vector<std::string> arguments;
      int nesting = 0;
      size_t start = open + 1, k = open + 1;
      // For "F(a, g(b, c))" the first comma is at nesting 0 and splits, the second is at nesting 1
      // and does not. The first ")" brings nesting back to 0 and the second ends the call, giving
      // "a" and "g(b, c)".
      for (; k < text.size(); ++k) {
        if (text[k] == '(') {
          ++nesting;
        } else if (text[k] == ')' && nesting-- == 0) {
          break;
        } else if (text[k] == ',' && nesting == 0) {
          arguments.emplace_back(TrimSpaces(text.substr(start, k - start)));
          start = k + 1;
        }
      }
      if (k >= text.size()) {
        return false;
      }
      arguments.emplace_back(TrimSpaces(text.substr(start, k - start)));
      // "F()" reads as one empty argument. For a macro without parameters that means none; for one
      // with a single parameter the empty argument counts.
      if (macro.parameters.empty() && arguments.size() == 1 && arguments[0].empty()) {
        arguments.clear();
      }
      if (arguments.size() != macro.parameters.size()) {
        return false;
      }
      // Each argument expanded first, then put in for its parameter.
      std::vector<std::string> expanded(arguments.size());
      for (size_t a = 0; a < arguments.size(); ++a) {
        // Uses the outer disabled list, not inner, so a macro may stand in its own argument: with
        // "#define F(x) x+1", F(F(2)) first makes the argument "2+1" and then gives "2+1+1".
        if (!Expand(arguments[a], disabled, depth + 1, expanded[a])) {
          return false;
        }
      }
      std::string substituted;
      const std::string_view body = macro.body;
      for (size_t b = 0; b < body.size();) {
        if (!IsNameStart(body[b])) {
          substituted += body[b++];
          continue;
        }
        size_t e = b;
        while (e < body.size() && IsNameChar(body[e])) {
          ++e;
        }
        const std::string_view word = body.substr(b, e - b);
        // Whole words are compared, so a parameter x leaves the x in "max" alone.
        auto parameter = std::find(macro.parameters.begin(), macro.parameters.end(), word);
        if (parameter != macro.parameters.end()) {
          substituted += expanded[parameter - macro.parameters.begin()];
        } else {
          substituted.append(word);
        }
        b = e;
        // This loop runs outside the one that counts work above, so it has to charge the budget
        // and check the bounds itself.
        work_ += word.size();
        if (substituted.size() > kMaxExpandedBytes || work_ > kMaxExpansionWork) {
          return false;
        }
      }
      // The result is scanned again, because the body may use other macros; the macro's own name
      // is now disabled.
      if (!Expand(substituted, inner, depth + 1, out)) {
        return false;
      }
      i = k + 1;
    }
    return true;
  }

  // An #if expression: `defined` first, then the macros, then integer
  // arithmetic (a name left over is 0).
  std::optional<int64_t> Evaluate(std::string_view expression) {
    // "defined" has to go first: with "#define FOO 1", expanding first would turn "defined(FOO)"
    // into "defined(1)".
    std::string resolved;
    for (size_t i = 0; i < expression.size();) {
      // The neighbouring characters are checked so that "undefined" or "defined_x" is not taken
      // for the operator.
      if (expression.compare(i, 7, "defined") == 0 &&
          (i + 7 >= expression.size() || !IsNameChar(expression[i + 7])) &&
          (i == 0 || !IsNameChar(expression[i - 1]))) {
        size_t k = i + 7;
        while (k < expression.size() && expression[k] == ' ') {
          ++k;
        }
        const bool paren = k < expression.size() && expression[k] == '(';
        if (paren) {
          ++k;
          while (k < expression.size() && expression[k] == ' ') {
            ++k;
          }
        }
        const std::string_view name = FirstName(expression.substr(k));
        if (name.empty()) {
          return std::nullopt;
        }
        k += name.size();
        if (paren) {
          while (k < expression.size() && expression[k] == ' ') {
            ++k;
          }
          if (k >= expression.size() || expression[k] != ')') {
            return std::nullopt;
          }
          ++k;
        }
        // The spaces keep the digit from joining a number or name next to it.
        resolved += macros_.count(std::string(name)) ? " 1 " : " 0 ";
        i = k;
        continue;
      }
      resolved += expression[i++];
    }
    std::string expanded;
    if (!Expand(resolved, {}, 0, expanded)) {
      return std::nullopt;
    }
    std::optional<std::vector<Token>> tokens = Tokenize(expanded);
    if (!tokens) {
      return std::nullopt;
    }
    tokens_ = &*tokens;
    at_ = 0;
    std::optional<int64_t> value = Binary(0, 0);
    // Tokens left over make the expression invalid, so "1 2" is refused rather than read as 1.
    if (!value || at_ != tokens_->size()) {
      return std::nullopt;
    }
    return value;
  }

  std::string_view Peek() const { return at_ < tokens_->size() ? (*tokens_)[at_].text : ""; }

  // Precedence climbing over the binary operators, lowest first.
  std::optional<int64_t> Binary(int level, int depth) {
    // One row for each level. Operators of a row group from the left: 8 - 4 - 2 is (8 - 4) - 2 =
    // 2. Depth grows by one at each level, so a plain number is reached at depth 10 and a pair of
    // parentheses adds 11; kMaxExpressionDepth is compared with that count.
    static constexpr std::string_view kLevels[][5] = {
        {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
        {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
    constexpr int kLevelCount = 10;
    if (depth > kMaxExpressionDepth) {
      return std::nullopt;
    }
    if (level == kLevelCount) {
      return Unary(depth);
    }
    std::optional<int64_t> left = Binary(level + 1, depth + 1);
    while (left) {
      // "<<" and ">>" are two tokens each.
      std::string op(Peek());
      if ((op == "<" || op == ">") && at_ + 1 < tokens_->size() &&
          (*tokens_)[at_ + 1].text == op) {
        op += op;
      }
      const bool here = std::find(std::begin(kLevels[level]), std::end(kLevels[level]), op) !=
                        std::end(kLevels[level]);
      // Rows shorter than five are filled up with empty views, so an empty op would count as
      // found. It has to end the loop instead.
      if (!here || op.empty()) {
        break;
      }
      // A shift was put together from two tokens and therefore moves the cursor by 2.
      at_ += op == "<<" || op == ">>" ? 2 : 1;
      std::optional<int64_t> right = Binary(level + 1, depth + 1);
      if (!right) {
        return std::nullopt;
      }
      const int64_t a = *left, b = *right;
      // Both cases are undefined in C++: division by zero, and INT64_MIN / -1, whose result does
      // not fit. They make the expression invalid.
      if ((op == "/" || op == "%") && (b == 0 || (a == INT64_MIN && b == -1))) {
        return std::nullopt;
      }
      // Sums, differences, products and left shifts go through uint64_t, where overflow wraps
      // instead of being undefined. Shift counts are masked to 0..63 for the same reason.
      // Comparisons and logic give 0 or 1.
      if (op == "||") left = a || b;
      else if (op == "&&") left = a && b;
      else if (op == "|") left = a | b;
      else if (op == "^") left = a ^ b;
      else if (op == "&") left = a & b;
      else if (op == "==") left = a == b;
      else if (op == "!=") left = a != b;
      else if (op == "<") left = a < b;
      else if (op == ">") left = a > b;
      else if (op == "<=") left = a <= b;
      else if (op == ">=") left = a >= b;
      else if (op == "<<") left = static_cast<int64_t>(static_cast<uint64_t>(a) << (b & 63));
      else if (op == ">>") left = a >> (b & 63);
      else if (op == "+") left = static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
      else if (op == "-") left = static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
      else if (op == "*") left = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
      else if (op == "/") left = a / b;
      else left = a % b;
    }
    return left;
  }

  // Takes one operand with its prefix operators. Each prefix or parenthesis adds to depth, so a
  // long run of "-" or "(" fails instead of exhausting the stack.
  std::optional<int64_t> Unary(int depth) {
    if (depth > kMaxExpressionDepth || at_ >= tokens_->size()) {
      return std::nullopt;
    }
    const Token token = (*tokens_)[at_++];
    if (token.text == "!" || token.text == "-" || token.text == "~" || token.text == "+") {
      std::optional<int64_t> inner = Unary(depth + 1);
      if (!inner) {
        return std::nullopt;
      }
      if (token.text == "!") return !*inner;
      // Negated as unsigned because -INT64_MIN overflows.
      if (token.text == "-") return static_cast<int64_t>(0 - static_cast<uint64_t>(*inner));
      if (token.text == "~") return ~*inner;
      return inner;
    }
    if (token.text == "(") {
      std::optional<int64_t> inner = Binary(0, depth + 1);
      if (!inner || Peek() != ")") {
        return std::nullopt;
      }
      ++at_;
      return inner;
    }
    if (token.kind == Token::Kind::kNumber) {
      // Base 0 reads a leading 0 as octal, so 010 is 8. A value too large for int64_t is held at
      // its limit.
      return std::strtoll(std::string(token.text).c_str(), nullptr, 0);
    }
    if (token.kind == Token::Kind::kName) {
      return 0;
    }
    return std::nullopt;
  }

  std::map<std::string, Macro> macros_;
  // Shared by the expansion of ordinary lines and of #if expressions, and not reset in between.
  size_t work_ = 0;
  // Points at a vector local to Evaluate, so Peek, Binary and Unary may be called from there
  // alone.
  const std::vector<Token>* tokens_ = nullptr;
  size_t at_ = 0;
};

// --- Declarations ---------------------------------------------------------

// The std140 base alignment and size of a type (matrices as arrays of
// column vectors).
struct Std140 {
  uint32_t alignment;
  uint32_t size;
  uint32_t columns;  // 0 for a non-matrix
};
Std140 Std140Of(uint32_t type) {
  const int components = ComponentsOf(type);
  int columns = 0, rows = 0;
  switch (type) {
    case 0x8B5A: columns = 2; rows = 2; break;
    case 0x8B5B: columns = 3; rows = 3; break;
    case 0x8B5C: columns = 4; rows = 4; break;
    case 0x8B65: columns = 2; rows = 3; break;  // mat2x3
    case 0x8B66: columns = 2; rows = 4; break;
    case 0x8B67: columns = 3; rows = 2; break;
    case 0x8B68: columns = 3; rows = 4; break;
    case 0x8B69: columns = 4; rows = 2; break;
    case 0x8B6A: columns = 4; rows = 3; break;
    default: break;
  }
  // A column fills a 16-byte slot however many rows it has, which is why rows does not enter the
  // result: mat2 takes 32 bytes and mat3 48.
  if (columns) {
    static_cast<void>(rows);
    return {16, 16u * columns, static_cast<uint32_t>(columns)};
  }
  // bool and uint have no components in the table, so the lane count stands in for them.
  const int n = std::max(components, VectorComponentsOf(type));
  if (n == 1) {
    return {4, 4, 0};
  }
  if (n == 2) {
    return {8, 8, 0};
  }
  // A three-component vector is aligned like a four-component one but is 12 bytes long, so a float
  // after it can use the last 4 bytes of its slot.
  return {16, n == 3 ? 12u : 16u, 0};
}

// Walks the global declarations with one forward cursor and sorts them into the lists of the
// CompiledShader. Function bodies are skipped, main's included. On failure the cursor is not moved
// back and the lists keep what was read so far, so they count only when Read returns true.
class DeclarationReader {
 public:
  DeclarationReader(uint32_t shader_type, const std::vector<Token>& tokens, CompiledShader& out)
      : vertex_(shader_type == kVertexShader), tokens_(tokens), out_(out) {}

  // False (with the log set) for a declaration the compiler refuses.
  bool Read() {
    while (at_ < tokens_.size()) {
      if (!Statement()) {
        // A general message, used when the failing statement left no more precise one.
        if (out_.log.empty()) {
          out_.log = "ERROR: 0:0: a declaration the compiler does not read\n";
        }
        return false;
      }
    }
    return true;
  }

 private:
  // One member of a struct or block. For a member that is itself a struct, type is 0 and type_name
  // is what finds its definition.
  struct Member {
    std::string name;
    std::string type_name;  // a struct's, or the basic type's
    uint32_t type = 0;
    int array_size = 1;
  };

  std::string_view Peek(size_t ahead = 0) const {
    return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead].text : "";
  }
  bool Take(std::string_view text) {
    if (Peek() != text) {
      return false;
    }
    ++at_;
    return true;
  }
  bool IsName() const { return at_ < tokens_.size() && tokens_[at_].kind == Token::Kind::kName; }

  // Skips a balanced ( ... ) or { ... } group starting at the current token.
  bool SkipGroup(std::string_view open, std::string_view close) {
    // Counts one kind of bracket: for "{ { } }" depth goes 1, 2, 1, 0 and the cursor ends after
    // the last brace. The current token must be the opening one. False when the tokens run out
    // first.
    int depth = 0;
    while (at_ < tokens_.size()) {
      const std::string_view t = tokens_[at_++].text;
      if (t == open) {
        ++depth;
      } else if (t == close && --depth == 0) {
        return true;
      }
    }
    return false;
  }
  // Up to the next ';' at this level.
  bool SkipStatement() {
    // Groups are passed over whole, so a ";" inside braces does not end the statement.
    while (at_ < tokens_.size()) {
      if (Peek() == "(" ) {
        if (!SkipGroup("(", ")")) return false;
        continue;
      }
      if (Peek() == "{") {
        if (!SkipGroup("{", "}")) return false;
        continue;
      }
      if (tokens_[at_++].text == ";") {
        return true;
      }
    }
    return false;
  }

  // An array size: a constant integer expression of numbers (the
  // preprocessor has put in the macros' values).
  std::optional<int> ArraySize() {
    if (!Take("[")) {
      return 1;
    }
    // value is the sum finished so far and term the product still open, which gives "*" and "/"
    // their precedence. For [2*3+1] term goes 2, 6; the "+" moves 6 into value and term becomes 1;
    // the end adds them to 7.
    int64_t value = 0;
    int64_t term = 0;
    char op = '+';
    bool any = false;
    while (at_ < tokens_.size() && Peek() != "]") {
      const Token& token = tokens_[at_++];
      if (token.kind == Token::Kind::kNumber) {
        const int64_t n = std::strtoll(std::string(token.text).c_str(), nullptr, 0);
        if (op == '*') term *= n;
        else if (op == '/' && n) term /= n;
        else { value += term; term = op == '-' ? -n : n; }
        any = true;
      } else if (token.text == "+" || token.text == "-" || token.text == "*" || token.text == "/") {
        op = token.text[0];
      } else if (token.text != "(" && token.text != ")") {
        // A const's name: not read here.
        return std::nullopt;
      }
      if (term > 1 << 20 || term < -(1 << 20)) {
        return std::nullopt;
      }
    }
    value += term;
    // Empty brackets leave any false and are refused, as is a size outside 1..65536.
    if (!Take("]") || !any || value < 1 || value > 65536) {
      return std::nullopt;
    }
    return static_cast<int>(value);
  }

  // "name [n]" declarators after a type, up to ';'.
  bool Declarators(std::vector<std::pair<std::string, int>>& names) {
    while (true) {
      if (!IsName()) {
        return false;
      }
      std::string name(tokens_[at_++].text);
      std::optional<int> size = ArraySize();
      if (!size) {
        return false;
      }
      names.emplace_back(std::move(name), *size);
      if (Take("=")) {
        // An initializer: skipped to the next ',' or ';' at this level.
        int depth = 0;
        while (at_ < tokens_.size()) {
          const std::string_view t = Peek();
          if (depth == 0 && (t == "," || t == ";")) {
            break;
          }
          // Commas inside parentheses belong to the initializer: "a = f(1, 2), b;" declares a and
          // b.
          depth += t == "(" ? 1 : t == ")" ? -1 : 0;
          ++at_;
        }
      }
      if (Take(";")) {
        return true;
      }
      if (!Take(",")) {
        return false;
      }
    }
  }

  // A struct's members: "type name[n], name2;" lines.
  bool StructBody(std::vector<Member>& members) {
    if (!Take("{")) {
      return false;
    }
    while (!Take("}")) {
      if (at_ >= tokens_.size()) {
        return false;
      }
      while (IsPrecision(Peek()) || Peek() == "highp" || Peek() == "layout") {
        if (Take("layout")) {
          if (!SkipGroup("(", ")")) return false;
        } else {
          ++at_;
        }
      }
      if (!IsName()) {
        return false;
      }
      std::string type_name(tokens_[at_++].text);
      const TypeEntry* basic = TypeNamed(type_name);
      // A struct's name is stored after its body was read, so a member's type has to be declared
      // above the struct that uses it.
      if (!basic && !structs_.count(type_name)) {
        out_.log = "ERROR: 0:0: '" + type_name + "' : unknown type\n";
        return false;
      }
      std::vector<std::pair<std::string, int>> names;
      if (!Declarators(names)) {
        return false;
      }
      for (auto& [name, size] : names) {
        members.push_back({name, type_name, basic ? basic->type : 0, size});
      }
      if (members.size() > kMaxDeclarations) {
        return false;
      }
    }
    return true;
  }

  // Appends `name` of `type_name` (flattened when a struct) to `list`.
  bool Flatten(const std::string& name, const std::string& type_name, int array_size,
               int32_t location, std::vector<Declaration>& list, int depth = 0) {
    // Two bounds: arrays of structs inside arrays of structs multiply the entries, and the depth
    // limit stops long chains of nested types.
    if (list.size() > kMaxDeclarations || depth > 8) {
      return false;
    }
    if (const TypeEntry* basic = TypeNamed(type_name)) {
      list.push_back({name, basic->type, array_size, location});
      return true;
    }
    auto found = structs_.find(type_name);
    if (found == structs_.end()) {
      return false;
    }
    // With struct S { vec3 a; float b[2]; } and "uniform S s[2]" the list gets s[0].a, s[0].b,
    // s[1].a and s[1].b, the b entries with array size 2. Members get location -1; a variable of a
    // basic type keeps the location passed in.
    for (int element = 0; element < array_size; ++element) {
      const std::string prefix =
          array_size > 1 ? name + "[" + std::to_string(element) + "]" : name;
      for (const Member& member : found->second) {
        if (!Flatten(prefix + "." + member.name, member.type_name, member.array_size, -1, list,
                     depth + 1)) {
          return false;
        }
      }
    }
    return true;
  }

  // Starts at the "{", the block's name being read already. Members and layouts are appended in
  // pairs, so an index into one is good for the other, and a change here must keep them in step.
  bool UniformBlockDeclaration(const std::string& block_name, bool row_major) {
    std::vector<Member> members;
    if (!StructBody(members)) {
      return false;
    }
    std::string instance;
    // With an instance name the members are listed under the block's name: "uniform B { vec4 c; }
    // b;" gives "B.c". Without one the name is plain "c".
    if (IsName()) {
      instance = std::string(tokens_[at_++].text);
      if (!ArraySize()) {
        return false;
      }
    }
    if (!Take(";")) {
      return false;
    }
    UniformBlock block;
    block.name = block_name;
    // The next free byte. For { vec3 a; float b; float c[2]; } a goes to 0 and ends at 12, b to
    // 12, and c to 16 with a stride of 16, which ends at 48.
    uint32_t offset = 0;
    for (const Member& member : members) {
      const TypeEntry* basic = TypeNamed(member.type_name);
      if (!basic) {
        // A struct in a block: its members, each laid out as a vec4.
        std::vector<Declaration> flat;
        if (!Flatten(member.name, member.type_name, member.array_size, -1, flat)) {
          return false;
        }
        for (Declaration& d : flat) {
          offset = (offset + 15) / 16 * 16;
          block.layouts.push_back({static_cast<int32_t>(offset), -1, -1, row_major});
          offset += 16 * d.array_size;
          d.name = instance.empty() ? d.name : block_name + "." + d.name;
          block.members.push_back(d);
        }
        continue;
      }
      const Std140 layout = Std140Of(basic->type);
      const bool array = member.array_size > 1;
      uint32_t alignment = array ? 16 : layout.alignment;
      // Rounds up to the alignment: a vec3 after a float moves from 4 to (4 + 15) / 16 * 16 = 16.
      offset = (offset + alignment - 1) / alignment * alignment;
      // The strides stay -1 for a member that is no array or no matrix, and row_major is passed on
      // for matrices alone.
      BlockMemberLayout place{static_cast<int32_t>(offset), -1, -1, row_major && layout.columns};
      if (layout.columns) {
        place.matrix_stride = 16;
      }
      uint32_t size = layout.size;
      if (array) {
        // Array elements start on 16-byte steps, so float[2] has a stride of 16 and takes 32
        // bytes, and mat4[2] has a stride of 64 and takes 128.
        const uint32_t stride = (layout.size + 15) / 16 * 16;
        place.array_stride = static_cast<int32_t>(stride);
        size = stride * member.array_size;
      }
      offset += size;
      block.members.push_back({instance.empty() ? member.name : block_name + "." + member.name,
                               basic->type, member.array_size, -1});
      block.layouts.push_back(place);
    }
    // The block's size is a multiple of 16: members ending at byte 20 make it 32.
    block.data_size = (offset + 15) / 16 * 16;
    out_.blocks.push_back(std::move(block));
    return true;
  }

  // Reads one global declaration, up to its ";" or the end of a function's body. Qualifiers are
  // gathered first, in whatever order they come, and the type that follows decides between struct,
  // block, function and variables.
  bool Statement() {
    if (Take(";")) {
      return true;
    }
    if (Take("precision")) {
      return SkipStatement();
    }
    // Qualifiers.
    int32_t location = -1;
    bool row_major = false;
    std::string_view storage;
    bool invariant_only = false;
    while (true) {
      const std::string_view word = Peek();
      if (word == "layout") {
        ++at_;
        if (!Take("(")) {
          return false;
        }
        while (!Take(")")) {
          if (!IsName()) {
            return false;
          }
          const std::string_view key = tokens_[at_++].text;
          // A key with a value must have a number. Apart from location and row_major, keys are
          // read and ignored, such as std140.
          if (Take("=")) {
            if (at_ >= tokens_.size() || tokens_[at_].kind != Token::Kind::kNumber) {
              return false;
            }
            const long n = std::strtol(std::string(tokens_[at_++].text).c_str(), nullptr, 0);
            if (key == "location") {
              if (n < 0 || n > 1024) {
                return false;
              }
              location = static_cast<int32_t>(n);
            }
          } else if (key == "row_major") {
            row_major = true;
          }
          Take(",");
        }
        continue;
      }
      if (word == "attribute" || word == "varying" || word == "uniform" || word == "in" ||
          word == "out" || word == "const" || word == "inout") {
        storage = word;
        ++at_;
        continue;
      }
      // Tells "invariant gl_Position;", which redeclares a name, from "invariant varying vec4 v;",
      // where the third token is the type.
      if (word == "invariant" && Peek(2) == ";") {
        invariant_only = true;
      }
      if (word == "centroid" || word == "flat" || word == "smooth" || word == "invariant" ||
          IsPrecision(word)) {
        ++at_;
        continue;
      }
      break;
    }
    if (invariant_only) {
      return SkipStatement();
    }
    if (Take("struct")) {
      std::string name;
      if (IsName()) {
        name = std::string(tokens_[at_++].text);
      }
      std::vector<Member> members;
      if (!StructBody(members)) {
        return false;
      }
      if (!name.empty()) {
        // Stored before the declarators are read, because a variable declared along with the
        // struct is flattened through this entry.
        structs_[name] = members;
      }
      if (Take(";")) {
        return true;
      }
      std::vector<std::pair<std::string, int>> names;
      if (!Declarators(names)) {
        return false;
      }
      if (storage == "uniform" && !name.empty()) {
        for (auto& [variable, size] : names) {
          if (!Flatten(variable, name, size, -1, out_.uniforms)) {
            return false;
          }
        }
      }
      return true;
    }
    if (!IsName()) {
      return false;
    }
    std::string type_name(tokens_[at_++].text);
    // Must come before the type check below, since a block's name is not a type and would be
    // reported as unknown.
    if (storage == "uniform" && Peek() == "{") {
      return UniformBlockDeclaration(type_name, row_major);
    }
    const TypeEntry* basic = TypeNamed(type_name);
    if (!basic && type_name != "void" && !structs_.count(type_name)) {
      out_.log = "ERROR: 0:0: '" + type_name + "' : unknown type\n";
      return false;
    }
    // A function: its prototype or its body, skipped.
    if (IsName() && Peek(1) == "(") {
      // The body of main() is skipped here like the others; MainParser reads it separately from
      // the same tokens.
      ++at_;
      if (!SkipGroup("(", ")")) {
        return false;
      }
      if (Take(";")) {
        return true;
      }
      return Peek() == "{" && SkipGroup("{", "}");
    }
    std::vector<std::pair<std::string, int>> names;
    if (!Declarators(names)) {
      return false;
    }
    for (auto& [name, size] : names) {
      if (name.starts_with("gl_") || name.starts_with("webgl_") || name.starts_with("_webgl_")) {
        out_.log = "ERROR: 0:0: '" + name + "' : reserved name\n";
        return false;
      }
      // The same word means different lists by stage: "in" is an attribute in a vertex shader and
      // an input in a fragment shader. Constants and plain globals leave this null, so they are
      // checked for a known type and then dropped.
      std::vector<Declaration>* list = nullptr;
      if (storage == "uniform") {
        list = &out_.uniforms;
      } else if (vertex_ && (storage == "attribute" || storage == "in")) {
        list = &out_.attributes;
      } else if (vertex_ && (storage == "varying" || storage == "out")) {
        list = &out_.varyings;
      } else if (!vertex_ && (storage == "varying" || storage == "in")) {
        list = &out_.inputs;
      } else if (!vertex_ && storage == "out") {
        list = &out_.outputs;
      }
      if (list && !Flatten(name, type_name, size, location, *list)) {
        return false;
      }
    }
    return true;
  }

  const bool vertex_;
  const std::vector<Token>& tokens_;
  CompiledShader& out_;
  size_t at_ = 0;
  std::map<std::string, std::vector<Member>> structs_;
};

// --- Values ---------------------------------------------------------------

using Unary = double (*)(double);
using Binary = double (*)(double, double);

double Fract(double x) {
  // Not negative for negative input either: -0.25 - (-1) gives 0.75.
  return x - std::floor(x);
}
double Sign(double x) {
  // Returning x in the last case keeps zero as zero and lets NaN through.
  return x > 0 ? 1 : x < 0 ? -1 : x;
}
double Mod(double x, double y) {
  // The result takes the sign of y: Mod(-1, 3) is -1 - 3 * (-1) = 2, where std::fmod would give
  // -1.
  return x - y * std::floor(x / y);
}
double Step(double edge, double x) {
  // At the edge itself the result is 1.
  return x < edge ? 0 : 1;
}
// A plain function, as the tables below need one address of a fixed signature and std::min is an
// overloaded template.
double Min(double a, double b) {
  return std::min(a, b);
}
double Max(double a, double b) {
  return std::max(a, b);
}
double Add(double a, double b) {
  return a + b;
}
double Subtract(double a, double b) {
  return a - b;
}
// The address is also a marker: Combine compares its operator with it to choose the matrix
// product, so matrix multiplication has to be passed as this very function.
double Multiply(double a, double b) {
  return a * b;
}
double Divide(double a, double b) {
  return a / b;
}
double Sin(double x) {
  return std::sin(x);
}
double Cos(double x) {
  return std::cos(x);
}
double Tan(double x) {
  return std::tan(x);
}
double Abs(double x) {
  return std::fabs(x);
}
double Sqrt(double x) {
  return std::sqrt(x);
}
double Exp(double x) {
  return std::exp(x);
}
double Log(double x) {
  return std::log(x);
}
double Floor(double x) {
  return std::floor(x);
}
double Ceil(double x) {
  return std::ceil(x);
}
double Pow(double x, double y) {
  return std::pow(x, y);
}

struct UnaryEntry {
  std::string_view name;
  Unary f;
};
constexpr UnaryEntry kUnary[] = {{"sin", &Sin},   {"cos", &Cos},     {"tan", &Tan},
                                 {"abs", &Abs},   {"sqrt", &Sqrt},   {"exp", &Exp},
                                 {"log", &Log},   {"floor", &Floor}, {"ceil", &Ceil},
                                 {"sign", &Sign}, {"fract", &Fract}};
struct BinaryEntry {
  std::string_view name;
  Binary f;
};
// Evaluated through Combine, so a single number is spread over a vector: max(v, 0.0) works on each
// component.
constexpr BinaryEntry kBinary[] = {
    {"pow", &Pow}, {"min", &Min}, {"max", &Max}, {"mod", &Mod}, {"step", &Step}};

// Component-wise `a op b`, a float taken for every component; false for
// vectors of two sizes.
double Multiply(double a, double b);

// `a * b` where a matrix is one of them (and neither is a number): the
// linear algebra product, GLSL's (a vector on the left is a row).
bool MatrixProduct(const Value& a, const Value& b, Value& out) {
  // Matrices are square and stored by columns: column c, row r is v[c * n + r]. The product is
  // built in a local because out may be one of the operands, as in a compound assignment.
  Value result;
  if (a.columns && b.columns) {
    const int n = a.columns;
    if (b.columns != n) {
      return false;
    }
    result.size = n * n;
    result.columns = n;
    for (int c = 0; c < n; ++c) {
      for (int r = 0; r < n; ++r) {
        double sum = 0;
        for (int k = 0; k < n; ++k) {
          sum += a.v[k * n + r] * b.v[c * n + k];
        }
        result.v[c * n + r] = sum;
      }
    }
  } else if (a.columns) {
    // For columns (1, 2) and (3, 4) times the vector (5, 6): 1 * 5 + 3 * 6 = 23 and 2 * 5 + 4 * 6
    // = 34.
    const int n = a.columns;
    if (b.size != n) {
      return false;
    }
    result.size = n;
    for (int r = 0; r < n; ++r) {
      double sum = 0;
      for (int c = 0; c < n; ++c) {
        sum += a.v[c * n + r] * b.v[c];
      }
      result.v[r] = sum;
    }
  } else {
    // The same matrix with (5, 6) on the left: 5 * 1 + 6 * 2 = 17 and 5 * 3 + 6 * 4 = 39.
    const int n = b.columns;
    if (a.size != n) {
      return false;
    }
    result.size = n;
    for (int c = 0; c < n; ++c) {
      double sum = 0;
      for (int r = 0; r < n; ++r) {
        sum += a.v[r] * b.v[c * n + r];
      }
      result.v[c] = sum;
    }
  }
  out = result;
  return true;
}

// Applies an operator to two values. Callers pass one object as operand and as out, so out is
// written last, from a finished local. A number with a matrix is combined component by component,
// for "*" too.
bool Combine(const Value& a, const Value& b, Binary op, Value& out) {
  if ((a.columns || b.columns) && a.size != 1 && b.size != 1) {
    if (op == &Multiply) {
      return MatrixProduct(a, b, out);
    }
    // Component-wise only between matrices of one shape.
    if (a.columns != b.columns) {
      // Without this a mat2 and a vec4 would pass the size test below, as both hold 4 numbers.
      return false;
    }
  }
  if (a.size != 1 && b.size != 1 && a.size != b.size) {
    return false;
  }
  const int size = std::max(a.size, b.size);
  Value result;
  result.size = size;
  result.columns = std::max(a.columns, b.columns);
  for (int i = 0; i < size; ++i) {
    // A value of size 1 is read again for each component: (1, 2, 3) * 2 gives (2, 4, 6).
    result.v[i] = op(a.v[a.size == 1 ? 0 : i], b.v[b.size == 1 ? 0 : i]);
  }
  out = result;
  return true;
}

// 0 for other names. The boolean, integer vector and matrix types are among them, so main() code
// that declares or constructs those is outside what MainParser reads.
int VectorSizeNamed(std::string_view name) {
  if (name == "float" || name == "int") {
    return 1;
  }
  if (name == "vec2") {
    return 2;
  }
  if (name == "vec3") {
    return 3;
  }
  if (name == "vec4") {
    return 4;
  }
  return 0;
}

// The position, colour and texture letters name the same four lanes; -1 for other characters.
int SwizzleIndex(char c) {
  switch (c) {
    case 'x': case 'r': case 's': return 0;
    case 'y': case 'g': case 't': return 1;
    case 'z': case 'b': case 'p': return 2;
    case 'w': case 'a': case 'q': return 3;
    default: return -1;
  }
}

}  // namespace

// --- Code -----------------------------------------------------------------

struct ShaderCode::Node {
  enum class Op {
    kNumber, kName, kConstruct, kUnary, kBinary, kClamp, kMix, kDot, kLength, kNormalize,
    kSwizzle, kNegate, kTexture,
  };
  Op op = Op::kNumber;
  double number = 0;
  // kName: the index into the names, which is the variable's index in the environment as well.
  int slot = -1;
  int size = 0;  // kConstruct: the vector's; kSwizzle: the lanes'
  int lanes[4] = {0, 0, 0, 0};
  Unary unary = nullptr;
  Binary binary = nullptr;
  // Indices into the node list. Children are pushed before their parent, so they are smaller than
  // the parent's own index.
  std::vector<int> children;
  // The height of the tree below and including this node, worked out by MainParser::Push.
  int depth = 1;
};

struct ShaderCode::Statement {
  int slot = -1;
  int lane = -1;       // one component assigned, or -1 for the whole value
  Binary op = nullptr;  // null for '=', else the compound assignment's
  int declared = 0;    // a declaration's vector size, 0 when none
  // The index of the node at the root of the right-hand side.
  int value = -1;
};

namespace {

// Works out one node by evaluating its children first. The recursion is no deeper than the tree,
// which Push limits to kMaxNodeDepth. False means no value could be had, and it travels up to end
// the whole run.
bool Evaluate(const std::vector<ShaderCode::Node>& nodes, int index, const std::vector<Value>& env,
              const std::vector<uint8_t>& defined, const TextureLookup* textures, Value& out) {
  using Op = ShaderCode::Node::Op;
  const ShaderCode::Node& node = nodes[index];
  Value a, b, c;
  const auto child = [&](size_t i, Value& value) {
    return Evaluate(nodes, node.children[i], env, defined, textures, value);
  };
  switch (node.op) {
    case Op::kTexture: {
      // The sampler's value is its unit; the coordinates a vec2.
      if (!textures || !child(0, a) || a.size != 1 || !child(1, b) || b.size != 2) {
        return false;
      }
      Value sampled;
      sampled.size = 4;
      if (!textures->Sample(static_cast<int>(a.v[0]), b.v[0], b.v[1], sampled.v)) {
        return false;
      }
      out = sampled;
      return true;
    }
    case Op::kNumber:
      out = Value{};
      out.v[0] = node.number;
      return true;
    case Op::kName:
      // Reading a variable that has no value yet ends the run instead of giving zero.
      if (!defined[node.slot]) {
        return false;
      }
      out = env[node.slot];
      return true;
    case Op::kConstruct: {
      Value made;
      made.size = node.size;
      if (node.children.size() == 1) {
        if (!child(0, a)) {
          return false;
        }
        // vec3(2.0) fills the three lanes with 2, and float(v) takes the first component of v.
        if (node.size == 1 || a.size == 1) {
          for (int i = 0; i < node.size; ++i) {
            made.v[i] = a.v[0];
          }
          out = made;
          return true;
        }
      }
      int k = 0;
      for (size_t n = 0; n < node.children.size(); ++n) {
        if (!child(n, a)) {
          return false;
        }
        // Components are strung together until the vector is full: vec4(v.xy, 0.0, 1.0) takes 2 +
        // 1 + 1. What does not fit is dropped, so vec2 of a vec3 keeps its first two.
        for (int i = 0; i < a.size && k < node.size; ++i) {
          made.v[k++] = a.v[i];
        }
      }
      // Too few components fail: vec4 of a vec3 stops at 3.
      if (k != node.size) {
        return false;
      }
      out = made;
      return true;
    }
    case Op::kUnary:
      if (!child(0, a) || a.columns) {
        return false;
      }
      for (int i = 0; i < a.size; ++i) {
        a.v[i] = node.unary(a.v[i]);
      }
      out = a;
      return true;
    case Op::kBinary:
      return child(0, a) && child(1, b) && Combine(a, b, node.binary, out);
    case Op::kNegate:
      if (!child(0, a)) {
        return false;
      }
      for (int i = 0; i < a.size; ++i) {
        a.v[i] = -a.v[i];
      }
      out = a;
      return true;
    case Op::kClamp:
      // The lower bound is applied before the upper one, so the upper wins if they cross. Either
      // may be a number spread over a vector.
      return child(0, a) && child(1, b) && child(2, c) && Combine(a, b, &Max, a) &&
             Combine(a, c, &Min, out);
    case Op::kMix: {
      // a + (b - a) * t
      Value d;
      // For mix(2.0, 6.0, 0.25): d is 4, then 1, and the result 3.
      return child(0, a) && child(1, b) && child(2, c) && Combine(b, a, &Subtract, d) &&
             Combine(d, c, &Multiply, d) && Combine(a, d, &Add, out);
    }
    case Op::kDot:
    case Op::kLength:
    case Op::kNormalize: {
      if (!child(0, a) || a.columns) {
        return false;
      }
      // For length and normalize the second factor is the value itself, so the sum below is the
      // squared length; dot replaces it with its second argument.
      b = a;
      if (node.op == Op::kDot && (!child(1, b) || b.columns)) {
        return false;
      }
      Value product;
      if (!Combine(a, b, &Multiply, product)) {
        return false;
      }
      double sum = 0;
      for (int i = 0; i < product.size; ++i) {
        sum += product.v[i];
      }
      if (node.op == Op::kNormalize) {
        const double length = std::sqrt(sum);
        // A zero vector has length 0, so its components become 0 / 0, which is NaN.
        for (int i = 0; i < a.size; ++i) {
          a.v[i] /= length;
        }
        out = a;
        return true;
      }
      out = Value{};
      out.v[0] = node.op == Op::kDot ? sum : std::sqrt(sum);
      return true;
    }
    case Op::kSwizzle: {
      // A plain number has no lanes to pick from, so x.x on a float fails.
      if (!child(0, a) || a.size == 1 || a.columns) {
        return false;
      }
      Value picked;
      picked.size = node.size;
      for (int i = 0; i < node.size; ++i) {
        // The size is known at run time, not while parsing: v.z on a vec2 parses and fails here, 2
        // being no lane of 2.
        if (node.lanes[i] >= a.size) {
          return false;
        }
        picked.v[i] = a.v[node.lanes[i]];
      }
      out = picked;
      return true;
    }
  }
  return false;
}

}  // namespace

// main()'s statements, read by recursive descent over the tokens (the
// depth of nested expressions bounded).
class MainParser {
 public:
  // Names and nodes go into code as they are read, so a failed Parse leaves it half built and the
  // caller has to discard it.
  MainParser(const std::vector<Token>& tokens, ShaderCode& code) : tokens_(tokens), code_(code) {}

  // From the token after main's '{' to its '}'; false when something is
  // outside the subset.
  bool Parse(size_t at) {
    at_ = at;
    // The statements read here contain no braces, so the first "}" is the one that closes main().
    // A branch, a loop or a return makes Statement fail.
    while (Peek() != "}") {
      if (at_ >= tokens_.size() || !Statement()) {
        return false;
      }
    }
    return true;
  }

 private:
  using Node = ShaderCode::Node;
  using Op = ShaderCode::Node::Op;

  std::string_view Peek() const { return at_ < tokens_.size() ? tokens_[at_].text : ""; }
  bool Take(std::string_view text) {
    if (Peek() != text) {
      return false;
    }
    ++at_;
    return true;
  }
  // Finds the name or adds it. Indices do not shift afterwards, so they can be stored in nodes and
  // statements and used for the environment.
  int Slot(std::string_view name) {
    for (size_t i = 0; i < code_.names_.size(); ++i) {
      if (code_.names_[i] == name) {
        return static_cast<int>(i);
      }
    }
    code_.names_.emplace_back(name);
    return static_cast<int>(code_.names_.size() - 1);
  }
  // The node's index, or -1 past the depth the evaluator may recurse to
  // (a chain of 10^5 additions is that deep too).
  int Push(Node node) {
    for (int child : node.children) {
      node.depth = std::max(node.depth, code_.nodes_[child].depth + 1);
    }
    // A sum hangs to the left and grows by one level with each operator: 255 additions of plain
    // numbers are 256 deep and pass, one more is refused.
    if (node.depth > kMaxNodeDepth) {
      return -1;
    }
    code_.nodes_.push_back(std::move(node));
    return static_cast<int>(code_.nodes_.size() - 1);
  }

  // Reads an optional precision and type, a name with an optional lane, an assignment operator, an
  // expression and ";". A declaration without an initializer does not fit this form.
  bool Statement() {
    ShaderCode::Statement statement;
    if (IsPrecision(Peek())) {
      ++at_;
    }
    if (const int size = VectorSizeNamed(Peek())) {
      statement.declared = size;
      ++at_;
    }
    if (at_ >= tokens_.size() || tokens_[at_].kind != Token::Kind::kName) {
      return false;
    }
    statement.slot = Slot(tokens_[at_++].text);
    if (Take(".")) {
      // One letter can be assigned, as in "v.x = 1.0"; a target like "v.xy" is outside the subset.
      if (at_ >= tokens_.size() || tokens_[at_].text.size() != 1) {
        return false;
      }
      statement.lane = SwizzleIndex(tokens_[at_++].text[0]);
      if (statement.lane < 0) {
        return false;
      }
    }
    const std::string_view op = Peek();
    ++at_;
    if (op == "+=") {
      statement.op = &Add;
    } else if (op == "-=") {
      statement.op = &Subtract;
    } else if (op == "*=") {
      statement.op = &Multiply;
    } else if (op == "/=") {
      statement.op = &Divide;
    } else if (op != "=") {
      return false;
    }
    statement.value = Expression(0);
    if (statement.value < 0 || !Take(";")) {
      return false;
    }
    code_.statements_.push_back(statement);
    return true;
  }

  // Sums of products of unary terms.
  int Expression(int depth) {
    // Bounds the parser's own recursion. The node limit in Push would not, since parentheses and
    // unary plus nest without making nodes.
    if (depth > kMaxExpressionDepth) {
      return -1;
    }
    int left = Term(depth);
    // Building on the left operand makes a - b - c into (a - b) - c.
    while (left >= 0 && (Peek() == "+" || Peek() == "-")) {
      const Binary op = Peek() == "+" ? &Add : &Subtract;
      ++at_;
      const int right = Term(depth);
      if (right < 0) {
        return -1;
      }
      Node node;
      node.op = Op::kBinary;
      node.binary = op;
      node.children = {left, right};
      left = AddNode(std::move(node));
    }
    return left;
  }
  int AddNode(Node node) { return Push(std::move(node)); }
  // Same shape one level tighter, so in a + b * c the product is already a single node when
  // Expression sees it.
  int Term(int depth) {
    int left = Unary(depth);
    while (left >= 0 && (Peek() == "*" || Peek() == "/")) {
      const Binary op = Peek() == "*" ? &Multiply : &Divide;
      ++at_;
      const int right = Unary(depth);
      if (right < 0) {
        return -1;
      }
      Node node;
      node.op = Op::kBinary;
      node.binary = op;
      node.children = {left, right};
      left = AddNode(std::move(node));
    }
    return left;
  }
  int Unary(int depth) {
    if (depth > kMaxExpressionDepth) {
      return -1;
    }
    // The operand is read down to its lanes first, so -v.x negates v.x.
    if (Take("-")) {
      const int inner = Unary(depth + 1);
      if (inner < 0) {
        return -1;
      }
      Node node;
      node.op = Op::kNegate;
      node.children = {inner};
      return AddNode(std::move(node));
    }
    if (Take("+")) {
      return Unary(depth + 1);
    }
    return Postfix(depth);
  }
  int Postfix(int depth) {
    int value = Primary(depth);
    while (value >= 0 && Take(".")) {
      // A node has room for four lanes, so longer names after the dot are refused before they are
      // written.
      if (at_ >= tokens_.size() || tokens_[at_].kind != Token::Kind::kName ||
          tokens_[at_].text.size() > 4) {
        return -1;
      }
      const std::string_view letters = tokens_[at_++].text;
      Node node;
      node.op = Op::kSwizzle;
      node.size = static_cast<int>(letters.size());
      for (size_t i = 0; i < letters.size(); ++i) {
        node.lanes[i] = SwizzleIndex(letters[i]);
        if (node.lanes[i] < 0) {
          return -1;
        }
      }
      node.children = {value};
      // The result is the operand of a further dot, so v.xyz.x chains two nodes.
      value = AddNode(std::move(node));
    }
    return value;
  }
  int Primary(int depth) {
    if (at_ >= tokens_.size()) {
      return -1;
    }
    const Token token = tokens_[at_++];
    if (token.kind == Token::Kind::kNumber) {
      Node node;
      node.op = Op::kNumber;
      node.number = std::strtod(std::string(token.text).c_str(), nullptr);
      return AddNode(std::move(node));
    }
    if (token.text == "(") {
      const int inner = Expression(depth + 1);
      return inner >= 0 && Take(")") ? inner : -1;
    }
    if (token.kind != Token::Kind::kName) {
      return -1;
    }
    // Without a parenthesis it is a variable. It gets a slot even if main() does not assign it,
    // which is how a uniform or an attribute enters the code.
    if (!Take("(")) {
      Node node;
      node.op = Op::kName;
      node.slot = Slot(token.text);
      return AddNode(std::move(node));
    }
    std::vector<int> arguments;
    if (Peek() != ")") {
      do {
        const int argument = Expression(depth + 1);
        if (argument < 0) {
          return -1;
        }
        arguments.push_back(argument);
      } while (Take(","));
    }
    if (!Take(")")) {
      return -1;
    }
    Node node;
    node.children = arguments;
    const std::string_view name = token.text;
    const size_t count = arguments.size();
    // A constructor without arguments is not taken here and fails at the end of the list.
    if (const int size = VectorSizeNamed(name); size && count >= 1) {
      node.op = Op::kConstruct;
      node.size = size;
      return AddNode(std::move(node));
    }
    for (const UnaryEntry& entry : kUnary) {
      if (entry.name == name && count == 1) {
        node.op = Op::kUnary;
        node.unary = entry.f;
        return AddNode(std::move(node));
      }
    }
    for (const BinaryEntry& entry : kBinary) {
      if (entry.name == name && count == 2) {
        node.op = Op::kBinary;
        node.binary = entry.f;
        return AddNode(std::move(node));
      }
    }
    if ((name == "texture2D" || name == "texture") && count == 2) {
      node.op = Op::kTexture;
      // Noted while parsing, so it is known before the code is first run.
      code_.samples_textures_ = true;
      return AddNode(std::move(node));
    }
    if (name == "clamp" && count == 3) {
      node.op = Op::kClamp;
    } else if (name == "mix" && count == 3) {
      node.op = Op::kMix;
    } else if (name == "dot" && count == 2) {
      node.op = Op::kDot;
    } else if (name == "length" && count == 1) {
      node.op = Op::kLength;
    } else if (name == "normalize" && count == 1) {
      node.op = Op::kNormalize;
    } else {
      // Functions the shader defines itself, other built-ins, and a wrong number of arguments.
      return -1;
    }
    return AddNode(std::move(node));
  }

  const std::vector<Token>& tokens_;
  ShaderCode& code_;
  size_t at_ = 0;
};

// The constructor and destructor are defined here because the node and statement lists hold types
// that are complete only in this file.
ShaderCode::ShaderCode() = default;
ShaderCode::~ShaderCode() = default;

// Looks up without adding, so -1 tells the caller that main() does not mention the name.
int ShaderCode::SlotOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Both vectors need an entry for each name slot, with the inputs filled in and marked defined
// beforehand. Assignments are made in place as the statements run, so after a false return the
// earlier ones remain.
bool ShaderCode::Run(std::vector<Value>& env, std::vector<uint8_t>& defined,
                     const TextureLookup* textures) const {
  for (const Statement& statement : statements_) {
    Value value;
    if (!Evaluate(nodes_, statement.value, env, defined, textures, value)) {
      return false;
    }
    Value& target = env[statement.slot];
    if (statement.op) {
      if (!defined[statement.slot]) {
        return false;
      }
      Value old = target;
      // A compound assignment to one lane combines that lane alone. With v = (1, 2, 3), "v.y *=
      // 4.0" reduces old to 2, makes value 8, and the lane assignment below stores it.
      if (statement.lane >= 0) {
        if (statement.lane >= old.size) {
          return false;
        }
        old.size = 1;
        old.v[0] = target.v[statement.lane];
      }
      if (!Combine(old, value, statement.op, value)) {
        return false;
      }
    }
    if (statement.lane >= 0) {
      // Writing one lane needs a variable that already has a value and that lane, and a single
      // number to put there.
      if (!defined[statement.slot] || target.size <= statement.lane || value.size != 1) {
        return false;
      }
      target.v[statement.lane] = value.v[0];
      continue;
    }
    // A number is not spread in a declaration: "vec3 a = 1.0" fails, "vec3 a = vec3(1.0)" is
    // accepted.
    if (statement.declared && value.size != statement.declared) {
      return false;
    }
    target = value;
    defined[statement.slot] = 1;
  }
  return true;
}

std::optional<std::string> PreprocessShader(std::string_view source, int* version,
                                            std::string* error) {
  *version = 100;
  // The stripped copy lives until Run has returned, and the result owns its text, so no view is
  // left hanging.
  return Preprocessor(100).Run(WithoutComments(source), version, error);
}

CompiledShader CompileShaderSource(uint32_t shader_type, std::string_view source,
                                   int max_version) {
  CompiledShader out;
  // Checked before the source is copied or scanned.
  if (source.size() > kMaxShaderSourceBytes) {
    out.log = "ERROR: 0:0: the shader is too long\n";
    return out;
  }
  std::string error;
  std::optional<std::string> text = PreprocessShader(source, &out.version, &error);
  if (!text) {
    out.log = "ERROR: 0:" + error + "\n";
    return out;
  }
  if (out.version > max_version) {
    out.log = "ERROR: 0:1: '" + std::to_string(out.version) +
              "' : this context takes no such #version\n";
    return out;
  }
  // The tokens point into *text, which must stay unchanged until both readers below are done.
  std::optional<std::vector<Token>> tokens = Tokenize(*text);
  // "void main ( [void] ) {"
  size_t body = 0;
  if (tokens) {
    const std::vector<Token>& t = *tokens;
    // A prototype "void main();" is passed over, because the "{" has to follow. body is the index
    // after that brace, so it is at least 5 and 0 can stand for not found.
    for (size_t i = 0; i + 3 < t.size(); ++i) {
      if (t[i].text != "void" || t[i + 1].text != "main" || t[i + 2].text != "(") {
        continue;
      }
      size_t at = i + 3;
      if (at < t.size() && t[at].text == "void") {
        ++at;
      }
      if (at + 1 < t.size() && t[at].text == ")" && t[at + 1].text == "{") {
        body = at + 2;
        break;
      }
    }
  }
  // Also reached when Tokenize met a character it does not accept, since there are no tokens to
  // search then.
  if (!body) {
    out.log = "ERROR: 0:1: 'main' : function not found\n";
    return out;
  }
  if (!DeclarationReader(shader_type, *tokens, out).Read()) {
    return out;
  }
  // Set before main() is parsed: a shader whose main() is outside the subset counts as compiled,
  // and its code stays null.
  out.compiled = true;
  auto code = std::make_unique<ShaderCode>();
  if (MainParser(*tokens, *code).Parse(body)) {
    out.code = std::move(code);
  }
  return out;
}

// 0 for an unknown code as well as for types with no Value form, such as matrices and samplers.
int ComponentsOf(uint32_t type) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.type == type) {
      return entry.components;
    }
  }
  return 0;
}

// Counts a matrix in full: 16 for mat4, where ComponentsOf gives 0.
int UniformComponentsOf(uint32_t type) {
  return VectorComponentsOf(type);
}

std::string_view TypeName(uint32_t type) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.type == type) {
      return entry.name;
    }
  }
  return "";
}

}  // namespace content::gl
