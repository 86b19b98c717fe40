// <meta http-equiv="refresh" content="5; url=next.html">: the document asks
// to be replaced by another (or reloaded) after a delay, parsed as the HTML
// standard's declarative refresh steps do.
#ifndef RENDERER_FRAME_META_REFRESH_H_
#define RENDERER_FRAME_META_REFRESH_H_

#include <optional>
#include <string_view>

#include "base/time/time.h"
#include "url/gurl.h"

namespace content {

struct MetaRefresh {
  base::TimeDelta delay;
  GURL url;
};

// What `content` asks for, its URL resolved against `base` (the document's
// own URL when it names none); nothing when it does not parse. Delays past
// a day are held to a day.
std::optional<MetaRefresh> ParseMetaRefresh(std::string_view content, const GURL& base);

}  // namespace content

#endif  // RENDERER_FRAME_META_REFRESH_H_
