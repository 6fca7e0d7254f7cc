// A request's body as the API's handlers read it: each field of its type and range, or the
// sentence that names what is wrong with it; of several fields, the first that is wrong.
#include "simulator/web/request_body.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using simulator::web::firstFailure;
using simulator::web::RequestBody;

// Feeds literal JSON texts to RequestBody and compares the exact error sentences, so rewording a
// message there fails these tests. The reader tests get their body through parsed, which reports a
// failed parse with EXPECT and returns the body either way. A reader's result has two layers: a
// failure carries the sentence, while a success may still hold nullopt for an optional field that
// was not given.
RequestBody parsed(const std::string& text) {
    RequestBody body;
    const auto result = body.parse(text);
    EXPECT_TRUE(result) << text << ": " << result.error();
    return body;
}

TEST(RequestBodyTest, ParseTakesAnObjectOrNothing) {
    // The last text is nothing but blanks, which would be taken like the second one if it were
    // shorter, so its error can only come from the size.
    const struct {
        std::string text;
        const char* error;  // null: taken
    } cases[] = {
        {"", nullptr},
        {" \r\n", nullptr},
        {R"({"a":1})", nullptr},
        {"[1]", "the body must be a JSON object"},
        {R"({"a":)", "the body is no valid JSON"},
        {std::string(RequestBody::kMaxBytes + 1, ' '), "the body is larger than 65536 bytes"},
    };
    for (const auto& one : cases) {
        RequestBody body;
        const auto result = body.parse(one.text);
        if (one.error == nullptr) {
            EXPECT_TRUE(result) << one.text << ": " << result.error();
        } else {
            // ASSERT, because error() may be read only from a failed result.
            ASSERT_FALSE(result) << one.text;
            EXPECT_EQ(result.error(), one.error);
            // What a refused text held is not kept.
            EXPECT_EQ(body.json(), nlohmann::json::object());
        }
    }
}

TEST(RequestBodyTest, EachReaderGivesTheValueNothingOrWhatIsWrong) {
    const RequestBody body =
        parsed(R"({"n":7,"minus":-1,"big":70000,"text":"abc","flag":true,"gone":null,"real":1.5})");
    EXPECT_EQ(*body.readUnsigned("n", 1, 10, true), 7u);
    EXPECT_EQ(*body.readUnsigned("absent", 1, 10, false), std::nullopt);
    // A null field counts as absent: nullopt when optional here, "missing" when required below.
    EXPECT_EQ(*body.readUnsigned("gone", 1, 10, false), std::nullopt);
    EXPECT_EQ(*body.readBool("flag", true), true);
    // The limit is inclusive: three bytes pass a limit of 3 and fail the limit of 2 further down.
    EXPECT_EQ(*body.readString("text", 3, true), "abc");

    // A reader that wrongly succeeds gives an empty string, which then shows up as a plain
    // mismatch.
    const auto error = [](const auto& result) { return result ? std::string() : result.error(); };
    EXPECT_EQ(error(body.readUnsigned("absent", 1, 10, true)), "\"absent\" is missing");
    EXPECT_EQ(error(body.readUnsigned("gone", 1, 10, true)), "\"gone\" is missing");
    EXPECT_EQ(error(body.readUnsigned("minus", 0, 10, true)),
              "\"minus\" must be a whole number from 0 to 10");
    EXPECT_EQ(error(body.readUnsigned("real", 0, 10, true)),
              "\"real\" must be a whole number from 0 to 10");
    // A whole number out of range gets a sentence with the value in it; a negative or fractional
    // one is told what kind of number is wanted.
    EXPECT_EQ(error(body.readUnsigned("big", 0, 0xFFFF, true)),
              "\"big\" must be from 0 to 65535, not 70000");
    EXPECT_EQ(error(body.readBool("n", false)), "\"n\" must be true or false");
    EXPECT_EQ(error(body.readString("flag", 8, false)), "\"flag\" must be a string");
    EXPECT_EQ(error(body.readString("text", 2, false)), "\"text\" is longer than 2 bytes");
}

TEST(RequestBodyTest, FirstFailureIsTheFirstFieldThatIsWrong) {
    const RequestBody body = parsed(R"({"a":1,"b":"x","c":true})");
    EXPECT_FALSE(firstFailure(body.readUnsigned("a", 0, 9, true), body.readString("b", 1, true)));
    // "a" passes, then both "b" (a string) and "missing" fail; the order of the arguments decides
    // that "b" is reported.
    const auto failed = firstFailure(body.readUnsigned("a", 0, 9, true), body.readBool("b", true),
                                     body.readBool("missing", true));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error, "\"b\" must be true or false");
}

}  // namespace
