#include "platform/linux/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <vector>

namespace orbidex {

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kLatencyUs = 50000;
// A quarter of full scale: a clear tone that does not blare.
constexpr std::int16_t kAmplitude = 8192;

// ALSA reports its troubles on standard error, which is our screen.
void QuietErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaSpeaker::~AlsaSpeaker() { Close(); }

bool AlsaSpeaker::Open() {
  if (pcm_ != nullptr) return true;
  if (unavailable_) return false;
  snd_lib_error_set_handler(QuietErrors);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    unavailable_ = true;
    return false;
  }
  // Resampling allowed: the device may run at another rate.
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         kLatencyUs) < 0) {
    snd_pcm_close(pcm);
    unavailable_ = true;
    return false;
  }
  rate_ = kRate;
  pcm_ = pcm;
  return true;
}

void AlsaSpeaker::Close() {
  if (pcm_ == nullptr) return;
  snd_pcm_drop(pcm_);
  snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

void AlsaSpeaker::Tone(int frequencyHz, float ticks) {
  if (!(ticks > 0) || !Open()) return;
  const auto frames = static_cast<std::size_t>(std::lround(ticks / kTicksPerSecond * rate_));
  if (frames == 0) return;
  std::vector<std::int16_t> samples(frames, 0);
  if (frequencyHz > 0) {
    // Half a period high, half low, counted in samples without drift.
    const double halfPeriods = 2.0 * frequencyHz / rate_;
    for (std::size_t i = 0; i < frames; ++i) {
      const auto half = static_cast<long long>(std::floor(static_cast<double>(i) * halfPeriods));
      samples[i] = (half % 2 == 0) ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    }
  }
  std::size_t done = 0;
  while (done < frames) {
    const snd_pcm_sframes_t n =
        snd_pcm_writei(pcm_, samples.data() + done, static_cast<snd_pcm_uframes_t>(frames - done));
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // An underrun or a suspend is recovered; anything else means the device
    // is gone, and the rest of the run is silent.
    if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
      Close();
      unavailable_ = true;
      return;
    }
  }
  // Wait until the tone has been heard; drain leaves the device stopped.
  snd_pcm_drain(pcm_);
  snd_pcm_prepare(pcm_);
}

}  // namespace orbidex
