// Command bytes, angle counts and reply decoding, without any port.
#include "telescope/ScopeCommands.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

// Builds a byte array from integers so raw commands and replies can be written out, including
// bytes above 127, which are narrowed to char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// 5 h 34.5 min is 334.5 minutes of RA and +22° 0' is 1320 arcminutes; the command and reply tables
// below expect these as counts 0x3B77 (15223) and 0x0FA4 (4004).
const ScopeTarget kBetelgeuseish{5, 34.5, QStringLiteral("+"), 22, 0}; // counts 3B77, 0FA4

// One expected go-to command: lead is what goes out before the body, and only BIG has one here.
struct CommandCase
{
    const char* type;
    ScopeTarget target;
    QByteArray lead;
    QByteArray body;
};

TEST(ScopeCommands, GoToCommandOfEveryType)
{
    // The hex form shared by the GT-like types: "R", four hex digits of the RA count, a comma,
    // then four of the Dec count.
    const QByteArray hex = "R3B77,0FA4";
    // The other forms carry the same two counts. ULTIMA adds a CR. BIG sends "?" as its lead and
    // then raw bytes. OLDGT and TASCO follow each raw count with a zero byte.
    const CommandCase cases[] = {
        {"GT", kBetelgeuseish, {}, hex},
        {"I", kBetelgeuseish, {}, hex},
        {"GPS", kBetelgeuseish, {}, hex},
        {"CGE", kBetelgeuseish, {}, hex},
        {"ASC", kBetelgeuseish, {}, hex},
        {"LX200", kBetelgeuseish, {}, hex}, // unknown types speak GT
        {"", kBetelgeuseish, {}, hex},
        {"ULTIMA", kBetelgeuseish, {}, hex + '\r'},
        {"BIG", kBetelgeuseish, "?", bytes({82, 59, 119, 15, 164})},
        {"OLDGT", kBetelgeuseish, {}, bytes({82, 59, 119, 0, 15, 164, 0})},
        {"TASCO", kBetelgeuseish, {}, bytes({82, 59, 119, 0, 15, 164, 0})},
        {"GT", {0, 0, QStringLiteral("+"), 0, 0}, {}, "R0000,0000"},
        // Upper-case digits, each byte padded to two.
        {"GT", {12, 0, QStringLiteral("-"), 0, 0}, {}, "R7FFF,FFFF"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.type);
        // ASSERT_TRUE ends the whole test on the first type that builds no command, so later cases
        // are not checked against a missing value.
        const Result<ScopeCommand> command = goToCommand(QString::fromLatin1(c.type), c.target);
        ASSERT_TRUE(command.ok());
        EXPECT_EQ(command->lead, c.lead);
        EXPECT_EQ(command->body, c.body);
    }
}

// Expected counts for RA and Dec; nullopt means the target is out of range and the count function
// must return nothing.
struct CountCase
{
    const char* name;
    std::optional<quint16> ra;
    std::optional<quint16> dec;
    ScopeTarget target;
};

