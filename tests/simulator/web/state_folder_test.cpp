// The handheld kept between runs of the interactive simulator: what one run saves, the next
// finds again, and what it deleted stays deleted.
#include "simulator/web/state_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/kit_simulation.h"
#include "platform/results.h"
#include "simulator/scenario/machine_files.h"
#include "tests/support/temp_folder.h"

namespace {

using simulator::web::StateFolder;

class StateFolderTest : public ::testing::Test {
protected:
    talvik::testing::TempFolder temp_{"state"};
    // Not made yet: the first save makes it.
    std::filesystem::path root_ = temp_ / "state";
};

TEST_F(StateFolderTest, NextRunFindsRegistryAndFiles) {
    const StateFolder state(root_);
    EXPECT_FALSE(state.holdsState());
    {
        kit::KitSimulation first;
        auto& handheld = first.handheld();
        ASSERT_TRUE(handheld.registry().setDword(sim::registry::RegistryRoot::kCurrentUser,
                                                 u"Software\\Kept", u"Value", 42));
        ASSERT_EQ(
            simulator::writeMachineFile(handheld.files(), u"\\My Documents\\note.txt", "kept"),
            platform::kErrorSuccess);
        ASSERT_EQ(handheld.files().remove(u"\\Program Files\\Codewick\\Codewick.exe"),
                  platform::kErrorSuccess);
        std::string error;
        ASSERT_TRUE(state.save(handheld, error)) << error;
    }
    ASSERT_TRUE(state.holdsState());
    kit::KitSimulation second;
    auto& handheld = second.handheld();
    std::string error;
    ASSERT_TRUE(state.load(handheld, error)) << error;
    EXPECT_EQ(handheld.registry().saveText().find("Kept") != std::string::npos, true);
    std::string bytes;
    EXPECT_EQ(simulator::readMachineFile(handheld.files(), u"\\My Documents\\note.txt", &bytes),
              platform::kErrorSuccess);
    EXPECT_EQ(bytes, "kept");
    EXPECT_NE(simulator::readMachineFile(handheld.files(),
                                         u"\\Program Files\\Codewick\\Codewick.exe", &bytes),
              platform::kErrorSuccess);
}

TEST_F(StateFolderTest, UnreadableRegistryIsRefused) {
    std::filesystem::create_directories(root_ / "handheld");
    std::ofstream(root_ / "handheld" / "registry.txt") << "no registry at all\n";
    const StateFolder state(root_);
    kit::KitSimulation simulation;
    std::string error;
    EXPECT_FALSE(state.load(simulation.handheld(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
