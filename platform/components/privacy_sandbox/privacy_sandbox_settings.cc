#include "components/privacy_sandbox/privacy_sandbox_settings.h"

// The interface is header-only; this file anchors the component's library.
namespace privacy_sandbox {}  // namespace privacy_sandbox
