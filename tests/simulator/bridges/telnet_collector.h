#pragma once
// Reads what the serial bridge sends a client back into data bytes and com port answers, as a
// client would.
#include <cstdint>
#include <span>
#include <vector>

#include "simulator/bridges/telnet_codes.h"
#include "simulator/bridges/telnet_reader.h"

namespace simulator::bridges::testing {

struct ComPortAnswer {
    std::uint8_t code;  // the server's code, 100 and up
    std::vector<std::uint8_t> value;
    friend bool operator==(const ComPortAnswer&, const ComPortAnswer&) = default;
};

class TelnetCollector final : public TelnetEvents {
public:
    TelnetCollector() { reader_.setBinary(true); }
    // False when the server's bytes do not parse.
    bool take(std::span<const std::uint8_t> bytes) { return reader_.feed(bytes); }

    void data(std::span<const std::uint8_t> bytes) override {
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    void negotiation(std::uint8_t command, std::uint8_t option) override {
        negotiations.push_back({command, option});
    }
    bool subnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override {
        if (option == telnet::kComPort && !payload.empty()) {
            answers.push_back({payload[0], {payload.begin() + 1, payload.end()}});
        }
        return true;
    }

    // The answers with this code, in order.
    std::vector<std::vector<std::uint8_t>> valuesOf(std::uint8_t code) const {
        std::vector<std::vector<std::uint8_t>> values;
        for (const ComPortAnswer& a : answers) {
            if (a.code == code) {
                values.push_back(a.value);
            }
        }
        return values;
    }

    std::vector<std::uint8_t> received;
    std::vector<std::vector<std::uint8_t>> negotiations;
    std::vector<ComPortAnswer> answers;

private:
    TelnetReader reader_{*this};
};

}  // namespace simulator::bridges::testing
