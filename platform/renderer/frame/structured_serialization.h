// The one structured serialisation of the renderer: a value of page script
// written to bytes of our own wire format and read back in another world
// (another frame's, a worker's, or the same one), as structuredClone(),
// window, port and worker postMessage() and the history's state need it.
//
// What is copied: the language's values (primitives and BigInts, their
// boxes, dates, regular expressions, ArrayBuffers and their views, maps,
// sets, arrays (sparse ones too), ordinary objects of their own enumerable
// string keys, errors as their kind and message), with cycles and shared
// references kept; of the platform's objects, DOMException and the script
// made Blob and File (blob.js's hooks). Functions, symbols, proxies and
// every other platform object (nodes, windows, events, Headers, ...) are a
// DataCloneError in the sender. The writer consults no prototype a page
// can replace: maps and sets are walked by the engine's own iteration,
// objects by their own keys, and what is made on reading gets the realm's
// intrinsic prototypes.
//
// Transfers: ArrayBuffers (their bytes move into the message; the sender's
// are detached) and MessagePorts (the pipe under each goes with the message,
// message_port_pipe.h, and the port left behind is detached; message_port.js's
// hooks). A bad transfer list (an object that cannot move, a repeat, a
// detached buffer or port, a port where the receiver takes none) is a
// DataCloneError before anything is detached.
//
// The wire format is versioned and every read of it is checked: a message
// of another version, a truncated or overlong one, a length past what is
// left, an unknown tag, a reference forward, a view outside its buffer or
// nesting past the bound, a port index past the pipes that came with it or
// named twice is refused as malformed (no exception, nothing made visible),
// never a crash.
#ifndef RENDERER_FRAME_STRUCTURED_SERIALIZATION_H_
#define RENDERER_FRAME_STRUCTURED_SERIALIZATION_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mojo/public/cpp/system/message_pipe.h"

namespace script {
class ScriptContext;
}

namespace content {

// The bounds of one message: its encoded bytes (transferred buffers
// included) and how deeply its objects nest. Past either, the writer
// throws a DataCloneError and the reader refuses the message.
struct SerializationLimits {
  size_t max_bytes = 0;
  uint32_t max_depth = 0;
};
// structuredClone() and the history's state: within the page's own memory.
inline constexpr SerializationLimits kCloneLimits{size_t{128} << 20, 512};
// What crosses to another document or a worker waits in queues that hold
// many messages: 1 MiB each.
inline constexpr SerializationLimits kMessageLimits{size_t{1} << 20, 512};

// Whether the message may carry MessagePorts: not where nothing would take
// their pipes (a history entry's state, a shared worker's connection).
enum class PortTransfer { kMove, kRefuse };

struct SerializeRequest {
  JS::HandleValue value;
  // An array of objects (the glue's converted transfer list), or undefined.
  JS::HandleValue transfer;
  PortTransfer ports = PortTransfer::kMove;
  SerializationLimits limits = kCloneLimits;
  // What the DataCloneError's message begins with ("Failed to execute
  // 'postMessage' on 'Worker': ").
  std::string error_prefix;
};

// HTML's StructuredSerializeWithTransfer: the message's bytes and the
// pipes of its transferred ports, in transfer order (their ports detached).
// Nullopt with the DataCloneError (or the exception of a page's getter, or
// the engine's out of memory) pending.
std::optional<mojo::RawMessage> StructuredSerialize(JSContext* cx, const SerializeRequest& request);

// HTML's StructuredDeserializeWithTransfer of `wire` in the current realm;
// `ports` is an array of the ports made of the message's pipes, in their
// order (AdoptPortPipes), or undefined when it came with none.
enum class DeserializeResult {
  kOk,
  // The bytes are no message of this format within `limits` (or name what
  // this world cannot make: a Blob where there is none); nothing pending.
  kMalformed,
  // The engine's exception is pending (out of memory, the budget's end).
  kException,
};
[[nodiscard]] DeserializeResult StructuredDeserialize(JSContext* cx,
                                                      std::span<const uint8_t> wire,
                                                      JS::HandleValue ports,
                                                      const SerializationLimits& limits,
                                                      JS::MutableHandleValue value);

// Where a world's message_port.js keeps its port hooks (canTransfer(port),
// detach(port), adopt(pipe), pipeOf(port), deliver(port, bytes)).
inline constexpr char kMessagePortHooksKey[] = "message.ports";

// Defines natives.keepBlobSerialization(write, read) for blob.js: write(blob)
// gives [bytes, type, name, lastModified] (a byte string; name undefined
// for a Blob that is no File) and read(bytes, type, name, lastModified)
// makes one. False when out of memory.
bool DefineBlobSerializationNative(script::ScriptContext* context, JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_STRUCTURED_SERIALIZATION_H_
