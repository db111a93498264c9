#include "core/geometry/CoordText.h"

#include <gtest/gtest.h>

using namespace kq;

TEST(ParseCoordTextTest, AcceptedTexts)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        { "106.3045", "106.3045" }, // already packed: kept as written
        { "26.50", "26.50" }, // trailing zero kept
        { "  106.3045 ", "106.3045" }, // trimmed
        { "106", "106" },
        { "106-30-45", "106.3045" },
        { "26-05-03", "26.0503" },
        { "26-5-3", "26.0503" }, // one-digit minutes and seconds are padded
        { "106-30-0", "106.30" },
        { "106-30", "106.30" },
        { "106-5", "106.05" },
        { "106 - 30 - 45", "106.3045" },
        { "106-59-59", "106.5959" },
        { "106-0-7", "106.0007" },
        { "106-000000000000000000059-0000000000000000000001", "106.5901" }, // zeros, not overflow
        { "180-00-00", "180.00" },
        { "180.5959", "180.5959" },
    };
    for (const auto& c : cases) {
        QString packed;
        QString error;
        EXPECT_TRUE(ParseCoordText(QString::fromUtf8(c.in), &packed, &error))
            << c.in << ": " << error.toStdString();
        EXPECT_EQ(packed.toStdString(), c.out) << c.in;
    }
}

TEST(ParseCoordTextTest, RefusedTexts)
{
    const char* cases[] = {
        "",
        "   ",
        "abc",
        "106.30.45", // not numbers
        "106-60-00",
        "106-30-60",
        "106-75", // minutes or seconds of 60 and more
        "106-30-45.5", // fractions of a second are not joined
        "-106.3",
        "106--30",
        "106-30-45-1",
        "x-30-45",
        "106-3a-45",
        "1e5",
        "106-99999999999-30", // values that do not fit are refused, never wrapped or zeroed
        "99999999999999999999-10-00",
        "106-30-4294967296",
        "106-0000000000000000000061-00",
        "181-00-00",
        "181.3045",
        "99999999999999999999.5",
    };
    for (const char* c : cases) {
        QString packed = QStringLiteral("unchanged");
        QString error;
        EXPECT_FALSE(ParseCoordText(QString::fromUtf8(c), &packed, &error))
            << c << " gave " << packed.toStdString();
        EXPECT_FALSE(error.isEmpty()) << c;
    }
}

TEST(ParseCoordTextTest, DecimalTextsAndShortestNumbers)
{
    double v = 0;
    EXPECT_TRUE(parseDecimalText("0.50", &v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_TRUE(parseDecimalText(".5"));
    EXPECT_TRUE(parseDecimalText("7."));
    EXPECT_TRUE(parseDecimalText("-12.5", &v));
    EXPECT_DOUBLE_EQ(v, -12.5);
    EXPECT_TRUE(parseDecimalText("+3"));
    for (const char* bad : { "", " 1", "1..2", "nan", "inf", "1e3", "1,5", "+", ".", "-.", "1-2", "１２",
             "1 ", "0x10", "1.2.3" })
        EXPECT_FALSE(parseDecimalText(QString::fromUtf8(bad))) << bad;

    EXPECT_EQ(shortestNumberText(10 + 5.5).toStdString(), "15.5");
    EXPECT_EQ(shortestNumberText(0.1 + 0.2).toStdString(), "0.3"); // 15 significant digits
    EXPECT_EQ(shortestNumberText(1.0).toStdString(), "1");
    EXPECT_EQ(shortestNumberText(-0.0).toStdString(), "0");
    EXPECT_EQ(shortestNumberText(106.3045).toStdString(), "106.3045");

    // The values agree with Qt's own conversions, including the last bit of long texts,
    // a leading "+", a trailing newline and texts too large for a double.
    for (const char* text :
        { "+3", "105.3045\n", "0.1", "35.123456789012345678901234567890", "9007199254740993" }) {
        ASSERT_TRUE(parseDecimalText(QString::fromLatin1(text), &v)) << text;
        EXPECT_EQ(v, QString::fromLatin1(text).trimmed().toDouble()) << text;
    }
    EXPECT_FALSE(parseDecimalText(QStringLiteral("1") + QString(400, QLatin1Char('0'))));
    // Fifteen significant digits as QString::number(v, 'g', 15) writes them, also for values
    // whose sixteenth digit is an exact tie, which the two round differently.
    for (const double d :
        { 433420148550146.5, -2289448067055065.0, 72930727663079.25, 1e15, 1e16, 123456789012345.0, 0.0001,
            0.00001, 1.5e-300, 1.7976931348623157e308, 35.123456789012345, -104.3958, 1.0 / 3 })
        EXPECT_EQ(shortestNumberText(d), QString::number(d, 'g', 15)) << d;
}
