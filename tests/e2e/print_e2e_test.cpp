// The built shell printing in a real terminal: the sample person's natal
// chart into LPT1.PRN; the documentation to a printer nobody reads yet, and
// to a slow printer (a FIFO the test reads a little at a time) interrupted
// with ESC and answered with each continue key and each cancel key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/streams/print_job_streams.h"
#include "shell_screens.h"
#include "support/files.h"
#include "support/print_fixtures.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kOtherTitle = Blanks(11) + "Other functions " + Blanks(11);
const std::string kHelpTitle = Blanks(5) + "Help and license information" + Blanks(5);
constexpr int kNatalChartRow = 10;     // "Other functions", item 2
constexpr int kDocumentationRow = 17;  // "Help and license information", item 8

// The package's softfont, or a stand-in written into the package copy when
// the build has none yet.
std::string SoftfontIn(const TempPackageDir& package, const std::string& name) {
  if (!fs::exists(package / name)) {
    std::string font = "\x1b)s64W";
    for (int i = 0; i < 64; ++i) font += static_cast<char>(i * 4);
    font += "\x1b*c65E\x1b(s4W\r\n\x1a\xff";
    std::ofstream(package / name, std::ios::binary) << font;
  }
  return test::ReadWholeHostFile(package / name);
}

// The lines of a CR LF text file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Lines first to last (1-based) each with CR LF, the last bare when asked.
std::string ChartPage(const std::vector<std::string>& lines, std::size_t first, bool lastBare) {
  std::string out;
  for (std::size_t n = first; n < first + 74; ++n)
    out += lines[n - 1] + (lastBare && n == first + 73 ? "" : "\r\n");
  return out;
}

// From the main menu, a submenu's print item started.
bool OpenPrintItem(TerminalSession& term, char menuDigit, const std::string& title, char itemDigit,
                   int row) {
  if (!OpenSubmenu(term, menuDigit, title)) return false;
  term.Send(std::string(1, itemDigit));
  if (!term.WaitFor(MarkerAt(row), "the print item selected")) return false;
  term.Press(Key::Enter);
  return true;
}

class PrintE2e : public testing::Test {
 protected:
  TerminalSession& StartShell() {
    EXPECT_TRUE(StartAtMainMenu(term_, package_));
    return *term_;
  }
  bool OpenItem(char menuDigit, const std::string& title, char itemDigit, int row) {
    return OpenPrintItem(*term_, menuDigit, title, itemDigit, row);
  }
  TempPackageDir package_;
  std::unique_ptr<TerminalSession> term_;
};

// In the chart's file picker: the sample person chosen and the printer
// prompt answered.
bool StartSampleChart(TerminalSession& term) {
  if (!term.WaitFor(
          AllOf({ScreenContains("enter filename for chart to print"), ScreenContains("SAMPLE")}),
          "the natal file picker"))
    return false;
  term.Press(Key::Down);
  term.Press(Key::Down);
  term.Press(Key::Enter);
  if (!term.WaitFor(ScreenContains("Prepare your printer with 8-1/2 by 11 inch paper."),
                    "the printer prompt"))
    return false;
  term.Press(Key::Enter);
  return true;
}

TEST_F(PrintE2e, TheSamplePersonsNatalChartGoesToLpt1PrnAsOneStream) {
  const std::string font = SoftfontIn(package_, "ZODIAC.07L");
  const std::vector<std::string> natal = Lines(test::ReadWholeHostFile(package_ / "SAMPLE.NAT"));
  ASSERT_GE(natal.size(), 270u);
  TerminalSession& term = StartShell();
  ASSERT_TRUE(OpenItem('4', kOtherTitle, '2', kNatalChartRow));
  ASSERT_TRUE(StartSampleChart(term));

  ASSERT_TRUE(term.WaitFor(ScreenContains("for booklet size flip the paper length-wise"),
                           "the flip guidance between the sides"));
  EXPECT_TRUE(ScreenContains("Printing Orbidex natal chart for SAMPLE")(term));
  const std::string sideA = "\x1b&l1o6d1e5.01C\x1b(1X\x1b&a0c0r77L" + ChartPage(natal, 49, true) +
                            "\x1b&a0c0r5L" + ChartPage(natal, 123, true) + "\f";
  EXPECT_EQ(test::ReadWholeHostFile(package_ / "LPT1.PRN"), test::ExpectedDownload(font) + sideA);

  // Not an interruptible job: ESC is only the key that goes on to side B.
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, kNatalChartRow), "the menu again"));
  const std::string sideB = "\x1b&a0c0r5L" + ChartPage(natal, 197, false) + "\f";
  EXPECT_EQ(test::ReadWholeHostFile(package_ / "LPT1.PRN"),
            test::ExpectedDownload(font) + sideA + sideB);
}

