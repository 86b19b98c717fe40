// The bad-message report: raised when a message fails validation or
// reading ("Validation failed for ..."), or when an implementation reports
// its peer through Receiver::ReportBadMessage. The process that owns the
// misbehaving peer installs the handler (the browser terminates the
// offending renderer); without one, reports are logged.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_BAD_MESSAGE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_BAD_MESSAGE_H_

#include <string>

#include "base/functional/callback.h"

namespace mojo {

using ProcessErrorCallback = base::RepeatingCallback<void(const std::string& error)>;

// Replaces the handler; a null callback restores logging.
void SetDefaultProcessErrorHandler(ProcessErrorCallback handler);

using ReportBadMessageCallback = base::OnceCallback<void(const std::string& error)>;

// While a call is being handled (on its receiver's sequence): reports the
// caller's side as misbehaving and closes the connection the call came on,
// once the handler returns.
void ReportBadMessage(const std::string& error);

// The same, for later use (it may run on any sequence); does nothing when the
// connection has already gone. Only valid while a call is being handled.
ReportBadMessageCallback GetBadMessageCallback();

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_BAD_MESSAGE_H_
