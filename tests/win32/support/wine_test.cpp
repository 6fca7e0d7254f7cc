/*
 * Ties each test to the run's machine and creates the inspector session only when something first
 * asks for it. SetUp has to find the machine before the inspector, log and screen helpers run, as
 * they dereference it unchecked. Logs and pictures are named by their Windows paths and reached on
 * the host through the machine's path mapping.
 */
#include "tests/win32/support/wine_test.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace talvik::wine {

namespace {

constexpr int kSkipCode = 77;

// C:\Tools\app.exe leads to app.log in the host folder behind C:\Tools.
std::filesystem::path logOf(const WineMachine& machine, const std::string& programPath) {
    std::filesystem::path log = machine.hostPath(programPath);
    log.replace_extension(".log");
    return log;
}

}  // namespace

void WineTest::SetUp() {
    std::string reason;
    machine_ = WineMachine::fromEnvironment(&reason);
    if (!machine_) {
        GTEST_SKIP() << reason;
    }
}

InspectorSession& WineTest::inspector() {
    if (inspector_ == nullptr) {
        inspector_ = std::make_unique<InspectorSession>(*machine_);
    }
    return *inspector_;
}

void WineTest::restartInspector(const std::vector<std::string>& environment) {
    // The old session is destroyed before the new one is constructed; a plain assignment would
    // build the second while the first still exists.
    inspector_.reset();
    inspector_ = std::make_unique<InspectorSession>(*machine_, environment);
}

void WineTest::writeFile(const std::filesystem::path& file,
                         const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

std::vector<std::string> WineTest::debugLines(const std::string& programPath) const {
    std::ifstream in(logOf(*machine_, programPath), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // A last piece without "\r\n" still counts as a line: "a\r\nb" gives "a\r\n" and "b".
        // `next` lies beyond `start` each time, so the loop ends.
        const std::size_t next = end == std::string::npos ? text.size() : end + 2;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

void WineTest::clearDebugLog(const std::string& programPath) const {
    std::error_code ignored;
    std::filesystem::remove(logOf(*machine_, programPath), ignored);
}

void WineTest::saveScreen(const std::string& name) {
    inspector().screenshot("C:\\" + name + ".bmp");
    std::error_code ignored;
    // The picture is taken on drive C: and then moved on the host. A failed move is ignored, so it
    // does not fail the test.
    std::filesystem::rename(machine_->hostPath("C:\\" + name + ".bmp"),
                            machine_->state() / (name + ".bmp"), ignored);
}

int runWineTests(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no machine, so it works where none is up. InitGoogleTest has to come
    // first, because it sets this flag from the arguments.
    if (!::testing::GTEST_FLAG(list_tests)) {
        std::string reason;
        if (!WineMachine::fromEnvironment(&reason)) {
            std::cout << "skipped: " << reason << "\n";
            return kSkipCode;
        }
    }
    return RUN_ALL_TESTS();
}

}  // namespace talvik::wine
