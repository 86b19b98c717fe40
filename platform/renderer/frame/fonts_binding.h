// `document.fonts` for a frame's documents: check() answers whether the
// families a CSS font names are installed (asking the embedder whether the
// page may see each named family). There are no downloadable fonts here:
// the set is always loaded.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_FONTS_BINDING_H_
#define RENDERER_FRAME_FONTS_BINDING_H_

#include <cstdint>
#include <string_view>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// The renderer's stored hash of a family name as written.
uint32_t FontFamilyHash(std::string_view family);

bool InstallFonts(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_FONTS_BINDING_H_
