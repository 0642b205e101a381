// The night palette on what Qt draws for the program: the style's icons
// (calendar arrows, message box signs, file dialog pictures, a maximised
// child window's menu bar corner and system menu), dialog buttons, the colour
// dialog's custom colours and the help page's tables. Offscreen each window is rendered; under a
// window manager the screen is read.
#include "support/QtSettingsApart.h"
#include "support/ScreenGrab.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "widgets/HelpWindow.h"
#include "widgets/NightPalette.h"
#include "widgets/ProgramStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace stelvane {
namespace {

QImage shot(QWidget* widget)
{
    test::settle(test::underWindowManager() ? 300 : 50);
    return test::underWindowManager() ? test::onScreen(widget) : test::rendered(widget);
}

// Pixels with green or blue above 40: not the red scheme's. With
// tableGreys, the greys the red table itself gives (disabled text, the 3D
// light) and red blended with them are the scheme's too; white is not.
int foreignPixels(const QImage& image, bool tableGreys = false)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) <= 40 && qBlue(p) <= 40)
                continue;
            const bool grey =
                std::abs(qGreen(p) - qBlue(p)) <= 6 && qGreen(p) <= 224 && qRed(p) + 6 >= qGreen(p);
            count += !(tableGreys && grey);
        }
    return count;
}

// Pixels of a plain grey (neither black nor tinted with red).
int greyPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qGreen(p) > 40 && std::abs(qRed(p) - qGreen(p)) <= 12 &&
                     std::abs(qGreen(p) - qBlue(p)) <= 12;
        }
    return count;
}

// Pixels whose green or blue is above 40 and above half their red: a colour
// that reads as anything but red.
int unlikeRed(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int most = std::max(qGreen(p), qBlue(p));
            count += most > 40 && 2 * most > qRed(p);
        }
    return count;
}

QIcon blueIcon()
{
    QPixmap picture(16, 16);
    picture.fill(QColor(0, 0, 128));
    QPainter painter(&picture);
    painter.fillRect(6, 2, 4, 12, Qt::white);
    return QIcon(picture);
}

class NightElements : public ::testing::Test
{
protected:
    // A box's text cursor blinks: steady, it looks the same in every picture.
    void SetUp() override
    {
        m_flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        palette.restore();
        QApplication::setCursorFlashTime(m_flashTime);
    }

    void toggle()
    {
        palette.toggle();
        test::settle(test::underWindowManager() ? 300 : 50);
    }

    // Pictures of each place by day, at night, by day again and at night
    // again: no colour but the red scheme's at night, and each the same
    // after two switches.
    void
    checkBothPalettes(const std::vector<std::pair<const char*, std::function<QImage()>>>& places,
                      bool tableGreys)
    {
        ASSERT_FALSE(palette.isOn());
        std::vector<QImage> day, night;
        for (const auto& place : places)
            day.push_back(place.second());
        toggle();
        for (const auto& place : places)
            night.push_back(place.second());
        toggle();
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(places[i].first);
            EXPECT_GT(foreignPixels(day[i]), 0) << "a picture of the day's colours";
            EXPECT_EQ(foreignPixels(night[i], tableGreys), 0);
            EXPECT_EQ(test::differentPixels(places[i].second(), day[i]), 0) << "by day again";
        }
        toggle();
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(places[i].first);
            EXPECT_EQ(test::differentPixels(places[i].second(), night[i]), 0) << "at night again";
        }
        toggle();
    }

    // The colour and file dialogs store what they remember for every Qt
    // program of the user; here they store it for the test alone.
    test::QtSettingsApart qtSettings;
    NightPalette palette{*qApp};
    int m_flashTime = 0;
};

// The program's boxes and dialogs have buttons with captions only, in both
// palettes.
TEST_F(NightElements, DialogButtonsShowCaptionsOnly)
{
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            toggle();
        QMessageBox ok(QMessageBox::NoIcon, QStringLiteral("Error"), QStringLiteral("text"),
                       QMessageBox::Ok);
        QMessageBox yesNo(QMessageBox::NoIcon, QStringLiteral("Altitude Alert!"),
                          QStringLiteral("text"), QMessageBox::Yes | QMessageBox::No);
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        for (QWidget* window : std::initializer_list<QWidget*>{&ok, &yesNo, &box, &files}) {
            window->ensurePolished();
            const QList<QAbstractButton*> buttons =
                window->findChild<QDialogButtonBox*>()
                    ? window->findChild<QDialogButtonBox*>()->buttons()
                    : qobject_cast<QDialogButtonBox*>(window)->buttons();
            ASSERT_FALSE(buttons.isEmpty());
            for (QAbstractButton* button : buttons)
                EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        }
    }
}

