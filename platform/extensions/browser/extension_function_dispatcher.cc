/*
 * Takes calls and listener registrations from bound connections and decides, at the moment of each
 * use, what the caller behind the connection may do. Request works out the current caller, asks
 * the feature rows, checks the arguments, then fills in and runs a fresh function object whose
 * answer travels back through OnResponse. BroadcastEvent puts the same row check to the stored
 * listeners, so registering one grants nothing by itself. The connection set, the listeners and
 * the map of connections to frames are shared state used on one sequence.
 */
#include "extensions/browser/extension_function_dispatcher.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/user_metrics.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "extensions/browser/bad_message.h"
#include "extensions/browser/extension_function.h"
#include "extensions/browser/extensions_browser_client.h"
#include "extensions/common/api_schema.h"
#include "extensions/common/extensions_client.h"

namespace extensions {
namespace {

// Only the address matters: it is the key under which the context stores its dispatcher, and the
// value is never read.
const int kUserDataKey = 0;

FeatureCaller ToFeatureCaller(const ExtensionFunctionDispatcher::Caller& caller,
                              const ExtensionsClient* client) {
  FeatureCaller feature_caller;
  feature_caller.extension = caller.extension.get();
  feature_caller.context = caller.context;
  feature_caller.url = caller.url;
  feature_caller.channel = client ? client->channel() : Channel::kStable;
  return feature_caller;
}

// What the platform records of a call that breaks its schema; the renderer
// that sent it is ended.
void RecordBadMessage(const ExtensionFunction& function, const ExtensionFunctionDispatcher::Caller& caller) {
  base::RecordAction(base::UserMetricsAction("BadMessageTerminate_EFD"));
  base::UmaHistogramSparse("Extensions.BadMessageFunctionName", function.histogram_value());
  bad_message::ReceivedBadMessage(caller.render_process_id,
                                  bad_message::BadMessageReason::kFunctionCallOutsideSchema);
}

// Whether two callers stand for one frame (callers that are no frame's
// stand for none).
bool IsSameFrame(const ExtensionFunctionDispatcher::Caller& a,
                 const ExtensionFunctionDispatcher::Caller& b) {
  // The frame id of 0 is ruled out first: two frameless callers both carry 0 and 0 and would
  // otherwise count as one frame.
  return a.render_frame_id != 0 && a.render_process_id == b.render_process_id &&
         a.render_frame_id == b.render_frame_id;
}

}  // namespace

ExtensionFunctionDispatcher::Caller::Caller() = default;
ExtensionFunctionDispatcher::Caller::Caller(const Caller&) = default;
ExtensionFunctionDispatcher::Caller& ExtensionFunctionDispatcher::Caller::operator=(
    const Caller&) = default;
ExtensionFunctionDispatcher::Caller::~Caller() = default;

// static
ExtensionFunctionDispatcher* ExtensionFunctionDispatcher::ForBrowserContext(
    content::BrowserContext* context) {
  auto* dispatcher =
      static_cast<ExtensionFunctionDispatcher*>(context->GetUserData(&kUserDataKey));
  if (!dispatcher) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new. The
    // raw pointer is taken before ownership moves into the context, which then decides how long
    // the dispatcher lives.
    std::unique_ptr<ExtensionFunctionDispatcher> owned(new ExtensionFunctionDispatcher(context));
    dispatcher = owned.get();
    context->SetUserData(&kUserDataKey, std::move(owned));
  }
  return dispatcher;
}

ExtensionFunctionDispatcher::ExtensionFunctionDispatcher(content::BrowserContext* context)
    : browser_context_(context) {
  // Unretained holds because the set is a member and cannot outlast this object.
  // connection_frames_ is declared before receivers_ and so is destroyed after it; keep that
  // order, since the callback erases from the map.
  receivers_.set_removed_on_disconnect_callback(base::BindRepeating(
      &ExtensionFunctionDispatcher::OnConnectionClosed, base::Unretained(this)));
}

