// GoTo and read-back through a real serial device: the program opens the
// slave side of a pseudo-terminal on which the telescope simulator answers.
#include "platform/HandControlLink.h"
#include "platform/SerialLink.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"
#include "telescope/ScopeControl.h"

#include <QLocale>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using namespace std::chrono_literals;
using test::RecordingMessenger;
using test::TelescopeSimulator;

// The prefix of every error from a refused GoTo or a failed port open; the cause follows the CR,
// as TargetPastOneTurnSendsNothing checks.
const QString kScopeFailure = QStringLiteral("Unable to communicate with the scope -\r");
// Shown alone, with no cause, when a read-back gets no usable reply.
const QString kNoReply = QStringLiteral("Unable to communicate with the scope");
// Shown under the title "Reminder" after a GoTo sent to OLDGT or TASCO, and never after a GoTo
// that was refused.
const QString kReminder = QStringLiteral("After the slew is complete, you must press an arrow "
                                         "button on the hand control\rbefore the next GoTo to "
                                         "prevent hand control lockup.");

// Integers are narrowed to chars so raw bytes above 127 can be written out.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// hcAnywhere as a connected program that answers every command the same.
class ConnectedHandControl final : public HandControlLink
{
public:
    bool IsConnected() override { return true; }
    QString Send(const QString& cmd) override
    {
        // Records each command text in order, so tests can check what went through the hand
        // control and that nothing did for refused types.
        sent << cmd;
        return reply;
    }
    QStringList sent;
    QString reply;
};

// The number of bytes a GoTo of this type puts on the wire, lead plus body, taken from a zero
// target. The round-trip test waits for exactly that many. The result is used unchecked, since a
// zero target builds a command for every type (R0000,0000 in the command tests).
qsizetype goToLength(const QString& type)
{
    const auto command = goToCommand(type, {});
    return command->lead.size() + command->body.size();
}

class ScopeLink : public ::testing::Test
{
protected:
    // Every test starts with the setup pointed at the simulator's pseudo-terminal. Tests that need
    // a missing or refused port replace CommPort themselves.
    ScopeLink()
    {
        setup.CommPort = sim.devicePath();
        // The simulator answers at once; a short wait keeps the suite quick.
        links.replyWait = 300ms;
    }

    // Sets the type in both the settings and the simulator, so the simulator answers in the
    // protocol the program speaks. Setting only one would make its replies undecodable.
    void useType(const char* type)
    {
        setup.ScopeType = QString::fromLatin1(type);
        sim.setScopeType(setup.ScopeType);
    }

    // Owns the pseudo-terminal; its device path is the port the program opens, and it records
    // every byte that arrives.
    TelescopeSimulator sim;
    // The real serial link under test; tests check it is closed again after each call.
    QtSerialLink port;
    // The hand control used unless a test builds its own links, so the "HCD" route has nothing to
    // talk to.
    UnavailableHandControl noHandControl;
    // Bundles the port and hand control with the reply wait and pause hook; tests replace
    // links.pause to observe or skip the waits.
    ScopeLinks links{port, noHandControl};
    SetupSettings setup;
    // Collects each message the code would show, with its title and text.
    RecordingMessenger messages;
};

// wire is the exact byte sequence expected on the device; reminder says whether the arrow-button
// reminder must follow.
struct WireCase
{
    const char* type;
    QByteArray wire;
    bool reminder;
};

