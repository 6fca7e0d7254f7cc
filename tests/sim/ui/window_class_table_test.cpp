// Window classes and their atoms: an atom is the class name's while any class of that name is
// registered, and free again after; a program's classes go when it ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "sim/ui/window_class_table.h"

namespace sim::ui {
namespace {

platform::LResult noProc(void*, platform::Hwnd, std::uint32_t, platform::WParam,
                         platform::LParam) {
    return 0;
}

std::u16string numbered(int n) {
    std::u16string name = u"C";
    for (const char c : std::to_string(n)) {
        name.push_back(static_cast<char16_t>(c));
    }
    return name;
}

class WindowClassTableTest : public ::testing::Test {
protected:
    std::uint16_t add(std::uint32_t process, const std::u16string& name) {
        return addTo(table, process, name);
    }
    // The class's atom, or 0 with the error in lastError.
    std::uint16_t addTo(WindowClassTable& to, std::uint32_t process, const std::u16string& name) {
        platform::WindowClass cls;
        cls.procedure = &noProc;
        cls.className = name.c_str();
        const auto atom = to.add(process, cls);
        lastError = atom ? 0 : atom.error();
        return atom ? *atom : 0;
    }

    WindowClassTable table{u"Dialog"};
    std::uint32_t lastError = 0;
};

TEST_F(WindowClassTableTest, AnUnregisteredClasssAtomIsGivenAgainLowestFirst) {
    const std::uint16_t a = add(1, u"Alpha");
    const std::uint16_t b = add(1, u"Beta");
    ASSERT_GE(a, 0xC000u);
    EXPECT_EQ(b, a + 1);
    ASSERT_TRUE(table.remove(1, u"ALPHA"));
    EXPECT_EQ(table.find(1, u"Alpha"), nullptr);
    EXPECT_EQ(add(1, u"Gamma"), a);
    EXPECT_EQ(add(1, u"Delta"), b + 1);
    EXPECT_FALSE(table.remove(1, u"Alpha"));
    EXPECT_EQ(table.remove(1, u"Alpha").error(), platform::kErrorClassDoesNotExist);
}

// Two programs' classes of one name share its atom, as the platform's atom table keeps one
// atom per name; it is free once neither has the class.
TEST_F(WindowClassTableTest, ClassesOfOneNameShareTheAtomUntilTheLastGoes) {
    const std::uint16_t first = add(1, u"Codewick");
    EXPECT_EQ(add(2, u"codewick"), first);
    EXPECT_EQ(table.atomCount(), 6u);  // five built-in classes without a template atom
    ASSERT_TRUE(table.remove(1, u"Codewick"));
    EXPECT_NE(add(3, u"Other"), first);  // still the second program's
    table.removeProcess(2);
    EXPECT_EQ(table.find(2, u"Codewick"), nullptr);
    EXPECT_EQ(add(4, u"Another"), first);
}

// A session registers and unregisters far more classes than there are atoms, as programs start
// again and again: none ever fails, and the atoms never wrap round into the built-in classes'.
TEST_F(WindowClassTableTest, MoreRegistrationsThanAtomsNeverRunOut) {
    const std::uint16_t first = add(1, u"Wedge");
    for (std::uint32_t i = 0; i < 2 * ClassAtoms::kCount; ++i) {
        add(2, u"Main");
        ASSERT_EQ(add(2, u"Picture"), first + 2) << i;
        if (i % 2 == 0) {
            ASSERT_TRUE(table.remove(2, u"Picture"));
            ASSERT_TRUE(table.remove(2, u"Main"));
        } else {
            table.removeProcess(2);
        }
    }
    EXPECT_EQ(table.atomCount(), 6u);
    EXPECT_EQ(table.findByAtom(platform::kClassAtomButton)->builtIn, BuiltIn::Button);
}

// Every atom taken (a table of 64 here): the next registration fails and leaves nothing; one
// freed is given again.
TEST_F(WindowClassTableTest, WithEveryAtomTakenRegistrationFailsUntilOneIsFree) {
    WindowClassTable small(u"Dialog", 64);
    const std::size_t builtIns = small.liveCount();
    const std::size_t builtInAtoms = small.atomCount();
    std::size_t registered = 0;
    std::uint16_t atom = 0;
    for (int i = 0; (atom = addTo(small, 1, numbered(i))) != 0; ++i) {
        ASSERT_GE(atom, 0xC000u);
        ++registered;
    }
    EXPECT_EQ(lastError, platform::kErrorNotEnoughMemory);
    EXPECT_EQ(builtInAtoms + registered, 64u);
    EXPECT_EQ(small.liveCount(), builtIns + registered);
    ASSERT_TRUE(small.remove(1, numbered(10)));
    EXPECT_EQ(addTo(small, 1, u"Last"), 0xC000u + builtInAtoms + 10u);
}

TEST_F(WindowClassTableTest, AnEndedProgramsClassesGoAndTheirRoomIsTakenAgain) {
    add(1, u"Main");
    add(1, u"Picture");
    add(2, u"Keep");
    const std::size_t slots = table.slotCount();
    table.removeProcess(1);
    EXPECT_EQ(table.find(1, u"Main"), nullptr);
    EXPECT_NE(table.find(2, u"Keep"), nullptr);
    add(3, u"Main");
    add(3, u"Picture");
    EXPECT_EQ(table.slotCount(), slots);
    // A built-in class stays whatever ends, and a program's own class hides it for that program.
    const std::uint16_t own = add(3, u"Button");
    EXPECT_GE(own, 0xC000u);
    EXPECT_EQ(table.find(3, u"Button")->atom, own);
    EXPECT_EQ(table.find(2, u"Button")->builtIn, BuiltIn::Button);
}

}  // namespace
}  // namespace sim::ui
