// `navigator` of a frame's documents, in every world: the browser's
// identity (user agent, languages), the device (processors, memory, the
// keyboard), geolocation and encrypted-media access. Each world gets its
// own navigator object; the state behind geolocation is the document's
// (one per frame document, shared by its worlds).
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_NAVIGATOR_H_
#define RENDERER_FRAME_NAVIGATOR_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/memory/weak_ptr.h"
#include "content/common/geolocation.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// The user agent the platform reports.
std::string PlatformUserAgent();
// The user's accepted languages as a renderer's command line gives them.
std::vector<std::string> AcceptLanguages(const base::CommandLine& command_line);
// The device's memory in GiB, as pages see it: a power of two from 0.25 to 8.
double ApproximatedDeviceMemory();

// Installs `navigator` on `context`'s global (a world of `frame`'s current
// document). False when the engine ran out of memory.
bool InstallNavigator(RenderFrame* frame, script::ScriptContext* context);

// The geolocation of one frame document: its high-accuracy flag, its
// connection to the browser's service and its pending requests.
class Geolocation {
 public:
  explicit Geolocation(RenderFrame* frame);
  Geolocation(const Geolocation&) = delete;
  Geolocation& operator=(const Geolocation&) = delete;
  ~Geolocation();

  // A getCurrentPosition (`watch` false) or watchPosition request of a
  // world; its callbacks are kept by the caller under `id`. Returns the id
  // (watch ids are what clearWatch takes).
  int32_t StartRequest(script::ScriptContext* context, bool watch, bool enable_high_accuracy);
  void ClearWatch(int32_t id);

  bool high_accuracy() const { return high_accuracy_; }

 private:
  struct Request {
    script::ScriptContext* context;
    bool watch;
  };
  void EnsureConnection();
  void OnPosition(device::mojom::GeopositionResultPtr result);
  void OnConnectionError();
  void Deliver(device::mojom::GeopositionResultPtr result);

  RenderFrame* const frame_;
  bool high_accuracy_ = false;
  mojo::Remote<device::mojom::Geolocation> service_;
  std::map<int32_t, Request> requests_;
  int32_t next_id_ = 1;
  base::WeakPtrFactory<Geolocation> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_NAVIGATOR_H_
