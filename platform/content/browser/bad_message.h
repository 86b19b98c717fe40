// A renderer that sent the browser what its own rules never let it send
// is taken to be compromised: the browser records why and ends it (its
// frames show the crashed state; the next navigation starts a new one).
//
// UI thread.
#ifndef CONTENT_BROWSER_BAD_MESSAGE_H_
#define CONTENT_BROWSER_BAD_MESSAGE_H_

namespace content::bad_message {

// Recorded in "Stability.BadMessageTerminated.Content". The numbers are
// kept: new reasons get new numbers.
enum class BadMessageReason : int {
  // A frame that is no internal page's main-frame document opened the
  // page message connection.
  kWebUIHostFromOtherFrame = 240,
  // A page message whose name or values pass no renderer's own checks.
  kWebUIMessageOutOfLimits = 241,
  // The page's end handed over twice on one connection.
  kWebUIPageSetTwice = 242,
};

// Records `reason` and ends renderer `render_process_id`, from a task of
// its own (ending it joins its thread, which may be mid-call).
void ReceivedBadMessage(int render_process_id, BadMessageReason reason);

// Ends renderer `render_process_id` from a task of its own, for layers that
// record their own reasons (extensions).
void TerminateRendererForBadMessage(int render_process_id);

}  // namespace content::bad_message

#endif  // CONTENT_BROWSER_BAD_MESSAGE_H_
