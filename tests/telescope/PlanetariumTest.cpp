// The MOVE command and its delivery to a planetarium command server.
#include "telescope/Planetarium.h"

#include "platform/PlanetariumLink.h"
#include "support/FakePlanetarium.h"
#include "support/RecordingMessenger.h"
#include "telescope/ScopeCommands.h"
#include "telescope/ScopeControl.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <limits>

namespace stelvane {
namespace {

using namespace std::chrono_literals;

// One row of the MOVE text table: RA hour and minute, Dec sign, degrees and minutes, and the exact
// command expected.
struct MoveCase
{
    const char* name;
    double raHour, raMinute;
    const char* sign;
    double decDeg, decMinute;
    const char* expected;
};

TEST(CDCMoveCommand, Text)
{
    // In the example, Dec 22° 1.6' rounds to 2' and RA 34.5 min rounds to 34 min, while 35.5
    // rounds to 36 (half to even). Seconds always print as 00.00, and the field of 5 passed below
    // prints as FOV:+5°00'00". For "north with negative degrees", -1° + 20/60° = -0.667°, which
    // prints as -0°40'.
    const MoveCase cases[] = {
        {"the example", 5, 34.5, "+", 22, 1.6, "MOVE RA:5h34m00.00s DEC:+22°2'00\" FOV:+5°00'00\""},
        {"half to even upwards", 5, 35.5, "+", 22, 0,
         "MOVE RA:5h36m00.00s DEC:+22°0'00\" FOV:+5°00'00\""},
        {"southern, no leading zeros", 3, 3, "-", 16, 43.4,
         "MOVE RA:3h3m00.00s DEC:-16°43'00\" FOV:+5°00'00\""},
        {"RA minutes carry into the hour", 5, 59.6, "+", 0, 0,
         "MOVE RA:6h0m00.00s DEC:+0°0'00\" FOV:+5°00'00\""},
        {"and 24 h is 0 h", 23, 59.6, "+", 0, 0, "MOVE RA:0h0m00.00s DEC:+0°0'00\" FOV:+5°00'00\""},
        {"Dec minutes carry into the degree", 0, 0, "-", 22, 59.7,
         "MOVE RA:0h0m00.00s DEC:-23°0'00\" FOV:+5°00'00\""},
        {"outside text in the sign is +", 0, 0, "\" FOV:+90 QUIT", 1, 0,
         "MOVE RA:0h0m00.00s DEC:+1°0'00\" FOV:+5°00'00\""},
        {"an empty sign is +", 0, 0, "", 1, 0, "MOVE RA:0h0m00.00s DEC:+1°0'00\" FOV:+5°00'00\""},
        {"south with negative degrees has one sign", 0, 0, "-", -1, 20,
         "MOVE RA:0h0m00.00s DEC:-1°20'00\" FOV:+5°00'00\""},
        {"north with negative degrees is south", 0, 0, "+", -1, 20,
         "MOVE RA:0h0m00.00s DEC:-0°40'00\" FOV:+5°00'00\""},
    };
    // SCOPED_TRACE adds the case name to any failure inside the loop.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The function only builds text here; no link is involved.
        EXPECT_EQ(CDCMoveCommand(c.raHour, c.raMinute, QString::fromUtf8(c.sign), c.decDeg,
                                 c.decMinute, 5),
                  QString::fromUtf8(c.expected));
    }
}

TEST(CDCMove, ServerReceivesTheCommandEachCall)
{
    test::FakePlanetarium server;
    // The link points at the fake server's port, so what CDCMove sends can be read back with
    // received().
    CdcTcpLink link(server.port());
    test::RecordingMessenger messages;

    // Both overloads are covered: separate parts here, and a ScopeTarget below.
    EXPECT_TRUE(CDCMove(5, 34.5, "+", 22, 1.6, 5, link, messages));
    EXPECT_TRUE(CDCMove(ScopeTarget{3, 3, "-", 16, 43.4}, 5, link, messages));
    // Waits up to 2 s for both lines to arrive before comparing, since delivery to the server is
    // asynchronous.
    ASSERT_TRUE(server.waitForLines(2, 2s));
    EXPECT_EQ(QString::fromUtf8(server.received()),
              QString::fromUtf8("MOVE RA:5h34m00.00s DEC:+22°2'00\" FOV:+5°00'00\"\r\n"
                                "MOVE RA:3h3m00.00s DEC:-16°43'00\" FOV:+5°00'00\"\r\n"));
    // Two calls give two connections, so each call connects on its own.
    EXPECT_EQ(server.connections(), 2);
    // A successful send shows no message box.
    EXPECT_TRUE(messages.messages.empty());
}

// A position that is not a finite number is refused before anything is
// sent, with the standard error box the exports refuse it with.
TEST(CDCMove, APositionThatIsNoFiniteNumberIsRefusedUnsent)
{
    // Infinity or NaN is placed in each of the four numeric parts in turn.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScopeTarget targets[] = {
        {0, 0, "+", -inf, 0}, {inf, 0, "+", 1, 0}, {5, nan, "-", 1, 0}, {5, 0, "-", 1, -inf}};
    test::FakePlanetarium server;
    CdcTcpLink link(server.port());
    for (const ScopeTarget& target : targets) {
        SCOPED_TRACE(testing::Message() << target.RAHour << " h " << target.RAMinute << " min "
                                        << target.DecDeg << " deg " << target.DecMinute << "'");
        test::RecordingMessenger messages;
        // The call is refused before any connection is made, with exactly one box per refused
        // target.
        EXPECT_FALSE(CDCMove(target, 5, link, messages));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Stelvane");
        EXPECT_EQ(messages.messages[0].text, "Overflow - 6");
        EXPECT_EQ(messages.messages[0].icon, Messenger::Icon::Critical);
    }
    // The list window and the hand control send what their panels show: a
    // panel shows such a value as "-inf", "inf" or "nan", never a number to
    // read as 0 and send as the equator.
    const SkyPosition panels[] = {
        {QStringLiteral("5"), QStringLiteral("35.3"), QStringLiteral("+"), QStringLiteral("-inf"),
         QStringLiteral("0")},
        {QStringLiteral(" inf "), QStringLiteral("35.3"), QStringLiteral("-"), QStringLiteral("5"),
         QStringLiteral("0")},
        {QStringLiteral("5"), QStringLiteral("nan"), QStringLiteral("-"), QStringLiteral("5"),
         QStringLiteral("0")},
    };
    // These targets come from panel texts through scopeTarget, so the texts "inf", "-inf" and
    // "nan" must be refused just like the numbers above.
    for (const SkyPosition& panel : panels) {
        SCOPED_TRACE(testing::Message() << panel.RAHour.toString().toStdString() << " h "
                                        << panel.RAMinute.toString().toStdString() << " min "
                                        << panel.DecDeg.toString().toStdString() << " deg");
        test::RecordingMessenger messages;
        EXPECT_FALSE(CDCMove(scopeTarget(panel), 5, link, messages));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Overflow - 6")});
    }
    // The next position that can be sent is all the planetarium ever got.
    test::RecordingMessenger messages;
    // After all the refusals, a valid target is sent on the same link.
    EXPECT_TRUE(CDCMove(5, 34.5, "+", 22, 1.6, 5, link, messages));
    ASSERT_TRUE(server.waitForLines(1, 2s));
    EXPECT_EQ(QString::fromUtf8(server.received()),
              QString::fromUtf8("MOVE RA:5h34m00.00s DEC:+22°2'00\" FOV:+5°00'00\"\r\n"));
    // A single connection proves that none of the refused calls ever connected.
    EXPECT_EQ(server.connections(), 1);
}

