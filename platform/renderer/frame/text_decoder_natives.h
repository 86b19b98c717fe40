// The natives TextDecoder's script implementation (js/dom.js) decodes
// with, over text_decoding.h:
//   encodingForLabel(label): the encoding's name ("windows-1252"), or null
//     for a label that names none;
//   newDecoder(name, ignoreBOM): a decoder of the named encoding, an
//     object of no prototype that owns one stream's state (a cut
//     character, ISO-2022-JP's shift state) between calls;
//   decodeBytes(decoder, bytes, stream, fresh): [text, hadErrors] for a
//     Uint8Array, the stream going on after it when `stream` is true, and
//     started anew before it when `fresh` is.
// They are called by the implementation only, after the glue has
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
