// The planner-building program's work: for each person of the batch list
// PLANNERS, read the natal file, the positions file and HOLIDAYS.DAT, write
// the planner file, add it to the planner archive of the options, and show
// how it went, one line per person.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/shell.h"
#include "platform/command_interpreter.h"
#include "platform/file_lock.h"
#include "siblings/zereruze/planner_pages.h"

namespace orbidex::zereruze {

inline constexpr std::string_view kBatchListFile = "PLANNERS";
inline constexpr std::string_view kHolidaysFile = "HOLIDAYS.DAT";

// The lines of a batch list's bytes with the blanks around them removed; a
// blank line stays as an empty name (it is reported, not skipped).
std::vector<std::string> ReadBatchList(std::string_view bytes);

// A person's natal and positions files as the pages need them. False with a
// sentence for the user when a file is missing, damaged, or the positions
// were computed for other details than the natal file now holds.
bool LoadPerson(const DosFiles& files, std::string_view baseName, PlannerInputs& inputs,
                std::string& problem);

struct PersonOutcome {
  std::string baseName;
  std::string plannerFile;  // empty when nothing was built
  bool built = false;
  bool archived = false;
  std::string message;  // what became of it, or why nothing was built
  // Why the planner's calendar file (BASE.ICS) could not be written.
  std::string calendarProblem;
};

struct BuildReport {
  std::vector<PersonOutcome> persons;
  std::string batchProblem;  // PLANNERS missing or naming nobody
  bool holidaysMissing = false;
  // Something the user must read before the shell comes back.
  bool NeedsAttention() const;
};

// Builds one person's planner in the current directory and adds it to the
// archive of the options; the loose file is removed once the archive is
// seen to hold it. toolOutput, when given, is where the interpreter's
// programs write, so that their last words can be shown on a failure.
// The archive is locked (platform/file_lock.h) from writing the loose file
// to removing it, so that another run neither loses its own member nor
// takes this one's listing or loose file; while another run holds it, the
// person's line says so (then archiveWait.waiting is called) and the
// planner waits, at most archiveWait.limit, after which nothing is built.
PersonOutcome BuildPerson(Shell& shell, CommandInterpreter& interpreter,
                          const std::vector<HolidayLine>& holidays, std::string_view baseName,
                          std::vector<std::string>* toolOutput = nullptr,
                          const LockWait& archiveWait = {});

// The whole run with its screen: a line per person, then a summary; when
// something needs attention, waits for a key.
BuildReport BuildPlanners(Shell& shell, CommandInterpreter& interpreter,
                          std::vector<std::string>* toolOutput = nullptr,
                          const LockWait& archiveWait = {});

}  // namespace orbidex::zereruze
