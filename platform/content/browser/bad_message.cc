/*
 * Logs and counts the offence under its numeric reason, then takes the same termination path that
 * callers keeping their own records enter directly.
 */
#include "content/browser/bad_message.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/render_process_host.h"

namespace content::bad_message {

void ReceivedBadMessage(int render_process_id, BadMessageReason reason) {
  LOG(ERROR) << "Terminating renderer " << render_process_id << " for bad message "
             << static_cast<int>(reason);
  base::UmaHistogramSparse("Stability.BadMessageTerminated.Content", static_cast<int>(reason));
  TerminateRendererForBadMessage(render_process_id);
}

void TerminateRendererForBadMessage(int render_process_id) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](int process_id) {
                       // The host is looked up when the task runs, not when it is posted. It may
                       // have gone by then, for instance through an earlier report, and then
                       // nothing happens.
                       if (RenderProcessHost* host = RenderProcessHost::FromID(process_id)) {
                         host->Shutdown();
                       }
                     },
                     render_process_id));
}

}  // namespace content::bad_message
