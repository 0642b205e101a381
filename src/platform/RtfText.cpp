#include "platform/RtfText.h"

#include "platform/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <vector>

namespace stelvane::rtf {

namespace {

// Groups whose text is not part of the document's body.
bool isSkippedDestination(QByteArrayView word)
{
    // A group becomes skipped when any of these words appears in it; nested groups inherit the
    // flag, and it ends at the group's closing brace.
    static constexpr const char* kSkipped[] = {
        "fonttbl",      "colortbl",  "stylesheet", "info",
        "pict",         "header",    "headerl",    "headerr",
        "headerf",      "footer",    "footerl",    "footerr",
        "footerf",      "object",    "listtable",  "listoverridetable",
        "rsidtbl",      "generator", "fldinst",    "themedata",
        "latentstyles", "datastore", "xmlnstbl",   "colorschememapping",
        "pgdsctbl",     "mmathPr",   "filetbl",    "revtbl",
        "footnote"};
    for (const char* name : kSkipped)
        if (word == QByteArrayView(name))
            return true;
    return false;
}

struct GroupState
{
    bool skip = false;
    int unicodeSkip = 1; // characters that stand in for each \u character
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader
{
public:
    // The bottom state stands for the text outside any group and is never popped, so an unbalanced
    // '}' cannot empty the stack.
    explicit Reader(QByteArrayView document) : m_in(document) { m_groups.push_back({}); }

    QString run()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                m_groups.push_back(m_groups.back());
                break;
            case '}':
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break; // line ends in the file carry no meaning
            default:
                emitChar(cp1252::toChar(static_cast<unsigned char>(c)));
                break;
            }
        }
        return finish();
    }

private:
    GroupState& state() { return m_groups.back(); }

    void emitChar(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (!state().skip)
            m_out += c;
    }

    void emitText(const QString& text)
    {
        if (!state().skip)
            m_out += text;
    }

    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const QByteArrayView word = m_in.sliced(start, m_pos - start);
        bool hasParameter = false;
        int parameter = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            hasParameter = true;
            // Capping at one million keeps a long run of digits from overflowing int.
            parameter = std::min(parameter * 10 + (m_in[m_pos] - '0'), 1'000'000);
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        // One blank ends a control word and belongs to it.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        controlWord(word, hasParameter, parameter);
    }

    void symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            emitChar(QLatin1Char(c));
            break;
        case '~':
            emitChar(QChar(0x00A0));
            break;
        case '_':
            emitChar(QChar(0x2011));
            break;
        case '-':
            break; // optional hyphen
        case '*':
            // \* skips the whole enclosing group, including any text already seen in that group
            // being dropped from here on.
            state().skip = true; // an optional destination this reader does not know
            break;
        case '\r':
        case '\n':
            emitText(QStringLiteral("\n"));
            break;
        case '\'': {
            // Two hex digits are needed; an incomplete or non-hex escape emits nothing, and the
            // characters after it are read as ordinary text.
            if (m_pos + 1 < m_in.size()) {
                const int high = hexValue(m_in[m_pos]);
                const int low = hexValue(m_in[m_pos + 1]);
                if (high >= 0 && low >= 0) {
                    m_pos += 2;
                    emitChar(cp1252::toChar(static_cast<unsigned char>(high * 16 + low)));
                }
            }
            break;
        }
        default:
            break;
        }
    }

    void controlWord(QByteArrayView word, bool hasParameter, int parameter)
    {
        // A control word can itself be the stand-in of a \u character.
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row")
            emitText(QStringLiteral("\n"));
        else if (word == "tab" || word == "cell")
            emitText(QStringLiteral("\t"));
        else if (word == "emdash")
            emitText(QString(QChar(0x2014)));
        else if (word == "endash")
            emitText(QString(QChar(0x2013)));
        else if (word == "bullet")
            emitText(QString(QChar(0x2022)));
        else if (word == "lquote")
            emitText(QString(QChar(0x2018)));
        else if (word == "rquote")
            emitText(QString(QChar(0x2019)));
        else if (word == "ldblquote")
            emitText(QString(QChar(0x201C)));
        else if (word == "rdblquote")
            emitText(QString(QChar(0x201D)));
        else if (word == "emspace" || word == "enspace" || word == "qmspace")
            emitText(QStringLiteral(" "));
        else if (word == "uc" && hasParameter)
            state().unicodeSkip = std::max(0, parameter);
        else if (word == "u" && hasParameter) {
            const int code = parameter < 0 ? parameter + 65536 : parameter;
            emitText(QString(QChar(static_cast<char16_t>(code))));
            m_pendingSkip = state().unicodeSkip;
        } else if (isSkippedDestination(word))
            state().skip = true;
    }

    QString finish()
    {
        // Blanks at the ends of lines and empty lines at the end are layout.
        QStringList lines = m_out.split(QLatin1Char('\n'));
        // Trailing spaces are removed line by line, so "a  \nb " becomes "a\nb".
        for (QString& line : lines)
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        // Only trailing empty lines go; empty lines between paragraphs stay.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_groups;
    int m_pendingSkip = 0;
    QString m_out;
};

} // namespace

QString toPlainText(QByteArrayView document)
{
    return Reader(document).run();
}

Result<QString> readFile(const QString& path)
{
    QFile file(path);
    // The existence check comes first, so a missing file reports FileNotFound rather than the
    // PathAccess error a failed open would give.
    if (!QFileInfo::exists(path))
        return AppError::make(AppError::FileNotFound, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        return AppError::make(AppError::PathAccess, QStringLiteral("Path/File access error"));
    return toPlainText(file.readAll());
}

} // namespace stelvane::rtf
