/*
 * Moves messages between script worlds over the two ends of a pipe, each end owned by a C++ object
 * that hangs from a reserved slot of a JS object. A started end is signalled on the writer's
 * thread, reads in tasks on its own, and calls the one receiver function its world keeps, with an
 * id to tell ports apart. Taking an end out empties its object for good, whether the end is moving
 * or closing. An end that arrives in a message is wrapped in a new pipe object and given to the
 * world's adopt hook, which makes a port of it.
 */
#include "renderer/frame/message_port_pipe.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/Object.h>

#include <atomic>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/single_thread_task_runner.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/structured_serialization.h"

namespace content {
namespace {

// Names the context's private slot that keepPortReceiver fills and OnSignal reads again for each
// message, so a receiver kept later replaces the earlier one for all ports of the world.
constexpr char kPortReceiverKey[] = "message.portReceiver";

// One end of a port's pipe, held by its pipe object. Started, it reads
// one message per task of its thread and hands it to its world's receiver.
// Lives on its world's thread (its notifier alone runs on a writer's).
class PortPipe {
 public:
  explicit PortPipe(mojo::ScopedMessagePipeHandle pipe) : pipe_(std::move(pipe)) {}
  PortPipe(const PortPipe&) = delete;
  PortPipe& operator=(const PortPipe&) = delete;
  ~PortPipe() { Close(); }

  const mojo::ScopedMessagePipeHandle& pipe() const { return pipe_; }

  // Has no effect once the end was taken, or while an earlier start's context still lives: the
  // first id then stays.
  void Start(script::ScriptContext* context, int32_t id) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (!pipe_ || context_) {
      return;
    }
    context_ = context->GetWeakPtr();
    id_ = id;
    // Run on whichever thread wrote: only a task goes to this one, at most
    // one waiting at a time.
    pipe_.SetNotifier([runner = base::SingleThreadTaskRunner::GetCurrentDefault(),
                       weak = weak_factory_.GetWeakPtr(), posted = posted_] {
      // The exchange returns the old value, so of three writes before the task runs only the
      // first, which sees false, posts. The weak pointer is just carried here and is tested where
      // the task runs, on the owner's thread.
      if (!posted->exchange(true)) {
        runner->PostTask(FROM_HERE, base::BindOnce(&PortPipe::OnSignal, weak));
      }
    });
  }

  // The notifier is removed before the handle leaves, so whoever holds the end next does not
  // signal this object. A task already posted still runs, finds no pipe and returns.
  mojo::ScopedMessagePipeHandle Take() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    pipe_.SetNotifier(nullptr);
    return std::move(pipe_);
  }

  void Close() { Take().reset(); }

 private:
  void OnSignal() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // Cleared before the read: a message written from here on posts a task of its own. Cleared
    // after the read, the flag could swallow the signal of a message that came in between, and
    // that message would wait unread.
    posted_->store(false);
    script::ScriptContext* context = context_.get();
    if (!context || !pipe_) {
      return;
    }
    std::optional<mojo::RawMessage> message = pipe_.ReadMessage();
    // An empty read goes on only when the other end is closed and everything it sent was read; it
    // then stands for the closing notice.
    if (!message && !pipe_.IsPeerClosedAndDrained()) {
      return;
    }
    JSContext* cx = context->cx();
    script::ContextScope scope(context);
    JS::RootedValue receive(cx);
    // The receiver has to be kept before the first message is read, since without an object under
    // the key the task ends here.
    if (!context->GetPrivate(kPortReceiverKey, &receive) || !receive.isObject()) {
      JS_ClearPendingException(cx);
      return;
    }
    JS::RootedValueArray<4> argv(cx);
    argv[0].setInt32(id_);
    const bool gone = !message;
    if (message && !ReadMessage(cx, std::move(*message), argv[1], argv[2], argv[3])) {
      return;
    }
    // Taken before the call into script, which can lead to this object's deletion. After the call
    // no member may be touched until this pointer has been tested.
    base::WeakPtr<PortPipe> self = weak_factory_.GetWeakPtr();
    JS::RootedValue ignored(cx);
    JS::RootedValue receiver(cx, JS::UndefinedValue());
    // The closing notice passes the id alone, a message all four values; the receiver tells the
    // two apart by the number of arguments.
    const JS::HandleValueArray call_args =
        gone ? JS::HandleValueArray(argv[0]) : JS::HandleValueArray(argv);
    (void)context->Call(receive, receiver, call_args, &ignored);
    // The next message in a task of its own (the listener may have closed
    // or moved the port, or the collector taken it).
    if (self && !gone && pipe_ && !posted_->exchange(true)) {
      // One signal may stand for a whole backlog: with three messages queued, each task posts the
      // next, and the fourth finds nothing to read and stops. If a write during the call already
      // posted a task, the exchange returns true and no second one is added.
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&PortPipe::OnSignal, self));
    }
  }

  mojo::ScopedMessagePipeHandle pipe_;
  base::WeakPtr<script::ScriptContext> context_;
  int32_t id_ = 0;
  // Whether an OnSignal task waits; shared with the notifier, which may run
  // on another thread.
  const std::shared_ptr<std::atomic<bool>> posted_ = std::make_shared<std::atomic<bool>>(false);
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PortPipe> weak_factory_{this};
};

