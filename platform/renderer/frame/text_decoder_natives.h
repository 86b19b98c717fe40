// The natives TextDecoder's script implementation (js/dom.js) decodes
// with, over text_decoding.h:
//   encodingForLabel(label): the encoding's name ("windows-1252"), or null
//     for a label that names none;
//   decodeBytes(name, bytes, stream): [text, pending, hadErrors] for a
//     Uint8Array in the named encoding, `pending` bytes at its end left
//     for the next call of a stream.
// Both are called by the implementation only, after the glue has
// converted the page's arguments; they still refuse anything else with a
// TypeError.
#ifndef RENDERER_FRAME_TEXT_DECODER_NATIVES_H_
#define RENDERER_FRAME_TEXT_DECODER_NATIVES_H_

#include <js/TypeDecls.h>

namespace script {
class ScriptContext;
}

namespace content {

[[nodiscard]] bool DefineTextDecoderNatives(script::ScriptContext* context,
                                            JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_TEXT_DECODER_NATIVES_H_
