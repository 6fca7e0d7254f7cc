// A program finds its own resources, and those of a resource-only module it loads by name, as
// the platform finds them; what is missing says whether the type or only the name is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/results.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "tests/support/started_process.h"

namespace sim::machines {
namespace {

using Body = std::function<void(platform::System&)>;
// A program's entry is a plain function and can carry no captures, so the body of a test reaches
// runBody through this pointer. It points at a parameter of run() and is good only while run() is
// on the stack.
Body* gBody = nullptr;
std::uint32_t runBody(platform::System& system) {
    (*gBody)(system);
    return 0;
}

// Sets up one simulation with two programs that share runBody and differ only in having resources.
// The handheld has both of them installed and the PC only the one without, so whatever a test
// finds on the PC must come from a module it loaded.
class ResourcesServiceTest : public ::testing::Test {
protected:
    // The id given to add() is the same one that install() writes into the image file. That id is
    // what links a path on a machine to the entry and resources registered here.
    ResourcesServiceTest() {
        sim.programs().add({.id = "with-resources",
                            .entry = &runBody,
                            .resources = &ui::sample::kSampleResources});
        sim.programs().add({.id = "without-resources", .entry = &runBody});
        install(sim.handheld(), u"\\Windows\\With.exe", "with-resources");
        install(sim.handheld(), u"\\Windows\\Without.exe", "without-resources");
        install(sim.pc(), u"\\Program Files\\Desktop.exe", "without-resources");
        // In place of the installer's own English module, which the PC comes with.
        sim.pc().removeLibrary(languageModule_.name);
        sim.pc().addLibrary(languageModule_);
    }
    // A failed start makes run() return before it clears the pointer, which would then refer to a
    // body that is gone. Clearing it here keeps that from reaching the next test.
    ~ResourcesServiceTest() override { gBody = nullptr; }

    // The cast is unchecked: it holds only as long as a machine's files are a MemoryFileSystem.
    // Writing the image there directly needs no running process.
    static void install(Machine& machine, std::u16string_view path, std::string_view id) {
        static_cast<fs::MemoryFileSystem&>(machine.files()).writeFile(path, makeProgramImage(id));
    }

    // Runs a body inside a process of the given program, then lets the simulation go on until it
    // is idle, with five seconds to do so. The pointer has to be set before the start, since the
    // entry reads it. Results captured by reference can be checked once this returns. The
    // assertion ends only this helper, so a test goes on after a failed start.
    void run(Machine& machine, std::u16string_view path, Body body) {
        gBody = &body;
        ASSERT_NE(talvik::testing::started(machine.startProcess(path, u"")), nullptr);
        sim.runUntilIdle(kernel::seconds(5));
        gBody = nullptr;
    }

    Simulation sim;

private:
    // A module of texts and pictures only, as the PC's language modules are.
    LibraryImage languageModule_{u"OSStringENU.dll", {}, &ui::sample::kSampleResources};
};

// An ASSERT inside the body leaves only the body, which is enough to keep a null result from being
// dereferenced on the next line.
TEST_F(ResourcesServiceTest, OwnResourcesByIdAndName) {
    run(sim.handheld(), u"\\Windows\\With.exe", [](platform::System& system) {
        platform::Resources& r = system.resources();
        const platform::DialogTemplate* dialog = r.findDialog(platform::kOwnModule, IDD_SAMPLE);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->caption, u"Barcode Setup");
        EXPECT_EQ(r.findString(platform::kOwnModule, IDS_UPDATED), u"Settings Updated.");
        const platform::BitmapResource* bitmap = r.findBitmap(platform::kOwnModule, IDB_PALETTE);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->bitsPerPixel, 8);
        const platform::IconResource* icon = r.findIcon(platform::kOwnModule, IDI_KEY);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->images.size(), 2u);
        // The type is passed as a 16-bit number here, while the last lookup of this test gives
        // both type and name as text.
        const platform::CustomResource* layout =
            r.findResource(platform::kOwnModule, IDR_LAYOUT, std::uint16_t{RT_LAYOUT});
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->data.size(), 100u);
        // Names compare without regard to case, as the platform's do.
        EXPECT_NE(
            r.findResource(platform::kOwnModule, u"SampleData", platform::kResourceTypeRcData),
            nullptr);
        EXPECT_NE(r.findResource(platform::kOwnModule, u"notes", u"texts"), nullptr);
    });
}

// The buffer size counts the terminator. "Settings Updated." has 17 characters: a buffer of 100
// takes them all, one of 5 takes "Sett" and the terminator, and one of 1 takes the terminator
// alone. That last call copies 0 characters and still is no error, so only the last error tells it
// from a missing string. The id 70000 does not fit in 16 bits and must not be cut down to 4464.
TEST_F(ResourcesServiceTest, LoadStringCopiesCutAndTerminates) {
    struct Case {
        std::uint32_t id;
        int bufferSize;
        int copied;
        std::u16string text;
        std::uint32_t error;  // the last error after a call that copied nothing
    };
    const Case cases[] = {
        {IDS_UPDATED, 100, 17, u"Settings Updated.", 0},
        {IDS_UPDATED, 5, 4, u"Sett", 0},
        {IDS_UPDATED, 1, 0, u"", 0},
        {IDS_ACCENTED, 100, 11, u"Gr\u00FC\u00DFe \u2013 5 \u20AC", 0},
        {3, 100, 0, u"", platform::kErrorResourceNameNotFound},
        {70000, 100, 0, u"", platform::kErrorResourceNameNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " into " + std::to_string(c.bufferSize));
        // No case expects -1, so a body that never ran cannot pass for one that copied nothing.
        int copied = -1;
        std::u16string text;
        std::uint32_t error = 0;
        run(sim.handheld(), u"\\Windows\\With.exe", [&](platform::System& system) {
            char16_t buffer[100];
            // With no zero in the buffer beforehand, the terminator read below can only be one
            // that loadString wrote. The cases with a missing id expect empty text, so a failed
            // call has to terminate the buffer too.
            std::fill(std::begin(buffer), std::end(buffer), u'#');
            // Cleared so that an expected 0 means this very call left no error behind.
            system.kernel().setLastError(0);
            copied =
                system.resources().loadString(platform::kOwnModule, c.id, buffer, c.bufferSize);
            error = system.kernel().getLastError();
            text = buffer;  // up to the terminator, which must be there
        });
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(error, c.error);
    }
}

