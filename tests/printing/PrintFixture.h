#pragma once

#include "core/ProgramState.h"
#include "listwindow/ListWindow.h"
#include "printing/PrintJobs.h"
#include "sky/SkyComputations.h"
#include "support/FakeListWindow.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace stelvane::test {

// One map-star row with the alignment fields.
struct AlignmentRow
{
    double raHour, raMinute;
    const char* decSign;
    double decDeg, decMinute;
    double magnitude;
    bool alignment, autoAlignment;
    const char* name;
};
void writeAlignmentStars(const QString& catalogPath, const std::vector<AlignmentRow>& rows);

// A list file and a catalog afresh for each test, printing to PDF files in
// the test's folder; the chart date dialog and the pause are skipped.
class PrintFixture : public ::testing::Test
{
protected:
    PrintFixture();
    ~PrintFixture() override;

    // Entries M 1, M 2, ... in DisplayOrder.
    void writeEntries(int count);
    QString pdfPath() const { return dir.filePath(QStringLiteral("out.pdf")); }
    // Altitude 45 due south at the chart date, from the fixture's site.
    Entry dueSouthAt45(const QString& number);

    QTemporaryDir dir;
    QString listPath;
    QString catalogPath;
    ProgramState state;
    RecordingMessenger messages;
    std::unique_ptr<SkyComputations> sky;
    std::unique_ptr<PrintContext> context;
    int chartDateAsked = 0;
};

} // namespace stelvane::test
