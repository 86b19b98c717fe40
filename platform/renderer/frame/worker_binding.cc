#include "renderer/frame/worker_binding.h"

#include <jsapi.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/system/sys_info.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/frame/json_parse_binding.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/structured_clone_binding.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"
#include "url/gurl.h"

namespace content {
namespace {

constexpr char kDispatcherKey[] = "worker.dispatch";


// What lives on the worker's thread: its engine, its scope.
class WorkerScopeImpl : public WorkerScope {
 public:
  WorkerScopeImpl(url::Origin origin, base::CommandLine command_line,
                  std::unique_ptr<WorkerEmbedderData> embedder_data)
      : origin_(std::move(origin)),
        command_line_(std::move(command_line)),
        embedder_data_(std::move(embedder_data)) {}

  const url::Origin& origin() const override { return origin_; }
  const base::CommandLine& command_line() const override { return command_line_; }
  WorkerEmbedderData* embedder_data() const override { return embedder_data_.get(); }

 private:
  const url::Origin origin_;
  const base::CommandLine command_line_;
  const std::unique_ptr<WorkerEmbedderData> embedder_data_;
};

class DedicatedWorkerImpl;

// The worker's thread: it makes the engine and the scope, runs the
// script, and ends both when stopped.
class WorkerThread : public base::Thread {
 public:
  WorkerThread(std::string url, std::string source, std::unique_ptr<WorkerScopeImpl> scope,
               script::ScriptBudget budget,
               scoped_refptr<base::SingleThreadTaskRunner> creator,
               base::WeakPtr<DedicatedWorkerImpl> worker)
      : base::Thread("Dedicated worker"),
        url_(std::move(url)),
        source_(std::move(source)),
        scope_(std::move(scope)),
        budget_(budget),
        creator_(std::move(creator)),
        worker_(std::move(worker)) {}
  ~WorkerThread() override { Stop(); }

  // On the worker's thread.
  void Deliver(base::Value message);

 protected:
  void Init() override;
  void CleanUp() override {
    context_.reset();
    isolate_.reset();
    scope_.reset();
  }

 private:
  bool InstallScope();
  void Send(WorkerEvent event);

  const std::string url_;
  const std::string source_;
  std::unique_ptr<WorkerScopeImpl> scope_;
  const script::ScriptBudget budget_;
  const scoped_refptr<base::SingleThreadTaskRunner> creator_;
  const base::WeakPtr<DedicatedWorkerImpl> worker_;
  std::unique_ptr<script::ScriptIsolate> isolate_;
  std::unique_ptr<script::ScriptContext> context_;
  bool closed_ = false;
};

class DedicatedWorkerImpl : public DedicatedWorker {
 public:
  explicit DedicatedWorkerImpl(base::RepeatingCallback<void(WorkerEvent)> on_event)
      : on_event_(std::move(on_event)) {}
  ~DedicatedWorkerImpl() override { thread_.reset(); }

  bool Start(RenderFrame* frame, const std::string& url, std::string source) {
    auto scope = std::make_unique<WorkerScopeImpl>(
        url::Origin::Create(GURL(url)), frame->render_thread()->command_line(),
        WebApiHooks::Get().WillStartWorker(frame));
    thread_ = std::make_unique<WorkerThread>(
        url, std::move(source), std::move(scope), frame->render_thread()->isolate()->budget(),
        base::SingleThreadTaskRunner::GetCurrentDefault(), weak_factory_.GetWeakPtr());
    base::Thread::Options options;
    options.stack_size = 8u << 20;
    return thread_->StartWithOptions(std::move(options));
  }

  void PostMessage(base::Value message) override {
    if (thread_) {
      thread_->task_runner()->PostTask(
          FROM_HERE, base::BindOnce(&WorkerThread::Deliver, base::Unretained(thread_.get()),
                                    std::move(message)));
    }
  }

  void OnEvent(WorkerEvent event) { on_event_.Run(std::move(event)); }

