/*
 * Writes and reads DNS messages for TXT lookups, on both the asking and the answering side. The
 * two builders append big-endian fields to a byte vector, with names encoded by EncodeName. The
 * two parsers walk the message with a Reader, whose offset and failure flag carry over from one
 * read to the next, so fields must be read in wire order and ok() checked before the results
 * count. ParseTxtResponse first matches the reply to the query, then looks at the reply code, and
 * only then collects records.
 */
#include "net/dns/dns_txt_message.h"

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/base/net_errors.h"

namespace net::dns {
namespace {

// Also the offset of the question's name, which the records of BuildTxtResponse point back to.
constexpr size_t kHeaderSize = 12;
// Counted on the dotted text without a final dot; the first length byte and the closing zero bring
// the wire form to 255 bytes.
constexpr size_t kMaxNameLength = 253;
constexpr size_t kMaxLabelLength = 63;
constexpr uint16_t kFlagResponse = 0x8000;
constexpr uint16_t kFlagRecursionDesired = 0x0100;
constexpr uint16_t kFlagRecursionAvailable = 0x0080;
constexpr uint16_t kOpcodeMask = 0x7800;
constexpr uint16_t kRcodeMask = 0x000f;
constexpr uint16_t kRcodeNoError = 0;
constexpr uint16_t kRcodeNameError = 3;

// High byte first, as DNS fields are sent: 0x1234 becomes 0x12, 0x34.
void AppendUint16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value & 0xff));
}

void AppendUint32(std::vector<uint8_t>* out, uint32_t value) {
  AppendUint16(out, static_cast<uint16_t>(value >> 16));
  AppendUint16(out, static_cast<uint16_t>(value & 0xffff));
}

// The wire form of `name`; none when it cannot be one.
std::optional<std::vector<uint8_t>> EncodeName(std::string_view name) {
  if (!name.empty() && name.back() == '.') {
    name.remove_suffix(1);
  }
  if (name.empty() || name.size() > kMaxNameLength) {
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  // SPLIT_WANT_ALL keeps empty pieces, so "a..b" yields an empty label and is refused instead of
  // becoming "a.b". A good name such as "a.test" becomes 1 'a' 4 't' 'e' 's' 't' 0.
  for (std::string_view label :
       base::SplitStringPiece(name, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL)) {
    if (label.empty() || label.size() > kMaxLabelLength) {
      return std::nullopt;
    }
    out.push_back(static_cast<uint8_t>(label.size()));
    out.insert(out.end(), label.begin(), label.end());
  }
  out.push_back(0);
  return out;
}

// Reads the message front to back; every read is bounds-checked and a
// failed read leaves the reader failed.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> message) : message_(message) {}

  // Once false it stays false, so a caller can make several reads and check once. Failed reads
  // return zero or empty values, which look like real ones until this is asked.
  bool ok() const { return ok_; }
  size_t offset() const { return offset_; }

  uint16_t ReadUint16() {
    if (!Has(2)) return 0;
    const uint16_t value = static_cast<uint16_t>(message_[offset_] << 8 | message_[offset_ + 1]);
    offset_ += 2;
    return value;
  }
  uint32_t ReadUint32() {
    const uint32_t high = ReadUint16();
    return high << 16 | ReadUint16();
  }
  void Skip(size_t count) {
    if (Has(count)) offset_ += count;
  }
  std::span<const uint8_t> ReadBytes(size_t count) {
    if (!Has(count)) return {};
    std::span<const uint8_t> bytes = message_.subspan(offset_, count);
    offset_ += count;
    return bytes;
  }

  // A name, lower-cased and dotted, following compression pointers that
  // point before the place they are read at.
  std::string ReadName() {
    std::string name;
    size_t position = offset_;
    bool jumped = false;
    // Each hop moves strictly backwards, so this ends; the bound keeps a
    // long chain cheap.
    for (int hops = 0; ok_; ++hops) {
      // `hops` counts labels as well as pointers, one per pass. A pointer back to labels that lead
      // up to the same pointer again is ended by this bound or by the name limit below.
      if (position >= message_.size() || hops > 128) {
        ok_ = false;
        break;
      }
      const uint8_t length = message_[position];
      if ((length & 0xc0) == 0xc0) {
        if (position + 1 >= message_.size()) {
          ok_ = false;
          break;
        }
        // The low 14 bits are an offset from the start of the message: 0xc0 0x0c gives 12. A
        // target equal to `position` would be a pointer to itself.
        const size_t target = (length & 0x3f) << 8 | message_[position + 1];
        if (target >= position) {
          ok_ = false;
          break;
        }
        // The caller goes on right after the first pointer. What is read after a jump lies earlier
        // in the message and must not move `offset_`.
        if (!jumped) offset_ = position + 2;
        jumped = true;
        position = target;
        continue;
      }
      // Top bits 01 and 10 are neither label nor pointer. Past this check `length` is at most 63.
      if ((length & 0xc0) != 0) {
        ok_ = false;
        break;
      }
      if (length == 0) {
        if (!jumped) offset_ = position + 1;
        break;
      }
      if (position + 1 + length > message_.size()) {
        ok_ = false;
        break;
      }
      if (!name.empty()) name += '.';
      name.append(reinterpret_cast<const char*>(&message_[position + 1]), length);
      if (name.size() > kMaxNameLength + 1) {
        ok_ = false;
        break;
      }
      position += 1 + length;
    }
    // An empty result means either the root name or a failure; ok() tells them apart.
    return ok_ ? base::ToLowerASCII(name) : std::string();
  }

 private:
  // `offset_` never exceeds the message size, so the subtraction cannot wrap, whereas adding a
  // large `count` to `offset_` could.
  bool Has(size_t count) {
    if (!ok_ || message_.size() - offset_ < count) {
      ok_ = false;
    }
    return ok_;
  }

  std::span<const uint8_t> message_;
  size_t offset_ = 0;
  bool ok_ = true;
};

