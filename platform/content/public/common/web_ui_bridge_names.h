// How the internal pages' script bridge names what it asks the browser
// for: a frame's interface request whose name carries this prefix is bound
// only from the interfaces its internal page's controller registered (and
// only for that page's own document), never from the frame's broker.
#ifndef CONTENT_PUBLIC_COMMON_WEB_UI_BRIDGE_NAMES_H_
#define CONTENT_PUBLIC_COMMON_WEB_UI_BRIDGE_NAMES_H_

namespace content {

inline constexpr char kWebUIBridgeInterfacePrefix[] = "webui-bridge:";

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_WEB_UI_BRIDGE_NAMES_H_
