#include "renderer/frame/webgl_shader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
};
constexpr TypeEntry kTypes[] = {
    {"float", 0x1406, 1}, {"vec2", 0x8B50, 2},  {"vec3", 0x8B51, 3},      {"vec4", 0x8B52, 4},
    {"int", 0x1404, 1},   {"ivec2", 0x8B53, 2}, {"ivec3", 0x8B54, 3},     {"ivec4", 0x8B55, 4},
    {"bool", 0x8B56, 0},  {"bvec2", 0x8B57, 0}, {"bvec3", 0x8B58, 0},     {"bvec4", 0x8B59, 0},
    {"mat2", 0x8B5A, 0},  {"mat3", 0x8B5B, 0},  {"mat4", 0x8B5C, 0},      {"sampler2D", 0x8B5E, 0},
    {"samplerCube", 0x8B60, 0},
};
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

// --- Tokens ---------------------------------------------------------------

struct Token {
  enum class Kind { kNumber, kName, kOp };
  Kind kind;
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
        break;
      }
      out += ' ';
      i = end + 2;
    } else if (source.compare(i, 2, "//") == 0) {
      const size_t end = source.find('\n', i + 2);
      if (end == std::string_view::npos) {
        break;
      }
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

// --- Declarations ---------------------------------------------------------

// "qualifier [precision] type name [\[n\]] ;" at any depth (a function's
// "in" parameter is followed by no ';', so it is not one).
void ReadDeclarations(uint32_t shader_type, const std::vector<Token>& tokens,
                      CompiledShader& out) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view qualifier = tokens[i].text;
    if (tokens[i].kind != Token::Kind::kName ||
        (qualifier != "attribute" && qualifier != "in" && qualifier != "uniform" &&
         qualifier != "varying" && qualifier != "out")) {
      continue;
    }
    size_t at = i + 1;
    if (at < tokens.size() && IsPrecision(tokens[at].text)) {
      ++at;
    }
    if (at + 2 >= tokens.size()) {
      break;
    }
    const TypeEntry* type = TypeNamed(tokens[at].text);
    const Token& name = tokens[at + 1];
    if (!type || name.kind != Token::Kind::kName) {
      continue;
    }
    at += 2;
    int array_size = 1;
    if (tokens[at].text == "[") {
      if (at + 3 >= tokens.size() || tokens[at + 1].kind != Token::Kind::kNumber ||
          tokens[at + 2].text != "]") {
        continue;
      }
      array_size = std::clamp(std::atoi(std::string(tokens[at + 1].text).c_str()), 1, 4096);
      at += 3;
    }
    if (tokens[at].text != ";") {
      continue;
    }
    Declaration declaration{std::string(name.text), type->type, array_size};
    const bool vertex = shader_type == kVertexShader;
    if (qualifier == "uniform") {
      out.uniforms.push_back(std::move(declaration));
    } else if (vertex && (qualifier == "attribute" || qualifier == "in")) {
      out.attributes.push_back(std::move(declaration));
    } else if (vertex && (qualifier == "varying" || qualifier == "out")) {
      if (type->components > 0) {
        out.varyings.push_back(std::move(declaration));
      }
    } else if (!vertex && qualifier == "out" && type->type == 0x8B52) {
      out.outputs.push_back(std::move(declaration));
    }
  }
}

// --- Values ---------------------------------------------------------------

using Unary = double (*)(double);
using Binary = double (*)(double, double);

double Fract(double x) {
  return x - std::floor(x);
}
double Sign(double x) {
  return x > 0 ? 1 : x < 0 ? -1 : x;
}
double Mod(double x, double y) {
  return x - y * std::floor(x / y);
}
double Step(double edge, double x) {
  return x < edge ? 0 : 1;
}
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
constexpr BinaryEntry kBinary[] = {
    {"pow", &Pow}, {"min", &Min}, {"max", &Max}, {"mod", &Mod}, {"step", &Step}};

// Component-wise `a op b`, a float taken for every component; false for
// vectors of two sizes.
bool Combine(const Value& a, const Value& b, Binary op, Value& out) {
  if (a.size != 1 && b.size != 1 && a.size != b.size) {
    return false;
  }
  const int size = std::max(a.size, b.size);
  Value result;
  result.size = size;
  for (int i = 0; i < size; ++i) {
    result.v[i] = op(a.v[a.size == 1 ? 0 : i], b.v[b.size == 1 ? 0 : i]);
  }
  out = result;
  return true;
}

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
    kSwizzle, kNegate,
  };
  Op op = Op::kNumber;
  double number = 0;
  int slot = -1;
  int size = 0;  // kConstruct: the vector's; kSwizzle: the lanes'
  int lanes[4] = {0, 0, 0, 0};
  Unary unary = nullptr;
  Binary binary = nullptr;
  std::vector<int> children;
  int depth = 1;
};

