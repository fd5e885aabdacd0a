// Tones as a square wave through ALSA's "default" device. Without a sound
// device (the usual case in a container) tones are silent and take no time.
#pragma once

#include "platform/speaker.h"

// ALSA's handle, kept out of the header.
struct _snd_pcm;

namespace orbidex {

class AlsaSpeaker : public Speaker {
 public:
  AlsaSpeaker() = default;
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Returns when the tone has been played.
  void Tone(int frequencyHz, float ticks) override;
  // Lets go of the device (before another program takes the process over);
  // the next tone opens it again.
  void Close();

 private:
  // Opens the device on first use; false when there is none.
  bool Open();

  _snd_pcm* pcm_ = nullptr;
  bool unavailable_ = false;
  unsigned rate_ = 44100;
};

}  // namespace orbidex
