#include "renderer/bindings/mutation_observers.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCVector.h>
#include <js/Object.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/node.h"

namespace script {

struct MutationObservers::Observer {
  base::WeakPtr<MutationObservers> registry;
  // The MutationObserver: weak (the registry does not keep it alive).
  JS::Heap<JSObject*> object;
  struct Target {
    scoped_refptr<dom::Node> node;
    bool child_list = false;
    bool attributes = false;
    bool character_data = false;
    bool subtree = false;
    bool attribute_old_value = false;
    bool character_data_old_value = false;
    // Only these attributes' changes, when set.
    std::optional<std::vector<std::string>> attribute_filter;
  };
  std::vector<Target> targets;
  std::vector<dom::MutationRecord> queued;
  // Keeps the nodes of queued records alive.
  std::vector<scoped_refptr<dom::Node>> queued_nodes;
};

namespace {

using Observer = MutationObservers::Observer;

// Slot 0: the Observer (owned); slot 1: the callback.
enum ObserverSlot : uint32_t { kStateSlot = 0, kCallbackSlot, kObserverSlotCount };

void FinalizeObserver(JS::GCContext*, JSObject* object) {
  auto* observer = JS::GetMaybePtrFromReservedSlot<Observer>(object, kStateSlot);
  if (!observer) {
    return;
  }
  if (observer->registry) {
    observer->registry->Forget(observer);
  }
  delete observer;
}

constexpr JSClassOps kObserverOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, FinalizeObserver};
// Finalized on the main thread: its targets and records release nodes.
constexpr JSClass kMutationObserverClass = {
    "MutationObserver",
    JSCLASS_HAS_RESERVED_SLOTS(kObserverSlotCount) | JSCLASS_FOREGROUND_FINALIZE, &kObserverOps};

Observer* ObserverOf(JSObject* object) {
  if (!object || JS::GetClass(object) != &kMutationObserverClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<Observer>(object, kStateSlot);
}

// The observer `this` is, of the world of the call.
Observer* ThisObserver(JSContext* cx, const JS::CallArgs& args) {
  Observer* observer = args.thisv().isObject() ? ObserverOf(&args.thisv().toObject()) : nullptr;
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!observer || !world || observer->registry.get() != world->mutation_observers()) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return observer;
}

const char* RecordType(dom::MutationRecord::Type type) {
  switch (type) {
    case dom::MutationRecord::Type::kChildList:
      return "childList";
    case dom::MutationRecord::Type::kAttributes:
      return "attributes";
    case dom::MutationRecord::Type::kCharacterData:
      return "characterData";
  }
  return "childList";
}

// The records as MutationRecord-like objects of `world`; null when the
// engine failed (exception pending).
JSObject* RecordsArray(JSContext* cx, DomWorld* world,
                       const std::vector<dom::MutationRecord>& records) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, records.size()));
  if (!array) {
    return nullptr;
  }
  JS::RootedValue value(cx);
  for (size_t r = 0; r < records.size(); ++r) {
    const dom::MutationRecord& record = records[r];
    // Each made thing is rooted before the next allocation.
    JS::RootedObject item(cx, JS_NewPlainObject(cx));
    JS::RootedString type(cx, item ? NewString(cx, RecordType(record.type)) : nullptr);
    JS::RootedObject target(cx, type ? world->Wrap(record.target) : nullptr);
    JS::RootedObject added(cx, target ? JS::NewArrayObject(cx, record.added ? 1 : 0) : nullptr);
    JS::RootedObject removed(cx, added ? JS::NewArrayObject(cx, record.removed ? 1 : 0) : nullptr);
    if (!removed) {
      return nullptr;
    }
    for (auto [node, list] : {std::pair{record.added, &added}, {record.removed, &removed}}) {
      if (!node) {
        continue;
      }
      JSObject* wrapper = world->Wrap(node);
      if (!wrapper) {
        return nullptr;
      }
      value.setObject(*wrapper);
      if (!JS_DefineElement(cx, *list, 0, value, JSPROP_ENUMERATE)) {
        return nullptr;
      }
    }
    JS::RootedValue type_value(cx, JS::StringValue(type));
    JS::RootedValue target_value(cx, JS::ObjectValue(*target));
    JS::RootedValue added_value(cx, JS::ObjectValue(*added));
    JS::RootedValue removed_value(cx, JS::ObjectValue(*removed));
    if (!JS_DefineProperty(cx, item, "type", type_value, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, item, "target", target_value, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, item, "addedNodes", added_value, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, item, "removedNodes", removed_value, JSPROP_ENUMERATE)) {
      return nullptr;
    }
    JS::RootedValue name_value(cx, JS::NullValue());
    if (!record.attribute_name.empty()) {
      JSString* name = NewString(cx, record.attribute_name);
      if (!name) {
        return nullptr;
      }
      name_value.setString(name);
    }
    // The queued record keeps an old value only where an observer asked.
    JS::RootedValue old_value(cx, JS::NullValue());
    if (record.old_value) {
      JSString* old_text = NewString(cx, *record.old_value);
      if (!old_text) {
        return nullptr;
      }
      old_value.setString(old_text);
    }
    JS::RootedValue none(cx, JS::NullValue());
    if (!JS_DefineProperty(cx, item, "attributeName", name_value, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, item, "attributeNamespace", none, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, item, "oldValue", old_value, JSPROP_ENUMERATE)) {
      return nullptr;
    }
    value.setObject(*item);
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(r), value, JSPROP_ENUMERATE)) {
      return nullptr;
    }
  }
  return array;
}

