/*
 * Converts between Windows-1252 bytes and UTF-16 text through the cp1252 table, one byte for one
 * character.
 */
#include "platform/qt/TextCodec.h"

#include "platform/core/Cp1252.h"

namespace kvtextcodec {

QString FromCp1252(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        d[i] = QChar(static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(bytes[i]))));
    return out;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        unsigned char b = '?';
        // A surrogate pair is one character, so its second half is skipped and one '?' stands for
        // both; a lone surrogate keeps the preset '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (!c.isSurrogate() && !cp1252::FromUnicode(c.unicode(), b))
            b = '?';
        out += static_cast<char>(b);
    }
    return out;
}

} // namespace kvtextcodec