// The sample person's chart printed from "Other functions", back at the
// menu after it.
bool PrintSampleChart(TerminalSession& term) {
  if (!StartSampleChart(term)) return false;
  if (!term.WaitFor(ScreenContains("for booklet size flip the paper length-wise"), "the flip"))
    return false;
  term.Press(Key::Enter);
  return term.WaitFor(MenuShows(kOtherTitle, kNatalChartRow), "the menu again");
}

// tivorepa's exit status for a stream file of the package directory.
int RenderAlone(const TempPackageDir& package, const std::string& name) {
  const std::string command = "cd '" + package.Path().string() + "' && ./tivorepa " + name +
                              " -o " + name + ".PDF >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrintE2e, EachJobFindsLpt1PrnAnewAfterItWasRenamedOrDeleted) {
  SoftfontIn(package_, "ZODIAC.07L");
  TerminalSession& term = StartShell();
  ASSERT_TRUE(OpenItem('4', kOtherTitle, '2', kNatalChartRow));
  ASSERT_TRUE(PrintSampleChart(term));
  const std::string chart = test::ReadWholeHostFile(package_ / "LPT1.PRN");
  ASSERT_FALSE(chart.empty());

  fs::rename(package_ / "LPT1.PRN", package_ / "FIRST.PRN");
  term.Press(Key::Enter);  // the menu stands on the chart item again
  ASSERT_TRUE(PrintSampleChart(term));
  EXPECT_EQ(test::ReadWholeHostFile(package_ / "FIRST.PRN"), chart);
  EXPECT_EQ(test::ReadWholeHostFile(package_ / "LPT1.PRN"), chart);
  EXPECT_EQ(RenderAlone(package_, "FIRST.PRN"), 0);
  EXPECT_EQ(RenderAlone(package_, "LPT1.PRN"), 0);

  fs::remove(package_ / "LPT1.PRN");
  term.Press(Key::Enter);
  ASSERT_TRUE(PrintSampleChart(term));
  EXPECT_EQ(test::ReadWholeHostFile(package_ / "LPT1.PRN"), chart);
}

const char* const kDocuments[] = {"CONTENTS.DOC", "WHAT.DOC",    "NEED.DOC",
                                  "HOW.DOC",      "MORE.DOC",    "HELP.DOC",
                                  "COST.DOC",     "LICENSE.DOC", "REGISTER.DOC"};

// A printer that takes a page of bytes at a time: the FIFO LPT1 with a
// small pipe, read between two looks at the terminal.
class SlowPrinter {
 public:
  // switchedOn false: nobody reads the FIFO until SwitchOn.
  explicit SlowPrinter(const fs::path& fifo, bool switchedOn = true) : fifo_(fifo) {
    if (mkfifo(fifo.c_str(), 0600) != 0) return;
    made_ = true;
    if (switchedOn) SwitchOn();
  }
  void SwitchOn() {
    fd_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) fcntl(fd_, F_SETPIPE_SZ, 4096);
  }
  ~SlowPrinter() {
    if (fd_ >= 0) close(fd_);
  }
  SlowPrinter(const SlowPrinter&) = delete;
  SlowPrinter& operator=(const SlowPrinter&) = delete;
  bool Ready() const { return made_ && fd_ >= 0; }
  bool Made() const { return made_; }
  // Takes at most one pipeful, then lets the terminal run for a while.
  void Take(TerminalSession& term) {
    char buffer[4096];
    const ssize_t n = fd_ < 0 ? 0 : read(fd_, buffer, sizeof buffer);
    if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    term.Pump(milliseconds{15});
  }
  // Takes count bytes one read of one byte at a time.
  void TakeBytewise(TerminalSession& term, int count) {
    for (int i = 0; i < count; ++i) {
      char byte;
      const auto end = std::chrono::steady_clock::now() + milliseconds{5000};
      while (fd_ >= 0 && read(fd_, &byte, 1) != 1) {
        if (std::chrono::steady_clock::now() > end) return;
        term.Pump(milliseconds{1});
      }
      received += byte;
    }
  }
  // Keeps printing until the condition holds; false after the time limit.
  bool TakeUntil(TerminalSession& term, const ScreenCondition& condition,
                 milliseconds limit = milliseconds{10000}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition(term)) {
      if (std::chrono::steady_clock::now() > end) return false;
      Take(term);
    }
    return true;
  }
  std::string received;

 private:
  fs::path fifo_;
  bool made_ = false;
  int fd_ = -1;
};

