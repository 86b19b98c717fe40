// JSON.parse held to a nesting depth. The engine's parser keeps a frame
// per open array or object outside the script heap's accounting, so a text
// of a million `[` would run the page out of memory (an uncatchable end of
// its script) before it reached the end of the text; browsers give such a
// text a RangeError the page can catch, and so does this one.
#ifndef RENDERER_FRAME_JSON_PARSE_BINDING_H_
#define RENDERER_FRAME_JSON_PARSE_BINDING_H_

#include <cstddef>

namespace script {
class ScriptContext;
}

namespace content {

// Deeper than this, a text is refused before it is parsed.
inline constexpr size_t kMaxJsonNesting = 10000;

// Puts the held JSON.parse in place of the engine's on the global of
// `context`; false when the engine ran out of memory.
bool InstallJsonParse(script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_JSON_PARSE_BINDING_H_
