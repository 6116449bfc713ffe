/*
 * Converts between bytes and QString, by the cp1252 table or by way of UTF-8 as the encoding
 * argument says. Neither direction reports an error: a character that does not fit is replaced, a
 * cut one dropped.
 */
#include "platform/qt/TextCodec.h"

#include "platform/core/Cp1252.h"

namespace kvtextcodec {

QString FromCp1252(std::string_view bytes) {
    // Each byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialized buffer.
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
        // A surrogate pair is one character and gives one '?', so its second half is skipped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (!c.isSurrogate() && !cp1252::FromUnicode(c.unicode(), b))
            b = '?';
        out += static_cast<char>(b);
    }
    return out;
}

QString FromText(std::string_view bytes, textenc::Encoding enc) {
    if (enc == textenc::Encoding::Cp1252) return FromCp1252(bytes);
    // Example: "abc" and a lone C3 give valid = 3 of 4 bytes, and the last byte is dropped.
    const size_t valid =
        textenc::ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // a cut character is at most three bytes; anything else invalid is shown by its Windows-1252 meaning
    if (bytes.size() - valid < 4) bytes = bytes.substr(0, valid);
    if (textenc::IsUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string utf8 = textenc::ToUtf8(bytes, enc);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToText(const QString& text, textenc::Encoding enc) {
    if (enc == textenc::Encoding::Cp1252) return ToCp1252(text);
    return text.toStdString();
}

} // namespace kvtextcodec
