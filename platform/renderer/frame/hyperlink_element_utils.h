// The URL parts of a link, <a> and <area> (idl/url.idl's
// HTMLHyperlinkElementUtils, in the Web API module): its href resolved
// against the document's base URL, each part read as a URL object reads
// it ("" when the element has no href or it does not parse; protocol
// ":"), and set by writing the changed URL back to href (nothing changes
// where the URL cannot take the value). The glue has checked `this`.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_HYPERLINK_ELEMENT_UTILS_H_
#define RENDERER_FRAME_HYPERLINK_ELEMENT_UTILS_H_

#include <jsapi.h>

#include <string>

namespace dom {
class Element;
}

namespace content {

std::string LinkOrigin(dom::Element* self);
std::string LinkProtocol(dom::Element* self);
std::string LinkUsername(dom::Element* self);
std::string LinkPassword(dom::Element* self);
std::string LinkHost(dom::Element* self);
std::string LinkHostname(dom::Element* self);
std::string LinkPort(dom::Element* self);
std::string LinkPathname(dom::Element* self);
std::string LinkSearch(dom::Element* self);
std::string LinkHash(dom::Element* self);
bool SetLinkProtocol(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkUsername(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkPassword(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkHost(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkHostname(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkPort(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkPathname(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkSearch(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);
bool SetLinkHash(JSContext* cx, JS::CallArgs& args, dom::Element* self, const std::string& value);

}  // namespace content

#endif  // RENDERER_FRAME_HYPERLINK_ELEMENT_UTILS_H_
