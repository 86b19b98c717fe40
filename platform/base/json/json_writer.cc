/*
 * Turns a Value tree into JSON text with one recursive walk. The public functions all lead to
 * WriteImpl, which empties the output and runs a Writer over the node; WriteValue picks the form
 * by type, and WriteList and WriteDict call back into it for their children. A binary value that
 * is not skipped, or nesting beyond the limit, returns false straight up the recursion. The output
 * string then holds only part of a document, so callers must check the result before using it.
 */
#include "base/json/json_writer.h"

#include <cmath>

#include "base/json/string_escape.h"
#include "base/strings/string_number_conversions.h"

namespace base {
namespace {

constexpr char kPrettyPrintLineEnding[] = "\n";
constexpr size_t kIndentWidth = 3;

// Holds the settings for one walk and only ever appends to the string, which belongs to the caller
// and must outlive the Writer.
class Writer {
 public:
  Writer(int options, size_t max_depth, std::string* json)
      : omit_binary_values_(options & JSONWriter::OPTIONS_OMIT_BINARY_VALUES),
        omit_double_type_preservation_(
            options & JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION),
        pretty_print_(options & JSONWriter::OPTIONS_PRETTY_PRINT),
        max_depth_(max_depth),
        json_(json) {}

  // The root starts at nesting 0, so a limit of 1 admits a flat list but not a list inside it.
  // With a limit of 0 a scalar root is still written, as only containers check the depth.
  bool WriteRoot(const Value& node) {
    if (!WriteValue(node, 0, 0)) return false;
    Finish();
    return true;
  }
  bool WriteRoot(const Value::Dict& node) {
    if (!WriteDict(node, 0, 0)) return false;
    Finish();
    return true;
  }
  bool WriteRoot(const Value::List& node) {
    if (!WriteList(node, 0, 0)) return false;
    Finish();
    return true;
  }

 private:
  // Called only for a finished root, so the closing newline appears once and not after nested
  // containers.
  void Finish() {
    if (pretty_print_) json_->append(kPrettyPrintLineEnding);
  }

  void Indent(size_t depth) { json_->append(depth * kIndentWidth, ' '); }

  void WriteDouble(double value) {
    if (!std::isfinite(value)) {
      // JSON has no spelling for these; null keeps the document valid.
      json_->append("null");
      return;
    }
    // A whole number whose text is "3" becomes "3.0", because the reader would otherwise bring it
    // back as an INTEGER. Text that already has a point or an exponent, such as 1e+100, reads back
    // as a DOUBLE and is left alone.
    std::string text = NumberToString(value);
    if (!omit_double_type_preservation_ &&
        text.find_first_of(".eE") == std::string::npos) {
      text.append(".0");
    }
    json_->append(text);
  }

  // |nesting| counts enclosing containers; |indent| counts only enclosing
  // dictionaries, since list items stay on their list's line.
  bool WriteValue(const Value& node, size_t nesting, size_t indent) {
    switch (node.type()) {
      case Value::Type::NONE:
        json_->append("null");
        return true;
      case Value::Type::BOOLEAN:
        json_->append(node.GetBool() ? "true" : "false");
        return true;
      case Value::Type::INTEGER:
        json_->append(NumberToString(node.GetInt()));
        return true;
      case Value::Type::DOUBLE:
        WriteDouble(node.GetDouble());
        return true;
      // The surrounding quotes come from the escape call, as nothing here adds them.
      case Value::Type::STRING:
        (void)EscapeJSONString(node.GetString(), true, json_);
        return true;
      // Omission is decided in the list and dictionary loops, so a binary root fails even when the
      // omit option is set.
      case Value::Type::BINARY:
        // Reaching a binary value means it was not omitted by the caller.
        return false;
      case Value::Type::DICT:
        return WriteDict(node.GetDict(), nesting, indent);
      case Value::Type::LIST:
        return WriteList(node.GetList(), nesting, indent);
    }
    return false;
  }

  bool WriteList(const Value::List& list, size_t nesting, size_t indent) {
    // Tested before the bracket is written, and it also bounds the recursion: a container with
    // max_depth_ others around it is refused.
    if (nesting >= max_depth_) return false;
    json_->push_back('[');
    if (pretty_print_) json_->push_back(' ');
    bool first = true;
    for (const Value& item : list) {
      // Skipping leaves first untouched, so a dropped blob brings no comma with it: a blob
      // followed by 2 gives [2], not [,2].
      if (omit_binary_values_ && item.is_blob()) continue;
      if (!first) {
        json_->push_back(',');
        if (pretty_print_) json_->push_back(' ');
      }
      // Nesting grows but the indent does not, so a dictionary inside a list is indented as if it
      // stood in the list's place.
      if (!WriteValue(item, nesting + 1, indent)) return false;
      first = false;
    }
    if (pretty_print_) json_->push_back(' ');
    json_->push_back(']');
    return true;
  }

