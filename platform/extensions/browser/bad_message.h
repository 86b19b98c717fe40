// An extension API caller whose renderer sent what no renderer of ours
// sends (arguments outside a function's schema, more listeners or
// connections than a frame can make) is taken to be compromised: the
// browser records why and ends that renderer.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_BAD_MESSAGE_H_
#define EXTENSIONS_BROWSER_BAD_MESSAGE_H_

namespace extensions::bad_message {

// Recorded in "Stability.BadMessageTerminated.Extensions". The numbers are
// kept: new reasons get new numbers.
enum class BadMessageReason : int {
  // A function call broke its schema, or the function found its arguments
  // malformed.
  kFunctionCallOutsideSchema = 1,
  // One frame registered more event listeners than its documents can.
  kTooManyListenersInFrame = 2,
  // One frame opened more function connections than its documents can.
  kTooManyConnectionsFromFrame = 3,
};

// Records `reason` and ends renderer `render_process_id` (0: no renderer,
// only the record).
void ReceivedBadMessage(int render_process_id, BadMessageReason reason);

}  // namespace extensions::bad_message

#endif  // EXTENSIONS_BROWSER_BAD_MESSAGE_H_