// What the printer has received after the set-up and each document: [0]
// the download and the page set-up, [k] that and the first k documents.
std::vector<std::string> DocumentationStreams(const TempPackageDir& package,
                                              const std::string& font) {
  std::vector<std::string> streams = {test::ExpectedDownload(font) +
                                      "\x1b&l0o2e5.8C\x1b(1X\x1b&a0c0r15L"};
  for (const char* name : kDocuments)
    streams.push_back(streams.back() + test::ReadWholeHostFile(package / name));
  return streams;
}

// The help menu's item 8 started and the printer prompt answered.
bool StartDocumentationJob(TerminalSession& term) {
  if (!term.WaitFor(ScreenContains("Prepare your printer with 8-1/2 by 11 inch paper."),
                    "the printer prompt"))
    return false;
  term.Press(Key::Enter);
  return true;
}

TEST_F(PrintE2e, APrinterNobodyReadsShowsWaitingToPrintAndEnterGoesOn) {
  const std::string font = SoftfontIn(package_, "ZODIAC.07P");
  SlowPrinter printer(package_ / "LPT1", /*switchedOn=*/false);
  ASSERT_TRUE(printer.Made());
  TerminalSession& term = StartShell();
  ASSERT_TRUE(OpenItem('6', kHelpTitle, '8', kDocumentationRow));
  ASSERT_TRUE(StartDocumentationJob(term));
  ASSERT_TRUE(term.WaitFor(ShowsAt(1, 1, "Waiting to print.  Press ENTER to continue."),
                           "the printer message"));

  printer.SwitchOn();
  term.Press(Key::Enter);
  ASSERT_TRUE(printer.TakeUntil(term, [](const TerminalSession& s) {
    return ShowsAt(25, 67, " ENTER: do it ")(s);
  })) << term.Dump();
  printer.Take(term);
  // The reset the printer did not take goes out after ENTER, and the
  // stream is the one a ready printer gets.
  EXPECT_EQ(printer.received, DocumentationStreams(package_, font).back());
}

