// URL and URLSearchParams objects (idl/url.idl, in the Web API module and
// a worker's global's):
// a URL is a GURL, parsed by the platform's URL parser; a URLSearchParams
// is an application/x-www-form-urlencoded list of name-value pairs. A
// URL's searchParams object and the URL hold each other: a change of the
// list rewrites the URL's query, a new query (href, search) replaces the
// list. The glue has checked `this` and converted every argument.
//
// The objects' strings are counted as memory of their zone, so the
// collector reclaims forgotten ones; what a page can keep is bounded by
// the renderer's memory ceiling as its own script's objects are.
//
// On the thread of the global whose objects they are (the renderer's main
// thread, or a worker's).
#ifndef RENDERER_FRAME_URL_BINDING_H_
#define RENDERER_FRAME_URL_BINDING_H_

#include <jsapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "renderer/bindings/generated_glue.h"

namespace script {
class ScriptContext;
}

namespace content {

struct UrlState;
struct SearchParamsState;

// The state of a URL object (of any world), or null for another object.
UrlState* UnwrapUrl(JSObject* object);
UrlState* ThisUrl(JSContext* cx, const JS::CallArgs& args);

bool ConstructUrl(JSContext* cx, JS::CallArgs& args, const std::string& url,
                  const std::optional<std::string>& base);
bool UrlParse(JSContext* cx, JS::CallArgs& args, const std::string& url,
              const std::optional<std::string>& base);
bool UrlCanParse(JSContext* cx, JS::CallArgs& args, const std::string& url,
                 const std::optional<std::string>& base);

std::string UrlHref(UrlState* self);
std::string UrlOrigin(UrlState* self);
std::string UrlProtocol(UrlState* self);
std::string UrlUsername(UrlState* self);
std::string UrlPassword(UrlState* self);
std::string UrlHost(UrlState* self);
std::string UrlHostname(UrlState* self);
std::string UrlPort(UrlState* self);
std::string UrlPathname(UrlState* self);
std::string UrlSearch(UrlState* self);
std::string UrlHash(UrlState* self);
bool SetUrlHref(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlProtocol(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlUsername(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlPassword(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlHost(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlHostname(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlPort(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlPathname(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlSearch(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool SetUrlHash(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value);
bool UrlSearchParamsOf(JSContext* cx, JS::CallArgs& args, UrlState* self);
bool UrlToJSON(JSContext* cx, JS::CallArgs& args, UrlState* self);

// The state of a URLSearchParams object (of any world), or null.
SearchParamsState* UnwrapSearchParams(JSObject* object);
SearchParamsState* ThisSearchParams(JSContext* cx, const JS::CallArgs& args);

bool ConstructSearchParams(JSContext* cx, JS::CallArgs& args, JS::HandleValue init);
uint32_t SearchParamsSize(SearchParamsState* self);
bool SearchParamsAppend(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                        const std::string& name, const std::string& value);
bool SearchParamsDelete(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                        const std::string& name, const std::optional<std::string>& value);
bool SearchParamsGet(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                     const std::string& name);
bool SearchParamsGetAll(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                        const std::string& name);
bool SearchParamsHas(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                     const std::string& name, const std::optional<std::string>& value);
bool SearchParamsSet(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                     const std::string& name, const std::string& value);
bool SearchParamsSort(JSContext* cx, JS::CallArgs& args, SearchParamsState* self);
// The pair iterator's source: the name and value at `index` of the list
// as it is now.
script::PairLookup SearchParamsPair(JSContext* cx, SearchParamsState* self, uint32_t index,
                                    JS::MutableHandleValue key, JS::MutableHandleValue value);
bool SearchParamsToString(JSContext* cx, JS::CallArgs& args, SearchParamsState* self);

// natives.formUrlencoded(pairs): the application/x-www-form-urlencoded
// text of a platform script's array of [name, value] strings (a form's
// query or body), the same text URLSearchParams gives.
[[nodiscard]] bool DefineFormUrlencodedNative(script::ScriptContext* context,
                                              JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_URL_BINDING_H_