TEST(ScopeCommands, AngleCountsAtTheLimits)
{
    const QString plus = QStringLiteral("+");
    const QString minus = QStringLiteral("-");
    // Plus declinations count up from zero (+90 gives 16383), while minus ones count down from the
    // top of the turn (-0 gives 65535 and -90 gives 49151). RA reaches 65535 at exactly 24 h, and
    // past 24 h or below zero it has no count.
    const CountCase cases[] = {
        {"the example", 15223, 4004, {5, 34.5, plus, 22, 0}},
        {"12 h is just below half a turn", 32767, 0, {12, 0, plus, 0, 0}},
        {"24 h lands on the last count", 65535, 0, {24, 0, plus, 0, 0}},
        {"fractional hours count as they are", 0x4000 - 1, 0, {5.5, 30, plus, 0, 0}},
        {"-0 is the full turn", 0, 65535, {0, 0, minus, 0, 0}},
        {"-90", 0, 49151, {0, 0, minus, 90, 0}},
        {"+90", 0, 16383, {0, 0, plus, 90, 0}},
        {"a minus with negative degrees uses their size", 0, 49151, {0, 0, minus, -90, 0}},
        {"any other sign is +", 0, 16383, {0, 0, QStringLiteral("x"), 90, 0}},
        {"an empty sign is +", 0, 16383, {0, 0, QString(), 90, 0}},
        {"past 24 h", std::nullopt, 0, {24, 0.02, plus, 0, 0}},
        {"negative RA", std::nullopt, 0, {0, -1, plus, 0, 0}},
        {"negative Dec with +", 0, std::nullopt, {0, 0, plus, -5, 0}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ra = rightAscensionCount(c.target.RAHour, c.target.RAMinute);
        const auto dec = declinationCount(c.target.DecSign, c.target.DecDeg, c.target.DecMinute);
        // Presence is compared before the value, so an out-of-range case fails on presence instead
        // of comparing against an empty optional.
        EXPECT_EQ(ra.has_value(), c.ra.has_value());
        if (ra && c.ra) {
            EXPECT_EQ(ra->value, *c.ra);
        }
        EXPECT_EQ(dec.has_value(), c.dec.has_value());
        if (dec && c.dec) {
            EXPECT_EQ(dec->value, *c.dec);
        }
    }
}

// 24 h 0.02 min is past one turn, so every type, hex or raw, fails with InvalidArgument and the
// fixed description that ScopeLinkTest expects inside the user's error message.
TEST(ScopeCommands, TargetOutsideATurnBuildsNoCommand)
{
    for (const char* type : {"GT", "ULTIMA", "BIG", "OLDGT"}) {
        SCOPED_TRACE(type);
        const auto command =
            goToCommand(QString::fromLatin1(type), {24, 0.02, QStringLiteral("+"), 0, 0});
        ASSERT_FALSE(command.ok());
        EXPECT_EQ(command.error().number, AppError::InvalidArgument);
        EXPECT_EQ(command.error().description, "Invalid procedure call or argument");
    }
}

TEST(ScopeCommands, TargetFromTextsTakesLeadingNumbers)
{
    // Each text is read up to its first character that is not part of a number, and an empty text
    // reads as 0, as DecMinute shows.
    const ScopeTarget t = ScopeTarget::fromTexts("5", "34.5abc", "+", "12abc", "");
    EXPECT_EQ(t.RAHour, 5);
    EXPECT_EQ(t.RAMinute, 34.5);
    EXPECT_EQ(t.DecDeg, 12);
    EXPECT_EQ(t.DecMinute, 0);
    // The sign text is kept only when it is exactly "-"; anything else, here a text with quotes,
    // becomes "+".
    EXPECT_EQ(ScopeTarget::fromTexts("", "", "\"; QUIT", "", "").DecSign, "+");
    EXPECT_EQ(ScopeTarget::fromTexts("", "", "-", "", "").DecSign, "-");
}

TEST(ScopeCommands, PositionRequestOfEveryType)
{
    // The request is "E" for the hex types, including an unknown name. ULTIMA adds a CR, and BIG
    // has "?" as its lead.
    EXPECT_EQ(positionRequest("GT").body, "E");
    EXPECT_TRUE(positionRequest("GT").lead.isEmpty());
    EXPECT_EQ(positionRequest("UNKNOWN").body, "E");
    EXPECT_EQ(positionRequest("ULTIMA").body, "E\r");
    EXPECT_EQ(positionRequest("BIG").lead, "?");
    EXPECT_EQ(positionRequest("BIG").body, "E");
    EXPECT_EQ(positionRequest("TASCO").body, "E");
}

struct ReplyCase
{
    const char* name;
    const char* type;
    QByteArray reply;
    ShownPosition shown;
};

TEST(ScopeCommands, RepliesDecodeToShownPositions)
{
    const QString plus = QStringLiteral("+");
    const QString minus = QStringLiteral("-");
    // 0x3B77 decodes to about 334.49 minutes and 0x0FA4 to about 1319.68 arcmin, which
    // shownPosition rounds to 5 h 34.5 min and +22° 0'. Counts up to 0x8000 stay plus; F41C, above
    // half a turn, is shown as minus 16° 43'. BIG ignores its first byte, and OLDGT and TASCO skip
    // each padding byte.
    const ReplyCase cases[] = {
        {"minutes carry into the degree", "GT", "3B77,0FA4#", {5, 34.5, plus, 22, 0}},
        {"southern declination", "GT", "3B77,F41C#", {5, 34.5, minus, 16, 43}},
        {"last RA count rounds to 24 h, shown as 0", "GT", "FFFF,0000#", {0, 0, plus, 0, 0}},
        {"a quarter turn is the pole", "GT", "0000,4000#", {0, 0, plus, 90, 0}},
        {"half a turn is still +", "GT", "0000,8000#", {0, 0, plus, 180, 0}},
        {"lower-case hex", "CGE", "3b77,0fa4#", {5, 34.5, plus, 22, 0}},
        {"no terminator needed", "GT", "3B77,0FA4", {5, 34.5, plus, 22, 0}},
        {"ultima skips its first character", "ULTIMA", "E3B77,0FA4#", {5, 34.5, plus, 22, 0}},
        {"big raw bytes after its first",
         "BIG",
         bytes({'#', 59, 119, 15, 164, '#'}),
         {5, 34.5, plus, 22, 0}},
        {"raw bytes around a padding byte",
         "OLDGT",
         bytes({59, 119, 0, 15, 164, 0}),
         {5, 34.5, plus, 22, 0}},
        {"the same for tasco", "TASCO", bytes({59, 119, 0, 15, 164, 0}), {5, 34.5, plus, 22, 0}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto position = decodePositionReply(QString::fromLatin1(c.type), c.reply);
        ASSERT_TRUE(position.has_value());
        EXPECT_EQ(shownPosition(*position), c.shown);
    }
}

TEST(ScopeCommands, NoiseIsNotAPosition)
{
    // Replies that must yield no position: too short for the type, a character that is not hex, or
    // ULTIMA without the leading character it skips.
    const struct
    {
        const char* name;
        const char* type;
        QByteArray reply;
    } cases[] = {
        {"nothing", "GT", {}},
        {"short", "GT", "3B77,0FA"},
        {"not hex in RA", "GT", "3B7G,0FA4#"},
        {"not hex in Dec", "GT", "3B77,0F 4#"},
        {"garbage", "GT", "NO:SIGNAL#"},
        {"ultima needs ten", "ULTIMA", "E3B77,0FA"},
        {"ultima without its lead", "ULTIMA", "3B77,0FA4#"},
        {"big with four", "BIG", bytes({'#', 59, 119, 15})},
        {"oldgt with nothing", "OLDGT", {}},
        {"tasco with four", "TASCO", bytes({59, 119, 0, 15})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodePositionReply(QString::fromLatin1(c.type), c.reply).has_value());
    }
}

TEST(ScopeCommands, RawAndHexDecodingUseTheirOwnScales)
{
    // Hex replies use the exact 65536; raw ones divide by the telescopes'
    // factor, so the same count decodes to slightly different angles.
    const auto hex = decodePositionReply("GT", "3B77,0FA4#");
    // The same two counts as the hex reply, in the raw layout of OLDGT with padding bytes.
    const auto raw = decodePositionReply("OLDGT", bytes({59, 119, 0, 15, 164, 0}));
    ASSERT_TRUE(hex && raw);
    // 15223 × 1440 / 65536 is about 334.49 minutes, while the raw reply divides by kCountFactor
    // and 45 instead.
    EXPECT_NEAR(hex->raMinutes, 15223.0 * 1440 / 65536, 1e-9);
    EXPECT_NEAR(raw->raMinutes, 15223.0 / kCountFactor / 45, 1e-9);
    // 4004 × 21600 / 65536 is about 1319.68 arcmin; the raw reply uses kCountFactor and 3.
    EXPECT_NEAR(hex->decArcmin, 4004.0 * 21600 / 65536, 1e-9);
    EXPECT_NEAR(raw->decArcmin, 4004.0 / kCountFactor / 3, 1e-9);
}

} // namespace
} // namespace stelvane
