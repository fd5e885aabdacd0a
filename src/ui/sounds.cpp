/*
 * Plays each sound as a fixed sequence of speaker tones, with steps of frequency 0 parting the
 * audible ones; SoundOn is read once, before the first tone.
 */
#include "ui/sounds.h"

namespace orbidex {

void ClickSound(Shell& shell) {
  if (!shell.state.SoundOn) return;
  shell.os.speaker.Tone(9000, 0.3f);
}

void AlarmSound(Shell& shell) {
  if (!shell.state.SoundOn) return;
  for (int i = 0; i < 7; ++i) {
    shell.os.speaker.Tone(77, 0.3f);
    shell.os.speaker.Tone(0, 0.3f);
  }
}

void AttentionBeep(Shell& shell) {
  if (!shell.state.SoundOn) return;
  shell.os.speaker.Tone(2000, 0.7f);
  shell.os.speaker.Tone(0, 1.5f);
  shell.os.speaker.Tone(1000, 0.3f);
}

}  // namespace orbidex
