// Media query lists ("screen and (min-width: 600px), print") against the
// view a document is shown in: the media types all and screen; the
// features width, height, device-width, device-height (each with min-
// and max-, in px), color, color-index and monochrome (with min- and max-,
// as integers), prefers-color-scheme, orientation, and the discrete
// features of a headless desktop display (srgb colour gamut, standard
// dynamic range, a fine pointer that hovers, no forced or inverted
// colours, no contrast, motion, transparency or data preference, scripting
// enabled, fast updates, the browser display mode). "not" negates one
// query; an unknown type or feature makes its query false, an empty list
// is true.
#ifndef RENDERER_DOM_MEDIA_QUERY_H_
#define RENDERER_DOM_MEDIA_QUERY_H_

#include <string_view>

namespace dom {

struct MediaEnvironment {
  int viewport_width = 0;
  int viewport_height = 0;
  int device_width = 0;
  int device_height = 0;
  bool prefers_dark = false;
};

bool MatchesMediaQueryList(std::string_view list, const MediaEnvironment& environment);

}  // namespace dom

#endif  // RENDERER_DOM_MEDIA_QUERY_H_
