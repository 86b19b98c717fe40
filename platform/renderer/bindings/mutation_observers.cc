#include "renderer/bindings/mutation_observers.h"

#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCVector.h>
#include <js/Object.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/node.h"

namespace script {

// A record as the page gets it; its nodes are kept alive by the observer
// it waits for.
struct MutationObservers::Record {
  dom::MutationRecord::Type type = dom::MutationRecord::Type::kChildList;
  scoped_refptr<dom::Node> target;
  std::vector<scoped_refptr<dom::Node>> added;
  std::vector<scoped_refptr<dom::Node>> removed;
  scoped_refptr<dom::Node> previous_sibling;
  scoped_refptr<dom::Node> next_sibling;
  std::string attribute_name;
  std::optional<std::string> old_value;
};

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
    // On a document: the attribute changes of its nodes outside it too (the
    // custom elements' reactions hear an element the page made and has not
    // inserted). No page can ask for it.
    bool attributes_of_unconnected_nodes = false;
    // Only these attributes' changes, when set.
    std::optional<std::vector<std::string>> attribute_filter;
    // A node that left a subtree this observer watches: still watched, as
    // `source` is, until the observer's next delivery.
    scoped_refptr<dom::Node> source;
    // The last node found inside `node`'s subtree, while no node has left a
    // parent since (only a removal takes a node out of a subtree): a chain
    // built one child at a time is then one step per change, not its depth.
    const dom::Node* known_inside = nullptr;
    uint64_t known_inside_removals = 0;
    // The last node found outside it, and the root of that node's tree:
    // still outside while no node has left a parent and that root has none
    // (held, so that its address names no other node).
    const dom::Node* known_outside = nullptr;
    scoped_refptr<dom::Node> known_outside_root;
    uint64_t known_outside_removals = 0;
  };
  std::vector<Target> targets;
  // The nodes watched since they left a watched subtree, by node: a change
  // looks for them among its target's ancestors (one walk, however many
  // nodes a page removed since the last delivery).
  std::unordered_map<const dom::Node*, std::vector<Target>> transients;
  std::vector<Record> queued;
};

namespace {

using Observer = MutationObservers::Observer;
using Record = MutationObservers::Record;

// Whether `node` is `target.node` or below it; `removals` counts the nodes
// that have left a parent so far.
bool InSubtree(Observer::Target& target, const dom::Node* node, uint64_t removals) {
  const dom::Node* root = target.node.get();
  // One tree is in the document and the other is not.
  if (root->IsConnected() != node->IsConnected()) {
    return false;
  }
  const dom::Node* inside =
      target.known_inside_removals == removals ? target.known_inside : nullptr;
  const dom::Node* outside = target.known_outside_removals == removals &&
                                     target.known_outside_root &&
                                     !target.known_outside_root->parent()
                                 ? target.known_outside
                                 : nullptr;
  const dom::Node* up = node;
  for (;; up = up->parent()) {
    if (up == root || up == inside) {
      target.known_inside = node;
      target.known_inside_removals = removals;
      return true;
    }
    if (up == outside) {
      target.known_outside = node;
      return false;
    }
    if (!up->parent()) {
      break;
    }
  }
  target.known_outside = node;
  target.known_outside_root = const_cast<dom::Node*>(up);
  target.known_outside_removals = removals;
  return false;
}

// Past this many nodes left a watched subtree, a change looks for them by
// walking up from its target rather than asking each.
constexpr size_t kTransientsAskedOneByOne = 8;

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

// A MutationRecord: slot 0 its Record (owned), slots 1 and 2 its added
// and removed nodes' lists (made with it, the same objects each read).
enum RecordSlot : uint32_t { kRecordSlot = 0, kAddedSlot, kRemovedSlot, kRecordSlotCount };

void FinalizeRecord(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<Record>(object, kRecordSlot);
}

constexpr JSClassOps kRecordOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, FinalizeRecord};
// Finalized on the main thread: its record releases nodes.
constexpr JSClass kMutationRecordClass = {
    "MutationRecord",
    JSCLASS_HAS_RESERVED_SLOTS(kRecordSlotCount) | JSCLASS_FOREGROUND_FINALIZE, &kRecordOps};

