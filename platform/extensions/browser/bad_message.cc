/*
 * Counts each bad message by its reason and, when a renderer stands behind it, logs and ends that
 * renderer.
 */
#include "extensions/browser/bad_message.h"

#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "content/browser/bad_message.h"

namespace extensions::bad_message {

void ReceivedBadMessage(int render_process_id, BadMessageReason reason) {
  base::UmaHistogramSparse("Stability.BadMessageTerminated.Extensions",
                           static_cast<int>(reason));
  // The count above comes first, so a caller with no renderer is still recorded.
  if (render_process_id == 0) {
    return;
  }
  LOG(ERROR) << "Terminating renderer " << render_process_id << " for extension bad message "
             << static_cast<int>(reason);
  content::bad_message::TerminateRendererForBadMessage(render_process_id);
}

}  // namespace extensions::bad_message
