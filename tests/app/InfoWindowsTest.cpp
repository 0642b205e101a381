/*
 * Checks the program's information windows against the real data files and short inline RTF: the
 * RTF-to-text conversion, the licence window, the About and technical-support dialogs, and the
 * help window. Error paths go through a RecordingMessenger, whose messages list holds each box the
 * code raised, with its title and text, so a test can compare them directly. Files come from the
 * data folder under STELVANE_SOURCE_DIR, so the tests read the source tree.
 */
#include "app/InfoWindows.h"

#include "widgets/HelpWindow.h"
#include "platform/RtfText.h"
#include "support/RecordingMessenger.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using test::RecordingMessenger;

// Ends in a slash, so each test appends a bare file name.
const QString kSourceData = QStringLiteral(STELVANE_SOURCE_DIR "/data/");

TEST(RtfText, KeepsTheTextAndDropsTheFormatting)
{
    // One conversion per row: name labels a failure through SCOPED_TRACE, rtf is the input bytes
    // and text the expected UTF-16 result.
    struct Case
    {
        const char* name;
        const char* rtf;
        const char16_t* text;
    };
    const Case cases[] = {
        {"paragraphs", R"({\rtf1\ansi Hello\par World\line again})", u"Hello\nWorld\nagain"},
        {"tables are dropped",
         R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0 Text})", u"Text"},
        {"unknown optional destination", R"({\rtf1{\*\generator Writer 1.0;}Body})", u"Body"},
        {"one blank ends a control word", R"({\rtf1\b  bold\b0 plain})", u" boldplain"},
        {"escaped characters", R"({\rtf1 a\{b\}c\\d})", u"a{b}c\\d"},
        {"code page 1252", R"({\rtf1 caf\'e9 \'93quoted\'94 \'80})",
         u"caf\u00e9 \u201cquoted\u201d \u20ac"},
        {"unicode with its stand-in", R"({\rtf1\uc1 \u8364?5 \u-3966?})", u"\u20ac5 \uf082"},
        {"no stand-in after uc0", R"({\rtf1{\uc0 \u233}x})", u"\u00e9x"},
        {"tabs and bullets", R"({\rtf1\bullet\tab item\emdash end})", u"\u2022\titem\u2014end"},
        {"line ends in the file mean nothing", "{\\rtf1 one\r\ntwo\\par\r\n}", u"onetwo"},
        {"unbalanced closing brace", R"({\rtf1 text}})", u"text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QByteArrayView built from the char literal stops at its terminating zero, so no length
        // is passed.
        EXPECT_EQ(rtf::toPlainText(QByteArrayView(c.rtf)), QString::fromUtf16(c.text));
    }
}

