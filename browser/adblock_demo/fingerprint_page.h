// The main job's fingerprinting page: a script that reads what
// fingerprinting scripts read (navigator and screen values, the plugin
// list, a canvas scene of text and shapes, text metrics and hit tests,
// WebGL parameters and pixels, an audio rendering) and writes one id made of
// all of it to the console as "fingerprint <id> <readings>".
#ifndef BROWSER_ADBLOCK_DEMO_FINGERPRINT_PAGE_H_
#define BROWSER_ADBLOCK_DEMO_FINGERPRINT_PAGE_H_

namespace talvex_demo {

// Served at this path by the demo page server, on every host.
inline constexpr char kFingerprintPagePath[] = "/fingerprint";
extern const char kFingerprintPage[];

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_FINGERPRINT_PAGE_H_
