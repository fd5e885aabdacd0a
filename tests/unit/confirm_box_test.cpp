/*
 * Checks the yes-or-no box by its drawing, its answer, its tones and the state it leaves, on a
 * headless shell with scripted keys. The box discards waiting keys when it opens, so answers are
 * scripted through TypeWhenAsked, which holds them back until that has happened.
 */
#include "ui/confirm_box.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "support/headless.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::HeadlessShell;
using test::RecordedTone;

// Keys typed once the box has thrown away its type-ahead.
void TypeWhenAsked(HeadlessShell& hs, const std::vector<std::string>& keys) {
  test::ScriptedKeys& script = hs.script();
  // Without this condition the keys would count as type-ahead and be thrown away, leaving the box
  // with no answer.
  script.When([&script](const Console&) { return script.Discards() >= 1; });
  for (const std::string& key : keys) script.Type(key);
}

// Joins the tones of several keys in the order the keys are pressed.
std::vector<RecordedTone> Concat(std::initializer_list<std::vector<RecordedTone>> parts) {
  std::vector<RecordedTone> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(ConfirmBox, DrawsBothKeyCapsInTheAttentionColours) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  // Set to something other than -1, so the check at the end shows that the box has changed it.
  hs.shell->state.MenuOnScreen = 0;
  TypeWhenAsked(hs, {KeyEnter});
  EXPECT_TRUE(ConfirmBox(*hs.shell));

  const Console& c = hs.screen();
  const std::pair<int, std::string_view> rows[] = {
      {22, " ┌─────╖ "_cp}, {23, " │ YES ║ "_cp}, {24, " ╘═════╝ "_cp}, {25, "  ENTER  "}};
  for (const auto& [row, text] : rows) EXPECT_EQ(c.Text(row, 27, 9), text) << row;
  EXPECT_EQ(c.Text(23, 41, 9), " │ N O ║ "_cp);
  EXPECT_EQ(c.Text(25, 41, 9), "   ESC   ");
  EXPECT_EQ(c.Text(22, 26, 1), " ");  // nothing drawn outside the caps
  EXPECT_EQ(hs.ColoursAt(22, 27), "14/4");
  EXPECT_EQ(hs.ColoursAt(25, 49), "14/4");
  // Column 30 is the Y of YES and, on the next line, column 46 is the O of N O: the words have
  // colours of their own, while the blank in column 33 keeps those of the cap.
  EXPECT_EQ(hs.ColoursAt(23, 30), "30/4");
  EXPECT_EQ(hs.ColoursAt(23, 46), "30/4");
  EXPECT_EQ(hs.ColoursAt(23, 33), "14/4");
  EXPECT_FALSE(c.CursorVisible());
  EXPECT_EQ(hs.shell->state.MenuOnScreen, -1);
}

TEST(ConfirmBox, OnlyEnterAndEscAnswer) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool soundOn;
    bool answer;
    std::vector<RecordedTone> tones;
  };
  // Each wrong key sounds one alarm and leaves the box waiting: five wrong keys before Enter give
  // five alarms and then the click. With the sound off the answer is the same but no tone is
  // recorded.
  const Case cases[] = {
      {"enter", {KeyEnter}, true, true, test::ClickTones()},
      {"esc", {KeyEsc}, true, false, test::AttentionTones()},
      {"letters and function keys are wrong",
       {"y", "Y", "n", KeyF1, " ", KeyEnter},
       true,
       true,
       Concat({test::AlarmTones(), test::AlarmTones(), test::AlarmTones(), test::AlarmTones(),
               test::AlarmTones(), test::ClickTones()})},
      {"wrong key then esc",
       {"N", KeyEsc},
       true,
       false,
       Concat({test::AlarmTones(), test::AttentionTones()})},
      {"silent", {"x", KeyEsc}, false, false, {}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    HeadlessShell hs;
    hs.shell->state.SoundOn = tc.soundOn;
    TypeWhenAsked(hs, tc.keys);
    EXPECT_EQ(ConfirmBox(*hs.shell), tc.answer);
    EXPECT_EQ(hs.speaker.tones, tc.tones);
    EXPECT_TRUE(hs.script().Finished());
  }
}

TEST(ConfirmBox, TypeAheadNeverAnswers) {
  HeadlessShell hs;
  // Had either Enter been read, the answer would be true; only the Esc that follows the discard
  // may count.
  hs.script().Type(KeyEnter).Type(KeyEnter);  // typed before the box appeared
  TypeWhenAsked(hs, {KeyEsc});
  EXPECT_FALSE(ConfirmBox(*hs.shell));
  EXPECT_EQ(hs.speaker.tones, test::AttentionTones());
}

TEST(ConfirmBox, ColourToggleWhileWaitingDoesNotRedraw) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  ASSERT_TRUE(hs.shell->options.colourDisplay);
  // F9 switches the colour setting but is neither an answer nor a wrong key, so the only tones are
  // the click of Enter.
  TypeWhenAsked(hs, {KeyF9, KeyEnter});
  EXPECT_TRUE(ConfirmBox(*hs.shell));
  EXPECT_FALSE(hs.shell->options.colourDisplay);
  EXPECT_TRUE(hs.shell->state.ColourChanged);
  // The words keep the colours they were drawn in.
  EXPECT_EQ(hs.ColoursAt(23, 30), "30/4");
  EXPECT_EQ(hs.speaker.tones, test::ClickTones());
}

}  // namespace
}  // namespace orbidex
