// tivorepa: the package's printer stream (LPT1.PRN, any file or standard
// input) as a PDF for any printer or viewer, and PNG pictures on request; a
// planner's pages also in the order a reader turns them, from its print
// stream or straight from the planner file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/version.h"
#include "platform/own_program.h"
#include "render/pdf_output.h"
#include "render/planner_file_job.h"
#include "render/reading_order.h"
#include "render/render_stream.h"

namespace {

namespace rd = orbidex::render;

constexpr const char* kProgram = "tivorepa";
// Far above any job of the package; a bigger input is not a print stream.
constexpr std::size_t kLargestStream = 256u << 20;

constexpr const char* kUsage =
    "usage: tivorepa [--reading-order | --printed-order | --duplex] [--job N]\n"
    "                [--png PREFIX | --png-grey PREFIX] [-o OUTPUT] [INPUT]\n"
    "Renders a printer stream of the package (default INPUT: LPT1.PRN; - reads\n"
    "standard input) to a PDF, one page a printed side, at 300 dots per inch. A\n"
    "planner file (SMITH.B07) is printed as one copy of its job, in the softfont of\n"
    "its size from the package's files, and put in reading order unless the\n"
    "printed sides are asked for.\n"
    "  -o OUTPUT        the PDF (default: INPUT with the extension PDF, for a planner\n"
    "                   file its name and .PDF; - writes standard output)\n"
    "  --png PREFIX     also writes every page as PREFIX-01.png, PREFIX-02.png, ...,\n"
    "                   one bit a dot\n"
    "  --png-grey PREFIX the same pictures with eight-bit grey levels\n"
    "  --reading-order  one planner job's pages 1 to 80 at their own size, to read\n"
    "                   on a screen\n"
    "  --printed-order  a planner file's printed sides: side A of every sheet, then\n"
    "                   side B\n"
    "  --duplex         for a duplex printer: one job's side A and side B of each\n"
    "                   sheet in turn\n"
    "  --job N          only the Nth print job of a stream that holds several (from 1)\n"
    "  --help, --version  show this or the version and exit\n"
    "SOURCE_DATE_EPOCH, when set, dates the PDF; otherwise it holds no date.\n"
    "Exit status: 0 printed as a printer would, 1 written but the stream held something\n"
    "that could not be printed (reported), 2 nothing written.\n";

// The order of the pages; a planner file has no printed order of its own,
// so it is read in reading order unless the printed sides are asked for.
enum class PageOrder { kAsGiven, kReading, kPrinted };

// An empty output means none was named; main then derives one, which needs the input's contents
// and so cannot happen while parsing.
struct Arguments {
  std::string input = "LPT1.PRN";
  std::string output;
  PageOrder order = PageOrder::kAsGiven;
  rd::RenderRequest request;
};

// A null value, which stands for a missing argument, becomes empty text and fails like any other
// non-number. The end check refuses trailing characters, so "3x" fails although from_chars reads a
// 3, and the last test refuses 0 and negative numbers. Zero stays free to mean that no job was
// chosen.
bool ParseJob(const char* value, int& job, std::string& error) {
  const std::string_view text = value ? value : "";
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), job);
  if (failed != std::errc() || end != text.data() + text.size() || job <= 0) {
    error = "--job needs a job number from 1";
    return false;
  }
  return true;
}

// Naming the same order twice is accepted, which is what lets --duplex and --printed-order stand
// together: both ask for kPrinted. Only reading order against printed sides is a conflict,
// whichever comes first.
bool SetOrder(Arguments& args, PageOrder order, std::string& error) {
  if (args.order != PageOrder::kAsGiven && args.order != order) {
    error = "--reading-order goes with neither --printed-order nor --duplex";
    return false;
  }
  args.order = order;
  return true;
}

// Goes through the arguments once from left to right and stops at the first error, with error set
// and args partly filled. Options that take a value advance i themselves, so the value is not
// looked at again as an option or an input.
bool ParseArguments(int argc, char** argv, Arguments& args, std::string& error) {
  bool inputGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--duplex") {
      args.request.duplex = true;
      if (!SetOrder(args, PageOrder::kPrinted, error)) return false;
    } else if (arg == "--reading-order" || arg == "--printed-order") {
      if (!SetOrder(args, arg == "--reading-order" ? PageOrder::kReading : PageOrder::kPrinted,
                    error))
        return false;
    } else if (arg == "--job") {
      if (!ParseJob(i + 1 < argc ? argv[++i] : nullptr, args.request.job, error)) return false;
    } else if (arg == "--png" || arg == "--png-grey" || arg == "-o") {
      // The next argument is taken as it stands, even when it begins with a dash; that is how "-o
      // -" reaches standard output.
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      (arg == "-o" ? args.output : args.request.pngPrefix) = argv[++i];
      if (arg == "--png-grey") args.request.pngDepth = rd::PngDepth::kGrey;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The size test above lets a lone "-" through to the input branch, where it means standard
      // input.
      error = "unknown option " + std::string(arg);
      return false;
    } else if (inputGiven) {
      error = "one input only";
      return false;
    } else {
      args.input = arg;
      inputGiven = true;
    }
  }
  // The title is the last part of the path, so "old/LPT1.PRN" is reported as "LPT1.PRN". It also
  // opens most of the messages on standard error.
  const std::size_t slash = args.input.rfind('/');
  args.request.title = args.input == "-"            ? "printer stream"
                       : slash == std::string::npos ? args.input
                                                    : args.input.substr(slash + 1);
  return true;
}

