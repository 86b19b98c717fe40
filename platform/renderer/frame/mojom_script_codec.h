// Script values to interface messages and back, for any interface whose
// module was described by the generator (x.mojom-webui.h): the renderer's
// bridge for internal pages uses it instead of code of its own per
// interface.
//
// The script forms, as the page sees them:
//   bool                 a boolean (nothing else converts)
//   integers, enums      a number that is an integer in range (64-bit ones
//                        also as a decimal string; they come back as
//                        numbers while exactly representable, else as
//                        decimal strings); an enum's value must be one it
//                        declares unless it is extensible
//   float, double        a number
//   string               a string
//   struct               an object; fields by their names in lower camel
//                        case (`chain_id` is `chainId`); a missing nullable
//                        field is null
//   union                an object with exactly one of the union's fields
//   array<T>             an array; map<K, V> an object whose property names
//                        are the keys (numbers in decimal)
//   pending_remote<I>, pending_receiver<I>
//                        an endpoint object the bridge made for I
// Associated endpoints and raw message pipes are refused. A value that
// does not convert throws a TypeError naming where it was; nothing is
// sent. A received message is checked as the bindings' validators check
// it (bounds, order, nulls, handles, enum values) before script sees it.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_MOJOM_SCRIPT_CODEC_H_
#define RENDERER_FRAME_MOJOM_SCRIPT_CODEC_H_

#include <jsapi.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/values.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace content {

// Every described interface and record the renderer knows; one for the
// process, filled at start-up and read by every render thread.
class MojomDescriptors {
 public:
  struct Method {
    std::string name;  // as declared ("CreateWallet")
    uint32_t ordinal = 0;
    const base::Value::Dict* params = nullptr;
    const base::Value::Dict* response = nullptr;  // null: no reply
  };
  struct Interface {
    std::string name;
    std::vector<Method> methods;
    const Method* FindByOrdinal(uint32_t ordinal) const;
  };

  static MojomDescriptors& Get();

  // Adds a generated description; false (and nothing added) when it does
  // not parse. Records already known keep their first description, and a
  // description added again is not read twice.
  bool Add(std::string_view json);
  const Interface* FindInterface(const std::string& name) const;
  const base::Value::Dict* FindStruct(const std::string& name) const;
  const base::Value::Dict* FindUnion(const std::string& name) const;
  const base::Value::Dict* FindEnum(const std::string& name) const;

 private:
  mutable base::Lock lock_;
  // Never removed: what the finders answer points into them.
  std::vector<std::unique_ptr<base::Value::Dict>> documents_;
  std::set<const char*> added_;
  std::map<std::string, Interface> interfaces_;
  std::map<std::string, const base::Value::Dict*> structs_, unions_, enums_;
};

// "chain_id" -> "chainId"; "CreateWallet" -> "createWallet".
std::string MojomScriptName(std::string_view name);

// An endpoint a message carries or takes: the pipe and the interface it
// speaks; `is_receiver` for the serving end.
struct MojomEndpoint {
  std::string interface_name;
  bool is_receiver = false;
  mojo::ScopedMessagePipeHandle pipe;
};

// How the codec meets the bridge's endpoint objects: Take() gives the
// endpoint a script object stands for (once; null when it is not one),
// Wrap() makes the script object for an endpoint that arrived.
class MojomEndpointTable {
 public:
  virtual ~MojomEndpointTable() = default;
  virtual std::optional<MojomEndpoint> Take(JSContext* cx, JS::HandleValue value,
                                            const std::string& interface_name,
                                            bool is_receiver, std::string* error) = 0;
  virtual JSObject* Wrap(JSContext* cx, MojomEndpoint endpoint) = 0;
};

// Writes `message`'s parameter record from the script values `args` (one
// per field, in order) or, with `from_object`, from the fields of the one
// object args[0]. False with a TypeError pending when a value does not
// convert.
bool WriteMojomParams(JSContext* cx, const base::Value::Dict& params, const JS::HandleValueArray& args,
                      bool from_object, MojomEndpointTable& endpoints, mojo::Message* message);

// Reads `message`'s parameter record into a script object (fields by
// their script names). False when the message does not validate, with the
// reason in `error` (no exception pending).
bool ReadMojomParams(JSContext* cx, const base::Value::Dict& params, mojo::Message* message,
                     MojomEndpointTable& endpoints, JS::MutableHandleObject object,
                     std::string* error);

// The script names of a record's fields, in order.
std::vector<std::string> MojomFieldNames(const base::Value::Dict& record);

}  // namespace content

#endif  // RENDERER_FRAME_MOJOM_SCRIPT_CODEC_H_