// Deleting the PortPipe closes its end. Foreground finalization keeps this on the thread that owns
// the object, which the sequence check in Take demands. A slot never filled gives null, and
// deleting null does nothing.
void FinalizePortPipe(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<PortPipe>(object, 0);
}
// The finalizer is the seventh hook of JSClassOps; the six before it are not used.
constexpr JSClassOps kPortPipeOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     &FinalizePortPipe};
// Slot 0: its PortPipe.
constexpr JSClass kPortPipeClass = {"MessagePortPipe",
                                    JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                                    &kPortPipeOps};

// A message waiting in a platform script. Slot 0: its RawMessage.
void FinalizeMessageHolder(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<mojo::RawMessage>(object, 0);
}
constexpr JSClassOps kMessageHolderOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          &FinalizeMessageHolder};
constexpr JSClass kMessageHolderClass = {
    "PendingMessage", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kMessageHolderOps};

// Slot 0 may be read as a PortPipe only after the class pointer matches, because scripts can pass
// an object of another class, whose slot would hold something else.
PortPipe* PortPipeObject(JSObject* object) {
  return object && JS::GetClass(object) == &kPortPipeClass
             ? JS::GetMaybePtrFromReservedSlot<PortPipe>(object, 0)
             : nullptr;
}

// An index past the last argument reads as undefined and so gives null, which the natives answer
// with a TypeError.
PortPipe* PortPipeAt(script::ScriptArguments& args, size_t index) {
  const JS::HandleValue value = args.args().get(index);
  return value.isObject() ? PortPipeObject(&value.toObject()) : nullptr;
}

// If the object can't be made, the pipe is still in the parameter and closes with it. The result
// is a bare pointer, so a caller must put it in a rooted place before anything else allocates.
JSObject* NewPortPipeObject(JSContext* cx, mojo::ScopedMessagePipeHandle pipe) {
  JSObject* object = JS_NewObjectWithGivenProto(cx, &kPortPipeClass, nullptr);
  if (object) {
    JS::SetReservedSlot(object, 0, JS::PrivateValue(new PortPipe(std::move(pipe))));
  }
  return object;
}

}  // namespace

mojo::ScopedMessagePipeHandle TakePortPipe(JSObject* pipe) {
  PortPipe* port_pipe = PortPipeObject(pipe);
  return port_pipe ? port_pipe->Take() : mojo::ScopedMessagePipeHandle();
}

// The pointer reaches into the PortPipe, so it is good only while the pipe object lives, and it
// points to an empty handle once the end is taken.
const mojo::ScopedMessagePipeHandle* PortPipeOf(JSObject* pipe) {
  PortPipe* port_pipe = PortPipeObject(pipe);
  return port_pipe && port_pipe->pipe() ? &port_pipe->pipe() : nullptr;
}

