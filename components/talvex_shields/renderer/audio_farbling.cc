/*
 * Produces altered audio samples in one of two ways: multiplied by a stored factor, or, when
 * `maximum` is set, replaced by noise that ignores the input. Every read-back method builds its
 * own Noise from the same seed, so calls share no changing state and index i gets the same noise
 * value each time. Frequency methods then convert the value to decibels, and byte methods map
 * their result to 0..255.
 */
#include "components/talvex_shields/renderer/audio_farbling.h"

#include <algorithm>
#include <cmath>

namespace talvex_shields {
namespace {

// The noise of a record: restarted from the seed on every call.
class Noise {
 public:
  explicit Noise(uint64_t seed) : v_(seed) {}
  float Next() {
    v_ = ShiftStep(v_);
    // The state is taken as a fraction of 2^64 and divided by 10, giving 0 to 0.1: a state of 2^63
    // yields 0.05.
    return static_cast<float>((static_cast<double>(v_) * 0x1p-64) / 10);
  }

 private:
  uint64_t v_;
};

uint8_t ClampToByte(double value) {
  // Clamping comes first because casting an out-of-range double to uint8_t is undefined. The
  // fraction is dropped, so 127.5 becomes 127.
  return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

float AudioFarbling::Scale(float sample) const {
  return static_cast<float>(static_cast<double>(sample) * parameters_.scale_factor);
}

void AudioFarbling::JitterChannelSamples(float* samples, size_t count) const {
  Noise noise(parameters_.seed);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = parameters_.maximum ? noise.Next() : Scale(samples[i]);
  }
}

void AudioFarbling::JitterFloatTimeDomainData(const float* ring, float* destination,
                                              size_t count, size_t write_index, size_t fft_size,
                                              size_t ring_size) const {
  Noise noise(parameters_.seed);
  for (size_t i = 0; i < count; ++i) {
    // Reads the `fft_size` samples that end just before `write_index`. Adding `ring_size` first
    // keeps the unsigned subtraction from wrapping: with index 100, window 2048 and ring 65536,
    // reading starts at 63588 and passes the ring's end to reach 99.
    destination[i] = parameters_.maximum
                         ? noise.Next()
                         : Scale(ring[(write_index + ring_size - fft_size + i) % ring_size]);
  }
}

void AudioFarbling::JitterByteTimeDomainData(const float* ring, uint8_t* destination,
                                             size_t count, size_t write_index, size_t fft_size,
                                             size_t ring_size) const {
  Noise noise(parameters_.seed);
  for (size_t i = 0; i < count; ++i) {
    const float sample =
        parameters_.maximum
            ? noise.Next()
            : Scale(ring[(write_index + ring_size - fft_size + i) % ring_size]);
    const float b = (sample + 1) * 128.0f;
    // Silence maps to 128, and a sample of 1 gives 256, which is capped at 255 before the cast.
    destination[i] = b <= 0 ? 0 : static_cast<uint8_t>(std::min(255.0f, b));
  }
}

void AudioFarbling::JitterFloatFrequencyData(const float* magnitudes, float* destination,
                                             size_t count) const {
  Noise noise(parameters_.seed);
  for (size_t i = 0; i < count; ++i) {
    const float value = parameters_.maximum ? noise.Next() : Scale(magnitudes[i]);
    destination[i] = static_cast<float>(20 * std::log10(value));
  }
}

void AudioFarbling::JitterByteFrequencyData(const float* magnitudes, uint8_t* destination,
                                            size_t count, double min_decibels,
                                            double range_scale) const {
  Noise noise(parameters_.seed);
  for (size_t i = 0; i < count; ++i) {
    const float value = parameters_.maximum ? noise.Next() : Scale(magnitudes[i]);
    const float db = static_cast<float>(20 * std::log10(value));
    // With a minimum of -100 and a scale of 1/70, -65 dB gives 127. A zero magnitude is minus
    // infinity in decibels and ends up as 0 for a positive scale.
    destination[i] = ClampToByte((static_cast<double>(db) - min_decibels) * 255 * range_scale);
  }
}

}  // namespace talvex_shields
