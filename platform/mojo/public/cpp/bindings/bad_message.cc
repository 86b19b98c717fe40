/*
 * Hands error texts to the process-wide handler and closes the connection they concern. The
 * connection is that of the call being handled: ReportBadMessage uses it directly, while
 * GetBadMessageCallback captures it for later. Outside a call the text is still reported, but
 * nothing is closed.
 */
#include "mojo/public/cpp/bindings/bad_message.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"
#include "mojo/public/cpp/bindings/lib/validation_errors.h"

namespace mojo {

void SetDefaultProcessErrorHandler(ProcessErrorCallback handler) {
  // Wrapping a null callback would give a handler that crashes when run, so null is passed on as
  // no handler.
  if (!handler) {
    internal::SwapBadMessageHandler(nullptr);
    return;
  }
  internal::SwapBadMessageHandler(
      [handler = std::move(handler)](const std::string& error) { handler.Run(error); });
}

namespace {

// May run on another sequence, so `client` is only passed along here; the posted task is dropped
// if the client has gone by then.
void ReportAndClose(base::WeakPtr<internal::InterfaceEndpointClient> client,
                    scoped_refptr<base::SequencedTaskRunner> runner, const std::string& error) {
  internal::ReportBadMessageText(error);
  // Closed from a task: the handler that reports may still be running.
  runner->PostTask(FROM_HERE,
                   base::BindOnce(&internal::InterfaceEndpointClient::RaiseError, client));
}

}  // namespace

void ReportBadMessage(const std::string& error) {
  internal::InterfaceEndpointClient* client = internal::InterfaceEndpointClient::CurrentDispatch();
  if (!client) {
    LOG(ERROR) << "ReportBadMessage outside a call: " << error;
    internal::ReportBadMessageText(error);
    return;
  }
  internal::ReportBadMessageText(error);
  client->MarkBadAndClose();
}

ReportBadMessageCallback GetBadMessageCallback() {
  internal::InterfaceEndpointClient* client = internal::InterfaceEndpointClient::CurrentDispatch();
  if (!client) {
    return base::BindOnce([](const std::string& error) {
      internal::ReportBadMessageText(error);
    });
  }
  return base::BindOnce(&ReportAndClose, client->GetWeakPtr(), client->task_runner());
}

}  // namespace mojo
