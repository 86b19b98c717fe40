/*
 * Writes and reads binary HTTP messages as a plain sequence of variable-length integers and
 * length-prefixed strings. The encoders append each part in wire order, and the decoders pull the
 * same parts in the same order through Reader, which consumes its view from the front. A failed
 * read yields nullopt, and the decoders check all results together at the end, so a message is
 * accepted whole or not at all.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/binary_http.h"

#include <cstdint>

namespace talvex_safe_browsing::bhttp {
namespace {

// The framing indicator is the first integer of a message. The decoders refuse any other value, so
// a response is not taken for a request.
constexpr uint64_t kKnownLengthRequest = 0;
constexpr uint64_t kKnownLengthResponse = 1;

// Variable-length integers of one, two, four or eight bytes.
void PutVarint(std::string* out, uint64_t value) {
  // The top two bits of the first byte hold the length, so values must stay below 2^62. 300 does
  // not fit 6 bits and becomes 0x41 0x2c: the marker 0x40 with the high part 1, then 44.
  if (value < (1u << 6)) {
    out->push_back(static_cast<char>(value));
  } else if (value < (1u << 14)) {
    out->push_back(static_cast<char>(0x40 | (value >> 8)));
    out->push_back(static_cast<char>(value & 0xff));
  } else if (value < (1u << 30)) {
    out->push_back(static_cast<char>(0x80 | (value >> 24)));
    for (int shift = 16; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
  } else {
    out->push_back(static_cast<char>(0xc0 | (value >> 56)));
    for (int shift = 48; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
  }
}

void PutString(std::string* out, std::string_view text) {
  PutVarint(out, text.size());
  out->append(text);
}

// Views the caller's bytes without copying, so they must outlive the reader and the strings it
// hands out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<uint64_t> Varint() {
    if (bytes_.empty()) return std::nullopt;
    const uint8_t first = static_cast<uint8_t>(bytes_[0]);
    // The top two bits give 1, 2, 4 or 8 bytes: 0x41 has 01 there, so two bytes are read and 0x41
    // 0x2c gives 1 * 256 + 44 = 300.
    const size_t length = size_t{1} << (first >> 6);
    if (bytes_.size() < length) return std::nullopt;
    uint64_t value = first & 0x3f;
    for (size_t i = 1; i < length; ++i) value = (value << 8) | static_cast<uint8_t>(bytes_[i]);
    bytes_.remove_prefix(length);
    return value;
  }

  std::optional<std::string_view> String() {
    std::optional<uint64_t> length = Varint();
    // The length comes from the message, so it is compared with what is left before anything is
    // cut off.
    if (!length || *length > bytes_.size()) return std::nullopt;
    std::string_view text = bytes_.substr(0, *length);
    bytes_.remove_prefix(*length);
    return text;
  }

  bool empty() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

}  // namespace

std::string EncodeRequest(const Request& request) {
  std::string out;
  PutVarint(&out, kKnownLengthRequest);
  PutString(&out, request.method);
  PutString(&out, request.scheme);
  PutString(&out, request.authority);
  PutString(&out, request.path);
  PutVarint(&out, 0);  // No header fields.
  PutString(&out, request.content);
  PutVarint(&out, 0);  // No trailer fields.
  return out;
}

std::string EncodeResponse(const Response& response) {
  std::string out;
  PutVarint(&out, kKnownLengthResponse);
  PutVarint(&out, static_cast<uint64_t>(response.status));
  PutVarint(&out, 0);
  PutString(&out, response.content);
  PutVarint(&out, 0);
  return out;
}

std::optional<Request> DecodeRequest(std::string_view bytes) {
  Reader reader(bytes);
  std::optional<uint64_t> framing = reader.Varint();
  std::optional<std::string_view> method = reader.String();
  std::optional<std::string_view> scheme = reader.String();
  std::optional<std::string_view> authority = reader.String();
  std::optional<std::string_view> path = reader.String();
  // Both field sections are read as one opaque string and dropped; reading them is what moves the
  // reader on to the next part.
  std::optional<std::string_view> fields = reader.String();
  std::optional<std::string_view> content = reader.String();
  std::optional<std::string_view> trailers = reader.String();
  if (!framing || *framing != kKnownLengthRequest || !method || !scheme || !authority || !path ||
      !fields || !content || !trailers || !reader.empty()) {
    return std::nullopt;
  }
  return Request{std::string(*method), std::string(*scheme), std::string(*authority),
                 std::string(*path), std::string(*content)};
}

std::optional<Response> DecodeResponse(std::string_view bytes) {
  Reader reader(bytes);
  std::optional<uint64_t> framing = reader.Varint();
  std::optional<uint64_t> status = reader.Varint();
  // Informational (1xx) responses come first; they carry no content.
  while (framing && *framing == kKnownLengthResponse && status && *status >= 100 && *status < 200) {
    if (!reader.String()) return std::nullopt;
    status = reader.Varint();
  }
  std::optional<std::string_view> fields = reader.String();
  std::optional<std::string_view> content = reader.String();
  std::optional<std::string_view> trailers = reader.String();
  // Only final statuses from 200 to 599 pass, which also keeps the cast to int below in range.
  // Bytes left after the trailers make the message invalid.
  if (!framing || *framing != kKnownLengthResponse || !status || *status < 200 || *status > 599 ||
      !fields || !content || !trailers || !reader.empty()) {
    return std::nullopt;
  }
  return Response{static_cast<int>(*status), std::string(*content)};
}

}  // namespace talvex_safe_browsing::bhttp
