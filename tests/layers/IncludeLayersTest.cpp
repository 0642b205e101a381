// Every library uses only the libraries below it. The build alone cannot see
// a wrong include, because every library has all of src/ on its include path,
// so this test reads the #include lines of every source file instead.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

namespace {

// Folders of one rank (the windows the main window opens side by side) must
// not include each other either.
const std::map<QString, int> kLayerOf = {
    {QStringLiteral("platform"), 0},    {QStringLiteral("core"), 1},
    {QStringLiteral("sky"), 2},         {QStringLiteral("telescope"), 3},
    {QStringLiteral("widgets"), 4},     {QStringLiteral("listwindow"), 5},
    {QStringLiteral("filter"), 6},      {QStringLiteral("editor"), 7},
    {QStringLiteral("handcontrol"), 8}, {QStringLiteral("printing"), 8},
    {QStringLiteral("transfer"), 8},    {QStringLiteral("app"), 9},
};

// One line a fault: "file:line: includes folder/header".
QStringList layerViolations(const QString& srcRoot)
{
    // The pattern captures the first path component of a quoted include, so "core/Fine.h" gives
    // core. An angle-bracket include never matches, and neither does a quoted one without a slash.
    // Spaces are allowed around the '#', so "#  include" still counts.
    static const QRegularExpression includeLine(
        QStringLiteral(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]+")"));
    QStringList faults;
    const QDir root(srcRoot);
    // Every .h and .cpp file at any depth is read. Only the first folder under srcRoot decides a
    // file's layer, so a file in a subfolder of core still counts as core.
    QDirIterator files(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        // For a file lying directly in srcRoot, section 0 is the file name itself. It has no
        // layer, so it is reported.
        const QString folder = relative.section(QLatin1Char('/'), 0, 0);
        const auto own = kLayerOf.find(folder);
        // A file whose folder is missing from kLayerOf is reported once, and its includes are not
        // read.
        if (own == kLayerOf.end()) {
            faults << relative + QStringLiteral(": folder has no layer");
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            faults << relative + QStringLiteral(": unreadable");
            continue;
        }
        QTextStream in(&file);
        for (int lineNo = 1; !in.atEnd(); ++lineNo) {
            const auto match = includeLine.match(in.readLine());
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(1);
            const auto used = kLayerOf.find(target);
            // An include passes only if it names the file's own folder or a listed folder of
            // strictly lower rank. An equal rank fails, as with printing and transfer, both 8. An
            // unlisted target folder also fails.
            const bool allowed =
                target == folder || (used != kLayerOf.end() && used->second < own->second);
            if (!allowed)
                faults
                    << QStringLiteral("%1:%2: includes %3/").arg(relative).arg(lineNo).arg(target);
        }
    }
    // Sorting makes the result independent of directory iteration order, so it can be compared
    // with a fixed list.
    faults.sort();
    return faults;
}

// Parent folders are made first. The ASSERT inside this void helper returns only from the helper,
// so the calling test runs on.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(IncludeLayers, TheSourceTreeKeepsItsLayers)
{
    // STELVANE_SOURCE_DIR must be a string literal, since it is joined to "/src" by adjacent
    // literals.
    const QStringList faults = layerViolations(QStringLiteral(STELVANE_SOURCE_DIR "/src"));
    // The failure message lists the faults one per line.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeLayers, AnIncludeOfAHigherOrSiblingLibraryIsCaught)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.path();
    // This file includes its own folder and platform, which is one rank lower, so it yields no
    // fault.
    writeFile(src + "/core/Fine.cpp",
              "#include \"core/Fine.h\"\n#include \"platform/Database.h\"\n");
    writeFile(src + "/sky/Upward.cpp",
              "#include \"sky/Upward.h\"\n\n#include \"listwindow/ListRules.h\"\n");
    // printing and transfer share rank 8, so this sibling include is caught despite the extra
    // spaces after '#'.
    writeFile(src + "/printing/Sideways.h", "#  include \"transfer/CsvWriter.h\"\n");
    // stray has no layer. Even with no include the file yields the folder fault.
    writeFile(src + "/stray/Stray.h", "#pragma once\n");

    // The expected faults are listed in sorted order, matching what layerViolations returns.
    EXPECT_EQ(layerViolations(src),
              (QStringList{QStringLiteral("printing/Sideways.h:1: includes transfer/"),
                           QStringLiteral("sky/Upward.cpp:3: includes listwindow/"),
                           QStringLiteral("stray/Stray.h: folder has no layer")}));
}