 private:
  const base::RepeatingCallback<void(WorkerEvent)> on_event_;
  std::unique_ptr<WorkerThread> thread_;
  base::WeakPtrFactory<DedicatedWorkerImpl> weak_factory_{this};
};

void WorkerThread::Send(WorkerEvent event) {
  creator_->PostTask(FROM_HERE,
                     base::BindOnce(&DedicatedWorkerImpl::OnEvent, worker_, std::move(event)));
}

void WorkerThread::Init() {
  isolate_ = script::ScriptIsolate::Create(budget_);
  if (!isolate_) {
    Send({true, base::Value("The worker has no script engine")});
    return;
  }
  isolate_->set_console_sink(base::BindRepeating([](const script::ConsoleMessage& message) {
    VLOG(1) << "worker console: " << message.text;
  }));
  context_ = script::ScriptContext::Create(isolate_.get(), 0, scope_->origin().Serialize());
  if (!context_ || !InstallScope()) {
    Send({true, base::Value("The worker's scope could not be made")});
    return;
  }
  script::ScriptResult result = context_->Execute(source_, url_);
  if (!result.ok()) {
    Send({true, base::Value(result.error->message)});
  }
}

void WorkerThread::Deliver(base::Value message) {
  if (!context_ || closed_) {
    return;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_.get());
  JS::RootedValue dispatch(cx);
  if (!context_->GetPrivate(kDispatcherKey, &dispatch) || !dispatch.isObject()) {
    return;
  }
  JS::RootedValueArray<1> argv(cx);
  if (!script::FromBaseValue(cx, message, argv[0])) {
    return;
  }
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  if (std::optional<script::ScriptError> error = context_->Call(dispatch, receiver, argv, &ignored)) {
    Send({true, base::Value(error->message)});
  }
}

bool WorkerThread::InstallScope() {
  JSContext* cx = context_->cx();
  script::ScriptContext* context = context_.get();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  JS::RootedObject navigator(cx, JS_NewPlainObject(cx));
  if (!natives || !navigator) {
    return false;
  }
  WorkerScopeImpl* worker = scope_.get();
  auto number = [&](const char* name, double (*read)(WorkerScopeImpl*)) {
    return context->DefineAccessor(
        navigator, name,
        base::BindRepeating(
            [](WorkerScopeImpl* worker, double (*read)(WorkerScopeImpl*),
               script::ScriptArguments& args) {
              args.Return(read(worker));
              return true;
            },
            worker, read));
  };
  const bool ok =
      context->DefineFunction(
          global, "postMessage", 1,
          base::BindRepeating(
              [](WorkerThread* thread, script::ScriptArguments& args) {
                std::optional<base::Value> data = MessageDataOf(
                    args.cx(), args.args().get(0), "DedicatedWorkerGlobalScope");
                if (!data) {
                  return false;
                }
                thread->Send({false, std::move(*data)});
                return true;
              },
              base::Unretained(this))) &&
      context->DefineFunction(global, "close", 0,
                              base::BindRepeating(
                                  [](bool* closed, script::ScriptArguments& args) {
                                    *closed = true;
                                    return true;
                                  },
                                  base::Unretained(&closed_))) &&
      context->DefineAccessor(navigator, "userAgent",
                              base::BindRepeating(
                                  [](WorkerScopeImpl* worker, script::ScriptArguments& args) {
                                    args.Return(WebApiHooks::Get().WorkerUserAgent(
                                        worker, PlatformUserAgent()));
                                    return true;
                                  },
                                  worker)) &&
      context->DefineAccessor(
          navigator, "languages",
          base::BindRepeating(
              [](WorkerScopeImpl* worker, script::ScriptArguments& args) {
                base::Value::List list;
                for (const std::string& language : WebApiHooks::Get().WorkerLanguages(
                         worker, AcceptLanguages(worker->command_line()))) {
                  list.Append(language);
                }
                return args.ReturnValue(base::Value(std::move(list)));
              },
              worker)) &&
      context->DefineAccessor(
          navigator, "language",
          base::BindRepeating(
              [](WorkerScopeImpl* worker, script::ScriptArguments& args) {
                std::vector<std::string> languages = WebApiHooks::Get().WorkerLanguages(
                    worker, AcceptLanguages(worker->command_line()));
                args.Return(std::string_view(languages.empty() ? "" : languages.front()));
                return true;
              },
              worker)) &&
      number("hardwareConcurrency",
             [](WorkerScopeImpl* worker) {
               return static_cast<double>(WebApiHooks::Get().WorkerHardwareConcurrency(
                   worker, base::SysInfo::NumberOfProcessors()));
             }) &&
      number("deviceMemory",
             [](WorkerScopeImpl* worker) {
               return WebApiHooks::Get().WorkerDeviceMemory(worker, ApproximatedDeviceMemory());
             }) &&
      context->DefineFunction(natives, "keep", 1,
                              base::BindRepeating([](script::ScriptArguments& args) {
                                return args.size() > 0 &&
                                       args.context()->SetPrivate(kDispatcherKey, args.args()[0]);
                              })) &&
      context->DefineFunction(natives, "reportError", 1,
                              base::BindRepeating(
                                  [](WorkerThread* thread, script::ScriptArguments& args) {
                                    thread->Send({true, base::Value(args.StringAt(0).value_or(""))});
                                    return true;
                                  },
                                  base::Unretained(this)));
  if (!ok) {
    return false;
  }
  JS::RootedValue navigator_value(cx, JS::ObjectValue(*navigator));
  if (!JS_DefineProperty(cx, global, "navigator", navigator_value,
                         JSPROP_ENUMERATE | JSPROP_READONLY)) {
    return false;
  }
  WebApiHooks::Get().DidCreateWorkerScriptContext(worker, context);
  return RunPlatformScript(context, platform_scripts::kWorkerScopeScript, "worker", natives) &&
         RunPlatformScript(context, platform_scripts::kBase64Script, "base64", natives) &&
         InstallStructuredClone(context) && InstallJsonParse(context);
}

}  // namespace

std::unique_ptr<DedicatedWorker> StartDedicatedWorker(
    RenderFrame* frame, const std::string& url, std::string source,
    base::RepeatingCallback<void(WorkerEvent)> on_event) {
  auto worker = std::make_unique<DedicatedWorkerImpl>(std::move(on_event));
  if (!worker->Start(frame, url, std::move(source))) {
    return nullptr;
  }
  return worker;
}

}  // namespace content
