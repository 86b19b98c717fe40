/*
 * Keeps the process-wide renderer factory and the list of live hosts, and takes each host from
 * launch through shutdown to relaunch. The host holds the remote end of the channel, and Init()
 * hands the receiver end to the factory with the command line the client may have extended.
 * Shutdown() drops the renderer and makes a new pair of ends, so a later Init() has a receiver to
 * give away again.
 */
#include "content/public/browser/render_process_host.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"

namespace content {
namespace {

RenderProcessHost::RendererFactory& Factory() {
  // Allocated once and never freed, so no destructor runs at process exit; the callback is null
  // until one is registered.
  static auto* factory = new RenderProcessHost::RendererFactory();
  return *factory;
}

// Live hosts in creation order (UI thread only).
std::vector<RenderProcessHost*>& Hosts() {
  static auto* hosts = new std::vector<RenderProcessHost*>();
  return *hosts;
}

}  // namespace

// static
void RenderProcessHost::RegisterRendererFactory(RendererFactory factory) {
  Factory() = std::move(factory);
}

// static
bool RenderProcessHost::HasRendererFactory() {
  return !Factory().is_null();
}

// static
std::unique_ptr<RenderProcessHost> RenderProcessHost::Create(BrowserContext* browser_context,
                                                             int process_id) {
  if (!HasRendererFactory()) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<RenderProcessHost>(new RenderProcessHost(browser_context, process_id));
}

// static
RenderProcessHost* RenderProcessHost::FromID(int process_id) {
  for (RenderProcessHost* host : Hosts()) {
    if (host->GetID() == process_id) {
      return host;
    }
  }
  return nullptr;
}

// static
std::vector<RenderProcessHost*> RenderProcessHost::AllHosts() {
  // Returns a copy, so hosts made or destroyed while a caller walks it do not disturb the loop,
  // though a pointer in it can outlive its host.
  return Hosts();
}

RenderProcessHost::RenderProcessHost(BrowserContext* browser_context, int process_id)
    : browser_context_(browser_context), id_(process_id) {
  // The channel exists before the launch, so that the launch hooks can
  // queue messages on it.
  pending_renderer_receiver_ = renderer_remote_.BindNewPipeAndPassReceiver();
  Hosts().push_back(this);
}

RenderProcessHost::~RenderProcessHost() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Off the list first, so FromID() does not find this host while its renderer is being torn down.
  std::erase(Hosts(), this);
  renderer_remote_.reset();
  // Joins the renderer's thread.
  renderer_.reset();
}

bool RenderProcessHost::Init() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (renderer_) {
    return true;
  }
  if (!pending_renderer_receiver_ || !HasRendererFactory()) {
    return false;
  }
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  command_line.AppendSwitchASCII("type", "renderer");
  ContentClient* content_client = GetContentClient();
  exposed_interfaces_ = std::make_unique<InterfaceRegistry>();
  exposed_associated_interfaces_ = std::make_unique<InterfaceRegistry>();
  if (content_client && content_client->browser()) {
    // The client's calls run while renderer_ is still null, so BindHostReceiver() returns false
    // during them.
    content_client->browser()->RenderProcessWillLaunch(this);
    content_client->browser()->AppendExtraCommandLineSwitches(&command_line, id_);
    content_client->browser()->ExposeInterfacesToRenderer(
        exposed_interfaces_.get(), exposed_associated_interfaces_.get(), this);
  }
  renderer_ = Factory().Run(id_, command_line, std::move(pending_renderer_receiver_));
  if (!renderer_) {
    LOG(ERROR) << "RenderProcessHost::Init renderer " << id_ << " did not start";
    return false;
  }
  return true;
}

void RenderProcessHost::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!renderer_) {
    return;
  }
  VLOG(1) << "RenderProcessHost::Shutdown renderer " << id_;
  // The remote has to be unbound before BindNewPipeAndPassReceiver() below can bind it again.
  renderer_remote_.reset();
  // Joins the renderer's thread: its frames and their pipes go with it.
  renderer_.reset();
  exposed_interfaces_.reset();
  exposed_associated_interfaces_.reset();
  // The next launch's channel, so that its hooks can queue on it again.
  pending_renderer_receiver_ = renderer_remote_.BindNewPipeAndPassReceiver();
}

void RenderProcessHost::GetRemoteAssociatedInterface(const std::string& name,
                                                     mojo::ScopedMessagePipeHandle pipe) {
  if (renderer_remote_) {
    renderer_remote_->GetAssociatedInterface(name, std::move(pipe));
  }
}

bool RenderProcessHost::BindHostReceiver(const std::string& name,
                                         mojo::ScopedMessagePipeHandle pipe) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!renderer_ || !exposed_interfaces_) {
    return false;
  }
  // A name in both registries goes to the plain one, and that result is final: the pipe has been
  // moved into the call, so the associated registry is not tried after a failure.
  if (exposed_interfaces_->HasInterface(name)) {
    return exposed_interfaces_->TryBindInterface(name, std::move(pipe));
  }
  return exposed_associated_interfaces_->TryBindInterface(name, std::move(pipe));
}

}  // namespace content