TEST_F(ScopeLink, GoToWritesEachTypesBytesToTheDevice)
{
    const WireCase cases[] = {
        {"GT", "R3B77,0FA4", false},
        {"I", "R3B77,0FA4", false},
        {"GPS", "R3B77,0FA4", false},
        {"CGE", "R3B77,0FA4", false},
        {"ASC", "R3B77,0FA4", false},
        {"NEWMOUNT", "R3B77,0FA4", false},
        {"ULTIMA", "R3B77,0FA4\r", false},
        {"BIG", bytes({'?', 82, 59, 119, 15, 164}), false},
        {"OLDGT", bytes({82, 59, 119, 0, 15, 164, 0}), true},
        {"TASCO", bytes({82, 59, 119, 0, 15, 164, 0}), true},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.type);
        useType(c.type);
        // Received bytes and messages are cleared on each pass, so each case sees only its own
        // GoTo.
        sim.clearReceived();
        messages.messages.clear();

        EXPECT_TRUE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, links));
        // Waits up to 2 s for as many bytes as expected before comparing, so a comparison never
        // runs on a partly received command.
        ASSERT_TRUE(sim.waitForReceived(c.wire.size(), 2s));
        EXPECT_EQ(sim.receivedBytes(), c.wire);
        // The port is closed again after every GoTo, whatever the type.
        EXPECT_FALSE(port.isOpen());
        if (c.reminder) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, "Reminder");
            EXPECT_EQ(messages.messages[0].text, kReminder);
        } else {
            EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
        }
    }
}

TEST_F(ScopeLink, BigWaitsBeforeItsGoToBytes)
{
    useType("BIG");
    // The order is checked where it happens: when the pause begins, the "?"
    // has reached the telescope and nothing else has. Arrival times alone
    // would make the test depend on how busy the machine is.
    std::vector<double> pauses;
    QByteArray arrivedBeforePause;
    // The hook records each pause length. On the first pause, it waits for one byte and snapshots
    // what has arrived, then still pauses for real through plainPause.
    links.pause = [&](double ms) {
        pauses.push_back(ms);
        if (pauses.size() == 1) {
            sim.waitForReceived(1, 2s);
            arrivedBeforePause = sim.receivedBytes();
        }
        plainPause(ms);
    };
    ASSERT_TRUE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, links));
    ASSERT_TRUE(sim.waitForReceived(6, 2s));
    ASSERT_FALSE(pauses.empty());
    // BIG pauses 250 ms after its "?" and before the go-to bytes.
    EXPECT_EQ(pauses[0], 250);
    EXPECT_EQ(arrivedBeforePause, QByteArray("?"));
    const auto received = sim.received();
    EXPECT_EQ(received[0].byte, '?');
    EXPECT_EQ(received[1].byte, 'R');
}

TEST_F(ScopeLink, TargetPastOneTurnSendsNothing)
{
    // One hex type and one raw type, both refused before the port is touched.
    for (const char* type : {"GT", "OLDGT"}) {
        SCOPED_TRACE(type);
        useType(type);
        messages.messages.clear();
        EXPECT_FALSE(ScopeGoTo({24, 0.02, "+", 0, 0}, setup, messages, links));
        ASSERT_EQ(messages.messages.size(), 1u); // no reminder for a GoTo that never went
        EXPECT_EQ(messages.messages[0].title, "Error");
        // The text is the failure prefix followed by goToCommand's InvalidArgument description.
        EXPECT_EQ(messages.messages[0].text, kScopeFailure + "Invalid procedure call or argument");
    }
    // A GoTo that does go out afterwards is the only thing on the line.
    useType("GT");
    ASSERT_TRUE(ScopeGoTo({0, 0, "+", 0, 0}, setup, messages, links));
    ASSERT_TRUE(sim.waitForReceived(10, 2s));
    // Only this command's 10 bytes arrive, which shows that neither refused GoTo wrote anything.
    EXPECT_EQ(sim.receivedBytes(), "R0000,0000");
}