// Brings the asked name into the form ReadName returns, so that the two compare with a plain ==.
std::string CanonicalName(std::string_view name) {
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  return base::ToLowerASCII(name);
}

// The character strings of one TXT record's data, joined.
std::optional<std::string> ReadTxtData(std::span<const uint8_t> data) {
  std::string text;
  size_t position = 0;
  while (position < data.size()) {
    const size_t length = data[position];
    // A string must end within its own record, even if the message goes on. The bytes 2 'o' 'k' 1
    // '!' give "ok!", and empty data gives an empty text.
    if (position + 1 + length > data.size()) {
      return std::nullopt;
    }
    text.append(reinterpret_cast<const char*>(data.data() + position + 1), length);
    position += 1 + length;
  }
  return text;
}

TxtAnswer Malformed() { return TxtAnswer{ERR_DNS_MALFORMED_RESPONSE, {}}; }

}  // namespace

std::optional<std::vector<uint8_t>> BuildTxtQuery(uint16_t id, std::string_view name) {
  std::optional<std::vector<uint8_t>> encoded = EncodeName(name);
  if (!encoded) {
    return std::nullopt;
  }
  std::vector<uint8_t> query;
  AppendUint16(&query, id);
  AppendUint16(&query, kFlagRecursionDesired);
  AppendUint16(&query, 1);  // questions
  AppendUint16(&query, 0);  // answers
  AppendUint16(&query, 0);  // authority
  AppendUint16(&query, 0);  // additional
  query.insert(query.end(), encoded->begin(), encoded->end());
  AppendUint16(&query, kTypeTxt);
  AppendUint16(&query, kClassIn);
  return query;
}

