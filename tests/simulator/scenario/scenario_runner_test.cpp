// The scenario runner on a fresh simulation: the transcript with the virtual time of each
// command, expectations that fail with what was expected and what was found, the script's end
// at the first failure, malformed scripts refused before anything runs, and host files read
// beside the script and saved to the output folder.
#include "simulator/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;

// Runs scripts from memory and keeps the transcript and the errors in two string streams for the
// checks. Each run() builds a new runner, so within a test only the files in the temporary folder
// carry over from one script to the next. Host files are read from that folder, and saved ones go
// to its "out" subfolder, which keeps the two apart.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    ScenarioRunnerTest() { fs::create_directories(folder / "out"); }

    // Gives the runner's result code. The name "t.scenario" is what the error lines begin with,
    // and the last argument is the folder in which the script's host files are looked up.
    int run(std::string_view script) {
        // Both streams are emptied first; otherwise a check could be met by text from an earlier
        // script of the same test.
        out.str("");
        errors.str("");
        ScenarioRunner runner(out, errors, folder / "out");
        return runner.runText(script, "t.scenario", folder);
    }

    void writeInput(const std::string& name, const std::string& bytes) {
        // Binary mode keeps bytes such as \r\n unchanged on every platform. The stream is a
        // temporary, so it is closed, and the bytes written, by the end of this statement.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    // A file that was not saved reads as an empty string, so compare with content that is not
    // empty.
    std::string readOutput(const std::string& name) {
        std::ifstream in(folder / "out" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Finds the text anywhere in the transcript, so it says nothing about the order of lines
    // unless the text itself spans them.
    bool transcriptHas(const std::string& text) const {
        return out.str().find(text) != std::string::npos;
    }

    // Has to stay above the folder, which is initialised from it; members are initialised in the
    // order they are declared.
    talvik::testing::TempFolder temp{"scenario"};
    fs::path folder = temp.path();
    std::ostringstream out;
    std::ostringstream errors;
};

// The stamp is the time at which a command starts, not ends: the second run begins at 0.250 and
// its 1.5 s bring the clock to 1.750. The expectation takes no virtual time, so the total stays at
// 1.750.
TEST_F(ScenarioRunnerTest, EchoesEachCommandAtTheVirtualTimeItBegan) {
    ASSERT_EQ(run("run 250ms\n"
                  "run 1.5s\n"
                  "expect typed \"\"\n"),
              kScenarioPassed)
        << errors.str();
    EXPECT_TRUE(transcriptHas("[   0.000] run 250ms\n")) << out.str();
    EXPECT_TRUE(transcriptHas("[   0.250] run 1.5s\n")) << out.str();
    EXPECT_TRUE(transcriptHas("[   1.750] expect typed \"\"\n")) << out.str();
    EXPECT_TRUE(transcriptHas("passed: 3 commands, 1.750 s of virtual time")) << out.str();
}

TEST_F(ScenarioRunnerTest, AFailedExpectationEndsTheScriptWithWhatWasExpectedAndFound) {
    struct Case {
        std::string script;
        std::string message;
    };
    // These scripts never boot the handheld, so the counts and texts found are zero, empty or
    // missing.
    const Case cases[] = {
        {"expect typed \"ABC123\\r\"", "expected typed \"ABC123\\r\", found \"\""},
        {"expect debug \"Wedge destroy\"",
         "expected a debug line holding \"Wedge destroy\", found none in 0 lines"},
        {"expect file \"\\Windows\\Nothing.cfg\" bytes 118",
         "expected \\Windows\\Nothing.cfg of 118 bytes, found no file (error 2)"},
        {"expect registry HKCU\\ControlPanel\\Keybd\\PressRelease CurrentScanKey dword 0",
         "expected HKCU\\ControlPanel\\Keybd\\PressRelease \"CurrentScanKey\" to be the double "
         "word 0, found no such value"},
        {"expect engine decodes 1", "expected 1 engine decodes, found 0"},
        {"expect message \"ERROR communicating with barcode\"",
         "expected a message box \"ERROR communicating with barcode\", found none"},
        {"expect key events 2", "expected 2 key events, found 0"},
    };
    for (const Case& c : cases) {
        // The added second command would be echoed if the script went on, which is what the check
        // for "run 1s" below relies on.
        EXPECT_EQ(run(c.script + "\nrun 1s\n"), kScenarioFailed) << c.script;
        EXPECT_TRUE(transcriptHas("FAILED: " + c.message)) << out.str();
        EXPECT_TRUE(transcriptHas("FAILED at line 1 after 0.000 s")) << out.str();
        EXPECT_FALSE(transcriptHas("run 1s")) << "the script goes no further";
        // The failure is also written to the error stream, with the script's name and line.
        EXPECT_NE(errors.str().find("t.scenario:1: "), std::string::npos) << errors.str();
    }
}

TEST_F(ScenarioRunnerTest, AMalformedScriptRunsNothingAndNamesEveryBadLine) {
    EXPECT_EQ(run("run 1s\n"
                  "run 7x\n"
                  "key press 9\n"),
              kScenarioMalformed);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(errors.str(),
              "t.scenario:2: expected \"until\" or a duration such as 7s, 250ms or 1.5s (units "
              "us, ms, s, min), found \"7x\"\n"
              "t.scenario:3: expected a hardware key index, 0 to 3, found \"9\"\n");
}

TEST_F(ScenarioRunnerTest, PutsHostFilesOnTheHandheldAndSavesItsFilesBack) {
    // The length is given because the bytes hold a null, which would end the string after one
    // byte. The \r\n and the 0xFF would show any translation of text on the way to the handheld
    // and back.
    writeInput("user.cfg", std::string("\x01\x00\xFF\r\n", 5));
    // The folder New is not made by an earlier command; putting the file there is enough. The
    // first expectation spells the path in other letter case and must still find the file. The
    // copy is saved before the delete, so copy.cfg also shows that the host's copy outlives the
    // handheld's file.
    ASSERT_EQ(run("handheld file \"\\Program Files\\Codewick\\New\\user.cfg\" from user.cfg\n"
                  "expect file \"\\program files\\codewick\\new\\USER.CFG\" bytes 5\n"
                  "expect file \"\\Program Files\\Codewick\\New\\user.cfg\" same as user.cfg\n"
                  "save file \"\\Program Files\\Codewick\\New\\user.cfg\" copy.cfg\n"
                  "handheld delete \"\\Program Files\\Codewick\\New\\user.cfg\"\n"
                  "expect no file \"\\Program Files\\Codewick\\New\\user.cfg\"\n"
                  "handheld registry HKLM\\Software\\Veltra\\Codewick StartMinimized dword 1\n"
                  "expect registry HKLM\\Software\\Veltra\\Codewick StartMinimized dword 1\n"
                  "save registry registry.txt\n"),
              kScenarioPassed)
        << out.str() << errors.str();
    EXPECT_EQ(readOutput("copy.cfg"), std::string("\x01\x00\xFF\r\n", 5));
    EXPECT_NE(readOutput("registry.txt").find("StartMinimized"), std::string::npos);
}

// A missing host file comes to light when its command runs, not when the script is parsed, so the
// result is a failure and not a malformed script.
TEST_F(ScenarioRunnerTest, AMissingHostFileFailsItsCommand) {
    EXPECT_EQ(run("handheld file \"\\Temp\\x\" from missing.bin\n"), kScenarioFailed);
    EXPECT_TRUE(transcriptHas("FAILED: cannot read the host file")) << out.str();
}

// A folder where a host file is named fails its command (or the run, for the script itself),
// as a missing file does.
TEST_F(ScenarioRunnerTest, AFolderNamedAsAHostFileFailsItsCommand) {
    fs::create_directories(folder / "data");
    // One command for each kind that reads a host file here: a file for the handheld, a barcode's
    // text and an expected text.
    const char* const commands[] = {
        "handheld file \"\\Temp\\x\" from data\n",
        "present 0x03 from data\n",
        "expect typed from data\n",
    };
    for (const char* command : commands) {
        EXPECT_EQ(run(command), kScenarioFailed) << command;
        EXPECT_TRUE(transcriptHas("FAILED: cannot read the host file " +
                                  (folder / "data").string()))
            << out.str();
    }
    // The script itself is the folder this time, so the test needs runFile() and a runner of its
    // own, as run() only takes text.
    ScenarioRunner runner(out, errors, folder / "out");
    // The last script of the loop left its message here, and the check below compares the whole
    // stream.
    errors.str("");
    // No command has started when the script cannot be read, hence malformed and not failed. The
    // message names the program, as there is no script line to point to.
    EXPECT_EQ(runner.runFile(folder / "data"), kScenarioMalformed);
    EXPECT_EQ(errors.str(), "talvik-sim: cannot read the host file " + (folder / "data").string() +
                                ": it is a folder\n");
}

// "handheld boot" and "handheld power on" are one command: each boots a handheld that has not
// booted yet or was switched off, and refuses one that is on and booted.
TEST_F(ScenarioRunnerTest, BootAndPowerOnBootWhateverWentBefore) {
    // The expected texts with two lines tie the result to its command: the echo comes first and
    // the indented line below it is what the command reports. In the last case "handheld start
    // codewick" has already brought the handheld up, so a boot after it is refused like a second
    // boot.
    const struct {
        std::string script;
        int result;
        std::string said;
    } cases[] = {
        {"handheld boot\n", kScenarioPassed, "started talvik-codewick"},
        {"handheld power on\n", kScenarioPassed, "started talvik-codewick"},
        {"handheld boot\nhandheld power off\nhandheld boot\n", kScenarioPassed,
         "[   0.000] handheld boot\n           started talvik-codewick (process 2)"},
        {"handheld power on\nhandheld power off\nhandheld power on\n", kScenarioPassed,
         "[   0.000] handheld power on\n           started talvik-codewick (process 2)"},
        {"handheld boot\nhandheld boot\n", kScenarioFailed, "FAILED: the handheld is on already"},
        {"handheld boot\nhandheld power on\n", kScenarioFailed,
         "FAILED: the handheld is on already"},
        {"handheld start codewick\nhandheld boot\n", kScenarioFailed,
         "FAILED: the handheld is on already"},
    };
    for (const auto& script : cases) {
        EXPECT_EQ(run(script.script), script.result) << out.str();
        EXPECT_TRUE(transcriptHas(script.said)) << script.script << out.str();
    }
}

// The first two scripts set the pod on a handheld that has not been booted, the third takes it out
// after a boot. The report must follow the change in each case.
TEST_F(ScenarioRunnerTest, ThePodGoesInAndOutAtAnyTime) {
    ASSERT_EQ(run("handheld pod none\nreport handheld\n"), kScenarioPassed) << out.str();
    EXPECT_TRUE(transcriptHas("barcode pod: none")) << out.str();
    ASSERT_EQ(run("handheld pod nonshielded\nreport handheld\n"), kScenarioPassed) << out.str();
    EXPECT_TRUE(transcriptHas("barcode pod: fitted, identification 0x21")) << out.str();
    ASSERT_EQ(run("handheld boot\nhandheld pod none\nreport handheld\n"), kScenarioPassed)
        << out.str();
    EXPECT_TRUE(transcriptHas("barcode pod: none")) << out.str();
}

// The card is there without a command to insert it, and 2147483648 bytes are 2 GiB. Files are
// listed below their folder, two spaces further in, so the spaces in the expected text matter.
TEST_F(ScenarioRunnerTest, TheHandheldsReportListsTheMemoryCardAndItsFiles) {
    writeInput("image.bin", std::string(1000, 'x'));
    ASSERT_EQ(run("handheld file \"\\Storage Card\\Update\\NFCNAND.bin\" from image.bin\n"
                  "report handheld\n"),
              kScenarioPassed)
        << out.str();
    EXPECT_TRUE(transcriptHas("memory card: present, folder \\Storage Card, 2147483648 bytes"))
        << out.str();
    EXPECT_TRUE(transcriptHas("card files:\n"
                              "                 Update\\\n"
                              "                   NFCNAND.bin  (1000 bytes)\n"))
        << out.str();
}

// Nothing has been booted, so no work is pending. The wait ends as soon as there is nothing left
// to run, which keeps a script from waiting forever for a line that cannot come.
TEST_F(ScenarioRunnerTest, WaitingForADebugLineThatNeverComesFails) {
    EXPECT_EQ(run("run until debug \"never written\"\n"), kScenarioFailed);
    EXPECT_TRUE(
        transcriptHas("FAILED: expected a debug line holding \"never written\", found "
                      "none before nothing left to run"))
        << out.str();
}

// A press without "hold" lasts 100 ms, and the command ends with the release. The second press
// therefore begins at 0.100, and its 3 s put the release at 3.100.
TEST_F(ScenarioRunnerTest, AKeyPressHoldsTheKeyAndSaysWhatItStarted) {
    ASSERT_EQ(run("key press 0\n"
                  "key press 1 hold 3s\n"
                  "run until idle\n"
                  "expect key events 0\n"),
              kScenarioPassed)
        << out.str();
    // Without Codewick the keys start the shell's applets.
    EXPECT_TRUE(transcriptHas("the shell started \\Windows\\Calendar.exe; released at 0.100"))
        << out.str();
    EXPECT_TRUE(transcriptHas("[   0.100] key press 1 hold 3s")) << out.str();
    EXPECT_TRUE(transcriptHas("released at 3.100")) << out.str();
}

// The parser takes any byte as a code type; whether the engine knows it is settled when the
// command runs. So 0x0D fails its command, and the script is not malformed.
TEST_F(ScenarioRunnerTest, PresentsBarcodesTheEngineKnowsAndRefusesOthers) {
    EXPECT_EQ(run("present 0x03 \"ABC123\"\npresent nothing\n"), kScenarioPassed) << out.str();
    EXPECT_TRUE(transcriptHas("in front of the engine: code type 0x03, 6 bytes")) << out.str();
    EXPECT_EQ(run("present 0x0D \"ABC\"\n"), kScenarioFailed);
    EXPECT_TRUE(transcriptHas("FAILED: the engine takes no barcode of code type 0x0D"))
        << out.str();
}

// The engine decodes a code type the handheld's table does not name: the Test page shows it as
// unknown.
TEST_F(ScenarioRunnerTest, ACodeTypeCodewickDoesNotNameShowsAsUnknown) {
    // The barcode is put in front of the engine early and stays there until the scan on the Test
    // page. Each click is followed by some virtual time, in which the handheld handles it before
    // the next command. The scanned text ends in a carriage return that the presented "HX-1" does
    // not have.
    ASSERT_EQ(run("handheld boot\n"
                  "run until idle\n"
                  "present 0xB7 \"HX-1\"\n"
                  "click 1051\n"
                  "run 1s\n"
                  "tab 1101 1\n"
                  "run 1s\n"
                  "click 1303\n"
                  "run 5s\n"
                  "expect text 1304 \"HX-1\\r\"\n"
                  "expect text 1305 \"Unknown\"\n"
                  "expect debug \"Unknown CodeType: 0x000000B7\"\n"),
              kScenarioPassed)
        << out.str();
}

// Keys reach the machine the screen commands act on: on the PC, the installer's dialog, which
// Escape ends.
TEST_F(ScenarioRunnerTest, EscapeOnThePcEndsTheInstaller) {
    ASSERT_EQ(run("pc start desktop\n"
                  "run 1s\n"
                  "click 1001\n"
                  "run 100ms\n"
                  "key escape\n"
                  "run 1s\n"
                  "report pc\n"),
              kScenarioPassed)
        << out.str();
    // The count of started processes matters as well: 0 running alone would also be true if the
    // installer had never come up.
    EXPECT_TRUE(transcriptHas("processes: 0 running, 1 started")) << out.str();
}

// The message box has to be answered before the script goes on, since it stands in front of the
// main window. After the turn back to 0 degrees the same click must open the sheet, which is shown
// by its control 1102 being there with an empty text.
TEST_F(ScenarioRunnerTest, RotatingTheHandheldTurnsCodewicksScreen) {
    // On a landscape screen the setup sheet asks for portrait first; back in portrait it opens.
    ASSERT_EQ(run("handheld boot\n"
                  "run until idle\n"
                  "handheld rotate 90\n"
                  "run 1s\n"
                  "click 1051\n"
                  "run 1s\n"
                  "expect message \"Barcode Setup must be veiwed in Portrait mode.  Rotate Screen?\"\n"
                  "answer cancel\n"
                  "handheld rotate 0\n"
                  "run 1s\n"
                  "click 1051\n"
                  "run 1s\n"
                  "expect text 1102 \"\"\n"),
              kScenarioPassed)
        << out.str();
    // This line comes from the first rotation; the transcript keeps it although the screen has
    // been turned back since.
    EXPECT_TRUE(transcriptHas("the screen stands at 90 degrees")) << out.str();
}

// "handheld exit codewick" presses the main window's button as a person does: it brings a
// minimised Codewick back first, and it cannot press through a message box in front.
TEST_F(ScenarioRunnerTest, ExitPressesPowerDownAndExitAsAPersonDoes) {
    // The registry value is set before the boot so that Codewick finds it when it starts. The
    // debug line from the main window's end shows that Codewick closed through its own window.
    ASSERT_EQ(run("handheld registry HKLM\\Software\\Veltra\\Codewick StartMinimized dword 1\n"
                  "handheld boot\n"
                  "run until idle\n"
                  "handheld exit codewick\n"
                  "run until idle\n"
                  "expect not running codewick\n"
                  "expect debug \"Main Dlg Destroy\"\n"),
              kScenarioPassed)
        << out.str();
    EXPECT_TRUE(transcriptHas("pressed \"Power Down Barcode and Exit\"")) << out.str();

    // On the landscape screen the click on 1051 brings up the message box, which this script
    // leaves unanswered. The exit button, control 1052, lies behind it and cannot be pressed.
    EXPECT_EQ(run("handheld boot\n"
                  "run until idle\n"
                  "handheld rotate 90\n"
                  "run 1s\n"
                  "click 1051\n"
                  "run 1s\n"
                  "handheld exit codewick\n"),
              kScenarioFailed)
        << out.str();
    EXPECT_TRUE(transcriptHas("FAILED: control 1052")) << out.str();
    // Without a boot there is no Codewick whose button could be pressed, so the command fails and
    // does not count as already done.
    EXPECT_EQ(run("handheld exit codewick\n"), kScenarioFailed);
    EXPECT_TRUE(transcriptHas("FAILED: no Codewick is running to ask")) << out.str();
}

}  // namespace
}  // namespace simulator
