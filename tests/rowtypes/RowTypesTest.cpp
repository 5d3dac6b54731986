// The one text form of an id, both ways, and the send state as the store keeps it.
#include "base/RowTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rowtypes;

namespace {

TEST(RowTypes, AnIdIsWrittenAsPlainDigits)
{
    const struct {
        RowId id;
        const char *text;
    } cases[] = {
        {0, "0"},
        {31, "31"},
        {40000, "40000"},                       // beyond 16 bits
        {4000000000.0, "4000000000"},           // beyond 32 bits
        {123456789012345.0, "123456789012345"}, // no exponent where 'g' would write one
        {kLargestId, "9007199254740992"},
        {-1, "-1"},                             // the "no entry" of the overlap checks
        {12.9, "12"},                           // the whole part, never rounded up
        {-0.5, "0"},                            // no "-0"
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IdText(c.id), QLatin1String(c.text)) << c.text;
}

TEST(RowTypes, TextReadsBackAsTheIdItWasWrittenFrom)
{
    for (RowId id : {0.0, 1.0, 7.0, 31.0, 40000.0, 4000000000.0, 999999999999999.0, 1e15, kLargestId - 1, kLargestId,
                     -1.0, -4000000000.0}) {
        const std::optional<RowId> back = IdFromText(IdText(id));
        ASSERT_TRUE(back.has_value()) << IdText(id).toStdString();
        EXPECT_EQ(*back, id) << IdText(id).toStdString();
    }
}

TEST(RowTypes, TextThatIsNoIdIsRefused)
{
    const struct {
        const char *text;
        std::optional<RowId> id;
    } cases[] = {
        {"40000", 40000},
        {"  17 ", 17},                 // a tag with blanks around it
        {"007", 7},
        {"-3", -3},
        {"-0", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"12.5", std::nullopt},        // no fraction
        {"12.0", std::nullopt},
        {"1e3", std::nullopt},         // no exponent
        {"+4", std::nullopt},
        {"4 2", std::nullopt},
        {"0x1F", std::nullopt},
        {"9007199254740993", std::nullopt},    // one above what a Double holds exactly
        {"99999999999999999", std::nullopt},   // seventeen digits
        {"isProj;12", std::nullopt},   // a whole tag is no id
    };
    for (const auto &c : cases)
        EXPECT_EQ(IdFromText(QLatin1String(c.text)), c.id) << "\"" << c.text << "\"";
}

TEST(RowTypes, TheStoredNumberOfASendStateIsKept)
{
    EXPECT_EQ(Stored(SendState::NotSent), 0);
    EXPECT_EQ(Stored(SendState::Accepted), 1);
    EXPECT_EQ(Stored(SendState::Resend), 2);
    EXPECT_EQ(Stored(SendState::Rejected), 3);
    for (int16_t n : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)}) {
        EXPECT_TRUE(IsKnown(SendStateFromStored(n)));
        EXPECT_EQ(Stored(SendStateFromStored(n)), n);
    }
    // A number the program never writes is written back as it was read.
    for (int16_t n : {int16_t(-1), int16_t(4), int16_t(7), int16_t(32767)}) {
        EXPECT_FALSE(IsKnown(SendStateFromStored(n))) << n;
        EXPECT_EQ(Stored(SendStateFromStored(n)), n);
    }
}

} // namespace
