#include "transfer/TextEncoding.h"

#include "platform/Windows1252.h"

#include <QStringDecoder>

namespace stelvane::transfer {

QByteArray toWindows1252(const QString& text)
{
    return cp1252::encode(text);
}

QString decodeImported(const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end is an error, not a pending state.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return cp1252::decode(bytes);
}

} // namespace stelvane::transfer
