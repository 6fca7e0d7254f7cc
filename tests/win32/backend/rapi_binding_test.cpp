// The remote API's binding on a library of the desktop's shapes: the outcome of a connection
// attempt, which the library writes into its own record when the attempt finishes, reaches the
// program's record before the program's event is set.
#include <gtest/gtest.h>

#include "win32/backend/rapi_binding.h"

namespace win32 {
namespace {

// A library whose attempt the test finishes by hand.
struct FakeLink {
    RAPIINIT* record = nullptr;
    HANDLE event = nullptr;
    int uninits = 0;
};
FakeLink g_link;

HRESULT WINAPI fakeInitEx(RAPIINIT* init) {
    if (init->cbSize != sizeof(RAPIINIT)) {
        return E_INVALIDARG;
    }
    g_link.record = init;
    g_link.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    init->heRapiInit = g_link.event;
    return S_OK;
}

HRESULT WINAPI fakeUninit() {
    ++g_link.uninits;
    return S_OK;
}

RapiFunctions fakeFunctions() {
    RapiFunctions functions;
    functions.initEx = &fakeInitEx;
    functions.uninit = &fakeUninit;
    return functions;
}

TEST(RapiBindingTest, TheAttemptsOutcomeReachesTheProgramsRecordBeforeItsEvent) {
    g_link = {};
    const RapiFunctions functions = fakeFunctions();
    RapiBinding binding(&functions);
    platform::rapi::RapiInit init{platform::rapi::kRapiInitSize, {}, 0};
    ASSERT_EQ(binding.CeRapiInitEx(&init), platform::rapi::kSOk);
    ASSERT_TRUE(init.initEvent.valid());
    const HANDLE programEvent = reinterpret_cast<HANDLE>(
        static_cast<std::intptr_t>(static_cast<std::int32_t>(init.initEvent.value)));
    EXPECT_EQ(WaitForSingleObject(programEvent, 0), WAIT_TIMEOUT);
    // The library finishes the attempt with a failure.
    g_link.record->hrRapiInit = E_FAIL;
    SetEvent(g_link.event);
    ASSERT_EQ(WaitForSingleObject(programEvent, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(init.initResult, static_cast<std::int32_t>(E_FAIL));
    EXPECT_EQ(binding.CeRapiUninit(), platform::rapi::kSOk);
    EXPECT_EQ(g_link.uninits, 1);
    CloseHandle(g_link.event);
}

TEST(RapiBindingTest, WithoutTheLibraryEveryCallFails) {
    RapiBinding binding(nullptr);
    platform::rapi::RapiInit init{platform::rapi::kRapiInitSize, {}, 0};
    EXPECT_EQ(binding.CeRapiInitEx(&init), platform::rapi::kEFail);
    EXPECT_FALSE(binding.CeCreateFile(u"\\x", 0, 0, nullptr, 0, 0, {}).valid());
    platform::RegKey key;
    EXPECT_EQ(binding.CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0, 0, &key),
              static_cast<std::uint32_t>(ERROR_NOT_READY));
    // A record of another size is refused before the library is asked.
    const RapiFunctions functions = fakeFunctions();
    RapiBinding bound(&functions);
    platform::rapi::RapiInit wrong{24, {}, 0};
    EXPECT_EQ(bound.CeRapiInitEx(&wrong), platform::rapi::kEFail);
}

}  // namespace
}  // namespace win32
