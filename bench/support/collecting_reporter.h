#pragma once
// Google Benchmark's console report, keeping every run as it goes by so the suite can print its
// table of figures at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace talvik::bench {

class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // The run of that benchmark and its arguments ("BM_ScanPress/6", "BM_FullApply"), without
    // the options after them; null when it did not run or failed.
    const Run* find(const std::string& name) const;

private:
    std::map<std::string, Run> runs_;
};

}  // namespace talvik::bench
