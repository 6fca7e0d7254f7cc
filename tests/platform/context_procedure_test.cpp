// Procedures made from member functions and typed-object functions reach the object they were
// registered with, with every argument and the result passed through unchanged.
#include "platform/context_procedure.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kernel.h"
#include "platform/windows.h"

namespace platform {
namespace {

struct Page {
    int id = 0;
    std::uint32_t lastMessage = 0;
    std::intptr_t procedure(Hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
        lastMessage = message;
        // Each input gets its own decimal place, so a wrong object or swapped arguments change the
        // result. The window handle is unnamed and has no part in it.
        return id * 1000 + static_cast<std::intptr_t>(wParam) * 10 + lParam;
    }
    std::uint32_t run() { return static_cast<std::uint32_t>(id); }
};

std::uint32_t twice(Page& page) {
    return 2 * page.run();
}

TEST(ContextProcedureTest, AMemberFunctionIsCalledOnItsContext) {
    Page first{1};
    Page second{2};
    const DialogProc procedure = onContext<&Page::procedure>;
    // 2 * 1000 + 3 * 10 + 5 = 2035; with wParam and lParam swapped it would be 2053. Calling on
    // the second page first shows that the context pointer picks the object.
    EXPECT_EQ(procedure(&second, Hwnd{4}, kWmCommand, 3, 5), 2035);
    EXPECT_EQ(second.lastMessage, kWmCommand);
    EXPECT_EQ(first.lastMessage, 0u);
    EXPECT_EQ(procedure(&first, Hwnd{4}, kWmInitDialog, 0, 0), 1000);
}

TEST(ContextProcedureTest, ThreadStartsFromMembersAndTypedFunctions) {
    Page page{21};
    const ThreadStart member = onContext<&Page::run>;
    // A free function works as well when its parameter is a reference to the object: 2 * 21 = 42.
    const ThreadStart function = onContext<&twice>;
    EXPECT_EQ(member(&page), 21u);
    EXPECT_EQ(function(&page), 42u);
}

TEST(ContextProcedureTest, BindPairsTheProcedureWithItsObject) {
    Page page{7};
    const WithContext<DialogProc> bound = bind<&Page::procedure>(&page);
    // The pair holds the caller's own pointer and no copy, so page must outlive it.
    EXPECT_EQ(bound.context, &page);
    EXPECT_EQ(bound.procedure(bound.context, Hwnd{4}, kWmNotify, 0, 1), 7001);
    EXPECT_EQ(page.lastMessage, kWmNotify);
}

}  // namespace
}  // namespace platform
