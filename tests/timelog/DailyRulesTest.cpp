// The daily log window's rules without the window: the running timer's conflict, when an entry
// may be sent, the send state of each reply class, which rows a send takes, and the editor's
// number and time texts.
#include "base/ServiceRequests.h"
#include "timelog/DailyRules.h"

#include <gtest/gtest.h>

using namespace dailyrules;
using modHttp::SendStateOf;

// Local short names for the send states; the accepted state is called Sent here.
constexpr SendState NotSent = SendState::NotSent;
constexpr SendState Sent = SendState::Accepted;
constexpr SendState Resend = SendState::Resend;
constexpr SendState Rejected = SendState::Rejected;

namespace {

// The running timer in the conflict cases began at 08:00 on day 20240301.
const QDateTime Start(QDate(2024, 3, 1), QTime(8, 0, 0));

TEST(DailyRules, RecordingConflictIsTheTimersTimeFromItsStartOn)
{
    // Times are seconds from the start of the given day, so 33 * h on 20240229 is 09:00 on
    // 20240301.
    const double h = 3600;
    struct Case {
        const char *what;
        bool running;
        QDateTime start;
        int32_t day;
        double from, to;
        bool conflict;
    } cases[] = {
        {"an instant after the start", true, Start, 20240301, 9 * h, 9 * h, true},
        {"the very second it started", true, Start, 20240301, 8 * h, 8 * h, true},
        {"an instant just before", true, Start, 20240301, 8 * h - 1, 8 * h - 1, false},
        {"the day before", true, Start, 20240229, 9 * h, 9 * h, false},
        {"no timer runs", false, Start, 20240301, 9 * h, 9 * h, false},
        {"no start known", true, QDateTime(), 20240301, 9 * h, 9 * h, false},
        {"a span ending at the start touches it", true, Start, 20240301, 7 * h, 8 * h, false},
        {"a span ending a second after the start", true, Start, 20240301, 7 * h, 8 * h + 1, true},
        {"a span starting after it", true, Start, 20240301, 10 * h, 11 * h, true},
        // The timer started on an earlier day still runs: the whole of today is its own.
        {"the day after the timer's start", true, Start, 20240302, 0, 0.5 * h, true},
        {"a span of the day before passing midnight into the timer", true, Start, 20240229, 23 * h, 33 * h, true},
        {"a span of the day before ending before the timer", true, Start, 20240229, 23 * h, 32 * h, false},
    };
    // Each case message names the situation, so a failure shows which one went wrong.
    for (const Case &c : cases)
        EXPECT_EQ(RecordingConflict(c.running, c.start, c.day, c.from, c.to), c.conflict) << c.what;
}

TEST(DailyRules, EntriesOfLaterDaysAndUnfinishedOnesAreNotSent)
{
    const QDateTime at0929(QDate(2024, 3, 1), QTime(9, 29, 59));
    const QDateTime at0930(QDate(2024, 3, 1), QTime(9, 30, 0));
    // An entry at 09:00 lasting 1800 s ends at 09:30:00. One second before that it is refused with
    // code 256; at that exact moment it may go.
    EXPECT_EQ(SendRefusal(20240301, 9 * 3600, 1800, at0929), std::optional<int16_t>(256));
    EXPECT_EQ(SendRefusal(20240301, 9 * 3600, 1800, at0930), std::nullopt);
    // A later day is refused even when its times are early.
    EXPECT_EQ(SendRefusal(20240302, 0, 60, at0930), std::optional<int16_t>(256));
    EXPECT_EQ(SendRefusal(20240229, 23 * 3600, 7200, at0930), std::nullopt) << "yesterday, whatever its times";
}

TEST(DailyRules, ReplyClassesGiveTheirSendStates)
{
    struct Case {
        QString reply;
        SendState state;
    } cases[] = {
        {QStringLiteral("<?xml version=\"1.0\" ?>\n<RESULT><ID>4</ID></RESULT>"), Sent},
        {QStringLiteral("<ERROR><CODE>0</CODE></ERROR>"), Sent},
        {QStringLiteral("<ERROR><CODE>5</CODE></ERROR>"), Rejected},
        {QStringLiteral("<ERROR><CODE>7</CODE></ERROR>"), Rejected},
        {QStringLiteral("<ERROR><CODE>4</CODE></ERROR>"), Resend},
        {QStringLiteral("<ERROR><CODE>12</CODE></ERROR>"), Rejected}, // the whole code
        {QString(), Resend},
        {QStringLiteral("<html><title>404 Not Found</title></html>"), Resend},
        {QStringLiteral("<html><title>500 Internal Server Error</title></html>"), Resend},
        {QStringLiteral("<!DOCTYPE html>\n<html><body>Welcome to the guest network</body></html>"), Resend},
        {QStringLiteral("Welcome"), Resend},
    };
    // The reply text is first turned into a numeric code by AddReplyCode, and that code then gives
    // the send state. So these cases check both steps together.
    for (const Case &c : cases)
        EXPECT_EQ(SendStateOf(modHttp::AddReplyCode(c.reply)), c.state) << c.reply.toStdString();
    // Bare codes around the edges: -1 and 100 mean send again, and 99 means rejected.
    EXPECT_EQ(SendStateOf(-1), Resend);
    EXPECT_EQ(SendStateOf(99), Rejected);
    EXPECT_EQ(SendStateOf(100), Resend);
}

TEST(DailyRules, RowsASendTakes)
{
    struct Case {
        RowFacts row;
        bool single, day;
    } cases[] = {
        {{4, NotSent, false}, true, true},
        {{4, Resend, false}, true, true},   // edited without a task: nothing to save
        {{4, Rejected, false}, true, true},
        {{4, Sent, false}, true, false},    // accepted already
        {{4, NotSent, true}, false, false}, // unsaved edits
        {{std::nullopt, std::nullopt, false}, false, false},  // free time or a new row
        {{std::nullopt, NotSent, false}, false, false},
    };
    for (const Case &c : cases) {
        // Absent fields print as -1, so a failure message identifies the case by id and state.
        const int id = c.row.id ? int(*c.row.id) : -1;
        const int chk = c.row.chk ? rowtypes::Stored(*c.row.chk) : -1;
        EXPECT_EQ(RowSendable(c.row), c.single) << id << "/" << chk;
        EXPECT_EQ(RowTakenByDaySend(c.row), c.day) << id << "/" << chk;
    }
}

TEST(DailyRules, EditorTexts)
{
    // Hours, minutes and seconds: 1 * 3600 + 2 * 60 + 5 = 3725.
    EXPECT_EQ(DurationOf("1", "2", "5"), std::optional<double>(3725));
    // Empty fields count as zero and a leading space is accepted, so " 30" minutes gives 1800
    // seconds.
    EXPECT_EQ(DurationOf("", " 30", ""), std::optional<double>(1800));
    // A field that is not a number, or a negative one, gives no duration at all.
    EXPECT_EQ(DurationOf("1", "x", "0"), std::nullopt);
    EXPECT_EQ(DurationOf("-1", "0", "0"), std::nullopt);
    // 09:05 gives 9 * 3600 + 5 * 60 = 32700 seconds. Hour 24 is out of range, and a dot is not
    // accepted as the separator.
    EXPECT_EQ(TimeOfDay("09:05"), std::optional<double>(9 * 3600 + 300));
    EXPECT_EQ(TimeOfDay("23:59:59"), std::optional<double>(86399));
    EXPECT_EQ(TimeOfDay("24:00"), std::nullopt);
    EXPECT_EQ(TimeOfDay("9.30"), std::nullopt);
    EXPECT_EQ(TimeOfDay(""), std::nullopt);
}

} // namespace
