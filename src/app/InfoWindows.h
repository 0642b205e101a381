#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace stelvane {

class Messenger;

// The maker's lines shown in About and in the support window, kept in one
// place.
struct MakerInfo
{
    QString version;     // "Version 0.1.0"
    QString notice;      // copyright and licence line
    QString contact;     // where to ask
    QString web;         // where the program comes from
    QStringList support; // the four lines of the support window
};
MakerInfo makerInfo();

// "About Stelvane": name, version and the maker's lines; Enter and Esc close.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

// "Contact Technical Support".
class TechSupportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TechSupportDialog(QWidget* parent = nullptr);
};

// "Software License": the text of License.rtf, in a window that can be
// resized and that Esc closes wherever the focus is.
class LicenseWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LicenseWindow(QWidget* parent = nullptr);
    // A missing or unreadable file is reported; the window still opens,
    // without text.
    void load(const QString& rtfPath, Messenger& messages);
    QPlainTextEdit* textBox() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

// The three windows of the Help menu, shown modally.
void showAboutDialog(QWidget* parent);
void showTechSupportDialog(QWidget* parent);
void showLicenseWindow(const QString& rtfPath, Messenger& messages, QWidget* parent);

} // namespace stelvane
