#pragma once

#include <QImage>
#include <QString>
#include <vector>

// Reads a printed PDF back with the poppler tools, as a person would look
// at the paper: its pages, its text and where each word stands.
namespace stelvane::test {

int pdfPageCount(const QString& path);
// The text of one page (1-based) or of all pages (page 0), laid out.
QString pdfText(const QString& path, int page = 0);
// One page rendered at the resolution, without smoothing, in grey.
QImage pdfPage(const QString& path, int page, int dpi);

struct PdfWord
{
    int page;
    QString text;
    double xMin, yMin, xMax, yMax; // points from the page's top-left corner
};
std::vector<PdfWord> pdfWords(const QString& path);

} // namespace stelvane::test
