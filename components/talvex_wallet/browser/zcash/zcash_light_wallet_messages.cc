/*
 * Encodes light-wallet requests as protocol-buffer bytes, adds and removes the gRPC frame, and
 * decodes the replies. Requests are built by appending tag and value to a string; a nested message
 * is finished in its own string first, because its length precedes it. The parsers run ReadFields
 * over a Reader that only moves forward, with one lambda per message claiming the field and wire
 * type pairs it knows. A malformed field makes the whole parser return null, so callers never get
 * a half-filled message. Framing is a separate step: wrap after serializing, unwrap before
 * parsing.
 */
#include "components/talvex_wallet/browser/zcash/zcash_light_wallet_messages.h"

#include <utility>

#include "base/strings/string_util.h"

namespace talvex_wallet::zcash_messages {
namespace {

namespace mojom = zelko_wallet::mojom;

enum WireType : uint32_t { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };

// Seven bits per byte, lowest group first, with the high bit set while more bytes follow: 300
// becomes AC 02.
void PushVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void PushTag(std::string& out, uint32_t field, WireType type) {
  // The wire type takes the low three bits: field 2, length-delimited, is (2 << 3) | 2 = 0x12.
  PushVarint(out, (static_cast<uint64_t>(field) << 3) | type);
}

// Zero values are not written (proto3).
void PushVarintField(std::string& out, uint32_t field, uint64_t value) {
  if (!value) return;
  PushTag(out, field, kVarint);
  PushVarint(out, value);
}

void PushBytesField(std::string& out, uint32_t field, std::string_view bytes,
                    bool even_if_empty = false) {
  // even_if_empty is for fields whose presence matters, such as list elements and sub-messages;
  // they are written as a tag and length 0.
  if (bytes.empty() && !even_if_empty) return;
  PushTag(out, field, kLengthDelimited);
  PushVarint(out, bytes.size());
  out.append(bytes);
}

// Borrows the vector's memory, so the view must not outlive the vector or a change to it.
std::string_view AsChars(const std::vector<uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> AsBytes(std::string_view chars) {
  return std::vector<uint8_t>(chars.begin(), chars.end());
}

// Reads one message's fields in order.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  bool done() const { return pos_ == data_.size(); }

  // The next field's number and wire type; false at a malformed tag.
  bool NextField(uint32_t& field, uint32_t& type) {
    uint64_t tag;
    // Field numbers run from 1 to 2^29 - 1. The upper check also keeps the cast below from
    // dropping bits.
    if (!ReadVarint(tag) || (tag >> 3) == 0 || (tag >> 3) > 0x1FFFFFFF) return false;
    field = static_cast<uint32_t>(tag >> 3);
    type = static_cast<uint32_t>(tag & 7);
    return true;
  }

  bool ReadVarint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      if (pos_ >= data_.size()) return false;
      const uint8_t byte = static_cast<uint8_t>(data_[pos_++]);
      // Nine bytes fill 63 bits, so the tenth has room for one. This also refuses a tenth byte
      // with the continuation bit set.
      if (shift == 63 && byte > 1) return false;  // beyond 64 bits
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

  bool ReadLengthDelimited(std::string_view& out) {
    uint64_t length;
    // Compares with the bytes left instead of adding to pos_, since a huge length could wrap the
    // sum. With 10 bytes and pos_ at 4, a length of 7 fails because 6 remain. The view returned
    // points into the message.
    if (!ReadVarint(length) || length > data_.size() - pos_) return false;
    out = data_.substr(pos_, length);
    pos_ += length;
    return true;
  }

  // Skips a field of a wire type no known field has here.
  bool Skip(uint32_t type) {
    uint64_t ignored;
    std::string_view ignored_bytes;
    switch (type) {
      case kVarint:
        return ReadVarint(ignored);
      case kFixed64:
        return Advance(8);
      case kLengthDelimited:
        return ReadLengthDelimited(ignored_bytes);
      case kFixed32:
        return Advance(4);
      default:  // groups are not part of proto3
        return false;
    }
  }

 private:
  bool Advance(size_t count) {
    // pos_ never passes the end, so this subtraction cannot wrap.
    if (data_.size() - pos_ < count) return false;
    pos_ += count;
    return true;
  }

  std::string_view data_;
  size_t pos_ = 0;
};

// Reads every field of `message`: `handle` takes the fields it knows (and
// returns false when one is malformed); the others are skipped.
template <typename Handle>
bool ReadFields(std::string_view message, Handle handle) {
  Reader reader(message);
  while (!reader.done()) {
    uint32_t field, type;
    if (!reader.NextField(field, type)) return false;
    // A handler must set known before it consumes anything. If it read a value and left known
    // false, Skip would start in the middle of the data. A known number with an unexpected wire
    // type stays unknown and is skipped.
    bool known = false;
    if (!handle(reader, field, type, known)) return false;
    if (!known && !reader.Skip(type)) return false;
  }
  return true;
}

bool ReadString(Reader& reader, std::string& out) {
  std::string_view bytes;
  // proto3 strings must be UTF-8, so other bytes fail the whole message; ReadBytes has no such
  // check.
  if (!reader.ReadLengthDelimited(bytes) || !base::IsStringUTF8(bytes)) return false;
  out = std::string(bytes);
  return true;
}

bool ReadBytes(Reader& reader, std::vector<uint8_t>& out) {
  std::string_view bytes;
  if (!reader.ReadLengthDelimited(bytes)) return false;
  out = AsBytes(bytes);
  return true;
}

// Absent fields keep the values New() gave them, which is how zeros arrive, since proto3 omits
// them. A scalar or bytes field that occurs twice keeps its last value.
mojom::ZCashUtxoPtr ParseUtxo(std::string_view message) {
  auto utxo = mojom::ZCashUtxo::New();
  const bool ok = ReadFields(message, [&](Reader& reader, uint32_t field, uint32_t type,
                                          bool& known) {
    uint64_t value;
    if (type == kLengthDelimited && (field == 1 || field == 3 || field == 6)) {
      known = true;
      if (field == 1) return ReadBytes(reader, utxo->txid);
      if (field == 3) return ReadBytes(reader, utxo->script);
      return ReadString(reader, utxo->address);
    }
    // Leaves the numeric fields 2, 4 and 5; field 3 is the script, handled above.
    if (type == kVarint && field >= 2 && field <= 5 && field != 3) {
      known = true;
      if (!reader.ReadVarint(value)) return false;
      // A negative int32 travels sign-extended to 64 bits, so the low 32 bits restore it: ten
      // bytes for -1 decode to all ones, and the cast gives -1.
      if (field == 2) utxo->index = static_cast<int32_t>(static_cast<uint32_t>(value));
      if (field == 4) utxo->value = value;
      if (field == 5) utxo->height = value;
    }
    return true;
  });
  return ok ? std::move(utxo) : nullptr;
}

}  // namespace

std::string WrapGrpcFrame(std::string_view message) {
  std::string frame(5, '\0');
  const uint32_t length = static_cast<uint32_t>(message.size());
  // Byte 0 stays 0, marking an uncompressed message; the length follows in big-endian order. A
  // size of 300 gives 00 00 01 2C.
  for (int i = 0; i < 4; ++i) frame[1 + i] = static_cast<char>(length >> (8 * (3 - i)));
  frame.append(message);
  return frame;
}

std::optional<std::string_view> UnwrapGrpcFrame(std::string_view body) {
  // Refuses a body too short for the five-byte header, and any compressed message.
  if (body.size() < 5 || body[0] != 0) return std::nullopt;
  uint64_t length = 0;
  for (int i = 1; i <= 4; ++i) length = (length << 8) | static_cast<uint8_t>(body[i]);
  // The body must hold exactly one frame; a truncated message or trailing bytes are refused. The
  // result is a view into body, which has to stay alive while it is parsed.
  if (length != body.size() - 5) return std::nullopt;
  return body.substr(5);
}

std::string SerializeGetAddressUtxosRequest(const std::string& address) {
  std::string out;
  // A repeated string writes every element, empty ones too.
  PushBytesField(out, 1, address, /*even_if_empty=*/true);
  return out;
}

// A message with no fields encodes to no bytes; WrapGrpcFrame still turns it into a five-byte
// frame.
std::string SerializeChainSpec() { return std::string(); }

std::string SerializeTxFilter(const std::vector<uint8_t>& hash) {
  std::string out;
  // The hash bytes are written in the order given, without reversal; an empty hash leaves the
  // message empty.
  PushBytesField(out, 3, AsChars(hash));
  return out;
}

std::string SerializeRawTransaction(const std::vector<uint8_t>& data) {
  std::string out;
  PushBytesField(out, 1, AsChars(data));
  return out;
}

std::string SerializeTransparentAddressBlockFilter(const std::string& address,
                                                   uint64_t start_height, uint64_t end_height) {
  std::string start, end, range, out;
  PushVarintField(start, 1, start_height);
  PushVarintField(end, 1, end_height);
  // Sub-messages are written once set, even when all their fields are zero.
  PushBytesField(range, 1, start, true);
  // For heights 0 and 300, start is empty and end is 08 AC 02, so range becomes 0A 00 12 03 08 AC
  // 02.
  PushBytesField(range, 2, end, true);
  PushBytesField(out, 1, address);
  PushBytesField(out, 2, range, true);
  return out;
}

// An empty message is valid and gives a block with its default fields, not null.
mojom::BlockIDPtr ParseBlockID(std::string_view message) {
  auto block = mojom::BlockID::New();
  const bool ok = ReadFields(message, [&](Reader& reader, uint32_t field, uint32_t type,
                                          bool& known) {
    if (field == 1 && type == kVarint) {
      known = true;
      return reader.ReadVarint(block->height);
    }
    if (field == 2 && type == kLengthDelimited) {
      known = true;
      return ReadBytes(reader, block->hash);
    }
    return true;
  });
  return ok ? std::move(block) : nullptr;
}

mojom::GetAddressUtxosResponsePtr ParseGetAddressUtxosResponse(std::string_view message) {
  auto response = mojom::GetAddressUtxosResponse::New();
  const bool ok = ReadFields(message, [&](Reader& reader, uint32_t field, uint32_t type,
                                          bool& known) {
    // Each occurrence of field 1 is one more output, so a reply without any yields an empty list.
    if (field != 1 || type != kLengthDelimited) return true;
    known = true;
    std::string_view bytes;
    if (!reader.ReadLengthDelimited(bytes)) return false;
    mojom::ZCashUtxoPtr utxo = ParseUtxo(bytes);
    // One bad entry rejects the whole reply, so a partial list cannot pass for the full set of
    // outputs.
    if (!utxo) return false;
    response->utxos.push_back(std::move(utxo));
    return true;
  });
  return ok ? std::move(response) : nullptr;
}

mojom::SendResponsePtr ParseSendResponse(std::string_view message) {
  auto response = mojom::SendResponse::New();
  const bool ok = ReadFields(message, [&](Reader& reader, uint32_t field, uint32_t type,
                                          bool& known) {
    if (field == 1 && type == kVarint) {
      known = true;
      uint64_t value;
      if (!reader.ReadVarint(value)) return false;
      // Same narrowing as the output index, so negative error codes survive.
      response->error_code = static_cast<int32_t>(static_cast<uint32_t>(value));
      return true;
    }
    if (field == 2 && type == kLengthDelimited) {
      known = true;
      return ReadString(reader, response->error_message);
    }
    return true;
  });
  return ok ? std::move(response) : nullptr;
}

mojom::RawTransactionPtr ParseRawTransaction(std::string_view message) {
  auto transaction = mojom::RawTransaction::New();
  const bool ok = ReadFields(message, [&](Reader& reader, uint32_t field, uint32_t type,
                                          bool& known) {
    if (field == 1 && type == kLengthDelimited) {
      known = true;
      return ReadBytes(reader, transaction->data);
    }
    if (field == 2 && type == kVarint) {
      known = true;
      return reader.ReadVarint(transaction->height);
    }
    return true;
  });
  // Null means malformed bytes only; missing data or height is left for the caller to judge.
  return ok ? std::move(transaction) : nullptr;
}

}  // namespace talvex_wallet::zcash_messages
