#pragma once

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVector>

namespace stelvane::test {

// Another program's top-level window on the test's X server
// (StandInWindow.cpp in a process of its own, so that the program does not
// take it for one of its own windows), gone with this object.
class StandInWindow
{
public:
    enum class Title
    {
        NetWmName,  // _NET_WM_NAME and WM_NAME, as today's programs set them
        WmNameOnly, // only the old WM_NAME
    };

    StandInWindow(const QString& title, QRect place, Title kind = Title::NetWmName)
    {
        QStringList args{title, QString::number(place.x()), QString::number(place.y()),
                         QString::number(place.width()), QString::number(place.height())};
        if (kind == Title::WmNameOnly)
            args << QStringLiteral("--wm-name-only");
        m_process.start(QStringLiteral(STELVANE_STAND_IN_WINDOW), args);
        // The id comes once the window manager has mapped the window.
        if (m_process.waitForStarted(3000) &&
            QTest::qWaitFor([this] { return m_process.canReadLine(); }, 5000))
            m_id = m_process.readLine().trimmed().toUInt();
    }
    ~StandInWindow()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    StandInWindow(const StandInWindow&) = delete;
    StandInWindow& operator=(const StandInWindow&) = delete;

    // The X window's id; 0 when it never showed.
    quint32 id() const { return m_id; }

private:
    QProcess m_process;
    quint32 m_id = 0;
};

// The windows a property of the root window lists (_NET_ACTIVE_WINDOW,
// _NET_CLIENT_LIST_STACKING, bottom to top), as the X server holds it now.
inline QVector<quint32> rootWindows(const char* property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
    xprop.waitForFinished(3000);
    const QString said = QString::fromLatin1(xprop.readAllStandardOutput()).section('#', 1);
    QVector<quint32> windows;
    static const QRegularExpression hex(QStringLiteral("0x([0-9a-fA-F]+)"));
    for (auto it = hex.globalMatch(said); it.hasNext();)
        windows << it.next().captured(1).toUInt(nullptr, 16);
    return windows;
}

// The window on top of the window manager's stacking order; 0 for none.
inline quint32 topWindow()
{
    const QVector<quint32> stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
    return stacking.isEmpty() ? 0 : stacking.last();
}

} // namespace stelvane::test
