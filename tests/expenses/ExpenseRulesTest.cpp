// The rules of the daily expenses on their own: the keys of the amount box in every locale,
// the field checks and their message, and the send state that each kind of reply gives.
// (Amounts themselves: tests/amounts; the day's total: tests/expenses/ExpenseDayModelTest; the
// looks of the rows: tests/dayeditor.)
#include "base/Amounts.h"
#include "base/modMain.h"
#include "expenses/ExpenseRules.h"
#include "ui/RowLook.h"
#include "store/modDBchr.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace expenserules;

namespace {

// Separators as the program takes them from the person's locale.
void UseLocale(QLocale::Language language, QLocale::Territory territory)
{
    modMain::InitSeparators(QLocale(language, territory));
}

class ExpenseRules : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(modMain::LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv")));
    }
    void SetUp() override
    {
        modMain::LangID = 0;
        UseLocale(QLocale::English, QLocale::UnitedStates);
    }
    void TearDown() override { UseLocale(QLocale::English, QLocale::UnitedStates); }
};

QString T(int16_t id)
{
    return modMain::GetLangString(id);
}

} // namespace

// The amount box lets both separators through as typed wherever the locale uses them, so that
// a group separator can be typed: "1.234,50" where the comma is the decimal separator.
TEST_F(ExpenseRules, BothSeparatorsPassAsTypedInEveryLocale)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *point;   // what a typed "." puts into the box
        const char *comma;   // what a typed "," puts into the box
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, ".", ","},
        {QLocale::German, QLocale::Germany, ".", ","},
        {QLocale::Greek, QLocale::Greece, ".", ","},
        {QLocale::French, QLocale::France, ".", ","},
        {QLocale::German, QLocale::Switzerland, ".", ","},
    };
    for (const auto &c : cases) {
        UseLocale(c.language, c.territory);
        const std::string where = QLocale(c.language, c.territory).name().toStdString();
        EXPECT_EQ(AmountKeyText(u'.').value_or(QStringLiteral("<dropped>")), QString::fromLatin1(c.point)) << where;
        EXPECT_EQ(AmountKeyText(u',').value_or(QStringLiteral("<dropped>")), QString::fromLatin1(c.comma)) << where;
        EXPECT_EQ(AmountKeyText(u'7').value_or(QStringLiteral("<dropped>")), QStringLiteral("7")) << where;
        // A minus passes: the amount check refuses a negative amount with its own message,
        // where dropping it would turn a refund into a charge without a word.
        EXPECT_EQ(AmountKeyText(u'-').value_or(QStringLiteral("<dropped>")), QStringLiteral("-")) << where;
        for (QChar dropped : {u'a', u';', u':', u' ', u'e', u'+'})
            EXPECT_FALSE(AmountKeyText(dropped).has_value()) << where << " " << QString(dropped).toStdString();
    }
}

// Every sign a person may type for a minus goes in as the one minus the amount is read with, and
// brackets pass (an amount in brackets is a negative one): the amount check then refuses it,
// where a dropped sign would turn a refund into a charge. Other characters stay dropped, and a
// text that comes in otherwise than as typed keys goes in as those keys would.
TEST_F(ExpenseRules, EverySignForMinusGoesInAsTheMinusAndBracketsPass)
{
    const char16_t minusSigns[] = {u'-', 0x2212, 0x2012, 0x2013, 0x2014, 0x2015, 0xFE63, 0xFF0D};
    const char16_t dropped[] = {0x2010, 0x00AD, u'+', u'[', u'{', u'a', u'e', u' ', 0x00A0, 0x202F, u'$', 0x20AC};
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *text;      // a text pasted or committed by an input method (UTF-8)
        const char *put;       // what goes into the box
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "\u2212(1 2a3.4)x", "-(123.4)"},
        {QLocale::Greek, QLocale::Greece, "(1.234,50 \u20ac)", "(1.234,50)"},
        {QLocale::French, QLocale::France, "\uff0d1\u202f234,50", "-1234,50"},
        {QLocale::German, QLocale::Germany, "\u20133,20", "-3,20"},
        // A decimal separator that is neither the point nor the comma: typed as itself, or from
        // the point.
        {QLocale::Arabic, QLocale::Egypt, "3.5", "3\u066b5"},
    };
    for (const auto &c : cases) {
        UseLocale(c.language, c.territory);
        const std::string where = QLocale(c.language, c.territory).name().toStdString();
        for (char16_t sign : minusSigns)
            EXPECT_EQ(AmountKeyText(QChar(sign)).value_or(QStringLiteral("<dropped>")), QStringLiteral("-"))
                << where << " U+" << std::hex << int(sign);
        for (QChar bracket : {u'(', u')'})
            EXPECT_EQ(AmountKeyText(bracket).value_or(QStringLiteral("<dropped>")), QString(bracket)) << where;
        for (char16_t other : dropped)
            EXPECT_FALSE(AmountKeyText(QChar(other)).has_value()) << where << " U+" << std::hex << int(other);
        const QString put = AmountText(QString::fromUtf8(c.text));
        EXPECT_EQ(put, QString::fromUtf8(c.put)) << where;
        // What went in goes in again unchanged.
        EXPECT_EQ(AmountText(put), put) << where;
        EXPECT_EQ(AmountText(modMain::DecimalSep), modMain::DecimalSep) << where;
    }
}

