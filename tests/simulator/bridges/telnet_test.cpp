// The serial bridge's Telnet layer on its own: splitting a client's bytes, negotiating options
// without loops, and the com port commands' shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/bridges/com_port_command.h"
#include "simulator/bridges/telnet_codes.h"
#include "simulator/bridges/telnet_options.h"
#include "simulator/bridges/telnet_reader.h"

namespace simulator::bridges {
namespace {

using namespace telnet;
using Bytes = std::vector<std::uint8_t>;

// Writes every event as text, so a case is one line.
class Transcript final : public TelnetEvents {
public:
    // Each call writes one group with a space after each byte, so 1, 2, 3 reads "data(1 2 3 )".
    // The grouping counts too: a reader that handed over the same bytes in two calls would write
    // two groups and fail the case.
    void data(std::span<const std::uint8_t> bytes) override {
        text += "data(";
        for (std::uint8_t b : bytes) {
            text += std::to_string(b) + " ";
        }
        text += ")";
    }
    void negotiation(std::uint8_t command, std::uint8_t option) override {
        text += "neg(" + std::to_string(command) + " " + std::to_string(option) + ")";
    }
    bool subnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override {
        text += "sb(" + std::to_string(option) + ":";
        // Here the space goes before each byte, so an empty payload leaves "sb(44:)" and 1, 255, 0
        // gives "sb(44: 1 255 0)".
        for (std::uint8_t b : payload) {
            text += " " + std::to_string(b);
        }
        text += ")";
        // The emptiness test comes first because an empty span has no payload[0] to read. The text
        // is already written by now, so a refused subnegotiation still shows in the transcript.
        return payload.empty() || payload[0] != 99;  // 99: the listener calls it malformed
    }
    std::string text;
};

TEST(TelnetReaderTest, SplitsDataCommandsAndSubnegotiations) {
    struct Case {
        const char* name;
        Bytes input;
        bool binary;
        bool accepted;
        std::string events;
    };
    // Inputs are raw wire bytes and events are what the listener should see of them. In the
    // doubled IAC case 1, 255, 255, 2 must arrive as one run, "data(1 255 2 )"; a negotiation in
    // the middle splits the run in two instead.
    const Case cases[] = {
        {"plain data", {1, 2, 3}, true, true, "data(1 2 3 )"},
        {"doubled IAC is 255", {1, kIac, kIac, 2}, true, true, "data(1 255 2 )"},
        {"negotiation between data", {1, kIac, kWill, 44, 2}, true, true,
         "data(1 )neg(251 44)data(2 )"},
        {"other commands mean nothing", {1, kIac, kNop, 2}, true, true, "data(1 2 )"},
        {"subnegotiation with doubled IAC", {kIac, kSb, 44, 1, kIac, kIac, 0, kIac, kSe}, true,
         true, "sb(44: 1 255 0)"},
        {"NUL after CR dropped in text mode", {'a', '\r', 0, 'b'}, false, true,
         "data(97 13 98 )"},
        {"NUL after CR kept in binary", {'a', '\r', 0, 'b'}, true, true, "data(97 13 0 98 )"},
        {"empty subnegotiation", {kIac, kSb, kIac, kSe}, true, false, ""},
        {"IAC and another byte inside", {kIac, kSb, 44, 1, kIac, 7, kIac, kSe}, true, false, ""},
        {"listener refuses, what follows is not read", {kIac, kSb, 44, 99, kIac, kSe, 5}, true,
         false, "sb(44: 99)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transcript events;
        TelnetReader reader(events);
        reader.setBinary(c.binary);
        EXPECT_EQ(reader.feed(c.input), c.accepted);
        // Compared for refused input too: a malformed frame must leave no event behind, while one
        // the listener itself refuses has been reported once.
        EXPECT_EQ(events.text, c.events);
        if (!c.accepted) {
            // The byte is harmless data, so only the earlier failure can make this false: a
            // refusal lasts for the life of the reader.
            EXPECT_FALSE(reader.feed(Bytes{1}));  // nothing more is taken
        }
    }
}

TEST(TelnetReaderTest, FramesSplitAcrossReadsAreWholeAtTheEnd) {
    Transcript events;
    TelnetReader reader(events);
    // In decimal 0x25 and 0x80 are 37 and 128, which is how the transcript shows them.
    const Bytes whole = {kIac, kSb, 44, 1, 0, 0, 0x25, 0x80, kIac, kSe, 9};
    for (std::uint8_t b : whole) {
        // One byte per call makes the reader carry its state over each possible split, including
        // between IAC and the byte that gives it meaning. An unfinished frame is no error, so each
        // call must succeed.
        ASSERT_TRUE(reader.feed(Bytes{b}));
    }
    EXPECT_EQ(events.text, "sb(44: 1 0 0 37 128)data(9 )");
    // Stops before IAC SE, so the reader is left inside a subnegotiation.
    ASSERT_TRUE(reader.feed(Bytes{kIac, kSb, 44}));
    EXPECT_TRUE(reader.midFrame());
}

TEST(TelnetReaderTest, OverlongSubnegotiationIsMalformed) {
    Transcript events;
    TelnetReader reader(events);
    Bytes input = {kIac, kSb, 44};
    // The option byte 44 counts towards the limit, so with the bytes of 'x' this is one more than
    // kMostSubnegotiation. No IAC SE follows: the refusal has to come from the length alone, while
    // the frame is still open.
    input.resize(3 + TelnetReader::kMostSubnegotiation, 'x');
    EXPECT_FALSE(reader.feed(input));
    EXPECT_EQ(events.text, "");
    // Exactly the most is taken.
    Transcript fine;
    TelnetReader fitting(fine);
    Bytes most = {kIac, kSb};
    // Only IAC SB stands outside the count here, so option and payload together are exactly
    // kMostSubnegotiation bytes. The filler must not be 99, which Transcript would refuse for its
    // own reason.
    most.resize(2 + TelnetReader::kMostSubnegotiation, 7);
    most.insert(most.end(), {kIac, kSe});
    EXPECT_TRUE(fitting.feed(most));
}

TEST(TelnetOptionsTest, AnswersOnlyWhatChangesAndRefusesWhatItHasNot) {
    TelnetOptions options;
    Bytes out;
    // The opening comes first because the steps below depend on it: a WILL or DO for something
    // already asked for is taken as the answer and gets no reply.
    options.appendOpening(out);
    EXPECT_EQ(out, (Bytes{kIac, kDo, kBinary, kIac, kWill, kBinary, kIac, kDo, kSuppressGoAhead,
                          kIac, kWill, kSuppressGoAhead, kIac, kDo, kComPort}));
    struct Step {
        std::uint8_t command;
        std::uint8_t option;
        Bytes answer;
    };
    // The steps run in order on one TelnetOptions, each building on the state the last one left.
    // The first DONT for binary changes something and is answered with WONT; the second finds it
    // already off and gets silence, which is what keeps two ends from answering each other
    // forever.
    const Step steps[] = {
        {kWill, kComPort, {}},                      // answers our DO
        {kWill, kComPort, {}},                      // already so
        {kDo, kBinary, {}},                         // answers our WILL
        {kWill, kEcho, {kIac, kDont, kEcho}},       // not ours to take
        {kDo, kEcho, {kIac, kWont, kEcho}},
        {kWont, kSuppressGoAhead, {}},              // refuses our DO: nothing to say
        {kWill, kSuppressGoAhead, {kIac, kDo, kSuppressGoAhead}},  // offered later: taken
        {kDont, kBinary, {kIac, kWont, kBinary}},
        {kDont, kBinary, {}},
        {kDo, kComPort, {kIac, kWill, kComPort}},
    };
    for (const Step& s : steps) {
        Bytes answer;
        options.take(s.command, s.option, answer);
        // The casts print numbers; a std::uint8_t would be streamed as a character.
        EXPECT_EQ(answer, s.answer) << int(s.command) << " " << int(s.option);
    }
    EXPECT_TRUE(options.comPortAgreed());
    // The steps hold DO and DONT for binary, which concern the server's direction, but no WILL
    // from the client, so the client's own direction was not agreed.
    EXPECT_FALSE(options.clientBinary());
}

TEST(ComPortCommandTest, DecodesWhatAClientSendsAndRefusesTheRest) {
    struct Case {
        Bytes payload;
        bool valid;
        std::uint8_t code;
        std::uint32_t value;
    };
    // Baud rates are four bytes, highest first: 0, 1, 0xC2, 0 is 65536 + 194 * 256 = 115200.
    // Commands that carry no value decode with value 0, and a length that does not fit the command
    // is refused whether too short or too long.
    const Case cases[] = {
        {{kSetBaudRate, 0, 1, 0xC2, 0}, true, kSetBaudRate, 115200},
        {{kSetBaudRate, 0, 0, 0, 0}, true, kSetBaudRate, 0},
        {{kSetDataSize, 7}, true, kSetDataSize, 7},
        {{kSetControl, kRtsOn}, true, kSetControl, kRtsOn},
        {{kNotifyModemState}, true, kNotifyModemState, 0},
        {{kFlowControlSuspend}, true, kFlowControlSuspend, 0},
        {{kPurgeData, kPurgeBoth}, true, kPurgeData, kPurgeBoth},
        {{}, false, 0, 0},
        {{kSetBaudRate, 0, 1, 0xC2}, false, 0, 0},    // three bytes of four
        {{kSetDataSize}, false, 0, 0},                // no value
        {{kSetParity, 1, 1}, false, 0, 0},            // one too many
        {{kFlowControlResume, 0}, false, 0, 0},
        {{kSetBaudRate + kServerOffset, 0, 0, 0, 0}, false, 0, 0},  // the server's code
        {{13, 1}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto command = decodeComPortCommand(c.payload);
        ASSERT_EQ(command.has_value(), c.valid) << ::testing::PrintToString(c.payload);
        // For a refused payload the code and value columns are only fillers and are not compared.
        if (command) {
            EXPECT_EQ(command->code, c.code);
            EXPECT_EQ(command->value, c.value);
        }
    }
    // A signature carries bytes of any length in text rather than a number in value, so it is
    // checked apart from the table.
    const auto signature = decodeComPortCommand(Bytes{kSignature, 'h', 'i'});
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->text, (Bytes{'h', 'i'}));
}

TEST(ComPortCommandTest, AnswersDoubleIacInTheirValues) {
    Bytes out;
    // The value's bytes are 0, 1, 255, 0. The 255 goes out twice, since a single one would read as
    // the start of a command, while the IAC bytes that frame the answer stay single.
    appendBaudRateAnswer(out, 0x0001FF00);
    EXPECT_EQ(out, (Bytes{kIac, kSb, kComPort, 101, 0, 1, kIac, kIac, 0, kIac, kSe}));
    out.clear();
    appendTelnetData(out, Bytes{1, kIac, 2});
    EXPECT_EQ(out, (Bytes{1, kIac, kIac, 2}));
}

}  // namespace
}  // namespace simulator::bridges
