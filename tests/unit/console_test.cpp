#include "platform/console.h"

#include <gtest/gtest.h>

namespace orbidex {
namespace {

TEST(Console, TextEndingInColumn80WaitsForTheNextCharacter) {
  Console c;
  c.Locate(25, 71);
  c.Write("0123456789");
  EXPECT_EQ(c.Row(), 25);
  EXPECT_EQ(c.Column(), 80);
  EXPECT_TRUE(c.PendingWrap());
  EXPECT_EQ(c.Text(25, 71, 10), "0123456789");
  // Nothing scrolled: row 1 is still blank and row 25 keeps the text.
  EXPECT_EQ(c.CharAt(24, 80), ' ');

  Console d;
  d.Locate(3, 1);
  d.Write(std::string(80, 'x'));
  d.NewLine();  // a line end after a full row adds no empty row
  EXPECT_EQ(d.Row(), 4);
  EXPECT_EQ(d.Column(), 1);
  d.Write("y");
  EXPECT_EQ(d.CharAt(4, 1), 'y');
}

TEST(Console, WrappingAndLineEndsScrollOnlyTheScrollingArea) {
  Console c;
  c.WriteAt(1, 1, "top");
  c.WriteAt(20, 1, "below");
  c.SetScrollArea(3, 5);
  c.WriteLine("a");
  c.WriteLine("b");
  c.WriteLine("c");  // at the foot of the area: the area scrolls
  c.Write("d");
  EXPECT_EQ(c.Text(3, 1, 1), "b");
  EXPECT_EQ(c.Text(4, 1, 1), "c");
  EXPECT_EQ(c.Text(5, 1, 1), "d");
  EXPECT_EQ(c.Text(1, 1, 3), "top");
  EXPECT_EQ(c.Text(20, 1, 5), "below");

  c.ClearScrollArea();
  EXPECT_EQ(c.Text(4, 1, 1), " ");
  EXPECT_EQ(c.Text(1, 1, 3), "top");
  EXPECT_EQ(c.Row(), 3);
}

TEST(Console, ColoursBlinkAndReadBack) {
  Console c;
  c.SetColours(30, 4);  // yellow + 16: blinking
  c.WriteAt(2, 2, "Z");
  const Cell& cell = c.At(2, 2);
  EXPECT_EQ(cell.ch, 'Z');
  EXPECT_EQ(cell.fg, 14);
  EXPECT_EQ(cell.bg, 4);
  EXPECT_TRUE(cell.blink);
  EXPECT_EQ(c.Foreground(), 30);
  c.SetColours(7, 0);
  c.ClearScreen();
  EXPECT_EQ(c.At(2, 2), (Cell{' ', 7, 0, false}));
}

TEST(Console, DirtyTrackingMarksOnlyChangedCells) {
  Console c;
  c.ClearDirty();
  c.WriteAt(5, 5, " ");  // same as before: not dirty
  EXPECT_FALSE(c.AnyDirty());
  c.WriteAt(5, 6, "x");
  EXPECT_TRUE(c.IsDirty(5, 6));
  EXPECT_FALSE(c.IsDirty(5, 5));
}

}  // namespace
}  // namespace orbidex
