// Amounts on their own (base/Amounts.h): what a text means in each locale's number form, how an
// amount is shown there, the one stored form, rounding half a cent away from zero, the limit of
// a thousand billion, and which texts of an earlier build have one reading only.
#include "base/Amounts.h"
#include "base/modMain.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

using namespace amounts;

namespace {

struct Place {
    QLocale::Language language;
    QLocale::Territory territory;
};
const Place kPoint[] = {{QLocale::English, QLocale::UnitedStates}, {QLocale::English, QLocale::UnitedKingdom}};
const Place kComma[] = {{QLocale::German, QLocale::Germany}, {QLocale::Greek, QLocale::Greece}, {QLocale::French, QLocale::France}};

class Amounts : public ::testing::Test {
protected:
    void TearDown() override { modMain::InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// What a reading gives, written as the stored form, or "!" for a text that is no number and
// "!big" for one at the limit or above.
QString Outcome(const Reading &r)
{
    if (r.problem == Problem::NotANumber || r.problem == Problem::Empty)
        return QStringLiteral("!");
    if (r.problem == Problem::TooLarge)
        return QStringLiteral("!big");
    return Stored(r.cents);
}

} // namespace

// Every text in the number form of a locale whose decimal separator is the point, and of one
// whose decimal separator is the comma (the program groups with the other character).
TEST_F(Amounts, TextsAreReadInTheRunsNumberForm)
{
    const struct {
        const char *text;
        const char *point;   // where the point is the decimal separator
        const char *comma;   // where the comma is
    } cases[] = {
        {"12", "12.00", "12.00"},
        {" 12.50 ", "12.50", "!"},                  // ".50" is no group of three
        {"12,50", "!", "12.50"},
        {"2.000", "2.00", "2000.00"},
        {"2,000", "2000.00", "2.00"},
        {"1,234.50", "1234.50", "!"},
        {"1.234,50", "!", "1234.50"},
        {"1,234,567.89", "1234567.89", "!"},
        {"1.234.567,89", "!", "1234567.89"},
        {".5", "0.50", "!"},
        {",5", "!", "0.50"},
        {"0,50", "!", "0.50"},
        {"-3.20", "-3.20", "!"},
        {"-3,20", "!", "-3.20"},
        {"1.2.3", "!", "!"},
        {"1,2,3", "!", "!"},
        {"12.", "!", "!"},
        {"12,", "!", "!"},
        {"1,23", "!", "1.23"},
        {"12,34,567", "!", "!"},
        {",123", "!", "0.12"},
        {"1234,567.00", "!", "!"},
        {"", "!", "!"},
        {"   ", "!", "!"},
        {"-", "!", "!"},
        {"- 3", "!", "!"},
        {"+3", "!", "!"},
        {"abc", "!", "!"},
        {"12a", "!", "!"},
        {"1e5", "!", "!"},
        {"1 234", "!", "!"},
        // In brackets, the accountants' way of writing a refund: negative.
        {"(3.20)", "-3.20", "!"},
        {"(3,20)", "!", "-3.20"},
        {" ( 1,234.5 ) ", "-1234.50", "!"},
        {"(1.234,50)", "!", "-1234.50"},
        {"(12)", "-12.00", "-12.00"},
        {"(.5)", "-0.50", "!"},
        {"(-3)", "!", "!"},
        {"-(3)", "!", "!"},
        {"((3))", "!", "!"},
        {"(3", "!", "!"},
        {"3)", "!", "!"},
        {"()", "!", "!"},
        {"(3)4", "!", "!"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString point = QString::fromUtf8(c.point), comma = QString::fromUtf8(c.comma);
        for (const Place &p : kPoint) {
            modMain::InitSeparators(QLocale(p.language, p.territory));
            EXPECT_EQ(Outcome(Read(text)), point) << "\"" << c.text << "\" in " << QLocale(p.language, p.territory).name().toStdString();
            // The calculator takes the same texts as numbers.
            EXPECT_EQ(Value(text).has_value(), Read(text).Ok()) << "\"" << c.text << "\"";
        }
        for (const Place &p : kComma) {
            modMain::InitSeparators(QLocale(p.language, p.territory));
            EXPECT_EQ(Outcome(Read(text)), comma) << "\"" << c.text << "\" in " << QLocale(p.language, p.territory).name().toStdString();
            // The calculator takes the same texts as numbers.
            EXPECT_EQ(Value(text).has_value(), Read(text).Ok()) << "\"" << c.text << "\"";
        }
    }
}

TEST_F(Amounts, AmountsAreShownWithTwoDecimalsGroupingAndALeadingZero)
{
    const struct {
        Cents cents;
        const char *point;
        const char *comma;
    } cases[] = {
        {0, "0.00", "0,00"},
        {50, "0.50", "0,50"},
        {5, "0.05", "0,05"},
        {1200, "12.00", "12,00"},
        {123450, "1,234.50", "1.234,50"},
        {123456789, "1,234,567.89", "1.234.567,89"},
        {-320, "-3.20", "-3,20"},
        {-50, "-0.50", "-0,50"},
        {99999999999999, "999,999,999,999.99", "999.999.999.999,99"},
    };
    for (const auto &c : cases) {
        for (const Place &p : kPoint) {
            modMain::InitSeparators(QLocale(p.language, p.territory));
            EXPECT_EQ(Show(c.cents), QString::fromUtf8(c.point));
        }
        for (const Place &p : kComma) {
            modMain::InitSeparators(QLocale(p.language, p.territory));
            EXPECT_EQ(Show(c.cents), QString::fromUtf8(c.comma));
        }
    }
}

// One stored form whatever the locale: what is shown in any locale is stored the same way, and
// shown again in the locale of a later run.
TEST_F(Amounts, TheStoredFormIsTheSameInEveryLocale)
{
    const struct {
        Place place;
        const char *shown;
        const char *stored;
    } cases[] = {
        {{QLocale::English, QLocale::UnitedStates}, "1,234.50", "1234.50"},
        {{QLocale::German, QLocale::Germany}, "1.234,50", "1234.50"},
        {{QLocale::Greek, QLocale::Greece}, "0,50", "0.50"},
        {{QLocale::French, QLocale::France}, "2.000", "2000.00"},
        {{QLocale::English, QLocale::UnitedStates}, "-7", "-7.00"},
        {{QLocale::German, QLocale::Germany}, "-0,001", "0.00"},
    };
    for (const auto &c : cases) {
        modMain::InitSeparators(QLocale(c.place.language, c.place.territory));
        EXPECT_EQ(StoredOf(QString::fromUtf8(c.shown)).value_or(QStringLiteral("<none>")), QString::fromUtf8(c.stored))
            << c.shown;
    }
    modMain::InitSeparators(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ShowStored(QStringLiteral("1234.50")), QStringLiteral("1.234,50"));
    modMain::InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ShowStored(QStringLiteral("1234.50")), QStringLiteral("1,234.50"));
    // A text that is not in the stored form is shown as it stands.
    EXPECT_EQ(ShowStored(QStringLiteral(" 1.234 ")), QStringLiteral("1.234"));
    EXPECT_FALSE(StoredOf(QStringLiteral("1.2.3")).has_value());

    // Only the stored form itself reads as one, and only it goes to the service.
    const struct {
        const char *text;
        bool stored;
    } forms[] = {
        {"1234.50", true}, {"0.50", true},    {"-3.20", true},   {"0.00", true},   {"999999999999.99", true},
        {"1,234.50", false}, {"1234.5", false}, {"7", false},    {".50", false},   {"00.50", false},
        {"-0.00", false},  {" 1.00", false},  {"1.00 ", false},  {"+1.00", false}, {"1.005", false},
        {"1234,50", false}, {"", false},      {"1000000000000.00", false},
    };
    for (const auto &f : forms) {
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(ReadStored(text).has_value(), f.stored) << "\"" << f.text << "\"";
        EXPECT_EQ(RequestAmount(text).has_value(), f.stored) << "\"" << f.text << "\"";
        if (f.stored) {
            EXPECT_EQ(*RequestAmount(text), text);
        }
    }
}

// Half a cent rounds away from zero in decimal, whatever the binary double would make of it.
TEST_F(Amounts, HalfACentRoundsUpInDecimal)
{
    const struct {
        const char *text;
        const char *stored;
    } texts[] = {
        {"1.005", "1.01"}, {"1.004999", "1.00"}, {"2.675", "2.68"}, {"0.125", "0.13"},
        {"-1.005", "-1.01"}, {"1.0049", "1.00"}, {"0.995", "1.00"}, {"8.345", "8.35"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(Outcome(Read(QString::fromUtf8(t.text), u'.', u',')), QString::fromUtf8(t.stored)) << t.text;
    const struct {
        double value;
        const char *stored;
    } values[] = {
        {1.005, "1.01"}, {2.675, "2.68"}, {0.1 + 0.2, "0.30"}, {-1.005, "-1.01"}, {1.0 / 3, "0.33"},
        {2.0 / 3, "0.67"}, {7.25 * 2, "14.50"}, {1e-9, "0.00"},
    };
    for (const auto &v : values)
        EXPECT_EQ(Outcome(FromDouble(v.value)), QString::fromUtf8(v.stored)) << v.value;
}

// The calculator's limit, a thousand billion, holds for every amount; nothing is cut to fit.
TEST_F(Amounts, AmountsFromTheLimitOnAreRefused)
{
    const struct {
        const char *text;
        const char *outcome;
    } cases[] = {
        {"999,999,999,999.99", "999999999999.99"},
        {"999999999999.994", "999999999999.99"},
        {"999999999999.995", "!big"},
        {"1,000,000,000,000", "!big"},
        {"1000000000000.00", "!big"},
        {"-1000000000000", "!big"},
        {"12345678901234567", "!big"},
        {"123456789012345678901234", "!big"},
        {"123456789012345678901234.50", "!big"},
        {"0000000000000001.00", "1.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Outcome(Read(QString::fromUtf8(c.text), u'.', u',')), QString::fromUtf8(c.outcome)) << c.text;
    EXPECT_EQ(Outcome(FromDouble(1e12)), QStringLiteral("!big"));
    EXPECT_EQ(Outcome(FromDouble(999999999999.995)), QStringLiteral("!big"));
    EXPECT_EQ(Outcome(FromDouble(-1e12)), QStringLiteral("!big"));
    EXPECT_EQ(Outcome(FromDouble(std::numeric_limits<double>::infinity())), QStringLiteral("!"));
    EXPECT_EQ(Outcome(FromDouble(std::numeric_limits<double>::quiet_NaN())), QStringLiteral("!"));
}

// An earlier build stored amounts in the number form of its own locale. A text is converted
// only where all its valid readings (the stored form, an English one, a comma-decimal one)
// give one amount; a text with two amounts, or none, cannot be read.
TEST_F(Amounts, AnEarlierBuildsTextIsReadOnlyWhereItHasOneReading)
{
    const struct {
        const char *text;
        const char *stored;   // "" when it cannot be read
        bool already;         // it is in the stored form
    } cases[] = {
        {"1234.50", "1234.50", true},
        {"0.50", "0.50", true},
        {"12.99", "12.99", true},    // the stored form (and English; ".99" is no group)
        {"1,240.00", "1240.00", false},
        {"1.240,00", "1240.00", false},
        {"12,99", "12.99", false},
        {"0,50", "0.50", false},
        {",50", "0.50", false},
        {".5", "0.50", false},
        {"7", "7.00", false},
        {"1234", "1234.00", false},
        {"-3,20", "-3.20", false},
        {" 12.50 ", "12.50", false},
        {"1,234,567.89", "1234567.89", false},
        {"1.234.567,89", "1234567.89", false},
        {"1.234.567", "1234567.00", false},
        {"1,234,567", "1234567.00", false},
        {"12.5", "12.50", false},
        {"1.2345", "1.23", false},
        {"1.234", "", false},        // 1.234 in English, 1234 with the decimal comma
        {"1,234", "", false},
        {"2.000", "", false},
        {"12,345", "", false},
        {"1.005", "", false},
        {"1.2.3", "", false},
        {"abc", "", false},
        {"", "", false},
        {"1000000000000.00", "", false},
        {"(3.20)", "", false},       // brackets are the person's writing, never a stored form
    };
    for (const auto &c : cases) {
        const EarlierForm form = ReadEarlierForm(QString::fromUtf8(c.text));
        const QString expected = QString::fromUtf8(c.stored);
        if (expected.isEmpty()) {
            EXPECT_EQ(form.kind, EarlierForm::Unreadable) << "\"" << c.text << "\"";
            continue;
        }
        EXPECT_EQ(form.kind, c.already ? EarlierForm::AlreadyStored : EarlierForm::Converted) << "\"" << c.text << "\"";
        EXPECT_EQ(form.stored, expected) << "\"" << c.text << "\"";
        // Once converted, a text stays as it is.
        EXPECT_EQ(ReadEarlierForm(form.stored).kind, EarlierForm::AlreadyStored) << "\"" << c.text << "\"";
    }
}

// Whole cents go to the shown form and back, and to the stored form and back, unchanged in the
// number form of every language the program has: the decimal separator is the point in English
// and the comma in Greek, French and German.
TEST_F(Amounts, CentsComeBackUnchangedInEveryLanguage)
{
    const Place places[] = {{QLocale::English, QLocale::UnitedStates}, {QLocale::Greek, QLocale::Greece},
                            {QLocale::French, QLocale::France}, {QLocale::German, QLocale::Germany}};
    const Cents cents[] = {0, 1, 5, 10, 99, 100, 101, 999, 1000, 123450, 100000, 123456789, -1, -50, -320, -123450,
                           kLimitCents - 1};
    for (const Place &p : places) {
        modMain::InitSeparators(QLocale(p.language, p.territory));
        const std::string where = QLocale(p.language, p.territory).name().toStdString();
        for (Cents c : cents) {
            const QString shown = Show(c);
            const Reading back = Read(shown);
            ASSERT_TRUE(back.Ok()) << where << " " << shown.toStdString();
            EXPECT_EQ(back.cents, c) << where << " " << shown.toStdString();
            EXPECT_EQ(ReadStored(Stored(c)), std::optional<Cents>(c)) << where << " " << c;
            EXPECT_EQ(StoredOf(shown), std::optional<QString>(Stored(c))) << where << " " << c;
        }
    }
}