TEST_F(ScopeLink, ReadBackShowsThePositionOfEachType)
{
    for (const char* type : {"GT", "ULTIMA", "BIG", "OLDGT", "TASCO"}) {
        SCOPED_TRACE(type);
        useType(type);
        // Both counts are set directly on the simulator, and every type must decode them to 5 h
        // 34.5 min, +22° 0'.
        sim.setPosition({0x3B77, 0x0FA4});
        const auto reading = GetScopePosition(setup, messages, links);
        ASSERT_TRUE(reading.has_value()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(reading->shown, (ShownPosition{5, 34.5, "+", 22, 0}));
        EXPECT_FALSE(port.isOpen());
    }
    // Read-backs never show the reminder or any other message when they succeed.
    EXPECT_TRUE(messages.messages.empty());
}

// The raw types carry no check on their bytes, so a garbled raw reply cannot
// be told from a position; only the hex types are asked about garbage.
TEST_F(ScopeLink, UnusableRepliesAreReportedAndShowNothing)
{
    const struct
    {
        const char* type;
        TelescopeSimulator::Answer answer;
    } cases[] = {
        {"GT", TelescopeSimulator::Answer::Silent},
        {"GT", TelescopeSimulator::Answer::Short},
        {"GT", TelescopeSimulator::Answer::Garbage},
        {"ULTIMA", TelescopeSimulator::Answer::Short},
        {"ULTIMA", TelescopeSimulator::Answer::Garbage},
        {"BIG", TelescopeSimulator::Answer::Silent},
        {"BIG", TelescopeSimulator::Answer::Short},
        {"OLDGT", TelescopeSimulator::Answer::Silent},
        {"TASCO", TelescopeSimulator::Answer::Short},
    };
    // Silent and short replies are tried on each family, and garbage only on the hex ones, as the
    // note above explains.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " answer " + std::to_string(int(c.answer)));
        useType(c.type);
        sim.setAnswer(c.answer);
        messages.messages.clear();
        EXPECT_FALSE(GetScopePosition(setup, messages, links).has_value());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Error");
        // Every failure shows the same kNoReply text, whatever went wrong, and the port is closed
        // afterwards as on success.
        EXPECT_EQ(messages.messages[0].text, kNoReply);
        EXPECT_FALSE(port.isOpen());
    }
}

TEST_F(ScopeLink, GoToThenReadBackReturnsTheTargetWithinOneCount)
{
    const ScopeTarget targets[] = {
        {5, 34.5, "+", 22, 0}, {0, 0, "+", 0, 0},       {23, 59.9, "-", 89, 59},
        {12, 0, "-", 0, 30},   {18, 36.9, "+", 38, 47},
    };
    // Without the pauses the table runs quickly; waiting until the simulator
    // has taken each GoTo keeps its acknowledgement out of the next reply,
    // which is what the pause after a GoTo is for.
    links.pause = [](double) {};
    for (const char* type : {"GT", "I", "GPS", "CGE", "ASC", "ULTIMA", "BIG", "OLDGT", "TASCO"}) {
        useType(type);
        for (const ScopeTarget& target : targets) {
            SCOPED_TRACE(std::string(type) + " RA " + std::to_string(target.RAHour));
            sim.clearReceived();
            ASSERT_TRUE(ScopeGoTo(target, setup, messages, links));
            // The simulator must have taken the whole GoTo before the read-back asks for a
            // position.
            ASSERT_TRUE(sim.waitForReceived(goToLength(type), 2s));
            const auto reading = GetScopePosition(setup, messages, links);
            ASSERT_TRUE(reading.has_value()) << messages.texts().join('|').toStdString();

            const auto sentRA = rightAscensionCount(target.RAHour, target.RAMinute);
            const auto sentDec = declinationCount(target.DecSign, target.DecDeg, target.DecMinute);
            // Back to counts on the telescope's own scale.
            const double gotRA = reading->decoded.raMinutes * 45 * kCountFactor;
            const double gotDec = reading->decoded.decArcmin * 3 * kCountFactor;
            EXPECT_LE(std::fabs(gotRA - sentRA->value), 1.0);
            EXPECT_LE(std::fabs(gotDec - sentDec->value), 1.0);
        }
    }
    // Only the types with the arrow-button reminder said anything.
    for (const auto& m : messages.messages)
        EXPECT_EQ(m.title, "Reminder");
}

