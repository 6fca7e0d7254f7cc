/*
 * Stores each successful iteration run under its function name and arguments, then passes the
 * whole batch on to the console report.
 */
#include "bench/support/collecting_reporter.h"

namespace talvik::bench {

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
            const std::string& args = run.run_name.args;
            // A repeated name overwrites the earlier run, so find returns the last one.
            runs_.insert_or_assign(run.run_name.function_name + (args.empty() ? "" : "/" + args),
                                   run);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

const CollectingReporter::Run* CollectingReporter::find(const std::string& name) const {
    const auto it = runs_.find(name);
    return it == runs_.end() ? nullptr : &it->second;
}

}  // namespace talvik::bench
