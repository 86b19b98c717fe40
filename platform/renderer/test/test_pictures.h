// Small pictures the renderer's tests draw, decode and sample.
#ifndef RENDERER_TEST_TEST_PICTURES_H_
#define RENDERER_TEST_TEST_PICTURES_H_

#include <string>

#include "renderer/canvas/canvas_2d.h"

namespace content {

// A 2x2 PNG: red, green / blue, white.
inline std::string QuarterPng() {
  canvas::Canvas2D made(2, 2);
  const canvas::Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    made.SetFillStyle(canvas::Paint{colors[i]});
    made.FillRect(i % 2, i / 2, 1, 1);
  }
  return canvas::Canvas2D::EncodePng(made.Snapshot(), 2, 2);
}

}  // namespace content

#endif  // RENDERER_TEST_TEST_PICTURES_H_
