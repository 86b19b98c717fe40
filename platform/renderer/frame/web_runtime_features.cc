/*
 * Keeps one renderer's table of named on/off web features, seeded with the platform defaults. The
 * constructor fixes which names exist, and the later steps only flip their values. The static
 * setter finds its table through a thread-local pointer that a CurrentScope sets, so it has an
 * effect only while such a scope lives on the calling thread.
 */
#include "renderer/frame/web_runtime_features.h"

#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_split.h"

namespace content {
namespace {

thread_local WebRuntimeFeatures* g_current = nullptr;

// The platform's features and their defaults; the Web APIs each gates are
// named where the API is built.
constexpr struct {
  const char* name;
  bool enabled;
} kPlatformDefaults[] = {
    {"AdTagging", true},
    {"DigitalGoods", true},
    {"FileSystemAccessAPIExperimental", true},
    {"FileSystemAccessLocal", true},
    {"Fledge", true},
    {"FledgeMultiBid", true},
    {"MiddleClickAutoscroll", false},
    {"Serial", true},
    {"WebGPUExperimentalFeatures", true},
    {"WebNFC", true},
};

}  // namespace

WebRuntimeFeatures::WebRuntimeFeatures() {
  for (const auto& feature : kPlatformDefaults) {
    features_[feature.name] = feature.enabled;
  }
}

WebRuntimeFeatures::~WebRuntimeFeatures() = default;

WebRuntimeFeatures::CurrentScope::CurrentScope(WebRuntimeFeatures* features)
    : previous_(g_current) {
  // The earlier pointer is kept and put back by the destructor, so scopes may nest but must end in
  // reverse order. The set is borrowed and has to outlive the scope.
  g_current = features;
}

WebRuntimeFeatures::CurrentScope::~CurrentScope() {
  g_current = previous_;
}

// static
void WebRuntimeFeatures::EnableFeatureFromString(std::string_view name, bool enable) {
  if (!g_current) {
    LOG(WARNING) << "WebRuntimeFeatures: " << name << " set outside a renderer's start";
    return;
  }
  g_current->Set(name, enable);
}

void WebRuntimeFeatures::Set(std::string_view name, bool enable) {
  auto it = features_.find(name);
  // Only seeded names can be changed; a new feature needs an entry in kPlatformDefaults first.
  if (it == features_.end()) {
    LOG(WARNING) << "WebRuntimeFeatures: unknown feature " << name;
    return;
  }
  it->second = enable;
}

bool WebRuntimeFeatures::IsEnabled(std::string_view name) const {
  auto it = features_.find(name);
  return it != features_.end() && it->second;
}

void WebRuntimeFeatures::ApplyCommandLine(const base::CommandLine& command_line) {
  // Enabling runs before disabling, so a name given to both switches ends up off. A value of
  // "WebNFC, ,Serial" sets two features: blanks are trimmed and the empty piece is dropped.
  for (const auto& [switch_name, enable] :
       {std::pair{kEnableTarnelFeaturesSwitch, true},
        std::pair{kDisableTarnelFeaturesSwitch, false}}) {
    for (const std::string& name :
         base::SplitString(command_line.GetSwitchValueASCII(switch_name), ",",
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      Set(name, enable);
    }
  }
}

}  // namespace content
