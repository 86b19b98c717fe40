/*
 * Forwards the engine's own scripted-proxy test, which is false for non-proxy objects.
 */
#include "renderer/bindings/proxy_kinds.h"

#include <js/Proxy.h>

namespace script {

bool IsScriptedProxy(JSObject* object) {
  return js::IsScriptedProxy(object);
}

}  // namespace script
