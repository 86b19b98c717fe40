// Small helpers the wallet's page providers share in a frame's page world:
// reading product resources, running product scripts and calling page
// objects' methods in the frame's main world, fixing the attributes of the
// provider properties, promises and callbacks a provider keeps until the
// browser answers (under private keys of the context, out of every page
// script's reach), and converting between byte lists and script values.
//
// Renderer main thread; the page's main world only.
#ifndef RENDERER_WALLET_SCRIPT_HELPERS_H_
#define RENDERER_WALLET_SCRIPT_HELPERS_H_

#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"

namespace content {
class RenderFrame;
}

namespace script {
class ScriptContext;
}

namespace wallet_renderer {

// A product resource as text: a gzip-compressed one decompressed, a missing
// or damaged one empty (also in a process without a resource bundle).
std::string ReadResourceText(int resource_id);
// A product image resource as a "data:image/png;base64," URL. A resource
// stored gzip-compressed is taken to hold such a URL already and comes back
// decompressed as it is; none when the resource is missing or no picture.
std::optional<std::string> ReadImageResourceDataUrl(int resource_id);

// What a provider keeps for the replies still on their way. Owned by the
// provider, which lives no longer than the context's document.
class PendingReplies {
 public:
  explicit PendingReplies(std::string prefix) : prefix_(std::move(prefix)) {}
  PendingReplies(const PendingReplies&) = delete;
  PendingReplies& operator=(const PendingReplies&) = delete;

  // Keeps `value` (a promise or a page callback); the id names it.
  std::optional<int> Keep(script::ScriptContext* context, JS::HandleValue value);
  // Takes it back (undefined when it is gone).
  bool Take(script::ScriptContext* context, int id, JS::MutableHandleValue value);

 private:
  std::string Key(int id) const;

  const std::string prefix_;
  int next_id_ = 1;
};

// Settles a kept promise inside its context; microtasks run afterwards.
void SettlePromise(script::ScriptContext* context, JS::HandleValue promise, bool reject,
                   JS::HandleValue value);
void SettlePromise(script::ScriptContext* context, JS::HandleValue promise, bool reject,
                   const base::Value& value);

// Evaluates `script` (the source of an expression) in the frame's main
// world with the safe builtins and gives its value. False, with nothing
// run, while the frame is provisional; false when it does not compile or
// throws (reported to the console).
bool RunMainWorldScript(content::RenderFrame* frame, std::string_view script,
                        JS::MutableHandleValue result);

// Runs a provider's script `body` (over the platform scripts' prelude and
// the providers' shared events script) in
// the frame's main world, with `natives` and, as their "config", `config`,
// and gives the object it answers. False, with nothing run, while the
// frame is provisional; false when it fails (reported to the console) or
// answers no object.
bool RunProviderScript(content::RenderFrame* frame, script::ScriptContext* context,
                       JS::HandleObject natives, const base::Value& config, std::string_view body,
                       std::string_view name, JS::MutableHandleValue result);

// Calls `object`'s `method` with `this` the object and `args`, in the
// frame's main world, also where the frame's script is disabled. False with
// nothing called while the frame is provisional or when the method cannot
// be read or is not callable. What the method throws is left pending for
// the page code on whose behalf the call was made (false); a caller with no
// page code behind it reports it.
bool InvokeObjectMethod(content::RenderFrame* frame, JS::HandleObject object, const char* method,
                        const JS::HandleValueArray& args, JS::MutableHandleValue result);

// InvokeObjectMethod on the window's `property` (how both providers deliver
// their page events, through their object's `emit`). Called from the
// browser's events, with no page code behind them: what the method throws
// is reported as uncaught.
bool InvokeWindowObjectMethod(content::RenderFrame* frame, const char* property,
                              const char* method, const JS::HandleValueArray& args);

// Defines `name` on `object` as a data property holding `value` that is
// neither writable nor configurable. With `enumerable_unspecified` the
// definition says nothing of enumerability: a new property is then not
// enumerable and an existing configurable one keeps what it had. A
// definition the engine refuses leaves the property as it was.
void DefineLockedWindowProperty(script::ScriptContext* context, JS::HandleObject object,
                                JS::HandleValue value, const char* name,
                                bool enumerable_unspecified);

// Redefines `object`'s `name` with its current value and `writable`, its
// other attributes unchanged; nothing when the property cannot be read.
void SetPropertyWritability(script::ScriptContext* context, JS::HandleObject object,
                            const char* name, bool writable);

// A list of integers 0 to 255 as bytes; none for anything else.
std::optional<std::vector<uint8_t>> BytesFromValue(const base::Value& value);
base::Value BytesToValue(const std::vector<uint8_t>& bytes);

}  // namespace wallet_renderer

#endif  // RENDERER_WALLET_SCRIPT_HELPERS_H_
