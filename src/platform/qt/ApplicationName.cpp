#include "platform/qt/ApplicationName.h"

#include <QAccessibleObject>
#include <QApplication>

namespace kvaccess {

namespace {

QString& SpokenName() {
    static QString name;
    return name;
}

// The application as the accessibility bus shows it: Qt's own, but by the spoken name rather than
// the application name (which is the window class).
class NamedApplication final : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return SpokenName();
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (object && object == QCoreApplication::instance() && !SpokenName().isEmpty())
        return new NamedApplication;
    return nullptr;
}

} // namespace

void NameApplication(const QString& windowClass, const QString& spokenName) {
    QCoreApplication::setApplicationName(windowClass);
    QGuiApplication::setDesktopFileName(windowClass);
    SpokenName() = spokenName;
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    // an interface made before this call would keep the old name
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
        known && known->text(QAccessible::Name) != spokenName)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

} // namespace kvaccess
