/*
 * Page calls on the two storage objects end in natives that a lazily loaded platform script holds,
 * and this code supplies both the natives and the state behind them. Each native call converts its
 * arguments, opens the area its type number selects, and only then runs its own body. Opening
 * settles permission and loads the entries on first use, so later reads come from the copy in
 * memory while changes also go to the browser over the same mojo pipe. That state hangs off the
 * frame's current document, and the natives reach it through StateOf on every call.
 */
#include "renderer/frame/storage_binding.h"

#include <jsapi.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "content/common/frame_storage.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_content_settings_client.h"

namespace content {
namespace {

// The key under which the frame's document data holds the one StorageState, so every lookup has to
// use this same constant.
constexpr char kStorageStateKey[] = "content::StorageState";

using StorageType = WebContentSettingsClient::StorageType;


// The storage of one document: the browser's interface, each area as read
// once, and whether the document may use it.
class StorageState : public base::SupportsUserData::Data {
 public:
  // One area's cached answer and contents. Both are filled in by the first Open and reused by
  // later ones.
  struct Area {
    // Unset means nobody has asked yet. Once set, true or false, it stands for this document, so a
    // refusal is not asked about again.
    std::optional<bool> allowed;
    // The ephemeral origin the area is kept under ("" for its own).
    std::string storage_origin;
    // The whole area as GetAll returned it, kept in step by the setItem, removeItem and clear
    // natives. getItem and keys read only this map.
    std::map<std::string, std::string> entries;
  };

  // Binds the pipe on first use, so a document that never touches storage opens none. The returned
  // pointer belongs to storage_ and lives as long as this state.
  mojom::FrameStorage* Storage(RenderFrame* frame) {
    if (!storage_) {
      frame->GetBrowserInterface(storage_.BindNewPipeAndPassReceiver());
    }
    return storage_.get();
  }

  // The area, once the document may use it; null when refused.
  Area* Open(RenderFrame* frame, int type) {
    // The type comes from script and is used as an array index and an enum value below, so
    // anything but 0 or 1 has to stop here.
    if (type < 0 || type > 1) {
      return nullptr;
    }
    Area& area = areas_[type];
    if (!area.allowed) {
      const auto storage_type = static_cast<StorageType>(type);
      bool platform_allowed = false;
      // The browser's answer comes first because it is an input to the client's decision. A failed
      // call counts as a refusal, but the client is still asked with that false.
      if (!Storage(frame)->AllowStorageAccess(type, &platform_allowed)) {
        platform_allowed = false;
      }
      WebContentSettingsClient* client = frame->content_settings_client();
      // With a client, its answer is final, even where it differs from the browser's. Without one,
      // the browser's answer stands.
      area.allowed =
          client ? client->AllowStorageAccessSync(storage_type, platform_allowed) : platform_allowed;
      if (*area.allowed) {
        if (client) {
          // The origin must be stored before GetAll, which reads under it. Later Put, Remove and
          // Clear calls pass the same string, so reads and writes meet in one place.
          if (std::optional<url::Origin> ephemeral = client->EphemeralStorageOrigin()) {
            area.storage_origin = ephemeral->Serialize();
          }
        }
        // A failed read leaves the area allowed but empty. As allowed is already set, the read is
        // not repeated for this document.
        if (!Storage(frame)->GetAll(type, area.storage_origin, &area.entries)) {
          area.entries.clear();
        }
      }
    }
    return *area.allowed ? &area : nullptr;
  }

