// The pipes under MessagePorts. Each entangled pair of ports is the two
// ends of one message pipe (mojo/public/cpp/system/message_pipe.h), so a
// port's other end may be in any world of the renderer: the same document,
// another frame's, a worker's thread. What a port posts is its message's
// bytes (structured_serialization.h) with the pipes of the ports it
// transfers, written to its end; a transferred port's pipe leaves inside
// the message, its unread messages still queued in it, and is taken up by
// a new port where the message is read. So the pair keeps its order
// across every move, and closing either end (or its world ending) tells
// the other.
//
// A world's message_port.js holds each end as a pipe object (an object of
// a class of ours; the collector's finalizer closes an end nobody holds).
// Its natives:
//   newPortPipes()           [pipe, pipe]: the two ends of a new pipe.
//   startPortPipe(pipe, id)  from now on each message that arrives is
//                            handed to the receiver, one per task.
//   closePortPipe(pipe)      closes the end.
//   keepPortReceiver(fn)     fn(id, data, ports, failed) for each message
//                            (failed: the message could not be read here,
//                            a messageerror), fn(id) once the other end is
//                            closed and every message it sent was read.
//   keepPorts(hooks)         the hooks structured_serialization.h names.
// Bounds: a port refuses to post (QuotaExceededError) while its other end
// holds kMaxQueuedPortMessages it has not read; each message is within
// kMessageLimits.
//
// A pipe object, its natives and its tasks live on the thread of the world
// that made or adopted it.
#ifndef RENDERER_FRAME_MESSAGE_PORT_PIPE_H_
#define RENDERER_FRAME_MESSAGE_PORT_PIPE_H_

#include <jsapi.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "mojo/public/cpp/system/message_pipe.h"

namespace script {
class ScriptContext;
}

namespace content {

// The most messages one port's end holds unread before its sender is
// refused: a page that never starts a port must not make the renderer hold
// its messages without end.
inline constexpr size_t kMaxQueuedPortMessages = 1024;

// Defines the natives above on a platform script's `natives`. False when
// out of memory.
bool DefineMessagePortNatives(script::ScriptContext* context, JS::HandleObject natives);

// The end a pipe object holds, taken out of it (the object then holds
// none); an empty handle for another object or an end already taken.
mojo::ScopedMessagePipeHandle TakePortPipe(JSObject* pipe);
// The end a pipe object holds, or null (another object, or none held).
const mojo::ScopedMessagePipeHandle* PortPipeOf(JSObject* pipe);

// Ports of the current realm's world made of `pipes` (its
// message_port.js's adopt hook), in their order, as an array in
// `ports` (undefined when there are none). An empty handle makes no port:
// the array is then shorter than the message says, and the message is
// refused as malformed. False with an exception pending (out of memory, a
// world without ports).
[[nodiscard]] bool AdoptPortPipes(JSContext* cx, std::vector<mojo::ScopedMessagePipeHandle> pipes,
                                  JS::MutableHandleValue ports);

// A message held by the platform's scripts while it waits (a worker that
// is still loading): an object of no page's reach holding the message and
// its pipes, and the message taken back out of it (once: nullopt for
// another value, or a holder already emptied).
JSObject* NewMessageHolder(JSContext* cx, mojo::RawMessage message);
std::optional<mojo::RawMessage> TakeHeldMessage(JS::HandleValue holder);

}  // namespace content

#endif  // RENDERER_FRAME_MESSAGE_PORT_PIPE_H_