void ExtensionFunctionDispatcher::OnConnectionClosed(mojo::ReceiverId connection) {
  // Frees the frame's place under kMaxConnectionsPerFrame. Connections made by Bind have no entry,
  // and erasing a missing key does nothing.
  connection_frames_.erase(connection);
}

ExtensionFunctionDispatcher::~ExtensionFunctionDispatcher() = default;

// static
ExtensionFunctionDispatcher::Caller ExtensionFunctionDispatcher::CallerForFrame(
    content::RenderFrameHost* frame) {
  Caller caller;
  caller.url = frame->GetLastCommittedURL();
  caller.render_process_id = frame->GetProcessId();
  caller.render_frame_id = frame->GetFrameTreeNodeId();
  caller.follows_frame = true;
  if (caller.url.SchemeIs(kExtensionScheme)) {
    ExtensionsBrowserClient* browser_client = ExtensionsBrowserClient::Get();
    // The host of the URL is what names the extension. When it names none that is enabled, or
    // there is no browser client, extension stays null and the page gets a web page's rights.
    caller.extension = browser_client ? browser_client->GetEnabledExtension(
                                            frame->GetBrowserContext(), caller.url.host())
                                      : nullptr;
    caller.context =
        caller.extension ? ContextType::kPrivilegedExtension : ContextType::kWebPage;
  } else if (caller.url.SchemeIs("redoze")) {
    caller.context = ContextType::kWebUi;
  }
  return caller;
}

// static
std::optional<ExtensionFunctionDispatcher::Caller> ExtensionFunctionDispatcher::CurrentCaller(
    const Caller& bound) {
  if (!bound.follows_frame) {
    return bound;
  }
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromID(bound.render_process_id, bound.render_frame_id);
  if (!frame) {
    return std::nullopt;
  }
  // The ids only find the frame; URL, extension and context are read afresh. A frame bound while
  // it showed a web UI page and since moved to an ordinary site is judged as a web page.
  return CallerForFrame(frame);
}

void ExtensionFunctionDispatcher::Bind(
    mojo::PendingReceiver<mojom::ExtensionFunctionDispatcher> receiver, Caller caller) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver), std::move(caller));
}

void ExtensionFunctionDispatcher::BindForFrame(
    mojo::PendingReceiver<mojom::ExtensionFunctionDispatcher> receiver,
    content::RenderFrameHost* frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Caller caller = CallerForFrame(frame);
  // Each connection holds browser memory: a frame has as many as its
  // documents, never any number.
  const auto frame_key = std::make_pair(caller.render_process_id, caller.render_frame_id);
  // With 8 entries already held for this frame the count reaches kMaxConnectionsPerFrame and the
  // ninth is refused. Returning then destroys the unbound receiver, which closes the pipe, so the
  // other end sees a disconnect.
  if (std::count_if(connection_frames_.begin(), connection_frames_.end(),
                    [&frame_key](const auto& held) { return held.second == frame_key; }) >=
      static_cast<std::ptrdiff_t>(kMaxConnectionsPerFrame)) {
    bad_message::ReceivedBadMessage(caller.render_process_id,
                                    bad_message::BadMessageReason::kTooManyConnectionsFromFrame);
    return;
  }
  connection_frames_.emplace(receivers_.Add(this, std::move(receiver), std::move(caller)),
                             frame_key);
}