 private:
  mojo::Remote<mojom::FrameStorage> storage_;
  // Indexed by type: 0 is localStorage and 1 is sessionStorage. Each is opened on its own, so
  // using one does not load the other.
  Area areas_[2];
};

// Creates the state on the first request for a document and returns the same object afterwards.
StorageState& StateOf(RenderFrame* frame) {
  return frame->GetOrCreateDocumentData<StorageState>(kStorageStateKey);
}

// Tells the page graph of a use of the page's storage: `name` is the
// Storage member, `arguments` what the page passed.
void ReportStorageUse(RenderFrame* frame, int type, const char* name,
                      base::Value::List arguments, std::optional<base::Value> result) {
  // Without an agent there is nobody to tell, and a storage use made while another report is under
  // way is not reported itself. A type outside 0 and 1 has no name to report.
  if (!probe::PageGraphAgentsExist() || probe::ScopedWebApiReport::InProgress() ||
      (type != 0 && type != 1)) {
    return;
  }
  // Lives until the function returns, so it covers the whole dispatch to the agents below.
  probe::ScopedWebApiReport reporting;
  base::Value::Dict receiver;
  receiver.Set("storage_type", type == 0 ? "localStorage" : "sessionStorage");
  probe::Dispatch(frame->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->WebApiUsed(frame->document(), name, receiver, arguments, result);
  });
}

base::Value::List ListOf(std::initializer_list<std::string> items) {
  base::Value::List list;
  for (const std::string& item : items) {
    list.Append(item);
  }
  return list;
}

// What a storage native is handed: (type, key, value), the key and value
// DOMStrings (the generated glue converted them; these natives are the
// platform script's alone) before the area is opened.
struct StorageCall {
  // The default lies outside the valid range, so a call whose type was never set cannot pass for
  // localStorage.
  int type = -1;
  // Null when the document was refused or the type was out of range. Natives must check it before
  // use. It points into StorageState and is not owned.
  StorageState::Area* area = nullptr;
  // Holds one text per argument after the type: the key at 0 and, for setItem, the value at 1. The
  // wrapper fills it completely or does not run the native, so natives index it unchecked.
  std::vector<std::string> texts;
};
using StorageNative = bool (*)(RenderFrame*, const StorageCall&, script::ScriptArguments&);

// Defines the natives one after another and stops at the first that fails, which makes the result
// false.
bool InstallNatives(RenderFrame* frame, script::ScriptContext* context,
                    JS::HandleObject natives) {
  // Here nargs is also the number of arguments the wrapper converts, type included, so it must
  // match the texts the native body reads.
  auto define = [&](const char* name, unsigned nargs, StorageNative run) {
    return context->DefineFunction(
        natives, name, nargs,
        base::BindRepeating(
            [](RenderFrame* frame, unsigned nargs, StorageNative run,
               script::ScriptArguments& args) {
              StorageCall call;
              std::optional<int32_t> type = args.IntegerAt<int32_t>(
                  0, script::idl::IntegerConversion::kWrap, "Storage");
              if (!type) {
                return false;
              }
              call.type = *type;
              // Starts at 1 because argument 0 is the type. With setItem's nargs of 3 it runs for
              // 1 and 2 and leaves two texts. A failed conversion ends the call before storage is
              // touched.
              for (unsigned i = 1; i < nargs; ++i) {
                std::optional<std::string> text = args.DomStringAt(i);
                if (!text) {
                  return false;
                }
                call.texts.push_back(std::move(*text));
              }
              // The first call for a type may block here on synchronous browser calls. Later ones
              // return the cached area.
              call.area = StateOf(frame).Open(frame, call.type);
              return run(frame, call, args);
            },
            frame, nargs, run));
  };
  return define("open", 1,
                [](RenderFrame*, const StorageCall& call, script::ScriptArguments& args) {
                  // Lets the platform script learn whether the area may be used without reading or
                  // changing any entry.
                  args.Return(call.area != nullptr);
                  return true;
                }) &&
         define("getItem", 2,
                [](RenderFrame* frame, const StorageCall& call, script::ScriptArguments& args) {
                  const std::string& key = call.texts[0];
                  StorageState::Area* area = call.area;
                  auto it = area ? area->entries.find(key)
                                 : std::map<std::string, std::string>::iterator();
                  // The null test has to come first: without an area, the iterator above is a
                  // default-constructed one that must not be compared. A refused area thus answers
                  // null, just like a missing key.
                  if (!area || it == area->entries.end()) {
                    // The result is reported as a null value, which differs from the nullopt that
                    // setItem, removeItem and clear pass for having no result.
                    ReportStorageUse(frame, call.type, "Storage.getItem", ListOf({key}),
                                     base::Value());
                    args.args().rval().setNull();
                    return true;
                  }
                  ReportStorageUse(frame, call.type, "Storage.getItem", ListOf({key}),
                                   base::Value(it->second));
                  args.Return(std::string_view(it->second));
                  return true;
                }) &&
         define("setItem", 3,
                [](RenderFrame* frame, const StorageCall& call, script::ScriptArguments& args) {
                  const std::string& key = call.texts[0];
                  const std::string& value = call.texts[1];
                  // Reported before the write is tried, so a write that is refused or fails is
                  // reported too.
                  ReportStorageUse(frame, call.type, "Storage.setItem", ListOf({key, value}),
                                   std::nullopt);
                  bool stored = false;
                  // The cached copy changes only when the call went through and the browser said
                  // it stored the value. Otherwise the old entry stays readable, matching what the
                  // browser was last known to hold.
                  if (call.area && StateOf(frame).Storage(frame)->Put(
                                       call.type, call.area->storage_origin, key, value,
                                       &stored) &&
                      stored) {
                    call.area->entries[key] = value;
                  }
                  // False covers three cases alike: no area, a failed call, and a browser that did
                  // not store the value.
                  args.Return(stored);
                  return true;
                }) &&
         define("removeItem", 2,
                [](RenderFrame* frame, const StorageCall& call, script::ScriptArguments& args) {
                  const std::string& key = call.texts[0];
                  ReportStorageUse(frame, call.type, "Storage.removeItem", ListOf({key}),
                                   std::nullopt);
                  if (call.area) {
                    // Erasing an absent key does nothing here, and the browser is told regardless.
                    call.area->entries.erase(key);
                    StateOf(frame).Storage(frame)->Remove(call.type, call.area->storage_origin,
                                                          key);
                  }
                  return true;
                }) &&
         define("clear", 1,
                [](RenderFrame* frame, const StorageCall& call, script::ScriptArguments& args) {
                  ReportStorageUse(frame, call.type, "Storage.clear", base::Value::List(),
                                   std::nullopt);
                  if (call.area) {
                    // Only this type's entries go. The permission and storage origin stay, so the
                    // area remains open and usable.
                    call.area->entries.clear();
                    StateOf(frame).Storage(frame)->Clear(call.type, call.area->storage_origin);
                  }
                  return true;
                }) &&
         define("keys", 1,
                [](RenderFrame*, const StorageCall& call, script::ScriptArguments& args) {
                  // Keys come out in the map's sorted order, not the order of insertion: after
                  // storing "b" and then "a" the list is a, b. Without an area it is empty.
                  base::Value::List keys;
                  if (call.area) {
                    for (const auto& [key, value] : call.area->entries) {
                      keys.Append(key);
                    }
                  }
                  return args.ReturnValue(base::Value(std::move(keys)));
                });
}

}  // namespace

