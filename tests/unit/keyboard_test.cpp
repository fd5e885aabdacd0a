/*
 * Runs Keyboard against a HeadlessShell whose script supplies the typed keys, so that waiting
 * calls return without a real terminal. A key passes from the script to Keyboard, which either
 * hands it to an armed trap's handler or returns it to the caller. Keys are scripted before the
 * call that consumes them.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "headless.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

TEST(Keyboard, TrapsDivertTheirKeysToTheHandlers) {
  HeadlessShell hs;
  Keyboard& keys = hs.platform->keyboard;
  int f9 = 0, esc = 0;
  keys.SetTrapHandler(TrapKey::kF9, [&] { ++f9; });
  keys.SetTrapHandler(TrapKey::kEsc, [&] { ++esc; });
  keys.ArmTrap(TrapKey::kF9, true);
  keys.ArmTrap(TrapKey::kEsc, true);
  // The first WaitKey swallows the plain F9 and ESC on its way to the shifted ESC, so one call
  // fires both handlers.
  hs.script().Type(KeyF9).Type(KeyEsc).Type(KeyEsc, /*shifted=*/true).Type("a");
  EXPECT_EQ(keys.WaitKey(), KeyEsc);  // ESC with a modifier is not trapped
  EXPECT_EQ(keys.WaitKey(), "a");
  EXPECT_EQ(f9, 1);
  EXPECT_EQ(esc, 1);

  keys.ArmTrap(TrapKey::kF9, false);  // a disarmed trap lets its key through
  hs.script().Type(KeyF9);
  EXPECT_EQ(keys.WaitKey(), KeyF9);
}

TEST(Keyboard, AWaitThatATrapInterruptsReturnsEmpty) {
  HeadlessShell hs;
  Keyboard& keys = hs.platform->keyboard;
  bool flag = false;
  keys.SetTrapHandler(TrapKey::kF10, [&] { flag = true; });
  keys.ArmTrap(TrapKey::kF10, true);
  hs.script().Type(KeyF10).Type("x");
  EXPECT_EQ(keys.WaitKey(/*stopOnTrap=*/true), "");
  EXPECT_TRUE(flag);
  EXPECT_EQ(keys.WaitKey(true), "x");
}

TEST(Keyboard, DiscardEmptiesTheQueueAndTheTerminal) {
  HeadlessShell hs;
  Keyboard& keys = hs.platform->keyboard;
  hs.script().Type("a").Type("b");
  keys.DiscardWaiting();
  EXPECT_EQ(hs.script().Discards(), 1);
  hs.script().Type("c");
  EXPECT_EQ(keys.WaitKey(), "c");
  // ReadKey, unlike WaitKey, reports an empty queue with an empty string.
  EXPECT_EQ(keys.ReadKey(), "");
}

TEST(Keyboard, ReadLineEchoesErasesAndStopsAtItsLength) {
  HeadlessShell hs;
  Keyboard& keys = hs.platform->keyboard;
  Console& screen = hs.screen();
  screen.Locate(6, 4);
  // Backspace leaves "ab", KeyLeft is ignored, "d" and "X" reach the length of 4, and "YZ" is
  // dropped.
  hs.script().TypeText("abc").Type(KeyBackspace).Type(KeyLeft).TypeText("dXYZ").Type(KeyEnter);
  EXPECT_EQ(keys.ReadLine(4, /*lineEnd=*/false), "abdX");
  EXPECT_EQ(screen.Text(6, 4, 5), "abdX ");
  EXPECT_EQ(screen.Row(), 6);

  // Backspace steps back across a row boundary.
  screen.Locate(1, 79);
  // "p" and "q" take columns 79 and 80 and "r" wraps to row 2, so the second Backspace has to
  // climb back to row 1.
  hs.script().TypeText("pqr").Type(KeyBackspace).Type(KeyBackspace).Type(KeyEnter);
  EXPECT_EQ(keys.ReadLine(), "p");
  EXPECT_EQ(screen.Text(1, 79, 2), "p ");
  EXPECT_EQ(screen.Text(2, 1, 1), " ");
  EXPECT_EQ(screen.Row(), 2);  // the line end of ReadLine
}

}  // namespace
}  // namespace orbidex
