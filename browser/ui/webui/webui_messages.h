// Identifiers of the messages shown by the product's web UI pages.
#ifndef BROWSER_UI_WEBUI_WEBUI_MESSAGES_H_
#define BROWSER_UI_WEBUI_WEBUI_MESSAGES_H_

namespace talvex_webui {

enum WebUIMessageId : int {
  // Message identifiers of the product start here, clear of the platform's.
  kFirstWebUIMessageId = 40000,
  WEBUI_MESSAGE_BEFORE_FIRST = kFirstWebUIMessageId - 1,
#define WEBUI_MESSAGE(id) id,
#include "browser/ui/webui/webui_message_list.h"
#undef WEBUI_MESSAGE
  kWebUIMessageIdEnd,
};

}  // namespace talvex_webui

#endif  // BROWSER_UI_WEBUI_WEBUI_MESSAGES_H_