// Takes the observer's records (and the nodes they keep).
std::vector<dom::MutationRecord> TakeQueued(Observer* observer,
                                            std::vector<scoped_refptr<dom::Node>>* nodes) {
  std::vector<dom::MutationRecord> records = std::move(observer->queued);
  *nodes = std::move(observer->queued_nodes);
  observer->queued.clear();
  observer->queued_nodes.clear();
  return records;
}

// The observers registered on `node` in `world` (its wrapper keeps them).
void Register(DomWorld* world, dom::Node* node, JSObject* object) {
  if (auto* registered = world->ObserversRegisteredOn(node, DomWorld::ListenerListAccess::kCreate)) {
    if (std::none_of(registered->begin(), registered->end(),
                     [&](const JS::Heap<JSObject*>& entry) { return entry == object; })) {
      registered->emplace_back(object);
    }
  }
}

void Unregister(DomWorld* world, dom::Node* node, JSObject* object) {
  if (auto* registered = world->ObserversRegisteredOn(node, DomWorld::ListenerListAccess::kFind)) {
    std::erase_if(*registered, [&](const JS::Heap<JSObject*>& entry) { return entry == object; });
  }
}

bool ConstructMutationObserver(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (!args.isConstructing()) {
    return ThrowError(cx, JSEXN_TYPEERR, "MutationObserver: use new");
  }
  if (args.length() < 1 || !args[0].isObject() || !JS::IsCallable(&args[0].toObject())) {
    return ThrowError(cx, JSEXN_TYPEERR, "MutationObserver: the callback is not a function");
  }
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  MutationObservers* registry = world->mutation_observers();
  JS::RootedObject proto(cx, registry->prototype());
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kMutationObserverClass, proto));
  if (!object) {
    return false;
  }
  auto* observer = new Observer();
  observer->registry = registry->GetWeakPtr();
  observer->object = object;
  JS::SetReservedSlot(object, kStateSlot, JS::PrivateValue(observer));
  JS::SetReservedSlot(object, kCallbackSlot, args[0]);
  registry->Add(observer);
  args.rval().setObject(*object);
  return true;
}

