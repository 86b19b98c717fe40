// A native's node result as the page gets it: the current world's wrapper
// of the node, or null for none.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_BINDINGS_NODE_WRAPPER_RESULT_H_
#define RENDERER_BINDINGS_NODE_WRAPPER_RESULT_H_

#include <jsapi.h>

namespace dom {
class Node;
}  // namespace dom

namespace script {

// Sets args.rval() to the current realm's wrapper of `node` (null when
// `node` is). False when the engine failed, or with a TypeError when the
// realm has no world (its document went).
bool ReturnNodeOrNull(JSContext* cx, JS::CallArgs& args, dom::Node* node);

}  // namespace script

#endif  // RENDERER_BINDINGS_NODE_WRAPPER_RESULT_H_
