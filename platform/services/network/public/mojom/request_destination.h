// What a request's response is for, as the Fetch standard names it (the
// "destination" of a request): the document of a tab or frame, or the kind
// of sub-resource an element or script asked for.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_REQUEST_DESTINATION_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_REQUEST_DESTINATION_H_

namespace network::mojom {

enum class RequestDestination {
  kEmpty = 0,  // fetch(), XMLHttpRequest, beacons and the like.
  kAudio,
  kAudioWorklet,
  kDocument,  // A tab's top-level document.
  kEmbed,
  kFont,
  kFrame,  // <frame>.
  kIframe,
  kImage,
  kManifest,
  kObject,
  kPaintWorklet,
  kReport,
  kScript,
  kServiceWorker,
  kSharedWorker,
  kStyle,
  kTrack,
  kVideo,
  kWebBundle,
  kWorker,
  kXslt,
};

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_REQUEST_DESTINATION_H_