TEST(RtfText, OurLicenceReadsAsPlainText)
{
    // Reads the licence file from the data folder, so editing that file can break this test.
    const Result<QString> text = rtf::readFile(kSourceData + QStringLiteral("License.rtf"));
    ASSERT_TRUE(text.ok());
    const QString& licence = text.value();
    EXPECT_TRUE(licence.startsWith(QStringLiteral("Stelvane Software License\n")));
    EXPECT_TRUE(licence.contains(
        QStringLiteral("either version 2 of the License, or (at your option) any later version.")));
    EXPECT_TRUE(licence.contains(QStringLiteral("Copyright \u00a9 2026")));
    EXPECT_TRUE(licence.contains(QStringLiteral("GPL-2.0-or-later")));
    // A backslash, a brace or a font name left in the text would show that markup leaked through.
    for (const char* markup : {"\\", "{", "}", "Arial", "Courier"})
        EXPECT_FALSE(licence.contains(QLatin1String(markup))) << markup;

    // A path that cannot exist gives an error Result whose number is FileNotFound, not an empty
    // text.
    const Result<QString> missing = rtf::readFile(QStringLiteral("/nonexistent/License.rtf"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().number, AppError::FileNotFound);
}

TEST(LicenseWindow, ShowsTheTextAndEscClosesItFromTheTextBox)
{
    RecordingMessenger messages;
    LicenseWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Software License"));
    // load reports trouble through messages rather than returning it, so an empty list means the
    // file was read.
    window.load(kSourceData + QStringLiteral("License.rtf"), messages);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(window.textBox()->toPlainText().contains(QStringLiteral("GNU General Public")));

    window.show();
    // The key goes to the focused text box, not to the window, so Escape must close the window
    // even while the text box takes the keys.
    window.textBox()->setFocus();
    QTest::keyClick(window.textBox(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(LicenseWindow, MissingFileIsReportedAndTheWindowStillOpens)
{
    RecordingMessenger messages;
    LicenseWindow window;
    window.load(QStringLiteral("/nonexistent/License.rtf"), messages);
    // The error is raised exactly once, and the window is still usable with an empty text box.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("File not found - 53"));
    EXPECT_TRUE(window.textBox()->toPlainText().isEmpty());
}

// One "objectName=text" entry per label, in findChildren order, so two dialogs compare equal only
// when every label has the same name and text in the same order.
QStringList labelTexts(const QWidget& w)
{
    QStringList out;
    for (const QLabel* label : w.findChildren<QLabel*>())
        out << label->objectName() + QLatin1Char('=') + label->text();
    return out;
}

TEST(AboutDialog, SameTextsEveryTimeAndEnterOrEscCloses)
{
    // Each key gets fresh dialogs, since the first press hides the one shown.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        AboutDialog about;
        AboutDialog again;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Stelvane"));
        // Two dialogs built one after the other must read the same, so no label text may vary
        // between constructions.
        EXPECT_EQ(labelTexts(about), labelTexts(again));
        const auto* title = about.findChild<QLabel*>(QStringLiteral("lblTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("Stelvane"));
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(TechSupportDialog, FourLinesAndOK)
{
    TechSupportDialog support;
    EXPECT_EQ(support.windowTitle(), QStringLiteral("Contact Technical Support"));
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        EXPECT_NE(support.findChild<QLabel*>(QLatin1String(name)), nullptr) << name;
    support.show();
    // Clicking OK hides the dialog.
    support.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    EXPECT_FALSE(support.isVisible());
}

// The help page is opened from its path, so a folder whose name has "#",
// "%" or blanks in it still gives the page.
TEST(HelpWindow, OneWindowShowsOurPageFromAnyFolder)
{
    QTemporaryDir dir;
    // The "%20" here is literal text in the folder name, not an escaped blank.
    const QString folder = dir.filePath(QStringLiteral("my #1 100%20 folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = folder + QStringLiteral("/help.htm");
    ASSERT_TRUE(QFile::copy(kSourceData + QStringLiteral("help.htm"), page));

    RecordingMessenger messages;
    QWidget owner;
    // The QPointer carries the open window from one showHelp call to the next and goes null once
    // that window is deleted.
    QPointer<HelpWindow> help;
    HelpWindow* first = showHelp(help, page, messages, &owner);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(first->browser()->documentTitle(), QStringLiteral("Stelvane Online Help"));
    // source() turned back into a local file must give the page path unchanged, special characters
    // included.
    EXPECT_EQ(first->browser()->source().toLocalFile(), page);
    EXPECT_TRUE(first->browser()->toPlainText().contains(QStringLiteral("Setup")));

    EXPECT_EQ(showHelp(help, page, messages, &owner), first) << "no second help window";
    // The owner is the window's parent, so counting its HelpWindow children shows that no second
    // window was made.
    EXPECT_EQ(owner.findChildren<HelpWindow*>().size(), 1);

    first->close(); // deleted on close
    // Deletion on close is deferred; sending the posted DeferredDelete events runs it, so the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
}

TEST(HelpWindow, MissingPageIsReportedAndOpensNothing)
{
    RecordingMessenger messages;
    QPointer<HelpWindow> help;
    // With no owner and a missing page, showHelp returns null and leaves the pointer empty.
    EXPECT_EQ(showHelp(help, QStringLiteral("/nonexistent/help.htm"), messages, nullptr), nullptr);
    EXPECT_TRUE(help.isNull());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("File not found - 53"));
}

} // namespace
} // namespace stelvane
