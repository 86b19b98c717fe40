// Test helper: a window as a person would see it, with the widgets open
// over it (dialogs, bubbles) drawn on top, each with the shadow the window
// system would give it.
#ifndef BROWSER_UI_TEST_WINDOW_DRAWING_H_
#define BROWSER_UI_TEST_WINDOW_DRAWING_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/widget/widget.h"

inline std::unique_ptr<gfx::Canvas> DrawWindowWithChildren(views::Widget* frame) {
  frame->LayoutRootViewIfNecessary();
  std::unique_ptr<gfx::Canvas> canvas = frame->Paint();
  if (!canvas) {
    return canvas;
  }
  for (views::Widget* child : frame->GetOpenChildWidgets()) {
    if (!child->IsVisible()) {
      continue;
    }
    std::unique_ptr<gfx::Canvas> over = child->Paint();
    const gfx::Rect b = child->GetWindowBoundsInScreen();
    const gfx::Rect w = frame->GetWindowBoundsInScreen();
    const gfx::Rect at(b.x() - w.x(), b.y() - w.y(), b.width(), b.height());
    // A widget inside the window (the vertical tab strip) casts none.
    if (child->type() != views::Widget::InitParams::Type::kControl) {
      canvas->DrawShadow(at, 8, 12, {0, 4}, 0x60000000);
    }
    canvas->DrawCanvas(*over, at.origin());
  }
  return canvas;
}

// Draws the window as above into the tests' output directory as `name`;
// false when it could not be drawn or written.
[[nodiscard]] inline bool WriteWindowWithChildrenPng(views::Widget* frame, const std::string& name) {
  std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(frame);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  return canvas && base::CreateDirectory(dir) && canvas->WriteToPng(dir.AppendASCII(name));
}

#endif  // BROWSER_UI_TEST_WINDOW_DRAWING_H_
