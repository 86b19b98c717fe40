// MutationObserver for one world: the constructor and its methods, the
// queueing of the document's changes for the observers that watch them,
// and their delivery (at the microtask checkpoint, or as a task).
//
// Lifetime: an observer's state belongs to its MutationObserver object
// (freed by the object's finalizer). The nodes it observes keep the object
// alive (through their wrappers, which a node in the document keeps), and so
// do records waiting for it; an observer that observes nothing and that no
// script holds is collected like any object. This registry only lists the
// live observers, in the order they were made, and forgets each as the
// collector frees it; a world that goes first leaves its observers to be
// freed on their own.
//
// Owned by its DomWorld; renderer main thread.
#ifndef RENDERER_BINDINGS_MUTATION_OBSERVERS_H_
#define RENDERER_BINDINGS_MUTATION_OBSERVERS_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "renderer/dom/document.h"

namespace script {

class DomWorld;

class MutationObservers {
 public:
  struct Observer;

  MutationObservers(DomWorld* world, scoped_refptr<base::SingleThreadTaskRunner> task_runner);
  MutationObservers(const MutationObservers&) = delete;
  MutationObservers& operator=(const MutationObservers&) = delete;
  ~MutationObservers();

  // Queues `record` for each observer watching its target: attributes and
  // character data from the first, child lists from the second (a record
  // of the whole edit; the first's of single nodes are not the page's).
  void OnMutation(const dom::MutationRecord& record);
  void OnTreeMutation(const dom::TreeMutationRecord& record);
  // Hands each observer its queued records (the mutation observer
  // microtask, a promise job queued with the first record that waits).
  void Deliver();
  // Makes the job that delivery is queued as; false when out of memory.
  [[nodiscard]] bool MakeDeliveryJob(JSContext* cx);

  // The observers with records waiting (they stay until
  // delivered).
  void Trace(JSTracer* tracer);
  // Forgets the observers the collector is freeing.
  void SweepWeakReferences(JSTracer* tracer);

  // The observers alive now.
  size_t size() const { return observers_.size(); }

  // Used by the natives.
  DomWorld* world() const { return world_; }
  void Add(Observer* observer);
  void Forget(Observer* observer);
  void ScheduleDelivery();
  struct Record;
  base::WeakPtr<MutationObservers> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  void Queue(const Record& record);
  void RunCheckpoint();

  DomWorld* const world_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  // Not owned.
  std::vector<Observer*> observers_;
  bool delivery_scheduled_ = false;
  // RunDeliveryJob's function, in the world's realm.
  JS::Heap<JSObject*> delivery_job_;
  // How many nodes have left a parent (in any tree of the document) so far.
  uint64_t removals_ = 0;
  base::WeakPtrFactory<MutationObservers> weak_factory_{this};
};

// MutationRecord's members (dom.idl): the records an observer hands out
// are objects of their own, their fields read from the record.
// Has the MutationObserver `observer` (a platform script's, watching a
// document's subtree for attributes) also hear the attribute changes of
// that document's nodes that are in no document tree. False when it is no
// observer or watches no document so.
bool HearAttributesOfUnconnectedNodes(JSObject* observer);

const MutationObservers::Record* ThisMutationRecord(JSContext* cx, const JS::CallArgs& args);
bool MutationRecordType(JSContext* cx, JS::CallArgs& args, const MutationObservers::Record* self);
bool MutationRecordTarget(JSContext* cx, JS::CallArgs& args,
                          const MutationObservers::Record* self);
bool MutationRecordAddedNodes(JSContext* cx, JS::CallArgs& args,
                              const MutationObservers::Record* self);
bool MutationRecordRemovedNodes(JSContext* cx, JS::CallArgs& args,
                                const MutationObservers::Record* self);
bool MutationRecordPreviousSibling(JSContext* cx, JS::CallArgs& args,
                                   const MutationObservers::Record* self);
bool MutationRecordNextSibling(JSContext* cx, JS::CallArgs& args,
                               const MutationObservers::Record* self);
bool MutationRecordAttributeName(JSContext* cx, JS::CallArgs& args,
                                 const MutationObservers::Record* self);
bool MutationRecordAttributeNamespace(JSContext* cx, JS::CallArgs& args,
                                      const MutationObservers::Record* self);
bool MutationRecordOldValue(JSContext* cx, JS::CallArgs& args,
                            const MutationObservers::Record* self);

}  // namespace script

#endif  // RENDERER_BINDINGS_MUTATION_OBSERVERS_H_
