// `document.fonts` for a frame's documents: check() answers whether the
// families a CSS font names are installed (asking the embedder whether the
// page may see each named family), and `FontFace` loads faces from local()
// sources (asking the embedder the same about the source's unique name).
// There are no downloadable fonts here: url() sources fail, and the set is
// always loaded.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_FONTS_BINDING_H_
#define RENDERER_FRAME_FONTS_BINDING_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// The renderer's stored hash of a family name as written.
uint32_t FontFamilyHash(std::string_view family);

// Whether a local() source naming `unique_name` (a face's full or
// PostScript name) finds an installed face the page may see.
bool IsLocalFontAvailable(RenderFrame* frame, const std::string& unique_name);

bool InstallFonts(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_FONTS_BINDING_H_