void ExtensionFunctionDispatcher::Request(mojom::RequestParamsPtr params,
                                          RequestCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A copy, not a reference into receivers_: caller is still read after the function has run and
  // when a bad message is recorded.
  const std::optional<Caller> current = CurrentCaller(receivers_.current_context());
  if (!current) {
    std::move(callback).Run(false, base::Value::List(), kAccessDeniedError);
    return;
  }
  const Caller& caller = *current;
  ExtensionsClient* client = ExtensionsClient::Get();
  ExtensionsBrowserClient* browser_client = ExtensionsBrowserClient::Get();
  const std::string& name = params->name;
  // 1. Who may call it: the function's own row, else its namespace's.
  const Feature* feature = client ? client->api_features().GetGoverningFeature(name) : nullptr;
  const FeatureCaller feature_caller = ToFeatureCaller(caller, client);
  scoped_refptr<ExtensionFunction> function =
      browser_client ? browser_client->function_registry().NewFunction(name) : nullptr;
  // A missing row, a row that refuses and a name nobody registered all give one error, so the
  // answer does not tell them apart. Past this point client and browser_client are known to be
  // set, as feature and function came from them.
  if (!feature || feature->IsAvailable(feature_caller) != AvailabilityResult::kAvailable ||
      !function) {
    VLOG(1) << "Extension function " << name << " refused to " << caller.url.spec();
    std::move(callback).Run(false, base::Value::List(), kAccessDeniedError);
    return;
  }
  // 2. The arguments must be exactly the schema's.
  const size_t dot = name.rfind('.');
  // The last dot parts namespace from function: for test.echo, dot is 4, the schema is that of
  // test and the function looked up is echo.
  const APISchema* schema =
      dot == std::string::npos ? nullptr : client->GetSchema(std::string_view(name).substr(0, dot));
  const APISchema::Function* schema_function =
      schema ? schema->FindFunction(std::string_view(name).substr(dot + 1)) : nullptr;
  // A mismatch drops callback unanswered; the caller learns of it from the closed connection.
  // Checking before Run() lets functions index args() as their schema describes.
  if (!schema_function || !APISchema::ArgumentsMatch(*schema_function, params->arguments)) {
    RecordBadMessage(*function, caller);
    receivers_.ReportBadMessage("Extension function arguments do not match the schema: " + name);
    return;
  }
  // 3. Run it; it answers once, now or later.
  VLOG(1) << "Extension function " << name << " called by " << caller.url.spec();
  function->set_args(std::move(params->arguments));
  // The weak pointer is what lets a late answer notice that the context, and this dispatcher with
  // it, has gone.
  function->set_browser_context(browser_context_, weak_factory_.GetWeakPtr());
  function->set_extension(caller.extension);
  function->set_source_url(caller.url);
  function->set_source_context_type(caller.context);
  // The user's act as the browser saw it on the calling frame, never the
  // renderer's word.
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromID(caller.render_process_id, caller.render_frame_id);
  // Looked up by both ids, so a caller with no frame, or one whose frame has gone, gets false.
  function->set_user_gesture(frame && frame->HasTransientUserActivation());
  // OnResponse is static and bound without this dispatcher, so an answer given after the
  // dispatcher is destroyed does not touch it.
  function->set_response_callback(
      base::BindOnce(&ExtensionFunctionDispatcher::OnResponse, std::move(callback)));
  function->RunWithValidation();
  if (function->bad_message()) {
    RecordBadMessage(*function, caller);
    receivers_.ReportBadMessage("Extension function reported a bad message: " + name);
  }
}

// Rights are not checked on registering; BroadcastEvent does that per event. What is checked is
// the number held.
void ExtensionFunctionDispatcher::AddEventListener(
    const std::string& event_name, mojo::PendingRemote<mojom::EventListener> listener) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const mojo::ReceiverId connection = receivers_.current_receiver();
  const Caller& caller = receivers_.current_context();
  // Dead listeners go first, or a document that has gone would use up the count of the one after
  // it.
  std::erase_if(listeners_, [](const std::unique_ptr<Listener>& listener) {
    return !listener->remote.is_connected();
  });
  // A frame's listeners are counted over all its connections, so that more
  // connections do not buy more listeners.
  const bool of_frame = caller.render_frame_id != 0;
  const size_t held = std::count_if(
      listeners_.begin(), listeners_.end(),
      [&](const std::unique_ptr<Listener>& held) {
        return of_frame ? IsSameFrame(held->caller, caller) : held->connection == connection;
      });
  // At 64 held the next one is refused. For a frame, 32 on each of two connections already make
  // 64, while a frameless caller is counted for this connection alone.
  if (held >= (of_frame ? kMaxListenersPerFrame : kMaxListenersPerConnection)) {
    receivers_.ReportBadMessage("Too many extension event listeners");
    bad_message::ReceivedBadMessage(caller.render_process_id,
                                    bad_message::BadMessageReason::kTooManyListenersInFrame);
    return;
  }
  auto entry = std::make_unique<Listener>();
  entry->event_name = event_name;
  entry->caller = receivers_.current_context();
  entry->connection = connection;
  entry->remote.Bind(std::move(listener));
  listeners_.push_back(std::move(entry));
}