bool ObserverObserve(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  Observer* observer = ThisObserver(cx, args);
  if (!observer) {
    return false;
  }
  dom::Node* node = args.get(0).isObject() ? DomWorld::UnwrapNode(&args[0].toObject()) : nullptr;
  if (!node) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "Failed to execute 'observe' on 'MutationObserver': parameter 1 is not of "
                      "type 'Node'.");
  }
  Observer::Target target;
  target.node = node;
  // The dictionary's members, read in their order; absent ones stay
  // unset (attributes and characterData follow their old-value options).
  std::optional<bool> attributes, character_data;
  if (args.length() > 1 && args[1].isObject()) {
    JS::RootedObject options(cx, &args[1].toObject());
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, options, "attributeFilter", &value)) {
      return false;
    }
    if (!value.isUndefined()) {
      bool is_array = false;
      if (!value.isObject() || !JS::IsArrayObject(cx, value, &is_array) || !is_array) {
        return ThrowError(cx, JSEXN_TYPEERR, "observe: attributeFilter is not a sequence");
      }
      JS::RootedObject list(cx, &value.toObject());
      uint32_t length = 0;
      if (!JS::GetArrayLength(cx, list, &length)) {
        return false;
      }
      target.attribute_filter.emplace();
      JS::RootedValue item(cx);
      for (uint32_t i = 0; i < length && i < 10000; ++i) {
        std::optional<std::string> name;
        if (!JS_GetElement(cx, list, i, &item) || !(name = idl::ToDomString(cx, item))) {
          return false;
        }
        target.attribute_filter->push_back(std::move(*name));
      }
    }
    struct {
      const char* name;
      bool* field;
      std::optional<bool>* optional_field;
    } flags[] = {{"attributeOldValue", &target.attribute_old_value, nullptr},
                 {"attributes", nullptr, &attributes},
                 {"characterData", nullptr, &character_data},
                 {"characterDataOldValue", &target.character_data_old_value, nullptr},
                 {"childList", &target.child_list, nullptr},
                 {"subtree", &target.subtree, nullptr}};
    for (auto& flag : flags) {
      if (!JS_GetProperty(cx, options, flag.name, &value)) {
        return false;
      }
      if (flag.field) {
        *flag.field = JS::ToBoolean(value);
      } else if (!value.isUndefined()) {
        *flag.optional_field = JS::ToBoolean(value);
      }
    }
  }
  target.attributes = attributes.value_or(target.attribute_old_value ||
                                          target.attribute_filter.has_value());
  target.character_data = character_data.value_or(target.character_data_old_value);
  if (!target.child_list && !target.attributes && !target.character_data) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "observe: one of childList, attributes or characterData must be true");
  }
  if ((target.attribute_old_value || target.attribute_filter) && !target.attributes) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "observe: attributeOldValue and attributeFilter need attributes");
  }
  if (target.character_data_old_value && !target.character_data) {
    return ThrowError(cx, JSEXN_TYPEERR, "observe: characterDataOldValue needs characterData");
  }
  // The options' getters ran page script: the observer is looked up again.
  observer = ThisObserver(cx, args);
  if (!observer) {
    return false;
  }
  std::erase_if(observer->targets, [&](const Observer::Target& existing) {
    return existing.node.get() == node;
  });
  observer->targets.push_back(std::move(target));
  Register(observer->registry->world(), node, &args.thisv().toObject());
  args.rval().setUndefined();
  return true;
}

bool ObserverDisconnect(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  Observer* observer = ThisObserver(cx, args);
  if (!observer) {
    return false;
  }
  for (const Observer::Target& target : observer->targets) {
    Unregister(observer->registry->world(), target.node.get(), &args.thisv().toObject());
  }
  observer->targets.clear();
  observer->queued.clear();
  observer->queued_nodes.clear();
  args.rval().setUndefined();
  return true;
}

bool ObserverTakeRecords(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  Observer* observer = ThisObserver(cx, args);
  if (!observer) {
    return false;
  }
  std::vector<scoped_refptr<dom::Node>> keep_alive;
  std::vector<dom::MutationRecord> records = TakeQueued(observer, &keep_alive);
  JSObject* array = RecordsArray(cx, observer->registry->world(), records);
  if (!array) {
    return false;
  }
  args.rval().setObject(*array);
  return true;
}

const JSFunctionSpec kObserverMethods[] = {
    JS_FN("observe", ObserverObserve, 2, JSPROP_ENUMERATE),
    JS_FN("disconnect", ObserverDisconnect, 0, JSPROP_ENUMERATE),
    JS_FN("takeRecords", ObserverTakeRecords, 0, JSPROP_ENUMERATE), JS_FS_END};

}  // namespace

