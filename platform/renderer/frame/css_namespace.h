// The CSS namespace's functions (idl/css.idl, in the Web API module): the
// glue has converted the arguments.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_CSS_NAMESPACE_H_
#define RENDERER_FRAME_CSS_NAMESPACE_H_

#include <jsapi.h>

#include <optional>
#include <string>
#include <string_view>

namespace content {

// CSS.supports(conditionText) and CSS.supports(property, value): two
// arguments (whatever the second is) test a declaration.
bool CssSupports(JSContext* cx, JS::CallArgs& args, const std::string& first,
                 const std::optional<std::string>& value);
bool CssEscape(JSContext* cx, JS::CallArgs& args, const std::string& ident);

// The serialization of an identifier as CSSOM writes it.
std::string EscapeCssIdentifier(std::string_view ident);

}  // namespace content

#endif  // RENDERER_FRAME_CSS_NAMESPACE_H_
