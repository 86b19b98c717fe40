/*
 * Reads JSON text into a tree of nodes, writes such a tree back as text, and finds a node inside a
 * tree by pointer. Parsing is recursive descent over one shared cursor: each step leaves the
 * cursor just past what it accepted, and a failure at any level drops the whole tree. Writing
 * walks the tree recursively and appends to a single string. Finite doubles are written with a
 * fraction or an exponent, so that reading them back gives a double again and not an integer.
 * Lookup works on the caller's tree in place and copies nothing.
 */
#include "components/talvex_wallet/engine/json_document.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>


#include "base/strings/string_number_conversions.h"

namespace talvex_wallet::json {
namespace {

// One instance reads one document. The text is held as a view, so the caller's buffer must outlive
// the parser.
class Parser {
 public:
  Parser(std::string_view text, std::vector<std::string>* repeated_top_level_keys)
      : text_(text), repeated_top_level_keys_(repeated_top_level_keys) {}

  std::optional<Node> ParseDocument() {
    SkipSpace();
    Node node;
    if (!ParseValue(&node, 0)) return std::nullopt;
    SkipSpace();
    // Refuses anything left after the value. This also catches numbers that stop early: "01" is
    // read as 0, and the remaining 1 fails here.
    if (pos_ != text_.size()) return std::nullopt;
    return node;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
            text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Moves the cursor only on a full match. substr clips at the end of the text, so a cut-off "tru"
  // compares unequal and nothing is read past the end.
  bool Consume(std::string_view literal) {
    if (text_.substr(pos_, literal.size()) != literal) return false;
    pos_ += literal.size();
    return true;
  }

  // The first character decides the kind, so callers skip whitespace beforehand. `depth` counts
  // the containers already open, 0 for the root. The kind may be set before the literal is
  // checked, which does no harm because a failure discards the node.
  bool ParseValue(Node* node, int depth) {
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_]) {
      case 'n':
        node->kind = Node::Kind::kNull;
        return Consume("null");
      case 't':
        node->kind = Node::Kind::kBool;
        node->boolean = true;
        return Consume("true");
      case 'f':
        node->kind = Node::Kind::kBool;
        node->boolean = false;
        return Consume("false");
      case '"':
        node->kind = Node::Kind::kString;
        return ParseString(&node->string);
      case '[':
        return ParseArray(node, depth + 1);
      case '{':
        return ParseObject(node, depth + 1);
      default:
        return ParseNumber(node);
    }
  }