TEST(CDCMove, NoServerAsksToStartTheProgram)
{
    // A port that was just free: nothing listens there.
    quint16 port = 0;
    {
        // The probe listens on a free local port and closes when it goes out of scope, so nothing
        // listens on port when the link is made.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    CdcTcpLink link(port);
    test::RecordingMessenger messages;
    // A refused connection gives the "Start CDC" box titled Error and a false result.
    EXPECT_FALSE(CDCMove(5, 34.5, "+", 22, 1.6, 5, link, messages));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Error");
    EXPECT_EQ(messages.messages[0].text, "Start CDC before using this feature.");
}

} // namespace
} // namespace stelvane

namespace stelvane {
namespace {

// Only "OK!" is success: a refusal or silence is reported with what the
// server said, or that it said nothing, and the error's number.
TEST(CDCMove, OnlyAnOkAnswerIsSuccess)
{
    // Each case sets what the fake server answers (nullopt for silence), the expected result, and
    // the expected message (nullptr for none).
    const struct
    {
        const char* name;
        std::optional<QByteArray> answer;
        bool result;
        const char* message;
    } cases[] = {
        {"OK", QByteArray("OK!"), true, nullptr},
        {"refused", QByteArray("Failed! not found"), false,
         "Unable to communicate with CDC -\rFailed! not found - 228"},
        {"silent", std::nullopt, false,
         "Unable to communicate with CDC -\rNo answer within 2 seconds. - 228"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakePlanetarium server;
        // The answer is set before the link is made, so the server gives it to the first command.
        server.setAnswer(c.answer);
        CdcTcpLink link(server.port());
        test::RecordingMessenger messages;
        EXPECT_EQ(CDCMove(5, 34.5, "+", 22, 1.6, 5, link, messages), c.result);
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
            // The error text joins "Unable to communicate with CDC -", a carriage return, what the
            // server said (or that it said nothing within 2 seconds), and " - 228".
            EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
        // The degree signs go out in UTF-8.
        EXPECT_TRUE(server.received().contains("DEC:+22\xC2\xB0"));
    }
}

} // namespace
} // namespace stelvane
