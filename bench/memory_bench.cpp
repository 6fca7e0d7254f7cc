// What a long session costs in memory.
//
// - A scenario of 1000 scans of an 8000-byte barcode that reads every trace whole (the typed
//   text against a file, the acknowledgements counted on the wire, the wire, the key events and
//   the debug output saved): talvik-sim's peak resident size, as /usr/bin/time -v reports it
//   (the child's maximum resident set, from wait4). The traces' older parts go to the run's
//   spool files, so what it holds is the rings and the simulation.
// - The interactive simulator itself: talvik-sim with its web server, at its fastest pace, a
//   listener on the event stream as the page has one, and 10,000 presses of the scan button on a
//   2000-byte barcode posted to its API, each press waited out in virtual time; its resident size
//   at press 1,000 and at press 10,000 and its peak, from /proc. Every ring is full before press
//   1,000, so whatever grows after that grows without end.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "bench/support/barcode_data.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// The scenario of `scans` presses on one barcode, reading every trace whole at its end.
std::string longScenario(int scans) {
    std::string script = "handheld boot\nrun until idle\npresent 0x03 from barcode.txt\n";
    for (int i = 0; i < scans; ++i) {
        script += "key press 0\nrun until idle\n";
    }
    // Each 8001 bytes typed come in 33 packets, each acknowledged.
    script += "expect engine decodes " + std::to_string(scans) + "\n";
    script += "expect typed from typed.txt\n";
    script += "expect wire \"H> 04 D0\" times " + std::to_string(33 * scans) + "\n";
    script += "save wire scan.wire.txt\nsave keys scan.keys.txt\nsave debug scan.debug.txt\n";
    return script;
}

