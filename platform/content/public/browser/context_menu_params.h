// A right click in a tab's page, as the browser accepted it from the
// renderer: what the page menu is built from. The page and frame URLs are
// the browser's own (what the frame committed), never the renderer's word.
// Plain values.
#ifndef CONTENT_PUBLIC_BROWSER_CONTEXT_MENU_PARAMS_H_
#define CONTENT_PUBLIC_BROWSER_CONTEXT_MENU_PARAMS_H_

#include <string>

#include "content/common/renderer.mojom.h"
#include "content/public/common/context_menu_data.h"
#include "url/gurl.h"

namespace content {

using ContextMenuDataMediaType = mojom::ContextMenuMediaType;

struct ContextMenuParams {
  // The longest selection a menu gets (longer ones are cut at a character
  // boundary).
  static constexpr size_t kMaxSelectionTextLength = 10240;

  int x = 0;
  int y = 0;
  // Empty when the click was not in a link (or its URL did not parse).
  GURL link_url;
  std::u16string link_text;
  ContextMenuDataMediaType media_type = ContextMenuDataMediaType::kNone;
  GURL src_url;
  bool has_image_contents = false;
  std::u16string selection_text;
  bool is_editable = false;
  int edit_flags = kCanDoNone;
  // The tab's main-frame document, and the clicked frame's.
  GURL page_url;
  GURL frame_url;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTEXT_MENU_PARAMS_H_