void ExtensionFunctionDispatcher::DescribeNamespace(const std::string& name,
                                                    DescribeNamespaceCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<Caller> caller = CurrentCaller(receivers_.current_context());
  ExtensionsClient* client = ExtensionsClient::Get();
  const APISchema* schema = client && caller ? client->GetSchema(name) : nullptr;
  if (!schema) {
    std::move(callback).Run(false, {}, {});
    return;
  }
  // Only what the rows let this document use: a function row of its own
  // may open a function of a namespace that is otherwise closed.
  const FeatureCaller feature_caller = ToFeatureCaller(*caller, client);
  auto available = [&](const std::string& member) {
    const Feature* feature = client->api_features().GetGoverningFeature(name + "." + member);
    return feature && feature->IsAvailable(feature_caller) == AvailabilityResult::kAvailable;
  };
  std::vector<std::string> functions;
  // Rows alone decide here; the function registry is not asked, so a function nobody registered
  // can be listed although Request refuses it.
  for (std::string& function : schema->function_names()) {
    if (available(function)) {
      functions.push_back(std::move(function));
    }
  }
  std::vector<std::string> events;
  for (const std::string& event : schema->events()) {
    if (available(event)) {
      events.push_back(event);
    }
  }
  // Worked out before the vectors are moved away. A namespace whose members are all closed is
  // reported as not existing.
  const bool exists = !functions.empty() || !events.empty();
  std::move(callback).Run(exists, std::move(functions), std::move(events));
}

size_t ExtensionFunctionDispatcher::BroadcastEvent(const std::string& event_name,
                                                   const base::Value::List& arguments) {
  return BroadcastEvent(event_name, arguments,
                        base::BindRepeating([](const Extension*) { return true; }));
}

size_t ExtensionFunctionDispatcher::BroadcastEvent(
    const std::string& event_name, const base::Value::List& arguments,
    const base::RepeatingCallback<bool(const Extension*)>& admit) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Listeners whose end has gone are dropped.
  std::erase_if(listeners_, [](const std::unique_ptr<Listener>& listener) {
    return !listener->remote.is_connected();
  });
  ExtensionsClient* client = ExtensionsClient::Get();
  const Feature* feature = client ? client->api_features().GetGoverningFeature(event_name) : nullptr;
  if (!feature) {
    return 0;
  }
  size_t sent = 0;
  for (const std::unique_ptr<Listener>& listener : listeners_) {
    if (listener->event_name != event_name) {
      continue;
    }
    // The document the frame holds now decides, not the one that listened.
    const std::optional<Caller> caller = CurrentCaller(listener->caller);
    // The order matters: caller is tested before it is read, and admit is asked only about callers
    // the row has let through. admit receives null for a page that is no extension's.
    if (!caller ||
        feature->IsAvailable(ToFeatureCaller(*caller, client)) != AvailabilityResult::kAvailable ||
        !admit.Run(caller->extension.get())) {
      continue;
    }
    listener->remote->OnEvent(event_name, arguments.Clone());
    ++sent;
  }
  return sent;
}

// static
void ExtensionFunctionDispatcher::OnResponse(RequestCallback callback,
                                             ExtensionFunction::ResponseType type,
                                             base::Value::List arguments,
                                             const std::string& error) {
  if (type == ExtensionFunction::ResponseType::kBadMessage) {
    // The connection is closed by the dispatcher; nothing is answered.
    return;
  }
  const bool success = type == ExtensionFunction::ResponseType::kSucceeded;
  std::move(callback).Run(success, std::move(arguments), success ? std::string() : error);
}

}  // namespace extensions
