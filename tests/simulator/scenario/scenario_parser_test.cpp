// The scenario parser with the language's own command table: which lines it takes, what it
// makes of their arguments, and what it says about the lines it refuses.
#include "simulator/scenario/scenario_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "simulator/demo.h"
#include "simulator/scenario/command_table.h"

namespace simulator {
namespace {

// Holds one parser built from the real command table, so a change to a pattern or to its place in
// the table shows up here as well as a change to the parser. The two helpers split the tests by
// outcome: parsed() for lines that must be taken, refusal() for lines that must not.
class ScenarioParserTest : public ::testing::Test {
protected:
    // The step of a good line; fails the test for a refused one.
    ScenarioStep parsed(const std::string& line) {
        const auto step = parser.parseLine(line, 1);
        // The error is read only when the line was refused, since a good result has none.
        EXPECT_TRUE(step) << line << ": " << (step ? "" : step.error());
        // A good result holds an optional step, so success alone does not promise one. A default
        // step stands in when there is none, which lets the caller go on to its own checks.
        return step ? step->value_or(ScenarioStep{}) : ScenarioStep{};
    }

    // Gives the message of a refused line. A line that is taken fails the test and gives an empty
    // string, so a search for an expected message fails too.
    std::string refusal(const std::string& line) {
        const auto step = parser.parseLine(line, 1);
        EXPECT_FALSE(step) << line;
        return step ? std::string() : step.error();
    }

