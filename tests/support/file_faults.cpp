/*
 * Logs each call it is asked about and answers with the error of the first rule, in the order
 * added, whose name and range fit, or 0.
 */
#include "file_faults.h"

#include "platform/dos_names.h"

namespace orbidex::test {

InjectedFaults& InjectedFaults::Fail(FileCall call, std::string name, int error, int first,
                                     int last) {
  rules_.push_back({call, std::move(name), error, first, last});
  return *this;
}

int InjectedFaults::Fault(FileCall call, std::string_view dosName) {
  // Logged before the rules are tried, so that the present call counts itself and the first one is
  // number 1.
  seen_.push_back({call, std::string(dosName)});
  for (const Rule& rule : rules_) {
    if (rule.call != call || (!rule.name.empty() && !SameDosName(rule.name, dosName))) continue;
    // Counted by the rule's name, not the call's: a nameless rule for call 2 fails B when A came
    // first.
    const int nth = Calls(call, rule.name);
    if (nth >= rule.first && nth <= rule.last) {
      ++failed_;
      return rule.error;
    }
  }
  return 0;
}

int InjectedFaults::Calls(FileCall call, std::string_view dosName) const {
  int count = 0;
  for (const Seen& s : seen_)
    if (s.call == call && (dosName.empty() || SameDosName(s.name, dosName))) ++count;
  return count;
}

}  // namespace orbidex::test