// The implementation names given to the two getters must match those in the script's implements
// list, since that is how a first read finds the script to run. The natives object goes to that
// script and is not defined on the global.
bool InstallStorage(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  // Must be entered before the objects below are made, as JS_NewPlainObject creates its object in
  // the context's current realm.
  script::ContextScope scope(context);
  // Rooted because the calls that follow can allocate and so trigger garbage collection. A null
  // object, from lack of memory, ends the chain below at its first test.
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  JS::RootedObject global(cx, context->global());
  // The window's members are there from the start; the areas' objects are
  // made when a page first reads one.
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         InstallNatives(frame, context, natives) &&
         DefineImplementedGetter(context, global, "localStorage",
                                 "WindowLocalStorage.localStorage") &&
         DefineImplementedGetter(context, global, "sessionStorage",
                                 "WindowSessionStorage.sessionStorage") &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kStorageScript,
              .name = "storage",
              .implements = {"Storage", "WindowLocalStorage.localStorage",
                             "WindowSessionStorage.sessionStorage"}},
             natives);
}

std::optional<url::Origin> AskEphemeralStorageAccess(RenderFrame* frame) {
  // The state is stored as document data, so a document has to exist before StateOf is called.
  if (!frame->document()) {
    return std::nullopt;
  }
  const url::Origin& top = frame->top_origin();
  std::string storage_origin;
  // An opaque top origin has no URL to give as the site, so an empty string is sent, while its
  // serialized form still goes along. A failed call and an empty answer both mean no ephemeral
  // origin.
  if (!StateOf(frame).Storage(frame)->AllowEphemeralStorageAccess(
          frame->security_origin().Serialize(), top.opaque() ? "" : top.GetURL().spec(),
          top.Serialize(), &storage_origin) ||
      storage_origin.empty()) {
    return std::nullopt;
  }
  // The answer is text and may not parse to a usable origin. Such text yields an opaque origin,
  // which is turned into none so that callers never key storage by it.
  const url::Origin origin = url::Origin::Create(GURL(storage_origin));
  return origin.opaque() ? std::nullopt : std::optional<url::Origin>(origin);
}

}  // namespace content
