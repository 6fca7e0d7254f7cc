// The baton between two host threads: a give is never lost, whichever of give and take comes
// first, and the taker may free the baton as soon as it holds it (a thread that runs to its
// end and is joined and freed while its giver is still returning from the hand-over).
#include <gtest/gtest.h>

#include <thread>

#include "sim/kernel/baton.h"

namespace sim::kernel {
namespace {

TEST(BatonTest, AGiveBeforeTheTakeIsKept) {
    Baton baton;
    baton.give();
    baton.take();  // returns at once
    SUCCEED();
}

TEST(BatonTest, TheTakerMayFreeTheBatonAsSoonAsItHasIt) {
    for (int round = 0; round < 500; ++round) {
        auto* baton = new Baton;
        bool taken = false;
        std::thread taker([baton, &taken] {
            baton->take();
            taken = true;
            delete baton;
        });
        // The giver's last touch of the baton is the give itself.
        baton->give();
        taker.join();
        ASSERT_TRUE(taken);
    }
}

}  // namespace
}  // namespace sim::kernel
