// The WebSocket wire format (RFC 6455): the opening-handshake key check and
// the frames, for the loopback WebSocket and its test server.
#ifndef SERVICES_NETWORK_WEBSOCKET_FRAME_H_
#define SERVICES_NETWORK_WEBSOCKET_FRAME_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace network::websocket {

enum Opcode : uint8_t {
  kContinuation = 0x0,
  kText = 0x1,
  kBinary = 0x2,
  kClose = 0x8,
  kPing = 0x9,
  kPong = 0xa,
};

// Messages longer than this end the connection.
inline constexpr size_t kMaxMessageSize = 16 * 1024 * 1024;

// A fresh Sec-WebSocket-Key: 16 random bytes, base64.
std::string GenerateKey();
// The Sec-WebSocket-Accept value the server must answer `key` with.
std::string ComputeAccept(std::string_view key);

// One whole frame with FIN set. Clients mask, servers do not.
std::string EncodeFrame(Opcode opcode, std::string_view payload, bool mask);
// The payload of a close frame.
std::string EncodeClosePayload(uint16_t code, std::string_view reason);

struct Frame {
  bool fin = false;
  Opcode opcode = kContinuation;
  bool masked = false;
  std::string payload;  // Unmasked.
};

enum class ParseResult { kFrame, kNeedMore, kError };

// Takes one frame off the front of `buffer`. kError for a frame no peer may
// send (reserved bits, unknown opcode, control frame too long or split, a
// payload over kMaxMessageSize).
ParseResult ParseFrame(std::string& buffer, Frame* frame);

}  // namespace network::websocket

#endif  // SERVICES_NETWORK_WEBSOCKET_FRAME_H_
