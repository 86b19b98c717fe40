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
#include <optional>
#include <string>
#include <string_view>

#include <js/TypeDecls.h>

#include "renderer/canvas/text_run.h"

namespace dom {
class Element;
}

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

// The family of a CSS family list ("'Gill Sans', Arial, monospace") that
// text is set in: the first generic family, or the first named one that is
// installed and that the page may see; "serif" when none is.
std::string ResolveFontFamily(RenderFrame* frame, std::string_view families);

// The box a displayed element answers, though nothing is laid out: an
// inline-level or absolutely placed element's is its text set on one line
// in its font (an inline-block's or a placed one's inside its padding and
// borders, unless it has a width), a replaced element's its own size, and
// a block's with a
// width in CSS pixels that width (its height likewise, else 0), each with
// its padding and borders as box-sizing says. A block in the flow without
// such a width fills its containing block (the viewport for the root),
// when the blocks above it lead to one with a width in px or to the root.
// `client` is the box inside the borders (none for a plain inline
// element's text, whose client size is 0). None for undisplayed elements and the
// other blocks (floats, flex and grid items, tables' parts).
struct ElementBox {
  canvas::TextRunSize border;
  canvas::TextRunSize client;
};
std::optional<ElementBox> ElementBoxOf(RenderFrame* frame, const dom::Element& element);
// The box of `text`, a run of a Text node's data whose parent is `parent`,
// set on one line in the parent's font (its white space collapsed): an
// empty run is a caret's, of no width and the line's height. None when
// the parent has no box or is no HTML element (an svg's text is geometry),
// and for a run of white space alone, which collapses away.
std::optional<canvas::TextRunSize> TextRunBoxIn(RenderFrame* frame, const dom::Element& parent,
                                                std::string_view text);
// The border box of ElementBoxOf.
std::optional<canvas::TextRunSize> TextBoxOf(RenderFrame* frame, const dom::Element& element);

}  // namespace content

#endif  // RENDERER_FRAME_FONTS_BINDING_H_