// LPT1.PRN gives LPT1.PDF, lpt1.prn lpt1.pdf. A planner file keeps its
// extension, so that the months and sizes of one person's planners give
// PDFs of their own: SMITH.B07.PDF.
std::string DefaultOutput(const std::string& input, bool plannerFile) {
  // Standard input has no name to derive one from, so the PDF goes to standard output.
  if (input == "-") return "-";
  const std::size_t slash = input.rfind('/');
  const std::size_t dot = input.rfind('.');
  // A dot counts only after the last slash: "jobs.old/LPT1" has no extension and gives
  // "jobs.old/LPT1.PDF", not "jobs.PDF".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = hasExtension && !plannerFile ? input.substr(0, dot) : input;
  const std::string ext = hasExtension ? input.substr(dot + 1) : "";
  // The case follows the extension alone, so "Smith.prn" gives "Smith.pdf". A name without an
  // extension gets capitals.
  const bool lower =
      !ext.empty() && ext.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
  return base + (lower ? ".pdf" : ".PDF");
}

// The softfonts: beside tivorepa in the package directory, else in the
// installed package data (ORBIDEX_DATA_FROM_BIN, relative to the installed
// program) when there is one.
std::string FontDirectory() {
  const std::string own = orbidex::OwnProgramDirectory();
  const std::string installed = own + "/" ORBIDEX_DATA_FROM_BIN;
  struct stat info {};
  // One softfont stands for the whole set: when it lies beside the program, that directory is used
  // and the installed one is not looked at. When neither is found the program's own directory is
  // still returned, so a caller cannot take the result as proof that the fonts exist.
  if (stat((own + "/ZODIAC.07L").c_str(), &info) == 0) return own;
  return stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? installed : own;
}

// Appends to bytes until the input gives no more. The limit is tested before a block is added, so
// bytes never grows past kLargestStream, even when standard input has no end.
bool ReadAll(std::FILE* in, std::string& bytes, std::string& error) {
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
    if (bytes.size() + n > kLargestStream) {
      error = "larger than 256 MiB, which no print job of the package is";
      return false;
    }
    bytes.append(block, n);
  }
  // A read of zero bytes means either the end of the input or a failure; only ferror tells them
  // apart.
  if (std::ferror(in)) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

// Standard input is read but not closed here. For a file, ReadAll has already turned errno into
// text by the time fclose runs, so closing cannot change the reported reason.
bool ReadInput(const std::string& input, std::string& bytes, std::string& error) {
  if (input == "-") return ReadAll(stdin, bytes, error);
  std::FILE* in = std::fopen(input.c_str(), "rb");
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  const bool read = ReadAll(in, bytes, error);
  std::fclose(in);
  return read;
}

// A stream of several print jobs is most often an old LPT1.PRN that a new
// job was added to: each job's first byte and its pages, so that --job can
// pick one.
void ReportJobs(const Arguments& args, const rd::RenderOutcome& outcome) {
  // With one job there is nothing to choose, and with --job the choice has been made.
  if (outcome.jobs.size() < 2 || args.request.job > 0) return;
  const char* title = args.request.title.c_str();
  std::fprintf(stderr, "%s: %s holds %zu print jobs; --job N renders one of them alone\n", kProgram,
               title, outcome.jobs.size());
  // Pages are numbered through all jobs as they lie in the PDF. Jobs of 80, 0 and 80 sides are
  // reported as pages 1 to 80, no pages, and pages 81 to 160.
  int page = 1;
  for (std::size_t j = 0; j < outcome.jobs.size(); ++j) {
    const rd::RenderedJob& job = outcome.jobs[j];
    std::fprintf(stderr, "%s: %s: job %zu begins at byte %zu: ", kProgram, title, j + 1, job.begin);
    if (job.sides == 0)
      std::fprintf(stderr, "no pages\n");
    else
      std::fprintf(stderr, "pages %d to %d\n", page, page + job.sides - 1);
    page += job.sides;
  }
}

// kAsGiven and kPrinted take the same path; what sets duplex printing apart travels in the
// request, not in the order.
bool RenderInOrder(const Arguments& args, std::string_view stream, std::FILE* out,
                   rd::RenderOutcome& outcome) {
  if (args.order == PageOrder::kReading)
    return rd::RenderReadingOrder(stream, args.request, out, outcome);
  return rd::RenderStream(stream, args.request, out, outcome);
}

