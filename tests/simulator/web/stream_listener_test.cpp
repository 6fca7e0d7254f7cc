// The event hub and one listener of the event stream: the hub's memory is bounded by bytes as
// well as by count, whatever the events carry; a listener opens with the note whole, and hears
// it again when events it needed left the hub before it read them, never an older change after
// a newer whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "simulator/web/event_hub.h"
#include "simulator/web/stream_listener.h"

namespace {

using simulator::web::EventHub;
using simulator::web::StreamListener;
using simulator::web::WebEvent;

TEST(EventHubTest, KeepsTheNewestEventsWithinItsBytesAndCount) {
    EventHub hub;
    const std::string large(64 * 1024, 'x');
    for (std::size_t i = 0; i < EventHub::kKept; ++i) {
        hub.publish("typed", large);
    }
    EXPECT_LE(hub.keptBytes(), EventHub::kKeptBytes);
    EXPECT_GT(hub.keptBytes(), EventHub::kKeptBytes - large.size() - 16);
    // Small events again: the count bounds them.
    for (std::size_t i = 0; i < 2 * EventHub::kKept; ++i) {
        hub.publish("wire", "{}");
    }
    EXPECT_EQ(hub.keptBytes(), EventHub::kKept * (4 + 2));
    // One event larger than the bound is kept all the same: the newest always is.
    hub.publish("typed", std::string(EventHub::kKeptBytes + 1, 'y'));
    std::uint64_t cursor = hub.newest() - 1;
    const auto newest = hub.next(cursor, 0);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->json.size(), EventHub::kKeptBytes + 1);
    EXPECT_EQ(hub.newest(), 3 * EventHub::kKept + 1);
}

// A hub of four events and a note whose opening says what it is and how new.
class StreamListenerTest : public ::testing::Test {
protected:
    StreamListener listener(std::uint64_t cursor = 0) {
        return StreamListener(hub_, [this] {
            ++openings_;
            return std::optional<WebEvent>(WebEvent{hub_.newest(), "typed", R"({"whole":1})"});
        }, cursor);
    }
    // What the listener sends in `calls` calls that do not wait.
    static std::string sent(StreamListener& listener, int calls) {
        std::string text;
        for (int i = 0; i < calls && listener.next(0); ++i) {
            text += listener.text();
        }
        return text;
    }

    EventHub hub_{4};
    int openings_ = 0;
};

TEST_F(StreamListenerTest, OpensWithTheWholeNoteThenTheEventsAfterIt) {
    hub_.publish("typed", R"({"old":1})");
    StreamListener one = listener(hub_.newest());
    EXPECT_EQ(sent(one, 1), "event: typed\ndata: {\"whole\":1}\n\n");
    hub_.publish("typed", R"({"new":2})");
    hub_.publish("wire", R"({"line":3})");
    EXPECT_EQ(sent(one, 2),
              "id: 2\nevent: typed\ndata: {\"new\":2}\n\n"
              "id: 3\nevent: wire\ndata: {\"line\":3}\n\n");
    EXPECT_TRUE(one.next(0));
    EXPECT_EQ(one.text(), ": waiting\n\n");
    hub_.close();
    EXPECT_FALSE(one.next(0));
}

// A listener coming back from event 1 hears the kept events after it again, but no change that
// the whole note it opened with already holds.
TEST_F(StreamListenerTest, ChangesOlderThanTheOpeningAreLeftOut) {
    hub_.publish("typed", R"({"a":1})");
    hub_.publish("wire", R"({"b":2})");
    hub_.publish("typed", R"({"c":3})");
    StreamListener back = listener(1);
    EXPECT_EQ(sent(back, 1), "event: typed\ndata: {\"whole\":1}\n\n");
    hub_.publish("typed", R"({"d":4})");
    EXPECT_EQ(sent(back, 3),
              "id: 2\nevent: wire\ndata: {\"b\":2}\n\n"
              "id: 4\nevent: typed\ndata: {\"d\":4}\n\n");
    EXPECT_EQ(openings_, 1);
}

// The hub keeps four: a listener that falls six behind missed changes, and hears the whole
// note again before it goes on.
TEST_F(StreamListenerTest, AListenerThatFellBehindHearsTheWholeNoteAgain) {
    StreamListener slow = listener(hub_.newest());
    sent(slow, 1);
    for (int i = 1; i <= 6; ++i) {
        hub_.publish("typed", "{\"n\":" + std::to_string(i) + "}");
    }
    ASSERT_TRUE(slow.next(0));
    // The opening covers everything up to 6; the kept changes 3 to 6 are older than it.
    EXPECT_EQ(slow.text(), "event: typed\ndata: {\"whole\":1}\n\n");
    EXPECT_EQ(openings_, 2);
    hub_.publish("typed", R"({"n":7})");
    EXPECT_EQ(sent(slow, 4), "id: 7\nevent: typed\ndata: {\"n\":7}\n\n");
}

}  // namespace