MutationObservers::MutationObservers(DomWorld* world,
                                     scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : world_(world), task_runner_(std::move(task_runner)) {}

MutationObservers::~MutationObservers() = default;

bool MutationObservers::Install() {
  JSContext* cx = world_->context()->cx();
  JS::RootedObject global(cx, world_->context()->global());
  JS::RootedObject proto(cx, JS_NewPlainObject(cx));
  if (!proto || !JS_DefineFunctions(cx, proto, kObserverMethods)) {
    return false;
  }
  JSFunction* constructor = JS_DefineFunction(cx, global, "MutationObserver",
                                              ConstructMutationObserver, 1, JSFUN_CONSTRUCTOR);
  if (!constructor) {
    return false;
  }
  JS::RootedObject constructor_object(cx, JS_GetFunctionObject(constructor));
  if (!JS_LinkConstructorAndPrototype(cx, constructor_object, proto)) {
    return false;
  }
  prototype_ = proto;
  return true;
}

void MutationObservers::Add(Observer* observer) {
  observers_.push_back(observer);
}

void MutationObservers::Forget(Observer* observer) {
  std::erase(observers_, observer);
}

void MutationObservers::OnMutation(const dom::MutationRecord& record) {
  for (Observer* observer : observers_) {
    // One record per observer, with the old value when a registration that
    // takes the change asked for it.
    bool queue = false;
    bool with_old_value = false;
    for (const Observer::Target& target : observer->targets) {
      // A subtree observer of the document covers every node in it: no walk
      // up from the changed node (a page building a deep chain would
      // otherwise make each change cost its depth).
      const bool covers =
          target.node.get() == record.target ||
          (target.subtree && (target.node->IsDocument() ? record.target->IsConnected() &&
                                                              record.target->document() ==
                                                                  target.node.get()
                                                        : target.node->Contains(record.target)));
      const bool filtered_out =
          record.type == dom::MutationRecord::Type::kAttributes && target.attribute_filter &&
          std::find(target.attribute_filter->begin(), target.attribute_filter->end(),
                    record.attribute_name) == target.attribute_filter->end();
      const bool wanted =
          (record.type == dom::MutationRecord::Type::kChildList && target.child_list) ||
          (record.type == dom::MutationRecord::Type::kAttributes && target.attributes) ||
          (record.type == dom::MutationRecord::Type::kCharacterData && target.character_data);
      if (covers && wanted && !filtered_out) {
        queue = true;
        with_old_value = with_old_value ||
                         (record.type == dom::MutationRecord::Type::kAttributes &&
                          target.attribute_old_value) ||
                         (record.type == dom::MutationRecord::Type::kCharacterData &&
                          target.character_data_old_value);
      }
    }
    if (!queue) {
      continue;
    }
    observer->queued.push_back(record);
    if (!with_old_value) {
      observer->queued.back().old_value.reset();
    }
    for (dom::Node* node : {record.target, record.added, record.removed}) {
      if (node) {
        observer->queued_nodes.push_back(node);
      }
    }
    ScheduleDelivery();
  }
}

void MutationObservers::ScheduleDelivery() {
  if (delivery_scheduled_ || !task_runner_) {
    return;
  }
  delivery_scheduled_ = true;
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&MutationObservers::Deliver, weak_factory_.GetWeakPtr()));
}

void MutationObservers::Deliver() {
  delivery_scheduled_ = false;
  if (std::none_of(observers_.begin(), observers_.end(),
                   [](const Observer* observer) { return !observer->queued.empty(); })) {
    return;
  }
  ScriptContext* context = world_->context();
  JSContext* cx = context->cx();
  ContextScope scope(context);
  // The observers with records, rooted in their order: a callback may
  // drop the last reference to another, and a collection then frees it.
  JS::RootedVector<JSObject*> pending(cx);
  for (const Observer* observer : observers_) {
    if (!observer->queued.empty() && !pending.append(observer->object.get())) {
      JS_ClearPendingException(cx);
      return;
    }
  }
  JS::RootedObject object(cx);
  JS::RootedValue function(cx);
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  for (size_t i = 0; i < pending.length(); ++i) {
    object = pending[i];
    Observer* observer = ObserverOf(object);
    if (!observer || observer->queued.empty()) {
      continue;
    }
    std::vector<scoped_refptr<dom::Node>> keep_alive;
    std::vector<dom::MutationRecord> records = TakeQueued(observer, &keep_alive);
    JS::RootedObject array(cx, RecordsArray(cx, world_, records));
    if (!array) {
      JS_ClearPendingException(cx);
      return;
    }
    JS::RootedValueArray<2> call_args(cx);
    call_args[0].setObject(*array);
    call_args[1].setObject(*object);
    function = JS::GetReservedSlot(object, kCallbackSlot);
    receiver.setObject(*object);
    context->Call(function, receiver, call_args, &result);
  }
  context->isolate()->PerformMicrotaskCheckpoint();
}

void MutationObservers::Trace(JSTracer* tracer) {
  JS::TraceEdge(tracer, &prototype_, "MutationObserver prototype");
  for (Observer* observer : observers_) {
    if (!observer->queued.empty()) {
      JS::TraceEdge(tracer, &observer->object, "MutationObserver with records");
    }
  }
}

void MutationObservers::SweepWeakReferences(JSTracer* tracer) {
  std::erase_if(observers_, [tracer](Observer* observer) {
    if (JS_UpdateWeakPointerAfterGC(tracer, &observer->object)) {
      return false;
    }
    // Being freed: its finalizer must not look for it here any more.
    observer->registry = base::WeakPtr<MutationObservers>();
    return true;
  });
}

}  // namespace script
