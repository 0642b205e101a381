/*
 * Sets up each list-window test: a list file and a catalog in a fresh temporary folder, and fake
 * outside services that record their calls in the fixture's counters and vectors. SetUp must run
 * first, because it sets listPath and catalogPath, which both openers pass to the window together
 * with the fixture's state, messenger and services. open builds a bare window. openInArea puts the
 * window as a shown child of an MDI area. The remaining helpers read back what the window shows.
 */
#include "ListFixture.h"

#include "platform/NumberRules.h"
#include "platform/RecordSet.h"
#include "support/FixtureDatabase.h"

#include <QLineEdit>
#include <QMdiSubWindow>

namespace stelvane::test {

void ListWindowFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    listPath = dir.filePath(QStringLiteral("Messier marathon.svl"));
    catalogPath = dir.filePath(QStringLiteral("Stelvane.mdb"));
    writeListTemplate(listPath);
    writeCatalogDatabase(catalogPath, QStringLiteral("MessierObjects"), {});

    // The fake altitude is the declination degrees rounded half-even to one decimal. DecSign is
    // not read, so an entry at -20° gets altitude 20. Every call is counted so tests can tell when
    // altitude is recomputed.
    services.altitudeNow = [this](const SkyPosition& p) {
        ++altitudeCalls;
        return numbers::roundHalfEven(numbers::val(p.DecDeg.toString()), 1);
    };
    // The fake azimuth is RA hours times 15, so 6 h gives 90.
    services.azimuthNow = [](const SkyPosition& p) {
        return numbers::val(p.RAHour.toString()) * 15.0;
    };
    services.siteNow = [] { return SkyFrame{90, 0, 0}; };
    // Each GoTo is recorded and answered with deliver. A test sets deliver to false to make the
    // telescope refuse.
    services.scopeGoTo = [this](const SkyPosition& p) {
        sent.push_back(p);
        return deliver;
    };
    services.planetariumMove = [this](const SkyPosition& p) { planetarium.push_back(p); };
    services.beep = [this] { ++beeps; };
}

void ListWindowFixture::open(ObservingListWindow::Kind kind)
{
    window = std::make_unique<ObservingListWindow>(kind, listPath,
                                                   QStringLiteral("Messier marathon.svl"),
                                                   catalogPath, state, messages, services);
    window->activate();
}

void ListWindowFixture::openInArea(ObservingListWindow::Kind kind)
{
    // The area deletes its child widgets with it. If mdiArea were replaced first, the window's
    // unique_ptr would then delete the same widget a second time.
    window.reset(); // before the area that holds it
    mdiArea = std::make_unique<QMdiArea>();
    mdiArea->resize(1300, 900);
    mdiArea->show();
    window = std::make_unique<ObservingListWindow>(kind, listPath,
                                                   QStringLiteral("Messier marathon.svl"),
                                                   catalogPath, state, messages, services);
    // The window is wrapped in a frame owned by the area, so its parentWidget becomes that frame.
    QMdiSubWindow* frame = mdiArea->addSubWindow(window.get());
    frame->show();
    mdiArea->setActiveSubWindow(frame);
    window->activate();
}

QStringList ListWindowFixture::gridNames() const
{
    QStringList out;
    RecordSet* rs = window->datPrimary();
    // Names are read from the record set in its current sorted order, not from the grid view.
    for (int r = 0; r < rs->recordCount(); ++r)
        out << rs->value(r, QStringLiteral("Name")).toString();
    return out;
}

QString ListWindowFixture::currentName() const
{
    // Panel box 3 holds the current entry's name.
    return window->panelBox(3)->text();
}

int ListWindowFixture::alerts() const
{
    // Only messages titled "Altitude Alert!" are counted. All other messages are ignored.
    int asked = 0;
    for (const auto& m : messages.messages)
        asked += m.title == QLatin1String("Altitude Alert!");
    return asked;
}

QString ListWindowFixture::counter() const
{
    return window->txtRecordCounter()->text();
}

} // namespace stelvane::test
