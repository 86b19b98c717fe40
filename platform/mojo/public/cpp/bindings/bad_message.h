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

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_BAD_MESSAGE_H_