// A node list of `nodes`, null when the engine failed.
JSObject* RecordNodeList(JSContext* cx, DomWorld* world,
                         const std::vector<scoped_refptr<dom::Node>>& nodes) {
  std::vector<dom::Node*> list;
  for (const scoped_refptr<dom::Node>& node : nodes) {
    list.push_back(node.get());
  }
  return NewStaticNodeList(cx, world, list, NodeListInterface::kNodeList);
}

// The records as MutationRecords of `world`; null when the engine failed
// (exception pending).
JSObject* RecordsArray(JSContext* cx, DomWorld* world, const std::vector<Record>& records) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, records.size()));
  JS::RootedObject record_proto(cx, world->InterfacePrototype("MutationRecord"));
  if (!array) {
    return nullptr;
  }
  if (!record_proto) {
    ThrowError(cx, JSEXN_TYPEERR, "The world has no MutationRecord");
    return nullptr;
  }
  JS::RootedValue value(cx);
  for (size_t r = 0; r < records.size(); ++r) {
    // Each made thing is rooted before the next allocation.
    JS::RootedObject item(cx, JS_NewObjectWithGivenProto(cx, &kMutationRecordClass, record_proto));
    if (!item) {
      return nullptr;
    }
    JS::SetReservedSlot(item, kRecordSlot, JS::PrivateValue(new Record(records[r])));
    JS::RootedObject added(cx, RecordNodeList(cx, world, records[r].added));
    if (!added) {
      return nullptr;
    }
    JS::SetReservedSlot(item, kAddedSlot, JS::ObjectValue(*added));
    JS::RootedObject removed(cx, RecordNodeList(cx, world, records[r].removed));
    if (!removed) {
      return nullptr;
    }
    JS::SetReservedSlot(item, kRemovedSlot, JS::ObjectValue(*removed));
    value.setObject(*item);
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(r), value, JSPROP_ENUMERATE)) {
      return nullptr;
    }
  }
  return array;
}

bool ReturnOptionalString(JSContext* cx, JS::CallArgs& args,
                          const std::optional<std::string>& text) {
  if (!text) {
    args.rval().setNull();
    return true;
  }
  JSString* string = NewString(cx, *text);
  if (!string) {
    return false;
  }
  args.rval().setString(string);
  return true;
}

// Takes the observer's records (and the nodes they keep).
std::vector<Record> TakeQueued(Observer* observer) {
  std::vector<Record> records = std::move(observer->queued);
  observer->queued.clear();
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

}  // namespace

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

bool ConstructMutationObserver(JSContext* cx, JS::CallArgs& args, JS::HandleObject callback) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  MutationObservers* registry = world->mutation_observers();
  // new.target's prototype: pages may subclass MutationObserver.
  JS::RootedObject object(cx, JS_NewObjectForConstructor(cx, &kMutationObserverClass, args));
  if (!object) {
    return false;
  }
  // The delivery's job is made now, as a change may not allocate.
  if (!registry->MakeDeliveryJob(cx)) {
    return false;
  }
  auto* observer = new Observer();
  observer->registry = registry->GetWeakPtr();
  observer->object = object;
  JS::SetReservedSlot(object, kStateSlot, JS::PrivateValue(observer));
  JS::SetReservedSlot(object, kCallbackSlot, JS::ObjectValue(*callback));
  registry->Add(observer);
  args.rval().setObject(*object);
  return true;
}