// Each pipe goes into a pipe object that owns it from then on. When a step fails, the pipes not
// yet wrapped close with the vector and the wrapped ones close when their objects are collected.
bool AdoptPortPipes(JSContext* cx, std::vector<mojo::ScopedMessagePipeHandle> pipes,
                    JS::MutableHandleValue ports) {
  ports.setUndefined();
  if (pipes.empty()) {
    return true;
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue hooks(cx), adopt(cx);
  if (!context || !context->GetPrivate(kMessagePortHooksKey, &hooks)) {
    return false;
  }
  // A world whose ports are made on first use makes them now (a window
  // that never used one hears of a port from a worker).
  if (!hooks.isObject() &&
      context->RunLazyImplementation("MessagePort") ==
          script::ScriptContext::LazyImplementationRun::kFailed) {
    return false;
  }
  // Read again because the lazy script just run may have stored the hooks through keepPorts.
  if (!hooks.isObject() && !context->GetPrivate(kMessagePortHooksKey, &hooks)) {
    return false;
  }
  if (!hooks.isObject()) {
    return script::ThrowError(cx, JSEXN_TYPEERR, "Message ports are not available here.");
  }
  JS::RootedObject hook_object(cx, &hooks.toObject());
  if (!JS_GetProperty(cx, hook_object, "adopt", &adopt)) {
    return false;
  }
  JS::RootedValueVector list(cx);
  JS::RootedValueArray<1> argv(cx);
  JS::RootedValue port(cx);
  for (mojo::ScopedMessagePipeHandle& pipe : pipes) {
    // Three handles with the second one empty give an array of two ports.
    if (!pipe) {
      continue;
    }
    JSObject* object = NewPortPipeObject(cx, std::move(pipe));
    if (!object) {
      return false;
    }
    // Stored in the rooted argv at once, since the call below can collect garbage.
    argv[0].setObject(*object);
    if (!JS::Call(cx, JS::UndefinedHandleValue, adopt, argv, &port) || !list.append(port)) {
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, list);
  if (!array) {
    return false;
  }
  // Set only when all ports were made, so after a failure the caller finds undefined and not a
  // partial list.
  ports.setObject(*array);
  return true;
}

JSObject* NewMessageHolder(JSContext* cx, mojo::RawMessage message) {
  JSObject* object = JS_NewObjectWithGivenProto(cx, &kMessageHolderClass, nullptr);
  if (object) {
    JS::SetReservedSlot(object, 0, JS::PrivateValue(new mojo::RawMessage(std::move(message))));
  }
  return object;
}

std::optional<mojo::RawMessage> TakeHeldMessage(JS::HandleValue holder) {
  if (!holder.isObject() || JS::GetClass(&holder.toObject()) != &kMessageHolderClass) {
    return std::nullopt;
  }
  JSObject* object = &holder.toObject();
  // Ownership passes to the unique_ptr, which frees the emptied RawMessage on return.
  std::unique_ptr<mojo::RawMessage> message(
      JS::GetMaybePtrFromReservedSlot<mojo::RawMessage>(object, 0));
  if (!message) {
    return std::nullopt;
  }
  // Clearing the slot makes a second take return nullopt and keeps the finalizer from deleting the
  // same message again.
  JS::SetReservedSlot(object, 0, JS::PrivateValue(nullptr));
  return std::move(*message);
}

// The chain stops at the first native that can't be defined and returns false; those before it
// stay defined.
bool DefineMessagePortNatives(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(
             natives, "newPortPipes", 0,
             base::BindRepeating([](script::ScriptArguments& args) {
               mojo::MessagePipe pipe;
               JS::RootedValueArray<2> ends(args.cx());
               JSObject* first = NewPortPipeObject(args.cx(), std::move(pipe.handle0));
               if (!first) {
                 return false;
               }
               // Rooted before the second object is made, as that allocation can collect garbage.
               // If it fails, the first object is left to the collector, whose finalizer closes
               // its end.
               ends[0].setObject(*first);
               JSObject* second = NewPortPipeObject(args.cx(), std::move(pipe.handle1));
               if (!second) {
                 return false;
               }
               ends[1].setObject(*second);
               JSObject* array = JS::NewArrayObject(args.cx(), ends);
               if (!array) {
                 return false;
               }
               args.ReturnObject(array);
               return true;
             })) &&
         context->DefineFunction(
             natives, "startPortPipe", 2,
             base::BindRepeating([](script::ScriptArguments& args) {
               PortPipe* pipe = PortPipeAt(args, 0);
               const JS::HandleValue id = args.args().get(1);
               // The id must already be an int32 value: 1.5 or "1" is refused, not converted. A
               // pipe object whose end was taken still passes, and Start then does nothing.
               if (!pipe || !id.isInt32()) {
                 return args.ThrowTypeError("startPortPipe(pipe, id)");
               }
               pipe->Start(args.context(), id.toInt32());
               args.args().rval().setUndefined();
               return true;
             })) &&
         context->DefineFunction(natives, "closePortPipe", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   PortPipe* pipe = PortPipeAt(args, 0);
                                   if (!pipe) {
                                     return args.ThrowTypeError("closePortPipe(pipe)");
                                   }
                                   pipe->Close();
                                   args.args().rval().setUndefined();
                                   return true;
                                 })) &&
         context->DefineFunction(natives, "keepPortReceiver", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   return args.size() > 0 &&
                                          args.context()->SetPrivate(kPortReceiverKey,
                                                                     args.args()[0]);
                                 })) &&
         context->DefineFunction(natives, "keepPorts", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   return args.size() > 0 &&
                                          args.context()->SetPrivate(kMessagePortHooksKey,
                                                                     args.args()[0]);
                                 }));
}

}  // namespace content
