// Small helpers the wallet's page providers share in a frame's page world:
// promises and callbacks a provider keeps until the browser answers (under
// private keys of the context, out of every page script's reach), calling a
// method of a window object (how the providers deliver their page events),
// and converting between byte lists and script values.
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

// Calls `method` of the window's `property` with `args` when both exist and
// the method is callable; the result is ignored. False when nothing ran.
bool InvokeWindowObjectMethod(script::ScriptContext* context, const char* property,
                              const char* method, const JS::HandleValueArray& args);

// A list of integers 0 to 255 as bytes; none for anything else.
std::optional<std::vector<uint8_t>> BytesFromValue(const base::Value& value);
base::Value BytesToValue(const std::vector<uint8_t>& bytes);

}  // namespace wallet_renderer

#endif  // RENDERER_WALLET_SCRIPT_HELPERS_H_