  bool WriteDict(const Value::Dict& dict, size_t nesting, size_t indent) {
    if (nesting >= max_depth_) return false;
    json_->push_back('{');
    if (pretty_print_) json_->append(kPrettyPrintLineEnding);
    bool first = true;
    for (const auto [key, value] : dict) {
      if (omit_binary_values_ && value.is_blob()) continue;
      if (!first) {
        json_->push_back(',');
        if (pretty_print_) json_->append(kPrettyPrintLineEnding);
      }
      // Keys sit one step deeper than the braces. Pretty printed at the root, {"a":1} becomes an
      // opening brace, a line with three spaces and "a": 1, and a closing brace at the margin.
      if (pretty_print_) Indent(indent + 1);
      (void)EscapeJSONString(key, true, json_);
      json_->push_back(':');
      if (pretty_print_) json_->push_back(' ');
      if (!WriteValue(value, nesting + 1, indent + 1)) return false;
      first = false;
    }
    // The brace goes back to the indent of the line that opened the dictionary. An empty
    // dictionary gets both line endings, which leaves a blank line between its braces.
    if (pretty_print_) {
      json_->append(kPrettyPrintLineEnding);
      Indent(indent);
    }
    json_->push_back('}');
    return true;
  }

  const bool omit_binary_values_;
  const bool omit_double_type_preservation_;
  const bool pretty_print_;
  const size_t max_depth_;
  std::string* const json_;
};

template <typename Node>
bool WriteImpl(const Node& node, int options, std::string* json,
               size_t max_depth) {
  // Clearing first lets a caller reuse one string for several writes. The pointer is used
  // unchecked, so it must not be null.
  json->clear();
  return Writer(options, max_depth, json).WriteRoot(node);
}

template <typename Node>
std::optional<std::string> WriteJsonImpl(const Node& node, int options,
                                         size_t max_depth) {
  // The text is built in a local string, so a failed write yields nullopt and its partial text is
  // dropped.
  std::string json;
  if (!WriteImpl(node, options, &json, max_depth)) return std::nullopt;
  return json;
}

}  // namespace

bool JSONWriter::Write(const Value& node, std::string* json,
                       size_t max_depth) {
  // Options of 0 mean compact output, ".0" kept on whole doubles, and failure on a binary value.
  // The Dict and List overloads accept a container directly, without wrapping it in a Value.
  return WriteImpl(node, 0, json, max_depth);
}
bool JSONWriter::Write(const Value::Dict& node, std::string* json,
                       size_t max_depth) {
  return WriteImpl(node, 0, json, max_depth);
}
bool JSONWriter::Write(const Value::List& node, std::string* json,
                       size_t max_depth) {
  return WriteImpl(node, 0, json, max_depth);
}

bool JSONWriter::WriteWithOptions(const Value& node, int options,
                                  std::string* json, size_t max_depth) {
  return WriteImpl(node, options, json, max_depth);
}
bool JSONWriter::WriteWithOptions(const Value::Dict& node, int options,
                                  std::string* json, size_t max_depth) {
  return WriteImpl(node, options, json, max_depth);
}
bool JSONWriter::WriteWithOptions(const Value::List& node, int options,
                                  std::string* json, size_t max_depth) {
  return WriteImpl(node, options, json, max_depth);
}

std::optional<std::string> WriteJson(const Value& node, size_t max_depth) {
  return WriteJsonImpl(node, 0, max_depth);
}
std::optional<std::string> WriteJson(const Value::Dict& node,
                                     size_t max_depth) {
  return WriteJsonImpl(node, 0, max_depth);
}
std::optional<std::string> WriteJson(const Value::List& node,
                                     size_t max_depth) {
  return WriteJsonImpl(node, 0, max_depth);
}
std::optional<std::string> WriteJsonWithOptions(const Value& node, int options,
                                                size_t max_depth) {
  return WriteJsonImpl(node, options, max_depth);
}
std::optional<std::string> WriteJsonWithOptions(const Value::Dict& node,
                                                int options,
                                                size_t max_depth) {
  return WriteJsonImpl(node, options, max_depth);
}
std::optional<std::string> WriteJsonWithOptions(const Value::List& node,
                                                int options,
                                                size_t max_depth) {
  return WriteJsonImpl(node, options, max_depth);
}

}  // namespace base