// A printer that is off at the first byte, stops in the middle of side A
// for longer than the shell's stall limit, then takes one byte at a time:
// after the user's ENTERs it has the stream of a printer that never failed.
TEST(PrinterTroubleE2e, AFlakyPrinterGetsEveryJobsStreamWhole) {
  using Steps = std::function<bool(TerminalSession&, SlowPrinter&)>;
  struct Case {
    const char* name;
    // From the main menu to the job's first byte.
    std::function<bool(TerminalSession&)> start;
    // What the printer must receive, built from the package's files.
    std::function<std::string(const TempPackageDir&)> expected;
    // The keys the job asks for before the printer stops.
    Steps onTheWay;
    // Where the printer stops, as a part of the stream: the chart's side A
    // is hardly more than a pipeful, so it stops in the download there.
    double stopAt;
    // The keys the job asks for after that, up to the menu again.
    Steps finish;
  };
  const milliseconds jobTime{30000};
  // The printer prints on while the shell runs until it shows this, and
  // the key is pressed.
  const auto keyAt = [jobTime](ScreenCondition shown, Key key) {
    return [=](TerminalSession& term, SlowPrinter& printer) {
      if (!printer.TakeUntil(term, shown, jobTime)) return false;
      term.Press(key);
      return true;
    };
  };
  const auto until = [jobTime](ScreenCondition shown) {
    return [=](TerminalSession& term, SlowPrinter& printer) {
      return printer.TakeUntil(term, shown, jobTime);
    };
  };
  const auto steps = [](std::vector<Steps> all) {
    return [all](TerminalSession& term, SlowPrinter& printer) {
      for (const Steps& step : all)
        if (!step(term, printer)) return false;
      return true;
    };
  };
  const auto file = [](const TempPackageDir& package, const char* name) {
    return test::ReadWholeHostFile(package / name);
  };
  const auto flip = ScreenContains("for booklet size flip the paper length-wise");
  const Case cases[] = {
      {"sample planner",
       [](TerminalSession& term) {
         term.Send("2");
         if (!term.WaitFor(MarkerAt(kMainItemRows[1]), "the sample planner selected")) return false;
         term.Press(Key::Enter);
         if (!term.WaitFor(ScreenContains("Ready to print a sample Orbidex Planner."),
                           "the printer prompt"))
           return false;
         term.Press(Key::Enter);
         return true;
       },
       [&](const TempPackageDir& package) {
         std::string stream, error;
         render::PlannerJobStream('B', file(package, "SAMPLE.B07"), file(package, "ZODIAC.07L"),
                                  stream, error);
         return stream;
       },
       steps({keyAt(ScreenContains("How many copies"), Key::Enter),
              keyAt(ScreenContains("Press ENTER to print side A"), Key::Enter),
              keyAt(ScreenContains("Restart at what sheet of side A"), Key::Enter)}),
       0.3,
       steps({keyAt(flip, Key::Enter),
              keyAt(ScreenContains("Restart at what sheet of side B"), Key::Enter),
              keyAt(ScreenContains("Remove finished output from printer."), Key::Enter),
              until(MenuShows(kMainMenuTitle, kMainItemRows[1]))})},
      {"natal chart",
       [](TerminalSession& term) {
         return OpenPrintItem(term, '4', kOtherTitle, '2', kNatalChartRow) &&
                StartSampleChart(term);
       },
       [&](const TempPackageDir& package) {
         std::string stream, error;
         render::NatalChartStream(file(package, "SAMPLE.NAT"), file(package, "ZODIAC.07L"), stream,
                                  error);
         return stream;
       },
       steps({}), 0.3,
       steps({keyAt(flip, Key::Enter), until(MenuShows(kOtherTitle, kNatalChartRow))})},
      {"documentation",
       [](TerminalSession& term) {
         if (!OpenSubmenu(term, '6', kHelpTitle)) return false;
         term.Send("8");
         if (!term.WaitFor(MarkerAt(kDocumentationRow), "the documentation selected")) return false;
         term.Press(Key::Enter);
         return StartDocumentationJob(term);
       },
       [&](const TempPackageDir& package) {
         std::vector<std::string> documents;
         for (const char* name : kDocuments) documents.push_back(file(package, name));
         return render::DocumentationStream(file(package, "ZODIAC.07P"), documents);
       },
       steps({}), 0.5, until(ShowsAt(25, 67, " ENTER: do it "))},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempPackageDir package;
    const std::string expected = tc.expected(package);
    ASSERT_FALSE(expected.empty());
    SlowPrinter printer(package / "LPT1", /*switchedOn=*/false);
    ASSERT_TRUE(printer.Made());
    std::unique_ptr<TerminalSession> session;
    // A short stall limit, long enough for the waiting line to show.
    ASSERT_TRUE(StartAtMainMenu(session, package, {"ORBIDEX_PRINTER_WAIT=2.5"}));
    TerminalSession& term = *session;
    ASSERT_TRUE(tc.start(term));

    const auto waiting = ShowsAt(1, 1, "Waiting to print.  Press ENTER to continue.");
    ASSERT_TRUE(term.WaitFor(waiting, "the printer off"));
    printer.SwitchOn();
    term.Press(Key::Enter);
    ASSERT_TRUE(tc.onTheWay(term, printer)) << term.Dump();
    const auto stop = static_cast<std::size_t>(static_cast<double>(expected.size()) * tc.stopAt);
    ASSERT_TRUE(printer.TakeUntil(term, [&](const TerminalSession&) {
      return printer.received.size() > stop;
    })) << term.Dump();

    // Stopped: row 1 says so while the shell waits, then the message.
    ASSERT_TRUE(term.WaitFor(ShowsAt(1, 1, "Printer is not responding."), "the waiting line"));
    ASSERT_TRUE(term.WaitFor(waiting, "the printer stopped", milliseconds{10000}));
    term.Press(Key::Enter);
    printer.TakeBytewise(term, 5000);
    ASSERT_TRUE(tc.finish(term, printer)) << term.Dump();
    printer.Take(term);
    EXPECT_TRUE(printer.received == expected)
        << printer.received.size() << " bytes of " << expected.size();
  }
}

