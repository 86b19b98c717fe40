/*
 * Keeps one observer in the render thread's user data and answers the static reads of the
 * configuration from it. CreateForCurrentRenderThread stores the observer and adds it to the
 * thread, which can then have it register its interface. Pipes bound through Bind deliver
 * ConfigureProcess and UpdateConfiguration, which overwrite the two fields that IsTorProcess and
 * GetDynamicConfig read. Without a thread or an observer, the readers fall back to false and the
 * default flags.
 */
#include "renderer/renderer_configuration_observer.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "content/public/common/interface_registry.h"
#include "renderer/frame/render_thread.h"

namespace {

// Holds its own address, which makes a key that no other user data on the thread shares.
const void* const kObserverKey = &kObserverKey;

RendererConfigurationObserver* CurrentObserver() {
  content::RenderThread* thread = content::RenderThread::Get();
  return thread ? static_cast<RendererConfigurationObserver*>(thread->GetUserData(kObserverKey))
                : nullptr;
}

}  // namespace

// static
void RendererConfigurationObserver::CreateForCurrentRenderThread() {
  content::RenderThread* thread = content::RenderThread::Get();
  if (!thread) {
    return;
  }
  if (RendererConfigurationObserver* previous = CurrentObserver()) {
    // Has to come before SetUserData below, which destroys the previous observer and would leave
    // its pointer in the thread's observer list.
    thread->RemoveObserver(previous);
  }
  auto observer = std::make_unique<RendererConfigurationObserver>();
  RendererConfigurationObserver* raw = observer.get();
  thread->SetUserData(kObserverKey, std::move(observer));
  thread->AddObserver(raw);
}

// static
const zelko::mojom::RendererConfigurationFlags& RendererConfigurationObserver::GetDynamicConfig() {
  static const zelko::mojom::RendererConfigurationFlags kDefaults;
  RendererConfigurationObserver* observer = CurrentObserver();
  // The reference points into the live observer: a later UpdateConfiguration changes what it
  // shows, and it must not be kept past a replacement of the observer.
  return observer ? observer->flags_ : kDefaults;
}

// static
bool RendererConfigurationObserver::IsTorProcess() {
  RendererConfigurationObserver* observer = CurrentObserver();
  return observer && observer->is_tor_process_;
}

RendererConfigurationObserver::RendererConfigurationObserver() = default;
RendererConfigurationObserver::~RendererConfigurationObserver() = default;

void RendererConfigurationObserver::RegisterMojoInterfaces(
    content::InterfaceRegistry* associated_interfaces) {
  // Unretained does not keep the observer alive, so this registration must not outlast it;
  // UnregisterMojoInterfaces takes it back.
  associated_interfaces->AddInterface<zelko::mojom::ZelkoRendererConfiguration>(
      base::BindRepeating(&RendererConfigurationObserver::Bind, base::Unretained(this)));
}

void RendererConfigurationObserver::UnregisterMojoInterfaces(
    content::InterfaceRegistry* associated_interfaces) {
  associated_interfaces->RemoveInterface(zelko::mojom::ZelkoRendererConfiguration::Name_);
}

void RendererConfigurationObserver::OnRenderProcessShutdown() {
  receivers_.Clear();
}

void RendererConfigurationObserver::Bind(
    mojo::PendingReceiver<zelko::mojom::ZelkoRendererConfiguration> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void RendererConfigurationObserver::ConfigureProcess(bool is_tor_process) {
  is_tor_process_ = is_tor_process;
}

void RendererConfigurationObserver::UpdateConfiguration(
    zelko::mojom::RendererConfigurationFlagsPtr flags) {
  // The whole record at once; no merging with the previous one.
  flags_ = std::move(*flags);
}
