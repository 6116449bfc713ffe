/*
 * Decodes a raw file name for Qt and proves the result by encoding it back.
 */
#include "platform/qt/FileNames.h"

#include <QFile>

namespace kvui {

bool ExactName(const std::string& raw, QString& name) {
    name = QFile::decodeName(raw.c_str());
    return QFile::encodeName(name).toStdString() == raw;
}

} // namespace kvui
