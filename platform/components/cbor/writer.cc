#include "components/cbor/writer.h"

#include <string>

namespace cbor {
namespace {

void WriteHead(uint8_t major, uint64_t argument, std::vector<uint8_t>& out) {
  const uint8_t type = static_cast<uint8_t>(major << 5);
  auto append_be = [&](int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(argument >> (8 * i)));
  };
  if (argument < 24) {
    out.push_back(type | static_cast<uint8_t>(argument));
  } else if (argument <= 0xff) {
    out.push_back(type | 24);
    append_be(1);
  } else if (argument <= 0xffff) {
    out.push_back(type | 25);
    append_be(2);
  } else if (argument <= 0xffffffff) {
    out.push_back(type | 26);
    append_be(4);
  } else {
    out.push_back(type | 27);
    append_be(8);
  }
}

bool Encode(const Value& value, int depth, int max_depth, std::vector<uint8_t>& out) {
  if (depth > max_depth) return false;
  switch (value.type()) {
    case Value::Type::UNSIGNED:
      WriteHead(0, static_cast<uint64_t>(value.GetInteger()), out);
      return true;
    case Value::Type::NEGATIVE:
      WriteHead(1, static_cast<uint64_t>(-(value.GetInteger() + 1)), out);
      return true;
    case Value::Type::BYTE_STRING: {
      const Value::BinaryValue& bytes = value.GetBytestring();
      WriteHead(2, bytes.size(), out);
      out.insert(out.end(), bytes.begin(), bytes.end());
      return true;
    }
    case Value::Type::STRING: {
      const std::string& text = value.GetString();
      WriteHead(3, text.size(), out);
      out.insert(out.end(), text.begin(), text.end());
      return true;
    }
    case Value::Type::ARRAY:
      WriteHead(4, value.GetArray().size(), out);
      for (const Value& item : value.GetArray()) {
        if (!Encode(item, depth + 1, max_depth, out)) return false;
      }
      return true;
    case Value::Type::MAP:
      WriteHead(5, value.GetMap().size(), out);
      for (const auto& [key, item] : value.GetMap()) {
        if (!Encode(key, depth + 1, max_depth, out) || !Encode(item, depth + 1, max_depth, out)) {
          return false;
        }
      }
      return true;
    case Value::Type::SIMPLE_VALUE:
      out.push_back(static_cast<uint8_t>(0xe0 | static_cast<uint8_t>(value.GetSimpleValue())));
      return true;
    case Value::Type::NONE:
      return false;
  }
  return false;
}

}  // namespace

// static
std::optional<std::vector<uint8_t>> Writer::Write(const Value& value, int max_nesting_level) {
  std::vector<uint8_t> out;
  if (!Encode(value, 0, max_nesting_level, out)) return std::nullopt;
  return out;
}

}  // namespace cbor
