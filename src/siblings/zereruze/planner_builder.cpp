/*
 * Turns the names in PLANNERS into planner files, one person at a time. BuildPlanners reads the
 * list and the holidays once, then hands each name that is not blank to BuildPerson, which loads
 * and cross-checks the person's two data files, writes the calendar file, takes the archive lock,
 * writes the planner and archives it. Failures come back as sentences in PersonOutcome and
 * BuildReport, so one person's trouble does not keep the next from being built. BuildPlanners owns
 * the screen rows, but LockForPerson writes into the current row while it waits.
 */
#include "siblings/zereruze/planner_builder.h"

#include <cmath>

#include "archives/archive_lock.h"
#include "archives/archiver_commands.h"
#include "archives/listed_planners.h"
#include "astro/natal_chart.h"
#include "calendar_file/calendar_events.h"
#include "calendar_file/ical_writer.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "siblings/common/base_names.h"
#include "siblings/common/file_texts.h"
#include "siblings/common/progress_log.h"
#include "siblings/zereruze/planner_holidays.h"

namespace orbidex::zereruze {

namespace {

// The listing that tells whether the archive took the planner; removed at once.
constexpr std::string_view kCheckListing = "ZERERUZE.DIR";

// "July 2027 (booklet)".
std::string Describe(char size, int month, int year) {
  // A size letter without a name is shown raw, as in "July 2027 (size X)", so a mismatch message
  // can still tell two sizes apart.
  const std::string_view name = astro::PlannerSizeName(size);
  return PeriodText(PeriodOf(month, year)) + " (" +
         (name.empty() ? std::string("size ") + size : std::string(name)) + ")";
}

// The values compared come from two separate files, where rounding could defeat an exact
// comparison. A NaN on either side gives false and so counts as a mismatch.
bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// The holidays as the pages show them, in the calendar's UTF-8.
std::vector<calendar::CalendarHoliday> CalendarHolidays(const std::vector<PlannerHoliday>& lines) {
  std::vector<calendar::CalendarHoliday> out;
  for (const PlannerHoliday& h : lines) {
    const std::string_view title = TrimBlanks(h.line1);
    const std::string_view detail = TrimBlanks(h.line2);
    // A holiday with neither text has nothing to show and is dropped. With only the second line
    // filled, say "" and "Dentist", that line becomes the title and the detail stays empty, so an
    // event never goes out untitled.
    if (title.empty() && detail.empty()) continue;
    out.push_back({h.date, Cp437ToUtf8(title.empty() ? detail : title),
                   title.empty() ? std::string() : Cp437ToUtf8(detail)});
  }
  return out;
}

// The planner's calendar file beside its natal file; empty when written.
std::string WriteCalendar(const DosFiles& files, const PlannerInputs& inputs,
                          std::string_view baseName) {
  const std::string name = calendar::CalendarFileName(baseName);
  const std::string bytes = calendar::WriteCalendarFile(
      inputs.positions,
      calendar::PlannerCalendarEvents(inputs.positions, CalendarHolidays(inputs.holidays)),
      calendar::CalendarStamp());
  // ReplaceFile gives 0 on success; another value is the error code that ErrorText puts into
  // words.
  if (const int rc = files.ReplaceFile(name, bytes))
    return name + " cannot be written: " + siblings::ErrorText(rc) + ".";
  return {};
}

// The last thing the archiver said since the given line, for a failure.
std::string LastToolLine(const std::vector<std::string>* output, std::size_t from) {
  // Walks back from the newest line and stops at index from, so words printed for an earlier
  // person are not quoted. With 8 lines and from 5 it looks at indices 7, 6 and 5. Blank lines are
  // passed over, and the text is cut at 60 characters to keep the message short.
  if (!output) return {};
  for (std::size_t i = output->size(); i > from; --i) {
    std::string line(TrimBlanks((*output)[i - 1]));
    if (!line.empty()) return line.substr(0, 60);
  }
  return {};
}

// The last row's sentence when something needs attention.
std::string SummarySentence(const BuildReport& report, std::string_view archive) {
  if (report.persons.empty()) return "No planner was built.";
  // Built and archived are counted apart because a planner can be written and still be refused by
  // the archive. Of three persons, one without a natal file and one refused, the sentence says 2
  // planners built, 1 added.
  int built = 0;
  int archived = 0;
  for (const PersonOutcome& p : report.persons) {
    built += p.built ? 1 : 0;
    archived += p.archived ? 1 : 0;
  }
  return std::to_string(built) + (built == 1 ? " planner" : " planners") + " built, " +
         std::to_string(archived) + " added to " + std::string(archive) + ".";
}

// The archive of the options as DOS names it.
std::string ArchiveName(const Shell& shell) {
  return ArchiveDosName(shell.options.archiveMethod, shell.options.archiveName);
}

// Locks the archive of the options; the person's line tells of a wait.
int LockForPerson(Shell& shell, const LockWait& wait, FileLock& lock) {
  // Keeps the caller's limit but wraps its callback: the notice replaces the text after the name
  // on the current row first, and then the caller's own callback runs. That callback may be unset,
  // hence the test before calling it.
  const LockWait told{wait.limit, [&] {
                        Console& screen = shell.screen();
                        screen.Locate(screen.Row(), siblings::ProgressLog::kNameWidth + 1);
                        screen.Write(LockWaitingText(ArchiveName(shell)));
                        shell.keys().Present();
                        if (wait.waiting) wait.waiting();
                      }};
  return LockArchive(shell.os.files, shell.options.archiveMethod, shell.options.archiveName, told,
                     lock);
}

// Adds the planner to the archive and makes sure the archive lists it.
bool Archive(Shell& shell, CommandInterpreter& interpreter, const std::string& name,
             std::vector<std::string>* toolOutput, PersonOutcome& outcome) {
  const DosFiles& files = shell.os.files;
  const std::string& method = shell.options.archiveMethod;
  const std::string& archiveName = shell.options.archiveName;
  // An unknown method ends here before a command is made up. The planner already written stays
  // where it is, and the message says so.
  const auto known = ArchiveMethodNamed(method);
  if (!known) {
    outcome.message = "the archive method \"" + method + "\" is not ARC, LZH, ZIP or ZOO: " + name +
                      " stays in the current directory.";
    return false;
  }
  const Command add = ArchiverCommand(*known, ArchiveTask::kAdd, archiveName, name);
  const Command list =
      ArchiverCommand(*known, ArchiveTask::kList, archiveName, name, kCheckListing);
  const std::string archive = ArchiveFileName(*known, archiveName);
  // Marks where this person's tool output begins, for LastToolLine; it must be taken before the
  // archiver runs.
  const std::size_t seen = toolOutput ? toolOutput->size() : 0;
  const int status = interpreter.Run(add);
  bool listed = false;
  // Exit status 0 is not taken as proof. The loose file is deleted on the strength of the listing,
  // so the archive has to show the member first.
  if (status == 0) {
    // A listing left from an earlier run could otherwise be read as this one's if the list command
    // wrote nothing, and the sole copy of the planner would then be deleted. The list command's
    // own status is ignored, since a listing that cannot be read counts as not listed.
    files.Delete(kCheckListing);
    interpreter.Run(list);
    std::string listing;
    listed = siblings::ReadWholeFile(files, kCheckListing, listing, siblings::kListingLimit) == 0 &&
             ListingShowsPlanner(listing, name);
    files.Delete(kCheckListing);
  }
  if (!listed) {
    const std::string said = LastToolLine(toolOutput, seen);
    outcome.message = (status == 0 ? archive + " does not list it afterwards"
                                   : "it could not be added to " + archive) +
                      (said.empty() ? "" : " (" + said + ")") + ": " + name +
                      " stays in the current directory.";
    return false;
  }
  // Reached only once the listing shows the planner. A failed delete does not undo that: the
  // result is still true, and the message mentions the copy left behind.
  const int removed = files.Delete(name);
  outcome.message = "added to " + archive +
                    (removed == 0 ? "."
                                  : "; the loose copy could not be removed (" +
                                        siblings::ErrorText(removed) + ").");
  return true;
}

}  // namespace

std::vector<std::string> ReadBatchList(std::string_view bytes) {
  std::vector<std::string> names;
  for (const std::string_view line : DosTextLines(bytes)) names.emplace_back(TrimBlanks(line));
  return names;
}

// The checks go from the name to the natal file, to the positions file, to whether the two agree,
// and stop at the first failure. inputs is assigned only after all have passed, so false leaves it
// as it was. The holidays are not filled in here; BuildPerson adds them.
bool LoadPerson(const DosFiles& files, std::string_view baseName, PlannerInputs& inputs,
                std::string& problem) {
  const std::string base = siblings::CanonicalBaseName(baseName);
  if (const std::string bad = siblings::BaseNameProblem(base); !bad.empty()) {
    problem = "not a base name (" + bad + ").";
    return false;
  }
  const std::string natalName = astro::NatalFileName(base);
  const std::string positionsName = astro::PositionsFileName(base);
  std::string bytes;
  // Tested before reading so that a missing file leads to advice on what to do instead of an error
  // code. A directory of that name counts as missing.
  if (!files.Exists(natalName) || files.IsDirectory(natalName)) {
    problem = "no natal file " + natalName + ": enter the person's details first.";
    return false;
  }
  if (const int rc = siblings::ReadWholeFile(files, natalName, bytes, siblings::kNatalFileLimit)) {
    problem = natalName + " cannot be read: " + siblings::ErrorText(rc) + ".";
    return false;
  }
  astro::NatalFileContents natal = astro::ReadNatalFile(bytes);
  if (!natal.ok()) {
    problem = natalName + " cannot be used: " + siblings::LowerFirst(natal.error) +
              " Enter the person's details again.";
    return false;
  }
  // Files of before the node was kept: the node of the birth instant.
  if (std::string error; !astro::AddNatalNode(natal.chart, error)) {
    problem = natalName + " cannot be used: " + siblings::LowerFirst(error);
    return false;
  }
  if (!files.Exists(positionsName) || files.IsDirectory(positionsName)) {
    problem = "no positions file " + positionsName + ": compute the planet locations first.";
    return false;
  }
  if (const int rc =
          siblings::ReadWholeFile(files, positionsName, bytes, siblings::kPositionsFileLimit)) {
    problem = positionsName + " cannot be read: " + siblings::ErrorText(rc) + ".";
    return false;
  }
  astro::PositionsFileContents positions = astro::ReadPositionsFile(bytes);
  if (!positions.ok()) {
    problem = positionsName + " cannot be used: " + siblings::LowerFirst(positions.error) +
              " Compute the planet locations again.";
    return false;
  }
  const astro::NatalDetails& d = natal.details;
  const astro::PlannerPositions& p = positions.positions;
  // Positions hold for one period and size. If the natal file was changed from July 2027 to the
  // whole of 2027 since they were computed, they are refused here.
  if (p.plannerSize != d.plannerSize || p.plannerMonth != d.plannerMonth ||
      p.plannerYear != d.plannerYear) {
    problem = positionsName + " is for " + Describe(p.plannerSize, p.plannerMonth, p.plannerYear) +
              " but " + natalName + " asks for " +
              Describe(d.plannerSize, d.plannerMonth, d.plannerYear) +
              ": compute the planet locations again.";
    return false;
  }
  // 1e-5 of a degree is about a metre of latitude, and 1e-3 of an hour is 3.6 seconds, so only
  // rounding slips through. The zone name must match exactly, because two zones can share an
  // offset and still change their clocks on different dates.
  if (!Near(p.useLatitude, d.useLatitude, 1e-5) || !Near(p.useLongitude, d.useLongitude, 1e-5) ||
      !Near(p.useUtcOffset, d.useUtcOffset, 1e-3) || p.useZone != astro::PositionsZoneName(d)) {
    problem = positionsName +
              " was computed for another place of use or time zone: compute "
              "the planet locations again.";
    return false;
  }
  // A matching month and year do not prove that the day list is complete; July, for instance,
  // needs 31 entries.
  if (static_cast<int>(p.days.size()) != astro::PeriodDayCount(d.plannerMonth, d.plannerYear)) {
    problem = positionsName +
              " does not hold every day of the period: compute the planet "
              "locations again.";
    return false;
  }
  // The transits were found to the chart the natal file held then.
  const astro::NatalPoints chart = astro::NatalPointsOf(natal.chart);
  // A corrected birth time can move these points while period, place and zone stay the same. The
  // checks above would then pass, and this one alone shows that the transits are out of date.
  for (std::size_t i = 0; i < chart.size(); ++i)
    if (!Near(p.natalPoints[i], chart[i], 1e-5)) {
      problem = positionsName +
                " was computed for another birth chart: compute the planet "
                "locations again.";
      return false;
    }
  // Moved last, because d and p refer into these objects and must not be used afterwards. The base
  // name is then set to the one asked for, whatever the natal file held.
  inputs.details = std::move(natal.details);
  inputs.details.baseName = base;
  inputs.chart = natal.chart;
  inputs.positions = std::move(positions.positions);
  return true;
}

bool BuildReport::NeedsAttention() const {
  // archived is set only after built, so testing it also covers persons for whom nothing was
  // built, blank lines included.
  if (!batchProblem.empty() || holidaysMissing) return true;
  for (const PersonOutcome& p : persons)
    if (!p.archived) return true;
  return false;
}

PersonOutcome BuildPerson(Shell& shell, CommandInterpreter& interpreter,
                          const std::vector<HolidayLine>& holidays, std::string_view baseName,
                          std::vector<std::string>* toolOutput, const LockWait& archiveWait) {
  PersonOutcome outcome;
  // Set before anything can fail, so that an early return still carries the name.
  outcome.baseName = siblings::CanonicalBaseName(baseName);
  PlannerInputs inputs;
  if (!LoadPerson(shell.os.files, outcome.baseName, inputs, outcome.message)) return outcome;

  const astro::NatalDetails& d = inputs.details;
  const std::string name = PlannerFileName(outcome.baseName, d.plannerSize, d.plannerMonth);
  inputs.holidays =
      PlannerHolidays(holidays, d.holidayRegion, PeriodOf(d.plannerMonth, d.plannerYear));
  // The pages are composed before the lock is taken, which keeps the slow work out of the time
  // other runs have to wait.
  const std::string bytes = PlannerFileBytes(BuildPlannerPages(inputs));
  // Written before the lock, so the calendar file appears even when the archive stays busy. Its
  // failure has a field of its own and does not stop the planner.
  outcome.calendarProblem = WriteCalendar(shell.os.files, inputs, outcome.baseName);
  // Declared at function scope so that it outlasts Archive below, which deletes the loose file as
  // its last step.
  FileLock lock;
  if (LockForPerson(shell, archiveWait, lock) != 0) {
    outcome.message =
        name + " is not built: " + LockBusyText(ArchiveName(shell), archiveWait.limit) + ".";
    return outcome;
  }
  if (const int rc = shell.os.files.ReplaceFile(name, bytes)) {
    outcome.message = name + " cannot be written: " + siblings::ErrorText(rc) + ".";
    return outcome;
  }
  // Set only after the write succeeded. Both fields keep their values if Archive fails, since the
  // planner then remains in the current directory.
  outcome.plannerFile = name;
  outcome.built = true;
  outcome.archived = Archive(shell, interpreter, name, toolOutput, outcome);
  return outcome;
}

BuildReport BuildPlanners(Shell& shell, CommandInterpreter& interpreter,
                          std::vector<std::string>* toolOutput, const LockWait& archiveWait) {
  const DosFiles& files = shell.os.files;
  BuildReport report;
  siblings::ProgressLog progress(shell);
  progress.Start(" Planner files for the persons in PLANNERS:");

  std::string bytes;
  std::vector<std::string> names;
  // There are two ways to fail: the list cannot be read, or it holds no lines. names is filled
  // inside the second condition, so it stays empty after a read error. A list with one blank line
  // is not empty and goes on to the loop.
  if (const int rc =
          siblings::ReadWholeFile(files, kBatchListFile, bytes, siblings::kBatchListLimit))
    report.batchProblem = "cannot be read: " + siblings::ErrorText(rc) +
                          ". Choose the persons with \"Specify personal details\" or a batch list.";
  else if ((names = ReadBatchList(bytes)).empty())
    report.batchProblem = "is empty: it names nobody to build a planner for.";
  // No early return is needed: with names empty the loop does not run, and the summary below still
  // closes the screen.
  if (!report.batchProblem.empty()) {
    progress.Begin(kBatchListFile, "");
    progress.Problem(report.batchProblem);
  }

  std::vector<HolidayLine> holidays;
  // A missing file is reported once, ahead of the persons, and the run goes on with an empty list.
  if (!names.empty()) {
    std::string holidayBytes;
    if (const int rc = siblings::ReadWholeFile(files, kHolidaysFile, holidayBytes,
                                               siblings::kHolidaysFileLimit)) {
      report.holidaysMissing = true;
      progress.Begin("", "");
      progress.Problem(std::string(kHolidaysFile) + " cannot be read: " + siblings::ErrorText(rc) +
                       ". The planners are built without holidays.");
    } else {
      holidays = ReadHolidayLines(holidayBytes);
    }
  }

  for (const std::string& line : names) {
    shell.keys().Pump();  // F9 and F10 act between persons
    const std::string base = siblings::CanonicalBaseName(line);
    if (base.empty()) {
      progress.Begin("(blank)", "");
      progress.Problem("a line of PLANNERS that names nobody: no planner to build.");
      // The blank line still gets an outcome, with archived false, so that NeedsAttention reports
      // it at the end.
      PersonOutcome blank;
      blank.message = "a blank line";
      report.persons.push_back(blank);
      continue;
    }
    progress.Begin(base, "building ...");
    PersonOutcome outcome =
        BuildPerson(shell, interpreter, holidays, base, toolOutput, archiveWait);
    Console& screen = shell.screen();
    // "building ..." (or the wait for the archive) gives way to what was
    // built, or to the reason.
    screen.Locate(screen.Row(), siblings::ProgressLog::kNameWidth + 1);
    // Blanks run from column kNameWidth + 1 through kColumns - 1, so a shorter text leaves no
    // remains of the old one and the last column is not written. The cursor is then set back for
    // the new text.
    screen.Write(std::string(kColumns - siblings::ProgressLog::kNameWidth - 1, ' '));
    screen.Locate(screen.Row(), siblings::ProgressLog::kNameWidth + 1);
    // On success the message starts with "added to", so it completes one sentence on one row.
    // Otherwise the built file, if there is one, is named first and the reason follows as a
    // problem.
    if (outcome.archived) {
      progress.Say(outcome.plannerFile + " built and " + outcome.message);
    } else {
      if (outcome.built) progress.Say(outcome.plannerFile + " built,");
      progress.Problem(outcome.message);
    }
    if (!outcome.calendarProblem.empty()) progress.Problem(outcome.calendarProblem);
    // Moved only after its last use on the screen.
    report.persons.push_back(std::move(outcome));
  }

  progress.Finish(!report.NeedsAttention(), SummarySentence(report, ArchiveName(shell)));
  return report;
}

}  // namespace orbidex::zereruze
