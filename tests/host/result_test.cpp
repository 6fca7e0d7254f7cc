/*
 * Checks host::Result both with its default text error and with a numeric code as the error. Small
 * helper chains do the work: an inner function returns a value or fail(...), and an outer one with
 * another value type passes that failure on through failure(). The tests then look at what arrives
 * at the end of the chain.
 */
#include "host/result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace host {
namespace {

Result<int> half(int n) {
    if (n % 2 != 0) {
        return fail(std::to_string(n) + " is odd");
    }
    return n / 2;
}

// `out` is written only when both halvings succeed; on failure it keeps its old value.
Result<void> quarter(int n, int* out) {
    auto first = half(n);
    if (!first) {
        // A Result<int> is not a Result<void>, so only the failure is taken out and returned, with
        // its text unchanged.
        return first.failure();
    }
    auto second = half(*first);
    if (!second) {
        // Here the text gains context: 6 halves to 3, which fails, giving "half of 6: 3 is odd".
        return fail("half of " + std::to_string(n) + ": " + second.error());
    }
    *out = *second;
    return {};
}

TEST(ResultTest, HoldsAValueOrTheTextOfAFailure) {
    const auto good = half(8);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 4);
    const auto bad = half(7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "7 is odd");
}

TEST(ResultTest, FailuresPassOnThroughResultsOfOtherTypes) {
    int out = 0;
    EXPECT_TRUE(quarter(8, &out).ok());
    EXPECT_EQ(out, 2);
    const auto odd = quarter(7, &out);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error(), "7 is odd");
    const auto oddHalf = quarter(6, &out);
    ASSERT_FALSE(oddHalf);
    EXPECT_EQ(oddHalf.error(), "half of 6: 3 is odd");
}

TEST(ResultTest, AStringValueIsNoFailureAndAMoveOnlyValueMovesOut) {
    // Value and error are both text here; only fail() makes a failure, so a plain string, even an
    // empty one, is a success.
    const Result<std::string> text = "fine";
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "fine");
    const Result<std::string> empty = std::string();
    EXPECT_TRUE(empty);

    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    ASSERT_TRUE(owned);
    // The pointer cannot be copied, so value() is called on an rvalue to move it out.
    const std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 5);
}

// A result that carries a code, as the simulated system's managers return to a platform call.
constexpr std::uint32_t kNotFound = 2;

Result<const char*, std::uint32_t> lookUp(int key) {
    if (key != 1) {
        return fail(kNotFound);
    }
    return "one";
}

Result<void, std::uint32_t> check(int key) {
    auto found = lookUp(key);
    if (!found) {
        return found.failure();
    }
    return {};
}

TEST(ResultTest, ACodeFailurePassesOnWithItsCode) {
    const auto one = lookUp(1);
    ASSERT_TRUE(one);
    EXPECT_STREQ(*one, "one");
    const auto missing = check(3);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), kNotFound);
    EXPECT_TRUE(check(1));
}

// With the same type on both sides, success cannot be told from the number: 0 is a valid value and
// also a valid code.
TEST(ResultTest, ACodeOfZeroIsStillAFailureAndAValueOfZeroASuccess) {
    const Result<std::uint32_t, std::uint32_t> zero = 0u;
    ASSERT_TRUE(zero);
    EXPECT_EQ(*zero, 0u);
    const Result<std::uint32_t, std::uint32_t> failed = fail(std::uint32_t{0});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), 0u);
}

}  // namespace
}  // namespace host