TxtAnswer ParseTxtResponse(std::span<const uint8_t> message, uint16_t id, std::string_view name) {
  if (message.size() < kHeaderSize || message.size() > kMaxMessageSize) {
    return Malformed();
  }
  Reader reader(message);
  const uint16_t reply_id = reader.ReadUint16();
  const uint16_t flags = reader.ReadUint16();
  const uint16_t questions = reader.ReadUint16();
  const uint16_t answers = reader.ReadUint16();
  reader.Skip(4);  // authority and additional counts: not read
  // 1. It must be the reply to this query: same id, a response, one
  // question that is ours.
  if (reply_id != id || !(flags & kFlagResponse) || (flags & kOpcodeMask) != 0 ||
      questions != 1) {
    return Malformed();
  }
  const std::string question_name = reader.ReadName();
  const uint16_t question_type = reader.ReadUint16();
  const uint16_t question_class = reader.ReadUint16();
  if (!reader.ok() || question_name != CanonicalName(name) || question_type != kTypeTxt ||
      question_class != kClassIn) {
    return Malformed();
  }
  // 2. The reply code.
  const uint16_t rcode = flags & kRcodeMask;
  // Looked at only after the id and question have matched, so a reply to some other query is
  // reported as malformed whatever its code says.
  if (rcode == kRcodeNameError) {
    return TxtAnswer{ERR_NAME_NOT_RESOLVED, {}};
  }
  if (rcode != kRcodeNoError) {
    return TxtAnswer{ERR_DNS_SERVER_FAILED, {}};
  }
  // 3. The TXT records of the answer section; others (a CNAME on the way)
  // are passed over.
  TxtAnswer answer;
  for (uint16_t i = 0; i < answers; ++i) {
    // The name has a variable length, so it must be read to reach the fixed fields behind it.
    reader.ReadName();
    const uint16_t type = reader.ReadUint16();
    const uint16_t record_class = reader.ReadUint16();
    reader.ReadUint32();  // time to live
    const uint16_t data_length = reader.ReadUint16();
    std::span<const uint8_t> data = reader.ReadBytes(data_length);
    if (!reader.ok()) {
      return Malformed();
    }
    // The data has been consumed by now, so the reader already stands at the next record when this
    // one is skipped.
    if (type != kTypeTxt || record_class != kClassIn) {
      continue;
    }
    std::optional<std::string> text = ReadTxtData(data);
    if (!text) {
      return Malformed();
    }
    answer.records.push_back(std::move(*text));
  }
  // A record with an empty text still counts as an answer; zero TXT records read the same as a
  // missing name.
  answer.net_error = answer.records.empty() ? ERR_NAME_NOT_RESOLVED : OK;
  return answer;
}

std::optional<DnsQuestion> ParseQuery(std::span<const uint8_t> message) {
  if (message.size() < kHeaderSize || message.size() > kMaxMessageSize) {
    return std::nullopt;
  }
  Reader reader(message);
  DnsQuestion question;
  question.id = reader.ReadUint16();
  const uint16_t flags = reader.ReadUint16();
  const uint16_t questions = reader.ReadUint16();
  if ((flags & kFlagResponse) || questions != 1) {
    return std::nullopt;
  }
  // The three remaining counts, two bytes each. Bytes after the question are not looked at.
  reader.Skip(6);
  question.name = reader.ReadName();
  question.type = reader.ReadUint16();
  question.qclass = reader.ReadUint16();
  if (!reader.ok() || question.name.empty()) {
    return std::nullopt;
  }
  return question;
}

std::vector<uint8_t> BuildTxtResponse(const DnsQuestion& question,
                                      const std::vector<std::string>& records, bool name_exists) {
  std::vector<uint8_t> reply;
  AppendUint16(&reply, question.id);
  // Gives 0x8180 when the name exists and 0x8183 when it does not. An existing name without
  // records is thus a success with zero answers.
  AppendUint16(&reply, kFlagResponse | kFlagRecursionDesired | kFlagRecursionAvailable |
                           (name_exists ? kRcodeNoError : kRcodeNameError));
  AppendUint16(&reply, 1);
  AppendUint16(&reply, static_cast<uint16_t>(records.size()));
  AppendUint16(&reply, 0);
  AppendUint16(&reply, 0);
  // A name that cannot be encoded is written as the root name, a single zero byte, so the question
  // keeps a readable shape.
  std::vector<uint8_t> name = EncodeName(question.name).value_or(std::vector<uint8_t>{0});
  reply.insert(reply.end(), name.begin(), name.end());
  AppendUint16(&reply, question.type);
  AppendUint16(&reply, question.qclass);
  for (const std::string& record : records) {
    // 0xc000 | 12 is the pointer 0xc00c; the header size is fixed, so the question's name starts
    // there in each reply.
    AppendUint16(&reply, 0xc000 | kHeaderSize);  // the question's name
    AppendUint16(&reply, kTypeTxt);
    AppendUint16(&reply, kClassIn);
    AppendUint32(&reply, 60);
    std::vector<uint8_t> data;
    size_t position = 0;
    // The body runs at least once, so an empty record still gets one zero-length string. A text of
    // 414 bytes is cut into 255 and 159, giving 416 bytes of data.
    do {
      const size_t length = std::min<size_t>(255, record.size() - position);
      data.push_back(static_cast<uint8_t>(length));
      data.insert(data.end(), record.begin() + position, record.begin() + position + length);
      position += length;
    } while (position < record.size());
    AppendUint16(&reply, static_cast<uint16_t>(data.size()));
    reply.insert(reply.end(), data.begin(), data.end());
  }
  return reply;
}

}  // namespace net::dns
