#include "widgets/FileDialogs.h"

namespace stelvane {

QString pickFile(QWidget* owner, QFileDialog::AcceptMode mode, const QString& caption,
                 const QString& folder, const QString& filter, const QString& remembered)
{
    QFileDialog dialog(owner, caption, folder, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!remembered.isEmpty())
        dialog.selectFile(remembered);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace stelvane