// The PDF goes to a file beside the target and is renamed over it only when
// complete, so a failed run never leaves a cut PDF or spoils an old one.
int Render(const Arguments& args, const std::string& stream) {
  // The value returned is the exit status the usage text promises: 2 when no PDF was written, 1
  // when problems were reported, otherwise 0.
  rd::RenderOutcome outcome;
  bool rendered = false;
  std::string error;
  if (args.output == "-") {
    if (isatty(STDOUT_FILENO)) {
      std::fprintf(stderr, "%s: will not write a PDF to a terminal; give -o OUTPUT\n", kProgram);
      return 2;
    }
    // Buffered bytes can still fail to be written, so the PDF counts as rendered only after the
    // flush succeeds.
    rendered = RenderInOrder(args, stream, stdout, outcome) && std::fflush(stdout) == 0;
  } else {
    const std::string temporary = args.output + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", kProgram, temporary.c_str(),
                   std::strerror(errno));
      return 2;
    }
    rendered = RenderInOrder(args, stream, out, outcome);
    // fclose stands first in the condition so that it runs even after a failed rendering. Its
    // result matters because the last buffered bytes are written there, and a full disk may show
    // only now.
    rendered = std::fclose(out) == 0 && rendered;
    if (rendered && std::rename(temporary.c_str(), args.output.c_str()) != 0) {
      outcome.error =
          std::string("cannot rename it to ") + args.output + ": " + std::strerror(errno);
      rendered = false;
    }
    // Covers a failed rendering, a failed close and a failed rename alike, so no .part file is
    // left behind.
    if (!rendered) std::remove(temporary.c_str());
  }
  // Jobs and problems are reported before the result is judged, so they are seen after a failure
  // too. They go to standard error, since standard output may be carrying the PDF.
  ReportJobs(args, outcome);
  for (const std::string& line : rd::ProblemLines(outcome.problems))
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, args.request.title.c_str(), line.c_str());
  if (!rendered) {
    std::fprintf(stderr, "%s: %s: %s; no PDF written\n", kProgram, args.request.title.c_str(),
                 outcome.error.empty() ? "the PDF could not be written" : outcome.error.c_str());
    return 2;
  }
  // With "-" the PDF itself is on standard output, and a line of text would end up inside it.
  if (args.output != "-") {
    std::string done = args.output + ": " + std::to_string(outcome.pages) + " pages";
    if (!outcome.pngFiles.empty())
      done += "; " + outcome.pngFiles.front() + " to " + outcome.pngFiles.back();
    std::printf("%s\n", done.c_str());
  }
  if (args.request.duplex) {
    // The edge depends on what was rendered, so this advice can be given only after the rendering.
    const char* edge = rd::DuplexEdgeOf(outcome) == rd::DuplexEdge::kShort ? "short" : "long";
    std::fprintf(stderr,
                 "%s: print both sides turning the sheet on its %s edge, for instance: "
                 "lp -o sides=two-sided-%s-edge %s\n",
                 kProgram, edge, edge, args.output == "-" ? "FILE.PDF" : args.output.c_str());
  }
  return outcome.problems.kinds.empty() ? 0 : 1;
}

}  // namespace

// The steps depend on each other: the input must be read before its kind is known, and the kind
// decides both the default page order and the default output name. Nothing is opened for writing
// until Render.
int main(int argc, char** argv) {
  Arguments args;
  std::string error;
  // Looked for ahead of the real parsing, so that help and version are shown even when other
  // arguments are wrong.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::string_view(argv[i]) == "--version") {
      std::printf("%s %s\n", kProgram, std::string(orbidex::kOrbidexVersion).c_str());
      return 0;
    }
  }
  if (!ParseArguments(argc, argv, args, error)) {
    std::fprintf(stderr, "%s: %s\n%s", kProgram, error.c_str(), kUsage);
    return 2;
  }
  std::string stream;
  if (!ReadInput(args.input, stream, error)) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", kProgram, args.input.c_str(), error.c_str());
    return 2;
  }
  args.request.creationDate = rd::CreationDateOf(std::getenv("SOURCE_DATE_EPOCH"));
  // The contents decide, not the file name, so a planner is recognised under any name and from
  // standard input as well.
  const bool plannerFile = rd::IsPlannerFile(stream);
  if (plannerFile) {
    std::string job;
    if (!rd::PlannerFileStream(args.input, stream, FontDirectory(), job, error)) {
      std::fprintf(stderr, "%s: %s: %s; no PDF written\n", kProgram, args.request.title.c_str(),
                   error.c_str());
      return 2;
    }
    // From here on a planner file is an ordinary printer stream, and Render needs no case of its
    // own for it.
    stream = std::move(job);
    // Only an order left open is changed; --printed-order and --duplex have already set kPrinted.
    if (args.order == PageOrder::kAsGiven) args.order = PageOrder::kReading;
  }
  if (args.output.empty()) args.output = DefaultOutput(args.input, plannerFile);
  // An input that is itself called LPT1.PDF would get LPT1.PDF as its default output. Two dashes
  // are no clash, being standard input and standard output.
  if (args.output == args.input && args.input != "-") {
    std::fprintf(stderr, "%s: the PDF would replace its own input\n%s", kProgram, kUsage);
    return 2;
  }
  return Render(args, stream);
}