// The chart date dialog's calendar: its month arrows.
TEST_F(NightElements, CalendarArrowsTurnRed)
{
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 12, 15));
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    auto* back = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_prevmonth"));
    auto* on = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(on, nullptr);
    // The red table's 3D light shows on the focused arrow's face, its grey
    // on the other months' days.
    checkBothPalettes({{"back", [back] { return shot(back); }},
                       {"on", [on] { return shot(on); }},
                       {"calendar", [&calendar] { return shot(&calendar); }}},
                      true);
}

// A message box's sign: red at night in a box opened then, Qt's own picture
// by day, and readable in both (a light mark on a darker sign, or the
// reverse).
TEST_F(NightElements, MessageBoxSignsTurnRed)
{
    const struct
    {
        QMessageBox::Icon icon;
        QStyle::StandardPixmap sign;
        const char* text;
    } boxes[] = {
        {QMessageBox::Critical, QStyle::SP_MessageBoxCritical, "Overflow - 6"},
        {QMessageBox::Information, QStyle::SP_MessageBoxInformation,
         "This command works on a list window. Make a list window active first."},
        {QMessageBox::Warning, QStyle::SP_MessageBoxWarning, "This list is already open."},
        {QMessageBox::Question, QStyle::SP_MessageBoxQuestion, "Delete the marked entries?"},
    };
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.text);
        struct Seen
        {
            QImage box;  // the box as the screen shows it
            QImage sign; // the picture its sign shows
        };
        // Each look at a box made for it.
        const auto open = [&box] {
            QMessageBox shown(box.icon, QStringLiteral("Stelvane"), QString::fromUtf8(box.text),
                              QMessageBox::Ok);
            shown.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
            auto* sign = shown.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
            EXPECT_NE(sign, nullptr);
            return Seen{shot(&shown),
                        sign ? sign->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
                             : QImage()};
        };
        ASSERT_FALSE(palette.isOn());
        const Seen day = open();
        toggle();
        const Seen night = open();
        toggle();

        const int side = fusion->pixelMetric(QStyle::PM_MessageBoxIconSize);
        const QImage qts = fusion->standardIcon(box.sign)
                               .pixmap(QSize(side, side), 1.0)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(day.sign, qts) << "Qt's own sign by day";
        EXPECT_GT(unlikeRed(day.box), 0) << "the day's colours";
        EXPECT_EQ(unlikeRed(night.box), 0);
        int light = 0;
        int dark = 0;
        for (int y = 0; y < night.sign.height(); ++y)
            for (int x = 0; x < night.sign.width(); ++x) {
                const QRgb p = night.sign.pixel(x, y);
                light += qAlpha(p) == 255 && qRed(p) >= 192;
                dark += qAlpha(p) == 255 && qRed(p) <= 96;
            }
        EXPECT_GT(light, 40) << "the sign's light parts at night";
        EXPECT_GT(dark, 40) << "the sign's dark parts at night";
        EXPECT_EQ(test::differentPixels(open().box, day.box), 0) << "by day again";
    }
}

