/*
 * Checks how LoadOptions turns the bytes of ORBIDEX.OPT into the shell's OptionsRecord, and how
 * SaveOptions writes that record back as one line. Tests put a file into a headless shell's
 * directory, load it, and compare the record field by field or as the text OptionsLine makes of
 * it. For the failing cases an InjectedFaults plan is hung on the platform's files before the
 * call, and the outcome is read from LastErrorCode in the shell's state.
 */
#include <gtest/gtest.h>

#include "file_faults.h"
#include "headless.h"
#include "options/options_file.h"
#include "platform/errors.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// Each call gets a fresh shell and directory, so nothing carries over from one case to the next.
// The record is returned by value because the shell that owns it is gone after the return.
OptionsRecord LoadFrom(const std::string& bytes, bool colourTerminal = true) {
  HeadlessShell hs(colourTerminal);
  hs.dir.Write("ORBIDEX.OPT", bytes);
  // A file without /V: leaves the version as it was, so a known one is put in first and comes back
  // as 1.9 unless the file names another.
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
  // The scheme has to agree with the display after the load: title background 1 in colour, 7 in
  // mono.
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
  // The case of the switch counts: /a:X leaves the name alone. Of two equal switches the last
  // wins, so ZIP then ARC gives ARC. An unquoted comma ends a value but not the line:
  // /A:MY,PLAN/Z:ZOO yields MY and still ZOO. An empty value replaces the default, while text
  // without a switch changes nothing.
  const std::vector<Case> cases = {
      {"/M\r\n", false, "PLANNERS", "", "", "LZH", "1.9"},
      {"/a:X\r\n", true, "PLANNERS", "", "", "LZH", "1.9"},
      {"/E:C:\\PROGS\\/F:\r\n", true, "PLANNERS", "C:\\PROGS\\", "", "LZH", "1.9"},
      {"/Z:ZIP\r\n/Z:ARC\r\n", true, "PLANNERS", "", "", "ARC", "1.9"},
      {"/A:MY,PLAN/Z:ZOO\r\n", true, "MY", "", "", "ZOO", "1.9"},
      {"/V:2.0\r\n", true, "PLANNERS", "", "", "LZH", "2.0"},
      {"/M/A:PLANNERS/E:C:\\ORBIDEX\\/F:C:\\FONTS\\/Z:ZIP/V:1.9\r\n", false, "PLANNERS",
       "C:\\ORBIDEX\\", "C:\\FONTS\\", "ZIP", "1.9"},
      {"/Z:ZIP", true, "PLANNERS", "", "", "ZIP", "1.9"},           // no line end
      {"   /A:Q\n", true, "Q", "", "", "LZH", "1.9"},               // bare LF, blanks
      {"\"/A:X,Y\"/Z:ARC\r\n", true, "X,Y", "", "", "LZH", "1.9"},  // quoted field
      {"\"/A:X\r\n", true, "X", "", "", "LZH", "1.9"},              // stray quote
      {std::string("/A:N\0L/Z:ZIP\r\n", 14), true, std::string("N\0L", 3), "", "", "ZIP", "1.9"},
      {"/A:/Z:\r\n", true, "", "", "", "", "1.9"},  // empty values
      {"nothing here\r\n,,,\r\n\r\n", true, "PLANNERS", "", "", "LZH", "1.9"},
      {"", true, "PLANNERS", "", "", "LZH", "1.9"},
  };
  for (const Case& c : cases) {
    // The terminal is a colour one here, so a false colourDisplay can only come from /M.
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
  // Cut where the reader cuts every line: what lay beyond is not seen.
  const OptionsRecord o = LoadFrom("/A:" + std::string(1 << 20, 'Q') + "/Z:ZIP");
  // The three characters taken off the limit are the switch "/A:" itself, which counts towards the
  // line length.
  EXPECT_EQ(o.archiveName, std::string(TextReader::kLineLimit - 3, 'Q'));
  // Had the cut-off rest been handed out as a further line, its /Z:ZIP would have been found and
  // the method would be ZIP.
  EXPECT_EQ(o.archiveMethod, "LZH");
}

TEST(LoadOptions, AHugeFileIsReadOnlyAsFarAsAnOptionsFileGoes) {
  HeadlessShell hs;
  hs.dir.WriteWithHole("ORBIDEX.OPT", "/Z:ZIP\r\n", std::int64_t{1} << 30);
  const long before = test::PeakMemoryKilobytes();
  LoadOptions(*hs.shell);
  EXPECT_EQ(hs.shell->options.archiveMethod, "ZIP");
  // The file is about a gigabyte long, so reading it whole would push the peak far beyond the 16
  // MiB allowed here.
  EXPECT_LT(test::PeakMemoryKilobytes() - before, 16 * 1024);
}

TEST(LoadOptions, AFailedReadIsRecordedAndTheLinesAfterItStillCount) {
  HeadlessShell hs;
  hs.dir.Write("ORBIDEX.OPT", "/A:FIRST\r\n/Z:ZIP\r\n/E:C:\\P\\\r\n");
  test::InjectedFaults faults;
  // Only the second read fails; the reads before and after it work normally.
  faults.FailNth(FileCall::kReadLine, "ORBIDEX.OPT", err::kDiskMedia, 2);
  hs.platform->files.SetFaults(&faults);
  LoadOptions(*hs.shell);
  const OptionsRecord& o = hs.shell->options;
  // The failed read took nothing, so the next one reads the same line.
  EXPECT_EQ(o.archiveName, "FIRST");
  EXPECT_EQ(o.archiveMethod, "ZIP");
  EXPECT_EQ(o.programDirectory, "C:\\P\\");
  // Five reads: FIRST, the failed one, ZIP, the directory, and the one that meets the end of the
  // file.
  EXPECT_EQ(faults.Calls(FileCall::kReadLine, "ORBIDEX.OPT"), 5);
  // The good reads that follow must not clear the recorded error.
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kDiskMedia);
}

