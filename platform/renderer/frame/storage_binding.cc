#include "renderer/frame/storage_binding.h"

#include <jsapi.h>

#include <map>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "content/common/frame_storage.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_content_settings_client.h"

namespace content {
namespace {

constexpr char kStorageStateKey[] = "content::StorageState";

using StorageType = WebContentSettingsClient::StorageType;


// The storage of one document: the browser's interface, each area as read
// once, and whether the document may use it.
class StorageState : public base::SupportsUserData::Data {
 public:
  struct Area {
    std::optional<bool> allowed;
    // The ephemeral origin the area is kept under ("" for its own).
    std::string storage_origin;
    std::map<std::string, std::string> entries;
  };

  mojom::FrameStorage* Storage(RenderFrame* frame) {
    if (!storage_) {
      frame->GetBrowserInterface(storage_.BindNewPipeAndPassReceiver());
    }
    return storage_.get();
  }

  // The area, once the document may use it; null when refused.
  Area* Open(RenderFrame* frame, int type) {
    if (type < 0 || type > 1) {
      return nullptr;
    }
    Area& area = areas_[type];
    if (!area.allowed) {
      const auto storage_type = static_cast<StorageType>(type);
      bool platform_allowed = false;
      if (!Storage(frame)->AllowStorageAccess(type, &platform_allowed)) {
        platform_allowed = false;
      }
      WebContentSettingsClient* client = frame->content_settings_client();
      area.allowed =
          client ? client->AllowStorageAccessSync(storage_type, platform_allowed) : platform_allowed;
      if (*area.allowed) {
        if (client) {
          if (std::optional<url::Origin> ephemeral = client->EphemeralStorageOrigin()) {
            area.storage_origin = ephemeral->Serialize();
          }
        }
        if (!Storage(frame)->GetAll(type, area.storage_origin, &area.entries)) {
          area.entries.clear();
        }
      }
    }
    return *area.allowed ? &area : nullptr;
  }

 private:
  mojo::Remote<mojom::FrameStorage> storage_;
  Area areas_[2];
};

StorageState& StateOf(RenderFrame* frame) {
  return frame->GetOrCreateDocumentData<StorageState>(kStorageStateKey);
}

int TypeAt(script::ScriptArguments& args) {
  return static_cast<int>(args.NumberAt(0).value_or(-1));
}

// Tells the page graph of a use of the page's storage: `name` is the
// Storage member, `arguments` what the page passed.
void ReportStorageUse(RenderFrame* frame, int type, const char* name,
                      base::Value::List arguments, std::optional<base::Value> result) {
  if (!probe::PageGraphAgentsExist() || probe::ScopedWebApiReport::InProgress() ||
      (type != 0 && type != 1)) {
    return;
  }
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

bool InstallNatives(RenderFrame* frame, script::ScriptContext* context,
                    JS::HandleObject natives) {
  auto define = [&](const char* name, unsigned nargs,
                    bool (*run)(RenderFrame*, StorageState::Area*, script::ScriptArguments&)) {
    return context->DefineFunction(
        natives, name, nargs,
        base::BindRepeating(
            [](RenderFrame* frame,
               bool (*run)(RenderFrame*, StorageState::Area*, script::ScriptArguments&),
               script::ScriptArguments& args) {
              StorageState::Area* area = StateOf(frame).Open(frame, TypeAt(args));
              return run(frame, area, args);
            },
            frame, run));
  };
  return define("open", 1,
                [](RenderFrame*, StorageState::Area* area, script::ScriptArguments& args) {
                  args.Return(area != nullptr);
                  return true;
                }) &&
         define("getItem", 2,
                [](RenderFrame* frame, StorageState::Area* area, script::ScriptArguments& args) {
                  const std::string key = args.StringAt(1).value_or("");
                  auto it = area ? area->entries.find(key)
                                 : std::map<std::string, std::string>::iterator();
                  if (!area || it == area->entries.end()) {
                    ReportStorageUse(frame, TypeAt(args), "Storage.getItem", ListOf({key}),
                                     base::Value());
                    args.args().rval().setNull();
                    return true;
                  }
                  ReportStorageUse(frame, TypeAt(args), "Storage.getItem", ListOf({key}),
                                   base::Value(it->second));
                  args.Return(std::string_view(it->second));
                  return true;
                }) &&
         define("setItem", 3,
                [](RenderFrame* frame, StorageState::Area* area, script::ScriptArguments& args) {
                  const std::string key = args.StringAt(1).value_or("");
                  const std::string value = args.StringAt(2).value_or("");
                  ReportStorageUse(frame, TypeAt(args), "Storage.setItem", ListOf({key, value}),
                                   std::nullopt);
                  bool stored = false;
                  if (area && StateOf(frame).Storage(frame)->Put(
                                  TypeAt(args), area->storage_origin, key, value, &stored) &&
                      stored) {
                    area->entries[key] = value;
                  }
                  args.Return(stored);
                  return true;
                }) &&
         define("removeItem", 2,
                [](RenderFrame* frame, StorageState::Area* area, script::ScriptArguments& args) {
                  ReportStorageUse(frame, TypeAt(args), "Storage.removeItem",
                                   ListOf({args.StringAt(1).value_or("")}), std::nullopt);
                  if (area) {
                    const std::string key = args.StringAt(1).value_or("");
                    area->entries.erase(key);
                    StateOf(frame).Storage(frame)->Remove(TypeAt(args), area->storage_origin, key);
                  }
                  return true;
                }) &&
         define("clear", 1,
                [](RenderFrame* frame, StorageState::Area* area, script::ScriptArguments& args) {
                  ReportStorageUse(frame, TypeAt(args), "Storage.clear", base::Value::List(),
                                   std::nullopt);
                  if (area) {
                    area->entries.clear();
                    StateOf(frame).Storage(frame)->Clear(TypeAt(args), area->storage_origin);
                  }
                  return true;
                }) &&
         define("keys", 1,
                [](RenderFrame*, StorageState::Area* area, script::ScriptArguments& args) {
                  base::Value::List keys;
                  if (area) {
                    for (const auto& [key, value] : area->entries) {
                      keys.Append(key);
                    }
                  }
                  return args.ReturnValue(base::Value(std::move(keys)));
                });
}

}  // namespace

bool InstallStorage(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && InstallNatives(frame, context, natives) &&
         RunPlatformScript(context, platform_scripts::kStorageScript, "storage", natives);
}

std::optional<url::Origin> AskEphemeralStorageAccess(RenderFrame* frame) {
  if (!frame->document()) {
    return std::nullopt;
  }
  const url::Origin& top = frame->top_origin();
  std::string storage_origin;
  if (!StateOf(frame).Storage(frame)->AllowEphemeralStorageAccess(
          frame->security_origin().Serialize(), top.opaque() ? "" : top.GetURL().spec(),
          top.Serialize(), &storage_origin) ||
      storage_origin.empty()) {
    return std::nullopt;
  }
  const url::Origin origin = url::Origin::Create(GURL(storage_origin));
  return origin.opaque() ? std::nullopt : std::optional<url::Origin>(origin);
}

}  // namespace content