// The questionnaire has no printer messages: a printer that stops taking
// bytes after the download costs one stall limit, not one a line.
TEST(PrinterTroubleE2e, TheQuestionnaireToAPrinterThatStopsEndsAfterOneWait) {
  TempPackageDir package;
  const std::string download = test::ExpectedDownload(SoftfontIn(package, "ZODIAC.07L"));
  SlowPrinter printer(package / "LPT1");
  ASSERT_TRUE(printer.Ready());
  std::unique_ptr<TerminalSession> session;
  const milliseconds stall{2000};
  ASSERT_TRUE(StartAtMainMenu(session, package, {"ORBIDEX_PRINTER_WAIT=2"}));
  TerminalSession& term = *session;
  term.Send("3");
  ASSERT_TRUE(term.WaitFor(MarkerAt(kMainItemRows[2]), "the questionnaire item selected"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ScreenContains("enter filename for `Horoscopes for the unbeliever'"),
                           "the natal file picker"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ScreenContains("Ready to print `Horoscopes for the unbeliever'."),
                           "the printer prompt"));
  term.Press(Key::Enter);
  ASSERT_TRUE(printer.TakeUntil(
      term, [&](const TerminalSession&) { return printer.received.size() >= download.size(); }));

  const auto stopped = std::chrono::steady_clock::now();
  ASSERT_TRUE(term.WaitFor(ScreenContains("for booklet size flip the paper length-wise"),
                           "the flip pause", stall + milliseconds{8000}));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainMenuTitle, kMainItemRows[2]), "the main menu again",
                           stall + milliseconds{8000}));
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, stall + milliseconds{8000});
  EXPECT_EQ(printer.received.compare(0, download.size(), download), 0);
}

struct DocumentationCase {
  const char* name;
  Key answer;
  std::string sent;  // the answer as the terminal sends it, when not a named key
  bool cancels;
};

class PrintDocumentationE2e : public PrintE2e,
                              public testing::WithParamInterface<DocumentationCase> {};

TEST_P(PrintDocumentationE2e, EscDuringPrintingContinuesOrCancels) {
  const DocumentationCase& tc = GetParam();
  const std::vector<std::string> expected =
      DocumentationStreams(package_, SoftfontIn(package_, "ZODIAC.07P"));
  SlowPrinter printer(package_ / "LPT1");
  ASSERT_TRUE(printer.Ready());

  TerminalSession& term = StartShell();
  ASSERT_TRUE(OpenItem('6', kHelpTitle, '8', kDocumentationRow));
  ASSERT_TRUE(StartDocumentationJob(term));
  ASSERT_TRUE(
      printer.TakeUntil(term, RowContains(25, "Press `ESC' to interrupt or cancel printing.")));
  ASSERT_TRUE(printer.TakeUntil(
      term, [&](const TerminalSession&) { return printer.received.size() > expected[1].size(); }));

  term.Press(Key::Esc);
  ASSERT_TRUE(
      printer.TakeUntil(term, RowContains(25, "to continue     or   -   to cancel printing.")))
      << term.Dump();
  EXPECT_EQ(term.CellAt(25, 15).blink, true);  // the word ESC
  EXPECT_EQ(term.CellAt(25, 18).blink, false);
  const std::size_t atQuestion = printer.received.size();
  EXPECT_LT(atQuestion, expected.back().size());  // interrupted mid-job

  if (tc.sent.empty())
    term.Press(tc.answer);
  else
    term.Send(tc.sent);
  ASSERT_TRUE(printer.TakeUntil(term, [](const TerminalSession& s) {
    return ShowsAt(25, 67, " ENTER: do it ")(s);
  })) << term.Dump();
  printer.Take(term);

  if (!tc.cancels) {
    EXPECT_EQ(printer.received, expected.back());
    return;
  }
  // The document under way when the answer came is finished, and no
  // document after it is sent.
  bool endsAfterADocument = false;
  for (std::size_t k = 1; k + 1 < expected.size(); ++k)
    endsAfterADocument = endsAfterADocument || printer.received == expected[k];
  EXPECT_TRUE(endsAfterADocument) << printer.received.size() << " bytes";
  EXPECT_GE(printer.received.size(), atQuestion);
}

INSTANTIATE_TEST_SUITE_P(Answers, PrintDocumentationE2e,
                         testing::Values(DocumentationCase{"plus", Key::Enter, "+", false},
                                         DocumentationCase{"equals", Key::Enter, "=", false},
                                         DocumentationCase{"ins", Key::Ins, "", false},
                                         DocumentationCase{"minus", Key::Enter, "-", true},
                                         DocumentationCase{"underscore", Key::Enter, "_", true},
                                         DocumentationCase{"del", Key::Del, "", true}),
                         [](const testing::TestParamInfo<DocumentationCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace orbidex::e2e
