// How a protected document's audio read-backs change: samples scaled by the
// site's factor just below 1, or, under the strict level, replaced by the
// site's pseudo-random noise (the same noise on every call).
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_AUDIO_FARBLING_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_AUDIO_FARBLING_H_

#include <cstddef>
#include <cstdint>

#include "components/talvex_shields/renderer/zelko_session_cache.h"
#include "renderer/frame/web_api_hooks.h"

namespace talvex_shields {

class AudioFarbling : public content::AudioJitter {
 public:
  explicit AudioFarbling(const AudioJitterParameters& parameters) : parameters_(parameters) {}
  ~AudioFarbling() override = default;

  // content::AudioJitter:
  void JitterChannelSamples(float* samples, size_t count) const override;
  void JitterFloatTimeDomainData(const float* ring, float* destination, size_t count,
                                 size_t write_index, size_t fft_size,
                                 size_t ring_size) const override;
  void JitterByteTimeDomainData(const float* ring, uint8_t* destination, size_t count,
                                size_t write_index, size_t fft_size,
                                size_t ring_size) const override;
  void JitterFloatFrequencyData(const float* magnitudes, float* destination,
                                size_t count) const override;
  void JitterByteFrequencyData(const float* magnitudes, uint8_t* destination, size_t count,
                               double min_decibels, double range_scale) const override;

 private:
  float Scale(float sample) const;

  const AudioJitterParameters parameters_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_AUDIO_FARBLING_H_