  bool ParseArray(Node* node, int depth) {
    // Checked before any element is read, so nesting in the input can't exhaust the call stack:
    // 127 open containers pass, the 128th fails.
    if (depth > kMaxDepth) return false;
    node->kind = Node::Kind::kArray;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      SkipSpace();
      Node element;
      // The empty array was handled above, so a value is required here, also after a comma: in
      // "[1,]" the bracket reaches ParseNumber, which refuses it.
      if (!ParseValue(&element, depth)) return false;
      node->array.push_back(std::move(element));
      SkipSpace();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == ']') {
        ++pos_;
        return true;
      }
      if (text_[pos_] != ',') return false;
      ++pos_;
    }
  }

  bool ParseObject(Node* node, int depth) {
    if (depth > kMaxDepth) return false;
    node->kind = Node::Kind::kObject;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      SkipSpace();
      // ParseString skips its first character without looking at it, so the quote has to be
      // confirmed here. This also refuses a comma right before the closing brace.
      if (pos_ >= text_.size() || text_[pos_] != '"') return false;
      std::string key;
      if (!ParseString(&key)) return false;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return false;
      ++pos_;
      SkipSpace();
      Node value;
      if (!ParseValue(&value, depth)) return false;
      if (depth == 1 && repeated_top_level_keys_ && node->object.contains(key)) {
        repeated_top_level_keys_->push_back(key);
      }
      // Overwrites an earlier member, so the last one wins; a plain insert would keep the first.
      node->object.insert_or_assign(std::move(key), std::move(value));
      SkipSpace();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == '}') {
        ++pos_;
        return true;
      }
      if (text_[pos_] != ',') return false;
      ++pos_;
    }
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Needs four hex digits and moves the cursor only when all are valid. "00e9" builds up 0, 0, 14
  // and then 14 * 16 + 9 = 233.
  bool ParseHex4(uint32_t* out) {
    if (pos_ + 4 > text_.size()) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = HexValue(text_[pos_ + i]);
      if (d < 0) return false;
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    pos_ += 4;
    *out = v;
    return true;
  }

  // The size of the code point picks one to four bytes. For example, 0x20ac takes three: 0xe2,
  // 0x82, 0xac. ParseString passes no surrogates and nothing above 0x10ffff, so four bytes are
  // enough.
  static void AppendUtf8(uint32_t cp, std::string* out) {
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out->push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }

  // Expects the cursor on the opening quote and appends to `out` without clearing it, so callers
  // pass an empty string. Running out of text before the closing quote is a failure.
  bool ParseString(std::string* out) {
    ++pos_;  // The opening quote.
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Control characters must be escaped. Without the cast, bytes from 0x80 up would be negative
      // where char is signed, and non-ASCII text would be refused.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          uint32_t cp;
          if (!ParseHex4(&cp)) return false;
          if (cp >= 0xd800 && cp <= 0xdbff) {
            // A high surrogate must be followed by a low one.
            uint32_t low;
            // The order matters: `low` is set by ParseHex4 before the range tests read it.
            if (!Consume("\\u") || !ParseHex4(&low) || low < 0xdc00 ||
                low > 0xdfff) {
              return false;
            }
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          } else if (cp >= 0xdc00 && cp <= 0xdfff) {
            return false;
          }
          AppendUtf8(cp, out);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  // Checks the grammar by hand first, then converts the literal. Its spelling decides the kind: 5
  // is kUint, -5 is kInt, 5.0 and 5e0 are kDouble. ParseValue has made sure that there is a first
  // character to read.
  bool ParseNumber(Node* node) {
    const size_t start = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    // Integer part: 0, or a non-zero digit and more digits.
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') {
      return false;
    }
    // A leading zero ends the integer part, so "012" leaves "12" for the caller, which finds no
    // comma, bracket or end there and fails.
    if (text_[pos_] == '0') {
      ++pos_;
    } else {
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        ++pos_;
      }
    }
    bool integer = true;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      integer = false;
      ++pos_;
      const size_t digits = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        ++pos_;
      }
      // At least one digit must follow the point, so "1." fails; the exponent below has the same
      // rule.
      if (pos_ == digits) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      integer = false;
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        ++pos_;
      }
      const size_t digits = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        ++pos_;
      }
      if (pos_ == digits) return false;
    }
    const std::string_view literal = text_.substr(start, pos_ - start);
    // An integer can't hold the sign of "-0", so that literal goes on to the double branch.
    if (integer && literal != "-0") {
      const char* first = literal.data();
      const char* last = literal.data() + literal.size();
      if (negative) {
        int64_t v;
        const auto [end, error] = std::from_chars(first, last, v);
        if (error == std::errc() && end == last) {
          node->kind = Node::Kind::kInt;
          node->int_value = v;
          return true;
        }
      } else {
        uint64_t v;
        const auto [end, error] = std::from_chars(first, last, v);
        // The literal is known to be all digits, so an error here means overflow.
        // 18446744073709551616, one above the largest uint64_t, falls through and becomes a
        // double.
        if (error == std::errc() && end == last) {
          node->kind = Node::Kind::kUint;
          node->uint_value = v;
          return true;
        }
      }
    }
    // Everything else is read as the nearest double; beyond the double range
    // is an error.
    // Read the same in every locale (the C library's reader would stop at
    // the '.' where the decimal point is a comma).
    const std::optional<double> value = base::ParseDecimalDouble(literal);
    // Keeps infinities out of the tree, since JSON has no spelling for them.
    if (!value || std::isinf(*value)) return false;
    node->kind = Node::Kind::kDouble;
    node->double_value = *value;
    return true;
  }

  std::string_view text_;
  std::vector<std::string>* const repeated_top_level_keys_;
  // Index of the next unread character. It never exceeds text_.size(), which Consume relies on
  // because substr doesn't accept a start beyond the end.
  size_t pos_ = 0;
};

