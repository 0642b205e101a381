#pragma once

#include <QFileDialog>
#include <QString>

namespace stelvane {

// Fits the columns of the file list of Qt's own file dialog to their
// captions and values, whatever the dialog's size, folder and rows; a
// width the user drags and a column the user asks for are kept. Call it on
// a dialog set up and not yet shown. A dialog of the desktop is left as it
// is.
void fitFileColumns(QFileDialog& dialog);

// A file dialog with one file filter, offering the name last chosen. The
// overwrite question is the program's own, and a name typed without an
// extension is used as typed. An empty result is a cancel.
QString pickFile(QWidget* owner, QFileDialog::AcceptMode mode, const QString& caption,
                 const QString& folder, const QString& filter, const QString& remembered);

} // namespace stelvane
