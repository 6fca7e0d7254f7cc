#pragma once
// The built-in tour: a handheld boots and Codewick starts; three barcodes of different
// symbologies and one no-read are scanned with the scan button; the text they typed into the
// notes application is shown. It is a scenario script like any other, run by the same runner.
#include <ostream>
#include <string_view>

namespace simulator {

// The tour's script.
std::string_view demoScript();
// Runs it; the transcript goes to `out`. Returns the runner's exit code.
int runDemo(std::ostream& out, std::ostream& errors);

}  // namespace simulator
