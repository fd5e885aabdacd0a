#include <gtest/gtest.h>

#include "headless.h"
#include "options/options_file.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

OptionsRecord LoadFrom(const std::string& bytes, bool colourTerminal = true) {
  HeadlessShell hs(colourTerminal);
  hs.dir.Write("ORBIDEX.OPT", bytes);
  hs.shell->options.optionsVersion = "1.9";
  LoadOptions(*hs.shell);
  return hs.shell->options;
}

TEST(LoadOptions, DefaultsWithoutAFileAndTheDisplayProbe) {
  HeadlessShell colour(true);
  colour.shell->options.optionsVersion = "1.9";
  LoadOptions(*colour.shell);
  const OptionsRecord& o = colour.shell->options;
  EXPECT_TRUE(o.colourDisplay);
  EXPECT_EQ(o.archiveName, "PLANNERS");
  EXPECT_EQ(o.archiveMethod, "LZH");
  EXPECT_EQ(o.programDirectory, "");
  EXPECT_EQ(o.fontDirectory, "");
  EXPECT_EQ(o.optionsVersion, "1.9");
  EXPECT_EQ(colour.shell->scheme.colourTitleBack, 1);

  HeadlessShell mono(false);
  LoadOptions(*mono.shell);
  EXPECT_FALSE(mono.shell->options.colourDisplay);
  EXPECT_EQ(mono.shell->scheme.colourTitleBack, 7);
  // The file can only turn colour off.
  EXPECT_FALSE(LoadFrom("/A:X\r\n", false).colourDisplay);
}

TEST(LoadOptions, FieldRules) {
  struct Case {
    std::string file;
    bool colour;
    std::string name, program, font, method, version;
  };
  const std::vector<Case> cases = {
      {"/M\r\n", false, "PLANNERS", "", "", "LZH", "1.9"},
      {"/a:X\r\n", true, "PLANNERS", "", "", "LZH", "1.9"},
      {"/E:C:\\PROGS\\/F:\r\n", true, "PLANNERS", "C:\\PROGS\\", "", "LZH", "1.9"},
      {"/Z:ZIP\r\n/Z:ARC\r\n", true, "PLANNERS", "", "", "ARC", "1.9"},
      {"/A:MY,PLAN/Z:ZOO\r\n", true, "MY", "", "", "ZOO", "1.9"},
      {"/V:2.0\r\n", true, "PLANNERS", "", "", "LZH", "2.0"},
      {"/M/A:PLANNERS/E:C:\\ORBIDEX\\/F:C:\\FONTS\\/Z:ZIP/V:1.9\r\n", false, "PLANNERS",
       "C:\\ORBIDEX\\", "C:\\FONTS\\", "ZIP", "1.9"},
      {"/Z:ZIP", true, "PLANNERS", "", "", "ZIP", "1.9"},               // no line end
      {"   /A:Q\n", true, "Q", "", "", "LZH", "1.9"},                     // bare LF, blanks
      {"\"/A:X,Y\"/Z:ARC\r\n", true, "X,Y", "", "", "LZH", "1.9"},       // quoted field
      {"\"/A:X\r\n", true, "X", "", "", "LZH", "1.9"},                    // stray quote
      {std::string("/A:N\0L/Z:ZIP\r\n", 14), true, std::string("N\0L", 3), "", "", "ZIP", "1.9"},
      {"/A:/Z:\r\n", true, "", "", "", "", "1.9"},                        // empty values
      {"nothing here\r\n,,,\r\n\r\n", true, "PLANNERS", "", "", "LZH", "1.9"},
      {"", true, "PLANNERS", "", "", "LZH", "1.9"},
  };
  for (const Case& c : cases) {
    const OptionsRecord o = LoadFrom(c.file);
    EXPECT_EQ(o.colourDisplay, c.colour) << c.file;
    EXPECT_EQ(o.archiveName, c.name) << c.file;
    EXPECT_EQ(o.programDirectory, c.program) << c.file;
    EXPECT_EQ(o.fontDirectory, c.font) << c.file;
    EXPECT_EQ(o.archiveMethod, c.method) << c.file;
    EXPECT_EQ(o.optionsVersion, c.version) << c.file;
  }
}

TEST(LoadOptions, SurvivesAHugeLine) {
  const OptionsRecord o = LoadFrom("/A:" + std::string(1 << 20, 'Q') + "/Z:ZIP");
  EXPECT_EQ(o.archiveName.size(), std::size_t{1} << 20);
  EXPECT_EQ(o.archiveMethod, "ZIP");
}

TEST(SaveOptions, WritesTheOneLineAndReadsBackTheSame) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  SaveOptions(*hs.shell);
  EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"), "/A:PLANNERS/E:/F:/Z:LZH/V:1.9\r\n");

  OptionsRecord& o = hs.shell->options;
  o.colourDisplay = false;
  o.programDirectory = "C:\\ORBIDEX\\";
  o.fontDirectory = "C:\\FONTS\\";
  o.archiveMethod = "ZIP";
  o.optionsVersion = "2.0";
  SaveOptions(*hs.shell);
  EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"),
            "/M/A:PLANNERS/E:C:\\ORBIDEX\\/F:C:\\FONTS\\/Z:ZIP/V:2.0\r\n");
  const OptionsRecord back = LoadFrom(hs.dir.Read("ORBIDEX.OPT"));
  EXPECT_EQ(OptionsLine(back), OptionsLine(o));
}

TEST(SaveOptions, AFailedSaveIsRecordedAndLeavesNoFile) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  // A directory in the way of the file: the save cannot replace it.
  std::filesystem::create_directory(hs.dir.path() / "ORBIDEX.OPT");
  hs.shell->state.LastErrorCode = 0;
  SaveOptions(*hs.shell);
  EXPECT_NE(hs.shell->state.LastErrorCode, 0);
  EXPECT_TRUE(std::filesystem::is_directory(hs.dir.path() / "ORBIDEX.OPT"));
}

}  // namespace
}  // namespace orbidex