TEST_F(ScopeLink, MissingPortIsReportedOnceAndNothingHangs)
{
    // A pseudo-terminal path that does not exist, so the open fails with the "nothing is plugged
    // in" wording.
    setup.CommPort = QStringLiteral("/dev/pts/987654");
    for (const char* type : {"GT", "BIG", "OLDGT"}) {
        SCOPED_TRACE(type);
        setup.ScopeType = QString::fromLatin1(type);
        messages.messages.clear();
        EXPECT_FALSE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, links));
        EXPECT_FALSE(GetScopePosition(setup, messages, links).has_value());
        ASSERT_EQ(messages.messages.size(), 2u); // one for each call, no reminder
        for (const auto& m : messages.messages) {
            EXPECT_EQ(m.title, "Error");
            EXPECT_TRUE(m.text.startsWith(kScopeFailure)) << m.text.toStdString();
            // The message names the device path the user set.
            EXPECT_TRUE(m.text.contains("/dev/pts/987654"));
            EXPECT_TRUE(m.text.contains("nothing is plugged in")) << m.text.toStdString();
        }
    }
}

TEST_F(ScopeLink, PortSettingThatNamesNoDeviceIsRefused)
{
    // A file, a path that climbs out of /dev, a directory, and text that is neither a port number
    // nor a device path. Each is refused before anything is written, as the final check on
    // received bytes shows.
    for (const char* commPort : {"/etc/passwd", "/dev/../etc/passwd", "/dev/shm", "2abc"}) {
        SCOPED_TRACE(commPort);
        setup.CommPort = QString::fromLatin1(commPort);
        messages.messages.clear();
        EXPECT_FALSE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, links));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_TRUE(messages.messages[0].text.startsWith(kScopeFailure));
    }
    EXPECT_EQ(sim.receivedBytes(), QByteArray());
}

TEST_F(ScopeLink, DirectLinkWithoutHandControlIsNotDelivered)
{
    // "HCD" selects the direct route, and with the unavailable hand control the GoTo fails with
    // only the hcAnywhere message.
    setup.CommPort = QStringLiteral("HCD");
    setup.ScopeType = QStringLiteral("GT");
    EXPECT_FALSE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, links));
    EXPECT_EQ(messages.texts(), QStringList{"Unable to communicate with hcAnywhere"});

    // The read-back reports hcAnywhere, then the missing reply.
    messages.messages.clear();
    EXPECT_FALSE(GetScopePosition(setup, messages, links).has_value());
    EXPECT_EQ(messages.texts(), (QStringList{"Unable to communicate with hcAnywhere", kNoReply}));
}

TEST_F(ScopeLink, DirectLinkCarriesHexCommandsThroughHandControl)
{
    ConnectedHandControl handControl;
    // F41C is the southern case from the command tests, so the shown position must read minus 16°
    // 43'.
    handControl.reply = QStringLiteral("3B77,F41C#");
    ScopeLinks direct{port, handControl};
    setup.CommPort = QStringLiteral("HCD");
    setup.ScopeType = QStringLiteral("CGE");

    EXPECT_TRUE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, direct));
    const auto reading = GetScopePosition(setup, messages, direct);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->shown, (ShownPosition{5, 34.5, "-", 16, 43}));
    // The hex commands travel as their text, GoTo first and then "E", and nothing reaches the
    // serial device.
    EXPECT_EQ(handControl.sent, (QStringList{"R3B77,0FA4", "E"}));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(sim.receivedBytes(), QByteArray());

    // The raw and CR-ended types cannot travel that way.
    for (const char* type : {"BIG", "ULTIMA", "OLDGT"}) {
        SCOPED_TRACE(type);
        setup.ScopeType = QString::fromLatin1(type);
        messages.messages.clear();
        EXPECT_FALSE(ScopeGoTo({5, 34.5, "+", 22, 0}, setup, messages, direct));
        EXPECT_FALSE(GetScopePosition(setup, messages, direct).has_value());
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_TRUE(messages.messages[0].text.startsWith(kScopeFailure));
    }
    // Still two commands, so the refused types sent nothing through the hand control.
    EXPECT_EQ(handControl.sent.size(), 2);
}

