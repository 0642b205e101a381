// The list editor's Filter button and the User page's Edit button, which
// open the filter dialog and the user-catalog editor.
#include "EditorFixture.h"
#include "filter/EditUserList.h"
#include "filter/FilterDialog.h"
#include "filter/UserObjects.h"
#include "platform/Records.h"
#include "support/UserCatalogFixture.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class EditorFilterTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        FixtureObject faint = object("Messier", "         2", "Faint galaxy", 3, "+", 20);
        faint.magnitude = QStringLiteral("13.5");
        FixtureObject asterism = object("Messier", "         3", "Asterism", 4, "+", 20);
        asterism.type = QStringLiteral("Asterism");
        addCatalogRows(
            "MessierObjects",
            {object("Messier", "         1", "Bright galaxy", 2, "+", 20), faint, asterism});
        // A user catalog with one object, in place of the fixture's empty one.
        userCatalogPath = dir.filePath(QStringLiteral("Own objects.mdb"));
        writeUserCatalog(userCatalogPath, 1);
        // The altitude condition is the catalog layer's: left out here.
        state.Filter.AltFilterOn = false;
    }

    int rows(Catalog catalog) const { return page(catalog).records()->recordCount(); }
    void pressFilter() { editor->filterButton()->click(); }

    // Presses Filter and then a button of the modal window that opens; the
    // title of that window (empty: none opened).
    QString pressFilterAnswering(const char* button)
    {
        QString title;
        test::WhenModal<QWidget> user([&](QWidget& modal) {
            title = modal.windowTitle();
            modal.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        pressFilter();
        return title;
    }
};

TEST_F(EditorFilterTest, FilterGoesOnThroughTheDialogAndOffWithoutIt)
{
    open();
    ASSERT_EQ(rows(Catalog::Messier), 3);
    EXPECT_FALSE(editor->filterLabel()->isVisible());

    EXPECT_EQ(pressFilterAnswering("cmdCancel"), QStringLiteral("Filter Settings"));
    EXPECT_FALSE(state.FilterOn);
    EXPECT_FALSE(editor->filterLabel()->isVisible());
    EXPECT_EQ(rows(Catalog::Messier), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(pressFilterAnswering("OKButton"), QStringLiteral("Filter Settings"));
    EXPECT_TRUE(state.FilterOn);
    EXPECT_TRUE(editor->filterLabel()->isVisible());
    // Galaxies from 0 to 12 only: neither the faint one nor the asterism.
    EXPECT_EQ(rows(Catalog::Messier), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Filter.ini"))));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Off at once: a dialog here would find no answer and hang the test.
    pressFilter();
    EXPECT_FALSE(state.FilterOn);
    EXPECT_FALSE(editor->filterLabel()->isVisible());
    EXPECT_EQ(rows(Catalog::Messier), 3);
}

TEST_F(EditorFilterTest, AnObjectAddedThroughTheUserPageShowsThere)
{
    open();
    ASSERT_EQ(rows(Catalog::User), 1);
    auto* edit = page(Catalog::User).findChild<QPushButton*>(QStringLiteral("cmdEditUser"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Edit"));

    test::WhenModal<EditUserList> user([](EditUserList& users) {
        users.addObject();
        users.field(userobjects::Name)->setText(QStringLiteral("Second own"));
        users.editor().setBox(userobjects::Name, QStringLiteral("Second own"));
        users.saveOrResort();
        users.closeEditor();
    });
    edit->click();
    EXPECT_TRUE(user.acted());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(rows(Catalog::User), 2);
}

} // namespace