void WriteString(std::string_view s, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out->push_back('"');
  for (char c : s) {
    // Unsigned, so that bytes from 0x80 up are copied unchanged. As negative values they would
    // pass the test below and index kHex out of bounds.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out->append("\\\""); break;
      case '\\': out->append("\\\\"); break;
      case '\b': out->append("\\b"); break;
      case '\t': out->append("\\t"); break;
      case '\n': out->append("\\n"); break;
      case '\f': out->append("\\f"); break;
      case '\r': out->append("\\r"); break;
      default:
        if (u < 0x20) {
          out->append("\\u00");
          out->push_back(kHex[u >> 4]);
          out->push_back(kHex[u & 0x0f]);
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

// Reads only the field that `kind` selects. Code that edits a node must therefore set the kind and
// its field together, or the old kind's value is written.
void WriteNode(const Node& node, std::string* out) {
  switch (node.kind) {
    case Node::Kind::kNull:
      out->append("null");
      return;
    case Node::Kind::kBool:
      out->append(node.boolean ? "true" : "false");
      return;
    case Node::Kind::kUint:
      out->append(std::to_string(node.uint_value));
      return;
    case Node::Kind::kInt:
      out->append(std::to_string(node.int_value));
      return;
    case Node::Kind::kDouble:
      out->append(DoubleToText(node.double_value));
      return;
    case Node::Kind::kString:
      WriteString(node.string, out);
      return;
    case Node::Kind::kArray: {
      out->push_back('[');
      bool first = true;
      for (const Node& element : node.array) {
        if (!first) out->push_back(',');
        first = false;
        WriteNode(element, out);
      }
      out->push_back(']');
      return;
    }
    case Node::Kind::kObject: {
      out->push_back('{');
      bool first = true;
      // The map iterates in key order, so the order in which members were added doesn't show in
      // the text.
      for (const auto& [key, value] : node.object) {
        if (!first) out->push_back(',');
        first = false;
        WriteString(key, out);
        out->push_back(':');
        WriteNode(value, out);
      }
      out->push_back('}');
      return;
    }
  }
}

}  // namespace

// Repeated keys are appended without clearing the vector, and it may have gained entries even when
// the parse then fails.
std::optional<Node> Parse(std::string_view text,
                          std::vector<std::string>* repeated_top_level_keys) {
  return Parser(text, repeated_top_level_keys).ParseDocument();
}

std::string Write(const Node& node) {
  std::string out;
  WriteNode(node, &out);
  return out;
}

std::string DoubleToText(double value) {
  // Zero lies below the decimal range and would come out as "0e0". signbit is needed because -0.0
  // compares equal to 0.
  if (value == 0) {
    return std::signbit(value) ? "-0.0" : "0.0";
  }
  // The shortest digits that read back as the same double.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer),
                                          value, std::chars_format::scientific);
  if (error != std::errc()) return "0.0";
  const std::string_view sci(buffer, static_cast<size_t>(end - buffer));
  // sci is [-]d[.ddd]e[+-]xx.
  const bool negative = sci[0] == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  // from_chars accepts a minus sign but no plus, so a plus is stepped over.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                  exponent);
  std::string out = negative ? "-" : "";
  const double magnitude = std::fabs(value);
  // Both bounds matter for the form: 1e-5 is written 0.00001, while 1e16 stays "1e16".
  if (magnitude >= 1e-5 && magnitude < 1e16) {
    // Decimal notation with at least one fractional digit.
    const int point = exponent + 1;  // Digits before the decimal point.
    if (point <= 0) {
      // 0.0025 has digits 25 and point -2, so two zeros go in front: "0." + "00" + "25".
      out += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
      // 1500 has digits 15 and point 4, so two zeros are added. The ".0" keeps it a double when
      // read back.
      out += digits + std::string(static_cast<size_t>(point) - digits.size(), '0') +
             ".0";
    } else {
      out += digits.substr(0, static_cast<size_t>(point)) + "." +
             digits.substr(static_cast<size_t>(point));
    }
    return out;
  }
  // Mantissa and exponent, no plus sign.
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  out += "e" + std::to_string(exponent);
  return out;
}

// Follows one token per level and returns null as soon as one doesn't match, or when tokens remain
// at a scalar. An empty pointer is the root, while "/" names the member with the empty key. The
// result points into `root`, so changing the containers on its path can invalidate it.
Node* Resolve(Node& root, std::string_view pointer) {
  if (pointer.empty()) return &root;
  if (pointer[0] != '/') return nullptr;
  Node* current = &root;
  size_t start = 1;
  while (true) {
    const size_t slash = pointer.find('/', start);
    std::string token(pointer.substr(
        start, slash == std::string_view::npos ? std::string_view::npos
                                               : slash - start));
    // ~1 becomes a slash, then ~0 a tilde.
    for (size_t p = 0; (p = token.find("~1", p)) != std::string::npos; ++p) {
      token.replace(p, 2, "/");
    }
    for (size_t p = 0; (p = token.find("~0", p)) != std::string::npos; ++p) {
      token.replace(p, 2, "~");
    }
    if (current->kind == Node::Kind::kObject) {
      auto it = current->object.find(token);
      if (it == current->object.end()) return nullptr;
      current = &it->second;
    } else if (current->kind == Node::Kind::kArray) {
      // An index has one spelling: "0" is accepted, "01" is not.
      if (token.empty() || (token.size() > 1 && token[0] == '0')) return nullptr;
      size_t index = 0;
      const auto [end, error] =
          std::from_chars(token.data(), token.data() + token.size(), index);
      // The whole token must be digits: "1x" stops early, and "-" isn't a number at all. Both give
      // null.
      if (error != std::errc() || end != token.data() + token.size() ||
          index >= current->array.size()) {
        return nullptr;
      }
      current = &current->array[index];
    } else {
      return nullptr;
    }
    if (slash == std::string_view::npos) return current;
    start = slash + 1;
  }
}

}  // namespace talvex_wallet::json
