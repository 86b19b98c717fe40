#include "mojo/public/cpp/bindings/bad_message.h"

#include <utility>

#include "mojo/public/cpp/bindings/lib/validation_errors.h"

namespace mojo {

void SetDefaultProcessErrorHandler(ProcessErrorCallback handler) {
  if (!handler) {
    internal::SwapBadMessageHandler(nullptr);
    return;
  }
  internal::SwapBadMessageHandler(
      [handler = std::move(handler)](const std::string& error) { handler.Run(error); });
}

}  // namespace mojo
