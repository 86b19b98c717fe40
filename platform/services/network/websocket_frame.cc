/*
 * Builds and takes apart single WebSocket frames as byte strings, and derives the two values of
 * the opening handshake. EncodeFrame and ParseFrame mirror each other: they share the three length
 * forms and the 4-byte XOR mask, so an encoded frame within the parser's limits reads back to the
 * same opcode and payload. Nothing is kept between calls; the caller's buffer carries the bytes of
 * a partly received frame from one ParseFrame call to the next.
 */
#include "services/network/websocket_frame.h"

#include <openssl/sha.h>

#include "base/base64.h"
#include "base/rand_util.h"

namespace network::websocket {
namespace {

constexpr char kAcceptGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

bool IsKnownOpcode(uint8_t opcode) {
  // The gaps 0x3 to 0x7 and 0xb to 0xf are refused.
  return opcode <= kBinary || (opcode >= kClose && opcode <= kPong);
}

}  // namespace

std::string GenerateKey() {
  return base::Base64Encode(base::RandBytesAsString(16));
}

std::string ComputeAccept(std::string_view key) {
  // The key is hashed as its base64 text, not decoded first.
  const std::string text = std::string(key) + kAcceptGuid;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return base::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof(digest)));
}

std::string EncodeFrame(Opcode opcode, std::string_view payload, bool mask) {
  std::string out;
  out.push_back(static_cast<char>(0x80 | opcode));
  const uint8_t mask_bit = mask ? 0x80 : 0;
  // 126 and 127 in the 7-bit field announce a longer length, so 125 is the largest size written
  // directly. A 300-byte payload gives 126, then 0x01 0x2c.
  if (payload.size() < 126) {
    out.push_back(static_cast<char>(mask_bit | payload.size()));
  } else if (payload.size() <= 0xffff) {
    out.push_back(static_cast<char>(mask_bit | 126));
    out.push_back(static_cast<char>(payload.size() >> 8));
    out.push_back(static_cast<char>(payload.size() & 0xff));
  } else {
    out.push_back(static_cast<char>(mask_bit | 127));
    for (int shift = 56; shift >= 0; shift -= 8) {
      out.push_back(static_cast<char>((static_cast<uint64_t>(payload.size()) >> shift) & 0xff));
    }
  }
  if (!mask) {
    out.append(payload);
    return out;
  }
  const std::string key = base::RandBytesAsString(4);
  out.append(key);
  for (size_t i = 0; i < payload.size(); ++i) {
    out.push_back(static_cast<char>(payload[i] ^ key[i % 4]));
  }
  return out;
}

std::string EncodeClosePayload(uint16_t code, std::string_view reason) {
  std::string out;
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xff));
  // A control frame holds at most 125 bytes, and the code takes two of them.
  out.append(reason.substr(0, 123));
  return out;
}

ParseResult ParseFrame(std::string& buffer, Frame* frame) {
  if (buffer.size() < 2) {
    return ParseResult::kNeedMore;
  }
  const uint8_t first = static_cast<uint8_t>(buffer[0]);
  const uint8_t second = static_cast<uint8_t>(buffer[1]);
  const uint8_t opcode = first & 0x0f;
  if ((first & 0x70) != 0 || !IsKnownOpcode(opcode)) {
    return ParseResult::kError;
  }
  const bool fin = (first & 0x80) != 0;
  const bool masked = (second & 0x80) != 0;
  uint64_t length = second & 0x7f;
  size_t offset = 2;
  if (length == 126 || length == 127) {
    const size_t bytes = length == 126 ? 2 : 8;
    if (buffer.size() < offset + bytes) {
      return ParseResult::kNeedMore;
    }
    // The field held only the marker, so the real length is built from zero, high byte first.
    length = 0;
    for (size_t i = 0; i < bytes; ++i) {
      length = (length << 8) | static_cast<uint8_t>(buffer[offset + i]);
    }
    offset += bytes;
  }
  const bool control = opcode >= kClose;
  // The size is bounded before it is added to the offset below, so a huge 64-bit length cannot
  // wrap that sum.
  if ((control && (length > 125 || !fin)) || length > kMaxMessageSize) {
    return ParseResult::kError;
  }
  const size_t key_offset = offset;
  if (masked) {
    offset += 4;
  }
  // Neither the buffer nor the frame has been touched yet, so the caller can add bytes and parse
  // again from the start.
  if (buffer.size() < offset + length) {
    return ParseResult::kNeedMore;
  }
  frame->fin = fin;
  frame->opcode = static_cast<Opcode>(opcode);
  frame->masked = masked;
  frame->payload.assign(buffer, offset, length);
  if (masked) {
    for (size_t i = 0; i < frame->payload.size(); ++i) {
      // The mask key is still read from the buffer here, so the erase has to come after this loop.
      frame->payload[i] = static_cast<char>(frame->payload[i] ^ buffer[key_offset + i % 4]);
    }
  }
  buffer.erase(0, offset + length);
  return ParseResult::kFrame;
}

}  // namespace network::websocket
