#pragma once

#include <QFileDialog>
#include <QString>

namespace stelvane {

// A file dialog with one file filter, offering the name last chosen. The
// overwrite question is the program's own, and a name typed without an
// extension is used as typed. An empty result is a cancel.
QString pickFile(QWidget* owner, QFileDialog::AcceptMode mode, const QString& caption,
                 const QString& folder, const QString& filter, const QString& remembered);

} // namespace stelvane