TEST(LoadOptions, AFileOnAFailingDeviceLeavesTheDefaults) {
  HeadlessShell hs;
  hs.dir.Write("ORBIDEX.OPT", "/M/A:OTHER/Z:ZIP\r\n");
  test::InjectedFaults faults;
  faults.Fail(FileCall::kOpenRead, "ORBIDEX.OPT", err::kDeviceIo);
  hs.platform->files.SetFaults(&faults);
  hs.shell->options.optionsVersion = "1.9";
  LoadOptions(*hs.shell);
  // The line has no /M, so the switch in the unreadable file did not turn colour off either.
  EXPECT_EQ(OptionsLine(hs.shell->options), "/A:PLANNERS/E:/F:/Z:LZH/V:1.9");  // the defaults
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kDeviceIo);
  EXPECT_EQ(faults.Calls(FileCall::kReadLine, "ORBIDEX.OPT"), 0);
}

TEST(SaveOptions, WritesTheOneLineAndReadsBackTheSame) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  SaveOptions(*hs.shell);
  EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"), "/A:PLANNERS/E:/F:/Z:LZH/V:1.9\r\n");

  // A reference into the shell, so the changes below are what the second save writes.
  OptionsRecord& o = hs.shell->options;
  o.colourDisplay = false;
  o.programDirectory = "C:\\ORBIDEX\\";
  o.fontDirectory = "C:\\FONTS\\";
  o.archiveMethod = "ZIP";
  o.optionsVersion = "2.0";
  SaveOptions(*hs.shell);
  EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"),
            "/M/A:PLANNERS/E:C:\\ORBIDEX\\/F:C:\\FONTS\\/Z:ZIP/V:2.0\r\n");
  // LoadFrom starts from version 1.9 and a colour terminal, so the 2.0 and the mono display must
  // both have come out of the file.
  const OptionsRecord back = LoadFrom(hs.dir.Read("ORBIDEX.OPT"));
  EXPECT_EQ(OptionsLine(back), OptionsLine(o));
}

TEST(SaveOptions, AFailedSaveIsRecordedAndLeavesNoFile) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  // A directory in the way of the file: the save cannot replace it.
  std::filesystem::create_directory(hs.dir.path() / "ORBIDEX.OPT");
  // Cleared so that a code left over from the start cannot pass for the save's own error.
  hs.shell->state.LastErrorCode = 0;
  SaveOptions(*hs.shell);
  EXPECT_NE(hs.shell->state.LastErrorCode, 0);
  EXPECT_TRUE(std::filesystem::is_directory(hs.dir.path() / "ORBIDEX.OPT"));
}

TEST(SaveOptions, AFullDiskIsRecordedAndTheOldFileAndOptionsStay) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.dir.Write("ORBIDEX.OPT", "/A:OLD\r\n");
  test::InjectedFaults faults;
  // The fault hits the step that puts the new file in the place of the old one, which is why the
  // old bytes must still be there afterwards.
  faults.Fail(FileCall::kReplace, "ORBIDEX.OPT", err::kDiskFull);
  hs.platform->files.SetFaults(&faults);
  hs.shell->options.archiveName = "NEW";
  hs.shell->state.LastErrorCode = 0;
  SaveOptions(*hs.shell);
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kDiskFull);
  EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"), "/A:OLD\r\n");
  EXPECT_EQ(hs.shell->options.archiveName, "NEW");
}

}  // namespace
}  // namespace orbidex
