/*
 * Keeps one terminate handler for the process and runs it on request; while none is set, a request
 * only writes a verbose log line.
 */
#include "mac/application_termination.h"

#include <utility>

#include "base/logging.h"

namespace mac {
namespace {

base::RepeatingClosure& Handler() {
  static base::RepeatingClosure* handler = new base::RepeatingClosure();
  return *handler;
}

}  // namespace

void SetApplicationTerminateHandler(base::RepeatingClosure handler) {
  Handler() = std::move(handler);
}

void TerminateApplication() {
  if (Handler()) {
    Handler().Run();
  } else {
    VLOG(1) << "TerminateApplication: nothing ends the application yet";
  }
}

}  // namespace mac