struct ShaderCode::Statement {
  int slot = -1;
  int lane = -1;       // one component assigned, or -1 for the whole value
  Binary op = nullptr;  // null for '=', else the compound assignment's
  int declared = 0;    // a declaration's vector size, 0 when none
  int value = -1;
};

namespace {

bool Evaluate(const std::vector<ShaderCode::Node>& nodes, int index, const std::vector<Value>& env,
              const std::vector<uint8_t>& defined, Value& out) {
  using Op = ShaderCode::Node::Op;
  const ShaderCode::Node& node = nodes[index];
  Value a, b, c;
  const auto child = [&](size_t i, Value& value) {
    return Evaluate(nodes, node.children[i], env, defined, value);
  };
  switch (node.op) {
    case Op::kNumber:
      out = Value{};
      out.v[0] = node.number;
      return true;
    case Op::kName:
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
        for (int i = 0; i < a.size && k < node.size; ++i) {
          made.v[k++] = a.v[i];
        }
      }
      if (k != node.size) {
        return false;
      }
      out = made;
      return true;
    }
    case Op::kUnary:
      if (!child(0, a)) {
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
      return child(0, a) && child(1, b) && child(2, c) && Combine(a, b, &Max, a) &&
             Combine(a, c, &Min, out);
    case Op::kMix: {
      // a + (b - a) * t
      Value d;
      return child(0, a) && child(1, b) && child(2, c) && Combine(b, a, &Subtract, d) &&
             Combine(d, c, &Multiply, d) && Combine(a, d, &Add, out);
    }
    case Op::kDot:
    case Op::kLength:
    case Op::kNormalize: {
      if (!child(0, a)) {
        return false;
      }
      b = a;
      if (node.op == Op::kDot && !child(1, b)) {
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
      if (!child(0, a) || a.size == 1) {
        return false;
      }
      Value picked;
      picked.size = node.size;
      for (int i = 0; i < node.size; ++i) {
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
  MainParser(const std::vector<Token>& tokens, ShaderCode& code) : tokens_(tokens), code_(code) {}

  // From the token after main's '{' to its '}'; false when something is
  // outside the subset.
  bool Parse(size_t at) {
    at_ = at;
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
    if (node.depth > kMaxNodeDepth) {
      return -1;
    }
    code_.nodes_.push_back(std::move(node));
    return static_cast<int>(code_.nodes_.size() - 1);
  }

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
    if (depth > kMaxExpressionDepth) {
      return -1;
    }
    int left = Term(depth);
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
      return -1;
    }
    return AddNode(std::move(node));
  }

  const std::vector<Token>& tokens_;
  ShaderCode& code_;
  size_t at_ = 0;
};

ShaderCode::ShaderCode() = default;
ShaderCode::~ShaderCode() = default;

int ShaderCode::SlotOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool ShaderCode::Run(std::vector<Value>& env, std::vector<uint8_t>& defined) const {
  for (const Statement& statement : statements_) {
    Value value;
    if (!Evaluate(nodes_, statement.value, env, defined, value)) {
      return false;
    }
    Value& target = env[statement.slot];
    if (statement.op) {
      if (!defined[statement.slot]) {
        return false;
      }
      Value old = target;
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
      if (!defined[statement.slot] || target.size <= statement.lane || value.size != 1) {
        return false;
      }
      target.v[statement.lane] = value.v[0];
      continue;
    }
    if (statement.declared && value.size != statement.declared) {
      return false;
    }
    target = value;
    defined[statement.slot] = 1;
  }
  return true;
}

CompiledShader CompileShaderSource(uint32_t shader_type, std::string_view source) {
  CompiledShader out;
  if (source.size() > kMaxShaderSourceBytes) {
    out.log = "ERROR: 0:0: the shader is too long\n";
    return out;
  }
  const std::string text = WithoutComments(source);
  std::optional<std::vector<Token>> tokens = Tokenize(text);
  // "void main ( [void] ) {"
  size_t body = 0;
  if (tokens) {
    const std::vector<Token>& t = *tokens;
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
  if (!body) {
    out.log = "ERROR: 0:1: 'main' : function not found\n";
    return out;
  }
  out.compiled = true;
  ReadDeclarations(shader_type, *tokens, out);
  auto code = std::make_unique<ShaderCode>();
  if (MainParser(*tokens, *code).Parse(body)) {
    out.code = std::move(code);
  }
  return out;
}

int ComponentsOf(uint32_t type) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.type == type) {
      return entry.components;
    }
  }
  return 0;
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
