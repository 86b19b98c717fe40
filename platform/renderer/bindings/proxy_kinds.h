// What kind of proxy an object is, asked of its handler. The handlers are
// the engine's, built without run-time type information, so this is asked
// in a file built so too (the sanitizers' type checks could not link).
#ifndef RENDERER_BINDINGS_PROXY_KINDS_H_
#define RENDERER_BINDINGS_PROXY_KINDS_H_

class JSObject;

namespace script {

// Whether `object` is a proxy a script made (`new Proxy`), not a wrapper.
bool IsScriptedProxy(JSObject* object);

}  // namespace script

#endif  // RENDERER_BINDINGS_PROXY_KINDS_H_
