#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stelvane::test {

// What Qt's own dialogs remember for every Qt program of the user (the
// colour dialog's custom colours, the file dialog's folders and columns, in
// QtProject.conf) kept in a folder of the test's own while this lives. At
// its end the settings point back at the user's folder, not at the deleted
// one, where a later test would make it anew.
class QtSettingsApart
{
public:
    QtSettingsApart()
    {
        EXPECT_TRUE(m_folder.isValid());
        pointAt(m_folder.path());
    }
    ~QtSettingsApart()
    {
        pointAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    QtSettingsApart(const QtSettingsApart&) = delete;
    QtSettingsApart& operator=(const QtSettingsApart&) = delete;

    QString path() const { return m_folder.path(); }

private:
    static void pointAt(const QString& folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    QTemporaryDir m_folder;
};

} // namespace stelvane::test
