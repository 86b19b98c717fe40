// The renderer's receiver of the browser's renderer configuration
// (`zelko.mojom.ZelkoRendererConfiguration`): whether the renderer serves
// the Tor profile, and the record of the preferences that renderer-side
// features read (wallet providers, AMP bypass, the Widevine opt-in). One per
// renderer, kept on its RenderThread; every reader on the renderer's main
// thread sees the record the browser sent last, or the defaults before any.
#ifndef RENDERER_RENDERER_CONFIGURATION_OBSERVER_H_
#define RENDERER_RENDERER_CONFIGURATION_OBSERVER_H_

#include "base/supports_user_data.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "renderer/frame/render_thread_observer.h"

class RendererConfigurationObserver : public content::RenderThreadObserver,
                                      public zelko::mojom::ZelkoRendererConfiguration,
                                      public base::SupportsUserData::Data {
 public:
  // Makes the current renderer's observer (replacing an earlier one) and
  // registers its interface with the render thread.
  static void CreateForCurrentRenderThread();
  // The current renderer's record (the defaults when nothing has arrived).
  static const zelko::mojom::RendererConfigurationFlags& GetDynamicConfig();
  static bool IsTorProcess();

  RendererConfigurationObserver();
  ~RendererConfigurationObserver() override;

  // content::RenderThreadObserver:
  void RegisterMojoInterfaces(content::InterfaceRegistry* associated_interfaces) override;
  void UnregisterMojoInterfaces(content::InterfaceRegistry* associated_interfaces) override;
  void OnRenderProcessShutdown() override;

  // zelko::mojom::ZelkoRendererConfiguration:
  void ConfigureProcess(bool is_tor_process) override;
  void UpdateConfiguration(zelko::mojom::RendererConfigurationFlagsPtr flags) override;

 private:
  void Bind(mojo::PendingReceiver<zelko::mojom::ZelkoRendererConfiguration> receiver);

  bool is_tor_process_ = false;
  zelko::mojom::RendererConfigurationFlags flags_;
  mojo::ReceiverSet<zelko::mojom::ZelkoRendererConfiguration> receivers_;
};

#endif  // RENDERER_RENDERER_CONFIGURATION_OBSERVER_H_
