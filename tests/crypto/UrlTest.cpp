/*
 * Checks modHttp's URL encoding. URLEncode keeps only ASCII letters and digits, writes a space as
 * '+', and escapes everything else as %XX: one escape for a code up to 255, and the UTF-8 bytes
 * above that. EncodeUTF8 gives one character per UTF-8 byte, so that URLEncode then escapes the
 * bytes.
 */
#include "base/modHttp.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlEncode, KeepsOnlyAsciiLettersAndDigits)
{
    struct Case { QString text; QString encoded; };
    // For example 'é' (0xE9) stays a single escape, while 'α' (0x3B1) becomes its two UTF-8 bytes,
    // CE and B1.
    const Case cases[] = {
        {"", ""},
        {"abcXYZ0189", "abcXYZ0189"},
        {"a b", "a+b"},
        {"a&b=c", "a%26b%3Dc"},
        {",\n", "%2C%0A"},
        {"-_.~", "%2D%5F%2E%7E"},
        {QString(QChar(0)) + QChar(0x7F), "%00%7F"},
        {QStringLiteral("é"), "%E9"},                   // a single-byte code is one escape
        {QStringLiteral("α"), "%CE%B1"},                // beyond 255: the UTF-8 bytes
        {QStringLiteral("😀"), "%F0%9F%98%80"},          // a surrogate pair as one character
    };
    for (const Case &c : cases)
        EXPECT_EQ(modHttp::URLEncode(c.text), c.encoded) << c.text.toStdString();
    // After encoding, the shared table is ready and marks '.' as unsafe.
    EXPECT_TRUE(modHttp::URLCharsReady);
    EXPECT_TRUE(modHttp::URLSafeChars['z']);
    EXPECT_FALSE(modHttp::URLSafeChars['.']);
}

TEST(UrlEncode, EncodeUTF8GivesOneCharacterPerByte)
{
    EXPECT_EQ(modHttp::EncodeUTF8(""), "");
    EXPECT_EQ(modHttp::EncodeUTF8("abc"), "abc");
    const QString e = modHttp::EncodeUTF8(QStringLiteral("é"));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e.at(0).unicode(), 0xC3);
    EXPECT_EQ(e.at(1).unicode(), 0xA9);
    // Each character is at most 0xFF, so each one becomes one escape.
    EXPECT_EQ(modHttp::URLEncode(e), "%C3%A9");
    EXPECT_EQ(modHttp::URLEncode(modHttp::EncodeUTF8(QStringLiteral("Ωμέγα 1"))),
              "%CE%A9%CE%BC%CE%AD%CE%B3%CE%B1+1");
}

} // namespace