bool ObserverObserve(JSContext* cx, JS::CallArgs& args, Observer* observer, dom::Node* node,
                     const MutationObserverInit& options) {
  constexpr char kPrefix[] = "Failed to execute 'observe' on 'MutationObserver': ";
  Observer::Target target;
  target.node = node;
  target.child_list = options.childList;
  target.subtree = options.subtree;
  target.attribute_old_value = options.attributeOldValue.value_or(false);
  target.character_data_old_value = options.characterDataOldValue.value_or(false);
  target.attribute_filter = options.attributeFilter;
  // An old-value option or a filter that is present asks for attributes
  // (or character data) where those are not given.
  target.attributes = options.attributes.value_or(options.attributeOldValue.has_value() ||
                                                  options.attributeFilter.has_value());
  target.character_data =
      options.characterData.value_or(options.characterDataOldValue.has_value());
  if (!target.child_list && !target.attributes && !target.character_data) {
    return idl::ThrowTypeError(cx, std::string(kPrefix) +
                                       "The options object must set at least one of "
                                       "'attributes', 'characterData', or 'childList' to true.");
  }
  if ((target.attribute_old_value || target.attribute_filter) && !target.attributes) {
    return idl::ThrowTypeError(cx, std::string(kPrefix) +
                                       "The options object may only set 'attributeOldValue' or "
                                       "'attributeFilter' when 'attributes' is true or not "
                                       "present.");
  }
  if (target.character_data_old_value && !target.character_data) {
    return idl::ThrowTypeError(cx, std::string(kPrefix) +
                                       "The options object may only set "
                                       "'characterDataOldValue' when 'characterData' is true or "
                                       "not present.");
  }
  std::erase_if(observer->targets, [&](const Observer::Target& existing) {
    return existing.node.get() == node;
  });
  for (auto& [watched, transients] : observer->transients) {
    std::erase_if(transients,
                  [&](const Observer::Target& transient) { return transient.source.get() == node; });
  }
  observer->targets.push_back(std::move(target));
  Register(observer->registry->world(), node, &args.thisv().toObject());
  return true;
}

bool HearAttributesOfUnconnectedNodes(JSObject* observer_object) {
  Observer* observer = ObserverOf(observer_object);
  if (!observer) {
    return false;
  }
  bool found = false;
  for (Observer::Target& target : observer->targets) {
    if (target.node->IsDocument() && target.subtree && target.attributes) {
      target.attributes_of_unconnected_nodes = true;
      found = true;
    }
  }
  return found;
}

bool ObserverDisconnect(JSContext*, JS::CallArgs& args, Observer* observer) {
  for (const Observer::Target& target : observer->targets) {
    Unregister(observer->registry->world(), target.node.get(), &args.thisv().toObject());
  }
  observer->targets.clear();
  observer->transients.clear();
  observer->queued.clear();
  return true;
}

bool ObserverTakeRecords(JSContext* cx, JS::CallArgs& args, Observer* observer) {
  std::vector<Record> records = TakeQueued(observer);
  JSObject* array = RecordsArray(cx, observer->registry->world(), records);
  if (!array) {
    return false;
  }
  args.rval().setObject(*array);
  return true;
}