// Qt's own file dialog: the folders and pages of its list, its tool
// buttons and its side bar.
TEST_F(NightElements, FileDialogPicturesTurnRed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Charts")));
    QFile page(dir.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QFileDialog dialog(nullptr, QStringLiteral("Select file to import from..."), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(640, 440);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    test::settle(500); // the folder's rows arrive
    checkBothPalettes({{"dialog", [&dialog] { return shot(&dialog); }}}, true);
}

// A maximised child window of the main window: its icon in the menu bar,
// the window buttons there, and the icons of its system menu.
TEST_F(NightElements, AMaximisedChildsMenuBarIconAndButtonsTurnRed)
{
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&File"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(640, 400);
    QMdiSubWindow* child = area->addSubWindow(new QWidget);
    child->setWindowTitle(QStringLiteral("Observing List"));
    child->setWindowIcon(blueIcon());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    child->showMaximized();
    test::settle();
    QWidget* corner = main.menuBar()->cornerWidget(Qt::TopLeftCorner);
    QWidget* buttons = main.menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(buttons, nullptr);
    QMenu* menu = child->systemMenu();
    ASSERT_NE(menu, nullptr);
    const auto menuShot = [menu, child] {
        menu->popup(child->mapToGlobal(QPoint(20, 20)));
        test::settle();
        const QImage image = shot(menu);
        menu->hide();
        return image;
    };
    checkBothPalettes({{"icon", [corner] { return shot(corner); }},
                       {"buttons", [buttons] { return shot(buttons); }},
                       {"system menu", menuShot}},
                      true);
    // The red table's grey is for disabled text: a grey picture is a day's
    // icon left as it was.
    palette.toggle();
    test::settle();
    EXPECT_EQ(greyPixels(shot(corner)), 0);
    EXPECT_EQ(greyPixels(shot(buttons)), 0);
    const QImage menuImage = menuShot();
    // The icons' column; the captions of what cannot be chosen now are grey.
    EXPECT_EQ(greyPixels(menuImage.copy(0, 0, 26, menuImage.height())), 0);
    palette.toggle();
}

// The colour dialog's custom colours: the boxes nobody saved a colour in
// are dark at night, a saved colour shows as it is, and both stay as they
// were once the dialog is gone.
TEST_F(NightElements, EmptyCustomColoursAreDarkAtNight)
{
    const QColor saved(0, 128, 255);
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, i == 2 ? saved : QColor(Qt::white));
    const QColor added(40, 200, 40);
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            toggle();
        {
            const DarkEmptyCustomColors dark;
            QColorDialog dialog;
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QWidget* wells = nullptr;
            for (QWidget* w : dialog.findChildren<QWidget*>())
                if (qstrcmp(w->metaObject()->className(), "QWellArray") == 0 &&
                    w->width() * 2 < dialog.width() && w->y() > dialog.height() / 3)
                    wells = w; // the custom colours, below the basic ones
            ASSERT_NE(wells, nullptr);
            const QImage image = shot(wells);
            int white = 0;
            int savedPixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    white += image.pixelColor(x, y) == QColor(Qt::white);
                    savedPixels += image.pixelColor(x, y) == saved;
                }
            EXPECT_GT(savedPixels, 20) << "the saved colour shows";
            if (night) {
                EXPECT_EQ(white, 0);
            } else {
                EXPECT_GT(white, 100);
            }
            // The user saves a colour in an empty box while the dialog is open.
            QColorDialog::setCustomColor(5, added);
        }
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            EXPECT_EQ(QColorDialog::customColor(i), i == 2   ? saved
                                                    : i == 5 ? added
                                                             : QColor(Qt::white))
                << i;
        QColorDialog::setCustomColor(5, Qt::white);
    }
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
}

// Qt stores the custom colours for every Qt program on the desktop when its
// colour dialog goes: a colour picked at night leaves no dark stand-in there
// for the day.
TEST_F(NightElements, APickAtNightStoresNoDarkCustomColour)
{
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    toggle();
    test::WhenModal<QColorDialog> cancel([](QColorDialog& dialog) { dialog.reject(); });
    cancel.shownFor = 100;
    EXPECT_FALSE(pickColour(Qt::red, nullptr).has_value());
    EXPECT_TRUE(cancel.acted());
    QSettings stored(QSettings::UserScope, QStringLiteral("QtProject"));
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        const QVariant rgb = stored.value(QStringLiteral("Qt/customColors/%1").arg(i));
        EXPECT_TRUE(!rgb.isValid() || QColor(QRgb(rgb.toUInt())) == QColor(Qt::white)) << i;
        EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
    }
    toggle();
}

// The help page's table borders follow the palette at night.
TEST_F(NightElements, HelpTableBordersTurnRed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("help.htm"));
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Keys</p><table border=\"1\" cellspacing=\"0\">"
               "<tr><th>Key</th><th>Does</th></tr><tr><td>F1</td><td>Help</td></tr>"
               "</table></body></html>");
    page.close();
    HelpWindow help;
    ASSERT_TRUE(help.openPage(path));
    help.resize(400, 200);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QWidget* view = help.browser()->viewport();
    checkBothPalettes({{"page", [view] { return shot(view); }}}, false);
}

} // namespace
} // namespace stelvane