// Each case breaks one thing and expects its own error: the name, the type, the program's
// resources as a whole, the module handle or the buffer.
TEST_F(ResourcesServiceTest, MissingResourcesSayWhatIsMissing) {
    struct Case {
        const char* name;
        std::u16string_view program;
        std::function<bool(platform::Resources&)> find;  // true when found
        std::uint32_t error;
    };
    const Case cases[] = {
        {"no such dialog", u"\\Windows\\With.exe",
         [](platform::Resources& r) { return r.findDialog(platform::kOwnModule, 999) != nullptr; },
         platform::kErrorResourceNameNotFound},
        {"no resource of that type", u"\\Windows\\With.exe",
         [](platform::Resources& r) {
             // IDR_LAYOUT does exist under RT_LAYOUT, so only the type can be what is missing
             // here.
             return r.findResource(platform::kOwnModule, IDR_LAYOUT, std::uint16_t{2000}) !=
                    nullptr;
         },
         platform::kErrorResourceTypeNotFound},
        {"a program without resources", u"\\Windows\\Without.exe",
         [](platform::Resources& r) {
             return r.findBitmap(platform::kOwnModule, IDB_COLOUR) != nullptr;
         },
         platform::kErrorResourceDataNotFound},
        {"a module never loaded", u"\\Windows\\With.exe",
         [](platform::Resources& r) { return r.findIcon(platform::Module{3}, IDI_KEY) != nullptr; },
         platform::kErrorInvalidHandle},
        {"a buffer of nothing", u"\\Windows\\With.exe",
         [](platform::Resources& r) {
             // The size claims room for 10 characters, but there is no buffer to put them in. The
             // call is refused as a bad parameter and not as a missing string.
             return r.loadString(platform::kOwnModule, IDS_TITLE, nullptr, 10) != 0;
         },
         platform::kErrorInvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the wrong answer, so a body that never ran fails the test.
        bool found = true;
        std::uint32_t error = 0;
        run(sim.handheld(), c.program, [&](platform::System& system) {
            found = c.find(system.resources());
            // Read straight after the lookup, before another call can replace it.
            error = system.kernel().getLastError();
        });
        EXPECT_FALSE(found);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ResourcesServiceTest, LanguageModuleLoadedByName) {
    // Each of these results starts out different from what is expected at the end, so a body that
    // stops early cannot pass.
    std::u16string text;
    bool bitmapLoaded = false;
    bool afterFree = true;
    std::uint32_t afterFreeError = 0;
    bool codeLibrary = true;
    std::uint32_t codeLibraryError = 0;
    run(sim.pc(), u"\\Program Files\\Desktop.exe", [&](platform::System& system) {
        // The bare file name is enough, with no path: it is the name under which the fixture added
        // the module to the PC.
        const platform::Module module = system.libraries().loadLibrary(u"OSStringENU.dll");
        ASSERT_TRUE(module.valid());
        char16_t buffer[64];
        system.resources().loadString(module, IDS_QUOTED, buffer, 64);
        text = buffer;
        const platform::Hbitmap background = system.gdi().loadBitmap(module, IDB_COLOUR);
        bitmapLoaded = background.valid();
        system.gdi().deleteObject(background);
        // The module was loaded once, so this one call ends its use. The handle then counts as
        // invalid, which is another error than that of a valid module with nothing in it.
        system.libraries().freeLibrary(module);
        afterFree = system.resources().findString(module, IDS_QUOTED).size() > 0;
        // Kept now, because the library calls that follow may change the last error.
        afterFreeError = system.kernel().getLastError();
        // A library of functions only carries no resources.
        const platform::Module rapi = system.libraries().loadLibrary(platform::rapi::kLibraryName);
        ASSERT_TRUE(rapi.valid());
        // The handle is valid this time, so the error is the one a program without resources gets.
        codeLibrary = system.resources().findDialog(rapi, IDD_SAMPLE) != nullptr;
        codeLibraryError = system.kernel().getLastError();
    });
    EXPECT_EQ(text, u"Say \"yes\"\tthen wait");
    EXPECT_TRUE(bitmapLoaded);
    EXPECT_FALSE(afterFree);
    EXPECT_EQ(afterFreeError, platform::kErrorInvalidHandle);
    EXPECT_FALSE(codeLibrary);
    EXPECT_EQ(codeLibraryError, platform::kErrorResourceDataNotFound);
}

}  // namespace
}  // namespace sim::machines