TEST_F(ExpenseRules, FieldChecksListWhatIsMissingFieldByField)
{
    const QString prompt = T(320);
    const QString crlf = QStringLiteral("\r\n");
    // The amount as the day's model hands it over: the box's text read in the run's number form.
    const auto A = [](const char *text) { return amounts::Read(QString::fromLatin1(text)); };
    const struct {
        ExpenseFields f;
        QString expected;
    } cases[] = {
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("12.00")}, QString()},
        // Payee and task missing and an amount made of letters.
        {{QString(), QString(), 0, A("abc")},
         QStringLiteral("- ") + T(355) + crlf + "- " + T(356) + crlf + "- " + T(308)},
        // Only the amount missing: the heading is followed by an empty line.
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 2, A("")}, crlf + QStringLiteral("- ") + T(303)},
        {{prompt, QStringLiteral("Alpha"), 1, A("1.00")}, QStringLiteral("- ") + T(355)},
        {{QStringLiteral("   "), QStringLiteral("Alpha"), 1, A("1.00")}, QStringLiteral("- ") + T(355)},
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), -1, A("0.00")},
         crlf + "- " + T(357) + crlf + "- " + T(358)},
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("-5.00")}, crlf + "- " + T(341)},
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("1.2.3")}, crlf + "- " + T(308)},
        // At the calculator's limit and above: said so, in its own words.
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("1,000,000,000,000")}, crlf + "- " + T(344)},
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("123456789012345678901234")},
         crlf + "- " + T(344)},
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("999,999,999,999.99")}, QString()},
        // An earlier build's amount that could not be read, still as it stood: no amount yet.
        {{QStringLiteral("Shop"), QStringLiteral("Alpha"), 0, A("1.234"), true}, crlf + "- " + T(308)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FieldProblems(c.f, prompt), c.expected) << c.expected.toStdString();
    // In every language each line is one form, "- " before the field or the fault.
    for (int16_t lang = 0; lang < 4; ++lang) {
        modMain::LangID = lang;
        for (const auto &c : cases)
            for (const QString &line : FieldProblems(c.f, T(320)).split(crlf, Qt::SkipEmptyParts))
                EXPECT_TRUE(line.startsWith(QStringLiteral("- ")) && !line.startsWith(QStringLiteral("-  ")))
                    << lang << ": " << line.toStdString();
    }
    modMain::LangID = 0;
    EXPECT_EQ(FieldProblemsMessage(crlf + "- " + T(303)), T(359) + crlf + crlf + "- " + T(303));
    EXPECT_FALSE(T(341).isEmpty());
    EXPECT_FALSE(T(344).isEmpty());
}

TEST_F(ExpenseRules, OnlyTheServicesOwnAcceptanceMarksARowSent)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\" ?>\n");
    const struct {
        QString reply;
        int16_t state;
    } cases[] = {
        {head + "<RESULT><ID>17</ID></RESULT>", 1},
        {QStringLiteral("<RESULT><ID>17</ID></RESULT>\n"), 1},
        {head + "<ERROR><CODE>3</CODE><MESSAGE>Bad request</MESSAGE></ERROR>", 2},
        {head + "<ERROR><CODE>4</CODE><MESSAGE>Locked</MESSAGE></ERROR>", 2},
        {head + "<ERROR><CODE>7</CODE><MESSAGE>No</MESSAGE></ERROR>", 3},
        {head + "<ERROR><CODE>10</CODE><MESSAGE>Bad expense</MESSAGE></ERROR>", 3},
        {head + "<ERROR><CODE>0</CODE><MESSAGE>?</MESSAGE></ERROR>", 1},   // code 0 is no error
        {head + "<ERROR><CODE>12</CODE><MESSAGE>?</MESSAGE></ERROR>", 3},  // the whole code
        {QString(), 2},   // no reply, a refused connection, a time-out
        {QStringLiteral("<html><head><title>404 Not Found</title></head></html>"), 2},
        {QStringLiteral("<html><head><title>500 Internal Server Error</title></head></html>"), 2},
        {QStringLiteral("<html><body>Welcome to the hotel network. Please sign in.</body></html>"), 2},
        {QStringLiteral("<!DOCTYPE html><title>Portal</title>"), 2},
        {QStringLiteral("OK"), 2},
        {head + "<RESULT><ID>17</ID></RES", 2},   // cut off on the way
        {QStringLiteral("#!~ 7f3a q\x01\x02 ;;;"), 2},
    };
    for (const auto &c : cases) {
        const rowtypes::SendState state = rowtypes::SendStateFromStored(c.state);
        EXPECT_EQ(modDBchr::ReadUploadReply(c.reply).state, state) << c.reply.toStdString();
        EXPECT_EQ(ui::SendStatusOf(state), c.state == 1 ? 290 : 291);
    }
}