    ScenarioParser parser{scenarioCommands()};
};

// The pattern is compared along with the arguments because commands share their opening words:
// "key press 0" and "key press 3 hold 3s" must reach different entries of the table.
TEST_F(ScenarioParserTest, TakesGoodLinesWithTheirArguments) {
    struct Case {
        std::string line;
        std::string pattern;
        // Per argument: its text (as decoded) and its number.
        std::vector<std::pair<std::string, std::uint64_t>> arguments;
    };
    // Only placeholders and choices in braces yield arguments; fixed words yield none. The number
    // is the value in the argument's own unit: microseconds for a duration, the value itself for a
    // byte, key, count or dword, and the root for a registry key (0 for HKLM, 1 for HKCU). Choices
    // and texts leave it at 0, even "90" in "handheld rotate 90", which is matched as a word.
    const Case cases[] = {
        {"handheld pod nonshielded",
         "handheld pod {shielded|nonshielded|none}",
         {{"nonshielded", 0}}},
        {R"(handheld file "\Program Files\Codewick\LastUser.cfg" from data/user.cfg)",
         "handheld file <path> from <host-file>",
         {{R"(\Program Files\Codewick\LastUser.cfg)", 0}, {"data/user.cfg", 0}}},
        {"handheld boot", "handheld boot", {}},
        {"run 7s", "run <duration>", {{"7s", 7'000'000}}},
        {"run 250ms", "run <duration>", {{"250ms", 250'000}}},
        {"run 1.5s", "run <duration>", {{"1.5s", 1'500'000}}},
        {"run until idle", "run until idle", {}},
        {R"(present 0x03 "ABC123\r")", "present <byte> <text>", {{"0x03", 3}, {"ABC123\r", 0}}},
        {"present 11 \"\"", "present <byte> <text>", {{"11", 11}, {"", 0}}},
        {"present nothing", "present nothing", {}},
        {"key press 0", "key press <key>", {{"0", 0}}},
        {"key press 3 hold 3s", "key press <key> hold <duration>", {{"3", 3}, {"3s", 3'000'000}}},
        {"key down 1", "key down <key>", {{"1", 1}}},
        {R"(expect typed "a\tb\x41\\ \"q\"")", "expect typed <text>", {{"a\tbA\\ \"q\"", 0}}},
        {"save wire wire.txt", "save wire <host-file>", {{"wire.txt", 0}}},
        {R"(save file "\Program Files\Codewick\LastUser.cfg" "saved user.cfg")",
         "save file <path> <host-file>",
         {{R"(\Program Files\Codewick\LastUser.cfg)", 0}, {"saved user.cfg", 0}}},
        {"handheld exit codewick", "handheld exit codewick", {}},
        {"handheld rotate 90", "handheld rotate {0|90|180|270}", {{"90", 0}}},
        {"key escape", "key {escape|enter|tab|space|backspace|delete}", {{"escape", 0}}},
        {"engine fault nak 2",
         "engine fault {nak|wrong-opcode|silent|bad-checksum|cut-short} <count>",
         {{"nak", 0}, {"2", 2}}},
        {"engine fault silent always",
         "engine fault {nak|wrong-opcode|silent|bad-checksum|cut-short} always",
         {{"silent", 0}}},
        {R"(expect registry "HKCU\ControlPanel\Keybd\PressRelease\0" AppName string "\Windows\Pressling.exe")",
         "expect registry <registry-key> <name> string <string>",
         {{R"(HKCU\ControlPanel\Keybd\PressRelease\0)", 1},
          {"AppName", 0},
          {R"(\Windows\Pressling.exe)", 0}}},
        {R"(handheld registry HKEY_LOCAL_MACHINE\Software\Veltra\Codewick StartMinimized dword 0x1)",
         "handheld registry <registry-key> <name> dword <dword>",
         {{R"(HKEY_LOCAL_MACHINE\Software\Veltra\Codewick)", 0},
          {"StartMinimized", 0},
          {"0x1", 1}}},
    };
    for (const Case& c : cases) {
        const ScenarioStep step = parsed(c.line);
        // Must stop here on a missing command, because the next line reads its pattern.
        ASSERT_NE(step.command, nullptr) << c.line;
        EXPECT_EQ(step.command->pattern, c.pattern) << c.line;
        // The counts have to agree before the loop indexes both lists.
        ASSERT_EQ(step.arguments.size(), c.arguments.size()) << c.line;
        for (std::size_t i = 0; i < c.arguments.size(); ++i) {
            EXPECT_EQ(step.arguments[i].text, c.arguments[i].first) << c.line << " #" << i;
            EXPECT_EQ(step.arguments[i].number, c.arguments[i].second) << c.line << " #" << i;
        }
    }
}

// The path holds \n and \t on purpose: decoded like a quoted text, they would turn into a newline
// and a tab. The wide form of a registry key starts after the root, which is kept in the number
// instead, while the text keeps the key as written.
TEST_F(ScenarioParserTest, PathsAndRegistryKeysKeepTheirBackslashesAndLoseTheRoot) {
    const ScenarioStep file = parsed(R"(handheld delete "\Windows\new\temp.txt")");
    EXPECT_EQ(file.arguments[0].wide, u"\\Windows\\new\\temp.txt");
    const ScenarioStep key =
        parsed(R"(expect no registry key HKLM\Software\Microsoft\Shell\Keys\40c1)");
    EXPECT_EQ(key.arguments[0].number, 0u);
    EXPECT_EQ(key.arguments[0].wide, u"Software\\Microsoft\\Shell\\Keys\\40c1");
}

TEST_F(ScenarioParserTest, ACommentAfterACommandIsLeftOutOfItsSource) {
    const ScenarioStep step = parsed("   key up 2\t  # the scan button  ");
    EXPECT_EQ(step.source, "key up 2");
    // A # inside quotes is text and starts no comment.
    EXPECT_EQ(parsed(R"(expect typed "# is text")").arguments[0].text, "# is text");
}

// Where a line goes wrong, the message lists what could have stood there, gathered from the
// commands that share the words so far: after "run" that is "until" or a duration. Numbers are
// tried just past their range: key 4 after 0 to 3, 0x100 for a byte, and 0x100000000, which is 2
// to the 32nd, for a dword.
TEST_F(ScenarioParserTest, RefusesMalformedLinesSayingWhatWasExpected) {
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"run 7x",
         "expected \"until\" or a duration such as 7s, 250ms or 1.5s (units us, ms, s, min), "
         "found \"7x\""},
        {"run", "expected \"until\" or a duration"},
        {"run until idel", "expected \"idle\" or \"debug\", found \"idel\""},
        {"key press 4", "expected a hardware key index, 0 to 3, found \"4\""},
        {"key press 0 hodl 3s", "expected \"hold\" or the end of the line, found \"hodl\""},
        {"key press", "expected a hardware key index, 0 to 3 at the end of the line"},
        {R"(present 0x100 "A")",
         "expected \"nothing\" or a byte such as 0x03 or 3, found \"0x100\""},
        {R"(present 0x03 "ABC)", "the quoted text has no closing quote"},
        {R"(present 0x03 "\q")", "unknown escape \\q"},
        {"present 0x03 ABC",
         "expected \"from\" or a quoted text such as \"ABC123\\r\", found \"ABC\""},
        {"handheld pod half", "expected \"shielded\", \"nonshielded\" or \"none\", found \"half\""},
        {"handheld boot now", "unexpected \"now\" after the command"},
        {"handheld",
         "expected \"pod\", \"file\", \"delete\", \"registry\", \"boot\", \"start\", "
         "\"exit\", \"rotate\", \"kill\", \"power\" or \"reboot\" at the end of the line"},
        {"handheld rotate 45", "expected \"0\", \"90\", \"180\" or \"270\", found \"45\""},
        {"frobnicate 3",
         "unknown command \"frobnicate\"; commands begin with handheld, run, present"},
        {R"("quoted" first)", "unknown command \"quoted\""},
        {R"(expect registry "HKXX\a" b dword 1)", "\"HKXX\\a\" begins with no root"},
        {R"(expect registry HKCU\a b dword 0x100000000)", "expected a 32-bit number"},
        {R"(handheld file "" from x)", "in a path on the handheld such as"},
        {"engine fault nak", "expected \"always\" or a number at the end of the line"},
        {"engine fault lightning", "expected \"clear\", \"nak\", \"wrong-opcode\", \"silent\""},
    };
    for (const Case& c : cases) {
        const std::string error = refusal(c.line);
        // The wanted text may be just a part of the message, so a case can leave out a long list
        // or an ending.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.line << "\n  said: " << error << "\n  want: " << c.message;
    }
}

// Blank and comment lines give neither step nor error but still count, so the numbers match what
// an editor shows: the bad lines are 5 and 7. Parsing goes on past a bad line, lines may end in
// CRLF or LF, and the last one needs no line end.
TEST_F(ScenarioParserTest, AScriptGivesItsStepsAndEveryBadLineByNumber) {
    const ParsedScenario script = parser.parse(
        "# set-up\r\n"
        "handheld pod none\r\n"
        "\n"
        "   \t\n"
        "run 2x\n"
        "run 1s # then\n"
        "key up 9");
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].line, 2u);
    // The carriage return of the CRLF is not part of the source.
    EXPECT_EQ(script.steps[0].source, "handheld pod none");
    EXPECT_EQ(script.steps[1].line, 6u);
    EXPECT_EQ(script.steps[1].arguments[0].number, 1'000'000u);
    ASSERT_EQ(script.errors.size(), 2u);
    EXPECT_EQ(script.errors[0].line, 5u);
    EXPECT_EQ(script.errors[1].line, 7u);
}

TEST_F(ScenarioParserTest, TheBuiltInTourIsAWellFormedScript) {
    const ParsedScenario script = parser.parse(demoScript());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script.errors.empty())
        << script.errors.front().line << ": " << script.errors.front().message;
    EXPECT_FALSE(script.steps.empty());
}

TEST_F(ScenarioParserTest, EveryPatternOfTheTableIsWellFormed) {
    // A placeholder the reader does not know would refuse every line of its command.
    for (const ScenarioCommand& command : scenarioCommands()) {
        // Feeds the pattern to the parser as if it were a line. Its words match themselves, and
        // then a placeholder such as <key> is refused by its own reader with that reader's
        // message. The extra \x01 makes sure that a pattern of fixed words, such as "handheld
        // boot", is refused as well, which refusal() insists on.
        const std::string message = refusal(std::string(command.pattern) + " \x01");
        EXPECT_EQ(message.find("unknown placeholder"), std::string::npos) << command.pattern;
    }
}

}  // namespace
}  // namespace simulator
