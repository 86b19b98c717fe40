/*
 * Draws five one-colour icons as vector paths. A painter builds its outline in grid units and
 * hands it to FillOnGrid, which scales the canvas and fills. Under the even-odd rule a shape
 * nested in another cuts a hole, and a third one inside the hole is solid again. The constants at
 * the end tie a name to a painter.
 */
#include "browser/ui/views/tabs/tab_strip_icons.h"

#include "ui/gfx/path.h"

namespace {

constexpr float kGrid = 18.0f;

// Fills `path`, drawn on the grid, at `size`.
void FillOnGrid(gfx::Canvas* canvas, int size, SkColor color, gfx::Path path) {
  // Save and Restore keep the scale from adding up: PaintSearch fills twice, and at size 9 its
  // handle would otherwise be drawn at 0.25 instead of 0.5.
  canvas->Save();
  canvas->Scale(size / kGrid);
  canvas->FillPath(path, color);
  canvas->Restore();
}

// The window frame both tab icons share.
gfx::Path WindowFrame() {
  gfx::Path path;
  path.set_fill_type(gfx::Path::FillType::kEvenOdd);
  path.AddRoundRect({0.67f, 0.67f, 16.66f, 16.66f}, 2.09f);
  return path;
}

void PaintVerticalTab(gfx::Canvas* canvas, int size, SkColor color) {
  gfx::Path path = WindowFrame();
  // The top band and the page beside the left column are open.
  path.AddRoundRect({2.06f, 2.06f, 13.88f, 2.77f}, gfx::CornerRadii{0.69f, 0.69f, 0, 0});
  path.AddRoundRect({5.67f, 6.08f, 10.28f, 9.86f}, gfx::CornerRadii{0, 0, 0.7f, 0});
  FillOnGrid(canvas, size, color, path);
}

void PaintHorizontalTab(gfx::Canvas* canvas, int size, SkColor color) {
  gfx::Path path = WindowFrame();
  // The page below the filled top, with the bar of the active tab's edge.
  path.AddRoundRect({2.06f, 6.08f, 13.89f, 9.86f}, gfx::CornerRadii{0, 0, 0.7f, 0.7f});
  // Lies inside the page rectangle, so its points are within three outlines, an odd number, and it
  // is filled.
  path.AddRect({5.67f, 6.08f, 1.3f, 9.86f});
  FillOnGrid(canvas, size, color, path);
}

void PaintToggle(gfx::Canvas* canvas, int size, SkColor color) {
  gfx::Path path = WindowFrame();
  path.AddRoundRect({2.06f, 2.06f, 13.88f, 13.88f}, 0.9f);
  // The side column, filled.
  path.AddRoundRect({3.4f, 3.4f, 3.3f, 11.2f}, 0.6f);
  FillOnGrid(canvas, size, color, path);
}

void PaintSearch(gfx::Canvas* canvas, int size, SkColor color) {
  gfx::Path ring;
  ring.set_fill_type(gfx::Path::FillType::kEvenOdd);
  // A radius of half the side makes both shapes circles; 3.6 - 2 leaves a ring 1.6 thick.
  ring.AddRoundRect({2, 2, 11, 11}, 5.5f).AddRoundRect({3.6f, 3.6f, 7.8f, 7.8f}, 3.9f);
  FillOnGrid(canvas, size, color, ring);
  gfx::Path handle;
  handle.MoveTo(11.1f, 12.2f).LineTo(12.2f, 11.1f).LineTo(16.3f, 15.2f).LineTo(15.2f, 16.3f).Close();
  FillOnGrid(canvas, size, color, handle);
}

void PaintPlus(gfx::Canvas* canvas, int size, SkColor color) {
  gfx::Path path;
  // Not switched to even-odd, which would punch a hole where the two bars cross.
  path.AddRoundRect({8.2f, 2.5f, 1.6f, 13}, 0.8f).AddRoundRect({2.5f, 8.2f, 13, 1.6f}, 0.8f);
  FillOnGrid(canvas, size, color, path);
}

}  // namespace

const gfx::VectorIcon kMirvelSearchIcon{"mirvel_search", &PaintSearch};
const gfx::VectorIcon kVerticalTabStripToggleButtonIcon{"vertical_tab_strip_toggle", &PaintToggle};
const gfx::VectorIcon kTalvexVerticalNewTabButtonIcon{"vertical_new_tab", &PaintPlus};
const gfx::VectorIcon kVerticalTabIcon{"vertical_tab", &PaintVerticalTab};
const gfx::VectorIcon kHorizontalTabIcon{"horizontal_tab", &PaintHorizontalTab};