MutationObservers::MutationObservers(DomWorld* world,
                                     scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : world_(world), task_runner_(std::move(task_runner)) {}

MutationObservers::~MutationObservers() = default;

void MutationObservers::Add(Observer* observer) {
  observers_.push_back(observer);
}

void MutationObservers::Forget(Observer* observer) {
  std::erase(observers_, observer);
}

void MutationObservers::OnMutation(const dom::MutationRecord& record) {
  if (record.removed) {
    ++removals_;
  }
  if (record.type == dom::MutationRecord::Type::kChildList) {
    return;  // told again, whole, by OnTreeMutation
  }
  Record queued;
  queued.type = record.type;
  queued.target = record.target;
  queued.attribute_name = record.attribute_name;
  queued.old_value = record.old_value;
  Queue(queued);
}

void MutationObservers::OnTreeMutation(const dom::TreeMutationRecord& record) {
  if (observers_.empty()) {
    return;
  }
  Record queued;
  queued.target = record.target;
  queued.added.assign(record.added.begin(), record.added.end());
  queued.removed.assign(record.removed.begin(), record.removed.end());
  queued.previous_sibling = record.previous_sibling;
  queued.next_sibling = record.next_sibling;
  Queue(queued);
  // A node that leaves a watched subtree stays watched until the observer
  // next hears of its records (changes made in it while it is being
  // moved elsewhere are not lost).
  for (const scoped_refptr<dom::Node>& removed : record.removed) {
    for (Observer* observer : observers_) {
      for (size_t i = 0; i < observer->targets.size(); ++i) {
        Observer::Target& target = observer->targets[i];
        if (!target.subtree || !InSubtree(target, record.target, removals_)) {
          continue;
        }
        std::vector<Observer::Target>& transients = observer->transients[removed.get()];
        if (std::any_of(transients.begin(), transients.end(), [&](const Observer::Target& t) {
              return t.source == target.node;
            })) {
          continue;
        }
        Observer::Target transient = target;
        transient.node = removed;
        transient.source = target.node;
        transients.push_back(std::move(transient));
        ScheduleDelivery();
      }
    }
  }
}

void MutationObservers::Queue(const Record& record) {
  dom::Node* const changed = record.target.get();
  for (Observer* observer : observers_) {
    // One record per observer, with the old value when a registration that
    // takes the change asked for it.
    bool queue = false;
    bool with_old_value = false;
    auto take = [&](const Observer::Target& target) {
      const bool filtered_out =
          record.type == dom::MutationRecord::Type::kAttributes && target.attribute_filter &&
          std::find(target.attribute_filter->begin(), target.attribute_filter->end(),
                    record.attribute_name) == target.attribute_filter->end();
      const bool wanted =
          (record.type == dom::MutationRecord::Type::kChildList && target.child_list) ||
          (record.type == dom::MutationRecord::Type::kAttributes && target.attributes) ||
          (record.type == dom::MutationRecord::Type::kCharacterData && target.character_data);
      if (wanted && !filtered_out) {
        queue = true;
        with_old_value = with_old_value ||
                         (record.type == dom::MutationRecord::Type::kAttributes &&
                          target.attribute_old_value) ||
                         (record.type == dom::MutationRecord::Type::kCharacterData &&
                          target.character_data_old_value);
      }
    };
    for (Observer::Target& target : observer->targets) {
      // A subtree observer of the document covers every node in it: no walk
      // up from the changed node (a page building a deep chain would
      // otherwise make each change cost its depth).
      const bool of_the_document =
          target.node->IsDocument() && changed->document() == target.node.get() &&
          (changed->IsConnected() ||
           (target.attributes_of_unconnected_nodes &&
            record.type == dom::MutationRecord::Type::kAttributes));
      if (target.node.get() == changed ||
          (target.subtree && (target.node->IsDocument() ? of_the_document
                                                        : InSubtree(target, changed, removals_)))) {
        take(target);
      }
    }
    if (!observer->transients.empty() &&
        observer->transients.size() <= kTransientsAskedOneByOne) {
      for (auto& [node, transients] : observer->transients) {
        for (Observer::Target& transient : transients) {
          if (InSubtree(transient, changed, removals_)) {
            take(transient);
          }
        }
      }
    } else if (!observer->transients.empty()) {
      for (const dom::Node* node = changed; node; node = node->parent()) {
        if (auto it = observer->transients.find(node); it != observer->transients.end()) {
          for (const Observer::Target& transient : it->second) {
            take(transient);
          }
        }
      }
    }
    if (!queue) {
      continue;
    }
    observer->queued.push_back(record);
    if (!with_old_value) {
      observer->queued.back().old_value.reset();
    }
    ScheduleDelivery();
  }
}

namespace {

// The mutation observer microtask: hands the world's observers their
// records.
bool RunDeliveryJob(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  args.rval().setUndefined();
  if (DomWorld* world = DomWorld::FromCurrentRealm(cx)) {
    world->mutation_observers()->Deliver();
  }
  return true;
}

}  // namespace

bool MutationObservers::MakeDeliveryJob(JSContext* cx) {
  if (delivery_job_) {
    return true;
  }
  JSFunction* job = js::NewFunctionWithReserved(cx, RunDeliveryJob, 0, 0, "notifyMutationObservers");
  if (!job) {
    return false;
  }
  delivery_job_ = JS_GetFunctionObject(job);
  return true;
}

void MutationObservers::ScheduleDelivery() {
  if (delivery_scheduled_) {
    return;
  }
  delivery_scheduled_ = true;
  // A promise job, in turn with those the page queued before and after
  // the change (queueing allocates nothing: the job was made with the
  // first observer).
  if (delivery_job_) {
    JSContext* cx = world_->context()->cx();
    JS::RootedObject job(cx, delivery_job_);
    JSAutoRealm realm(cx, job);
    if (js::EnqueueJob(cx, job)) {
      // A change made outside any script (the parser's, the browser's) may
      // have no checkpoint coming: the next task runs one.
      if (task_runner_) {
        task_runner_->PostTask(FROM_HERE, base::BindOnce(&MutationObservers::RunCheckpoint,
                                                         weak_factory_.GetWeakPtr()));
      }
      return;
    }
    JS_ClearPendingException(cx);
  }
  if (task_runner_) {
    task_runner_->PostTask(FROM_HERE,
                           base::BindOnce(&MutationObservers::Deliver, weak_factory_.GetWeakPtr()));
  }
}

void MutationObservers::RunCheckpoint() {
  // An entry that runs nothing: its end is the checkpoint.
  EntryScope entry(world_->context());
}

void MutationObservers::Deliver() {
  delivery_scheduled_ = false;
  // What left a watched subtree is watched only until now.
  for (Observer* observer : observers_) {
    observer->transients.clear();
  }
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
    std::vector<Record> records = TakeQueued(observer);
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
}

void MutationObservers::Trace(JSTracer* tracer) {
  JS::TraceEdge(tracer, &delivery_job_, "mutation observer microtask");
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

const MutationObservers::Record* ThisMutationRecord(JSContext* cx, const JS::CallArgs& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  if (!object || JS::GetClass(object) != &kMutationRecordClass) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<Record>(object, kRecordSlot);
}

bool MutationRecordType(JSContext* cx, JS::CallArgs& args, const Record* self) {
  return ReturnOptionalString(cx, args, std::string(RecordType(self->type)));
}

bool MutationRecordTarget(JSContext* cx, JS::CallArgs& args, const Record* self) {
  return ReturnNodeOrNull(cx, args, self->target.get());
}

bool MutationRecordAddedNodes(JSContext*, JS::CallArgs& args, const Record*) {
  args.rval().set(JS::GetReservedSlot(&args.thisv().toObject(), kAddedSlot));
  return true;
}

bool MutationRecordRemovedNodes(JSContext*, JS::CallArgs& args, const Record*) {
  args.rval().set(JS::GetReservedSlot(&args.thisv().toObject(), kRemovedSlot));
  return true;
}

bool MutationRecordPreviousSibling(JSContext* cx, JS::CallArgs& args, const Record* self) {
  return ReturnNodeOrNull(cx, args, self->previous_sibling.get());
}

bool MutationRecordNextSibling(JSContext* cx, JS::CallArgs& args, const Record* self) {
  return ReturnNodeOrNull(cx, args, self->next_sibling.get());
}

bool MutationRecordAttributeName(JSContext* cx, JS::CallArgs& args, const Record* self) {
  return ReturnOptionalString(cx, args,
                              self->attribute_name.empty()
                                  ? std::nullopt
                                  : std::optional<std::string>(self->attribute_name));
}

// The tree keeps no attribute namespace a record could name.
bool MutationRecordAttributeNamespace(JSContext*, JS::CallArgs& args, const Record*) {
  args.rval().setNull();
  return true;
}

// The queued record keeps an old value only where an observer asked.
bool MutationRecordOldValue(JSContext* cx, JS::CallArgs& args, const Record* self) {
  return ReturnOptionalString(cx, args, self->old_value);
}

}  // namespace script
