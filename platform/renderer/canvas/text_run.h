// One line of text set by the system's font machinery (pango over
// fontconfig), for the geometry pages read of inline text: its advance
// width and its line height, in CSS pixels.
//
// Pango's font map is per thread: call it from one thread at a time (the
// renderer's main thread).
#ifndef RENDERER_CANVAS_TEXT_RUN_H_
#define RENDERER_CANVAS_TEXT_RUN_H_

#include <string>
#include <string_view>

namespace canvas {

struct TextRunFont {
  // One family as fontconfig names it (a generic such as "monospace" or an
  // installed family): the caller has already chosen it from a CSS list.
  std::string family;
  // Clamped to [0, 10000].
  double size_px = 16;
  bool bold = false;
  bool italic = false;
};

struct TextRunSize {
  double width = 0;
  double height = 0;
};

// Empty text is 0 wide and one line high.
TextRunSize MeasureTextRun(std::string_view text, const TextRunFont& font);

}  // namespace canvas

#endif  // RENDERER_CANVAS_TEXT_RUN_H_
