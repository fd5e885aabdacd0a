// Tones for the three feedback sounds.
#pragma once

namespace orbidex {

inline constexpr double kTicksPerSecond = 18.2;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Plays a tone of frequencyHz for a duration in clock ticks; frequency 0
  // is a pause. Returns when the tone has ended.
  virtual void Tone(int frequencyHz, float ticks) = 0;
};

class SilentSpeaker : public Speaker {
 public:
  void Tone(int, float) override {}
};

}  // namespace orbidex