TEST(CommPortSetting, RouteAndDevice)
{
    // "HCD", "0" and the empty setting select the direct route; any other setting goes serial,
    // even a path that opening will refuse.
    EXPECT_EQ(commRouteOf("HCD"), CommRoute::Direct);
    EXPECT_EQ(commRouteOf("0"), CommRoute::Direct);
    EXPECT_EQ(commRouteOf(""), CommRoute::Direct);
    EXPECT_EQ(commRouteOf("1"), CommRoute::Serial);
    EXPECT_EQ(commRouteOf("/dev/ttyUSB0"), CommRoute::Serial);
    EXPECT_EQ(commRouteOf("/etc/passwd"), CommRoute::Serial); // refused when opened

    const struct
    {
        const char* setting;
        const char* device; // nullptr: refused
    } cases[] = {
        {"1", "/dev/ttyS0"}, {"12", "/dev/ttyS11"}, {" 3 ", "/dev/ttyS2"}, {"1000", "/dev/ttyS999"},
        {"1001", nullptr},   {"0", nullptr},        {"1.5", nullptr},      {"-1", nullptr},
        {"COM1", nullptr},   {"ttyS0", nullptr},    {"../ttyS0", nullptr}, {"/tmp/x", nullptr},
        {"/dev/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const auto device = serialDevicePath(QString::fromLatin1(c.setting));
        if (c.device) {
            ASSERT_TRUE(device.ok());
            EXPECT_EQ(device.value(), c.device);
        } else {
            ASSERT_FALSE(device.ok());
            EXPECT_FALSE(device.error().description.isEmpty());
        }
    }
}

TEST(CommPortSetting, PseudoTerminalIsACharacterDevice)
{
    TelescopeSimulator sim;
    // A path that names a character device is accepted unchanged.
    const auto device = serialDevicePath(sim.devicePath());
    ASSERT_TRUE(device.ok());
    EXPECT_EQ(device.value(), sim.devicePath());
}

TEST(CommPortSetting, OpenFailuresTellTheUserWhatToDo)
{
    // Permission failures name the device and the group to join, and mention usermod.
    const QString denied = describeOpenFailure("/dev/ttyS0", EACCES);
    EXPECT_TRUE(denied.contains("/dev/ttyS0"));
    EXPECT_TRUE(denied.contains("permission denied"));
    EXPECT_TRUE(denied.contains("member of the group that owns the device"));
    EXPECT_TRUE(denied.contains("usermod"));

    const QString missing = describeOpenFailure("/dev/ttyUSB7", ENOENT);
    EXPECT_EQ(missing, "/dev/ttyUSB7: nothing is plugged in at that path.");
    // When the owner cannot be looked up, or is root, the usual group is named.
    EXPECT_TRUE(describeOpenFailure("/dev/nonexistent", EACCES).contains("usually dialout"));
    // /dev/null exists, so its owner is found, and the message still names the usual group.
    EXPECT_TRUE(describeOpenFailure("/dev/null", EACCES).contains("usually dialout"));
}

// The target of a position as a panel shows it: under a comma locale the
// panel shows "34,53", which must not be sent as 34; a text that is not a
// number in either form still counts its leading number.
TEST(ScopeTargetOfAPosition, ReadsTheShownFormThenTheLeadingNumber)
{
    // Keeps the default locale so it can be restored at the end, because setDefault changes it for
    // the rest of the process. Only EXPECT checks run before the restore, so it always happens.
    const QLocale before;
    // German uses a comma as the decimal separator, so "34,53" is the shown form of 34.53.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        QVariant shown;
        double read;
    } cases[] = {
        {QStringLiteral("34,53"), 34.53},
        {QStringLiteral("34.53"), 34.53},
        {QStringLiteral(" 7 "), 7},
        {QStringLiteral("12abc"), 12},
        {QString(), 0},
        {34.53, 34.53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toString().toStdString());
        // The same shown value goes into all four numeric fields, with "-" as the sign.
        const ScopeTarget t =
            scopeTarget({c.shown, c.shown, QStringLiteral("-"), c.shown, c.shown});
        EXPECT_DOUBLE_EQ(t.RAHour, c.read);
        EXPECT_DOUBLE_EQ(t.RAMinute, c.read);
        EXPECT_DOUBLE_EQ(t.DecDeg, c.read);
        EXPECT_DOUBLE_EQ(t.DecMinute, c.read);
        EXPECT_EQ(t.DecSign, QStringLiteral("-"));
    }
    QLocale::setDefault(before);
}

} // namespace
} // namespace stelvane