// Runs talvik-sim on the script in `folder`: its exit status and peak resident size in KiB.
bool runScenario(const std::filesystem::path& folder, int* status, long* peakKiB) {
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (chdir(folder.c_str()) == 0 && freopen("/dev/null", "w", stdout) != nullptr) {
            execl(TALVIK_SIM_PATH, "talvik-sim", "script", "long.scenario",
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    struct rusage usage {};
    if (wait4(child, status, 0, &usage) != child) {
        return false;
    }
    *peakKiB = usage.ru_maxrss;
    return true;
}

void BM_ScenarioPeakMemory(benchmark::State& state) {
    constexpr int kScans = 1000;
    const std::string data = talvik::bench::mixedBarcode(8000);
    long peakKiB = 0;
    for (auto _ : state) {
        const talvik::testing::TempFolder folder;
        std::ofstream(folder.path() / "barcode.txt", std::ios::binary) << data;
        {
            std::ofstream typed(folder.path() / "typed.txt", std::ios::binary);
            for (int i = 0; i < kScans; ++i) {
                typed << data << '\r';
            }
        }
        std::ofstream(folder.path() / "long.scenario", std::ios::binary) << longScenario(kScans);
        int status = 0;
        if (!runScenario(folder.path(), &status, &peakKiB)) {
            state.SkipWithError("talvik-sim could not be run");
            return;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the scenario did not pass");
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_ScenarioPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A talvik-sim of our own, interactive, on a port it picks and a state folder of the run's own.
class InteractiveSimulator {
public:
    explicit InteractiveSimulator(const std::filesystem::path& state) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(TALVIK_SIM_PATH, "talvik-sim", "--port", "0", "--pace", "1000", "--factory",
                  "--state", state.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // Kept open until the child has ended, so that its last lines do not meet a closed pipe.
        output_ = out[0];
        if (child_ > 0) {
            port_ = portFrom(output_);
        }
    }
    ~InteractiveSimulator() {
        if (child_ > 0) {
            kill(child_, SIGTERM);
            waitpid(child_, nullptr, 0);
        }
        close(output_);
    }
    InteractiveSimulator(const InteractiveSimulator&) = delete;
    InteractiveSimulator& operator=(const InteractiveSimulator&) = delete;

    int port() const { return port_; }
    // A line of /proc/<pid>/status ("VmRSS", "VmHWM") in MiB; 0 when it cannot be read.
    double statusMiB(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(child_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with(field + ":")) {
                return std::stod(line.substr(field.size() + 1)) / 1024.0;
            }
        }
        return 0;
    }

private:
    // Reads the child's output up to the line naming its address; the port, or 0.
    static int portFrom(int fd) {
        std::string text;
        char buffer[256];
        constexpr std::string_view kAddress = "http://127.0.0.1:";
        for (ssize_t got = 0; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
            const std::size_t at = text.find(kAddress);
            if (at != std::string::npos && text.find('/', at + kAddress.size()) != std::string::npos) {
                return std::stoi(text.substr(at + kAddress.size()));
            }
        }
        return 0;
    }

    pid_t child_ = -1;
    int output_ = -1;
    int port_ = 0;
};

// The simulation's virtual time in ms, from the API.
std::optional<std::uint64_t> virtualMs(httplib::Client& client) {
    const auto reply = client.Get("/api/devices");
    if (!reply || reply->status != 200) {
        return std::nullopt;
    }
    return nlohmann::json::parse(reply->body)["time"].get<std::uint64_t>();
}

// Waits until `ms` of virtual time have passed; false when the simulator does not answer.
bool waitVirtual(httplib::Client& client, std::uint64_t ms) {
    const std::optional<std::uint64_t> start = virtualMs(client);
    for (std::optional<std::uint64_t> now = start; now; now = virtualMs(client)) {
        if (*now >= *start + ms) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool pressScanButton(httplib::Client& client) {
    const auto reply = client.Post("/api/handheld/keys/0/hold", R"({"ms":50})", "application/json");
    return reply && reply->status == 200;
}

// The length of everything typed into the notes application, or nothing.
std::optional<std::uint64_t> typedLength(httplib::Client& client) {
    const auto reply = client.Get("/api/handheld/notes");
    if (!reply || reply->status != 200) {
        return std::nullopt;
    }
    return nlohmann::json::parse(reply->body)["length"].get<std::uint64_t>();
}

// The page's listener: reads the event stream until told to stop.
class StreamListener {
public:
    explicit StreamListener(int port)
        : thread_([this, port] {
              httplib::Client events("127.0.0.1", port);
              events.set_read_timeout(std::chrono::milliseconds(500));
              while (!stop_) {
                  events.Get("/api/events", [this](const char*, std::size_t) { return !stop_; });
              }
          }) {}
    ~StreamListener() {
        stop_ = true;
        thread_.join();
    }
    StreamListener(const StreamListener&) = delete;
    StreamListener& operator=(const StreamListener&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_InteractiveSimulatorMemory(benchmark::State& state) {
    constexpr int kFirstSample = 1000;
    constexpr int kScans = 10'000;
    // A scan of 2000 bytes takes under 0.5 s of virtual time; the engine's idle time-out is 5 s.
    constexpr std::uint64_t kPressMs = 3000;
    const std::string data = talvik::bench::mixedBarcode(2000);
    double first = 0;
    double last = 0;
    double peak = 0;
    for (auto _ : state) {
        const talvik::testing::TempFolder folder("bench-interactive");
        const InteractiveSimulator simulator(folder.path());
        if (simulator.port() == 0) {
            state.SkipWithError("talvik-sim did not start");
            return;
        }
        httplib::Client client("127.0.0.1", simulator.port());
        const StreamListener listener(simulator.port());
        const nlohmann::json barcode{{"codeType", 3}, {"data", data}};
        bool ok = static_cast<bool>(
            client.Post("/api/handheld/barcode", barcode.dump(), "application/json"));
        // Every scan types the barcode and a carriage return.
        const std::uint64_t perScan = data.size() + 1;
        std::uint64_t presses = 0;
        std::uint64_t late = 0;  // presses whose barcode was not typed 3 s later
        std::uint64_t scans = 0;
        while (ok && scans < kScans) {
            ok = pressScanButton(client) && waitVirtual(client, kPressMs);
            ++presses;
            const std::optional<std::uint64_t> length = typedLength(client);
            ok = ok && length.has_value() && *length % perScan == 0;
            if (!ok) {
                break;
            }
            late += *length / perScan == scans ? 1 : 0;
            if (scans < kFirstSample && *length / perScan >= kFirstSample) {
                first = simulator.statusMiB("VmRSS");
            }
            scans = *length / perScan;
        }
        last = simulator.statusMiB("VmRSS");
        peak = simulator.statusMiB("VmHWM");
        // A late scan gets time to arrive before the presses are counted.
        const std::optional<std::uint64_t> length =
            ok && waitVirtual(client, 10'000) ? typedLength(client) : std::nullopt;
        if (!length || *length % perScan != 0) {
            state.SkipWithError("a scan did not type its whole barcode");
            return;
        }
        state.counters["presses"] = static_cast<double>(presses);
        state.counters["late_presses"] = static_cast<double>(late);
        const std::uint64_t typedScans = *length / perScan;
        state.counters["lost_presses"] = static_cast<double>(presses - typedScans);
    }
    state.counters["rss_1000_MiB"] = first;
    state.counters["rss_10000_MiB"] = last;
    state.counters["growth_MiB"] = last - first;
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_InteractiveSimulatorMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
