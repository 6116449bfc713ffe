// The command set as the user meets it: every menu in its order with captions, shortcuts and
// separators, the toolbar's hints, the popup of the directory grids, and what is enabled at start.
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "WindowFixture.h"

namespace {

struct ItemRow {
    const char* name; // "-" for a separator
    const char* caption;
    QKeySequence key;
    bool onAtStart;
};

struct MenuRow {
    const char* name;
    const char* caption;
    std::vector<ItemRow> items;
};

const QKeySequence None;

std::vector<MenuRow> Menus() {
    using K = QKeySequence;
    const ItemRow sep{"-", "", None, false};
    return {
        {"mnuFile",
         "&Datei",
         {{"m101", "Datei &1 laden ...", K(Qt::Key_F11), true},
          {"m102", "Datei &2 laden ...", K(Qt::Key_F12), true},
          sep,
          {"m104", "Datei 1 sichern", K(Qt::SHIFT | Qt::Key_F11), false},
          {"m105", "Datei 2 sichern", K(Qt::SHIFT | Qt::Key_F12), false},
          {"m106", "&Sichern Als ...", None, false},
          {"m108", "Differenzen sichern ...", None, false},
          sep,
          {"m107", "Dateien schließen", None, false},
          sep,
          {"m111", "Datei 1 drucken ...", None, false},
          {"m112", "Datei 2 drucken ...", None, false},
          {"m113", "Differenzen drucken ...", None, false},
          sep,
          {"m199", "&Programm-Ende", K(Qt::CTRL | Qt::Key_F4), true}}},
        {"mnuEdit",
         "&Bearbeiten",
         {{"m207", "Suchen/überschreiben ...", K(Qt::CTRL | Qt::Key_F), false},
          {"m208", "Weiter Suchen/überschreiben", K(Qt::Key_F3), false},
          sep,
          {"m211", "Gehe zu Zeile ...", K(Qt::Key_F5), false},
          sep,
          {"m221", "Einfügen ...", K(Qt::ALT | Qt::Key_Insert), false},
          {"m222", "Löschen ...", K(Qt::ALT | Qt::Key_Delete), false},
          {"m223", "Mit Textblocks arbeiten ...", None, false}}},
        {"mnuView",
         "&Ansicht",
         {{"m402", "&Einstellungen ...", None, true}, {"m403", "Markierungen entfernen", None, true}}},
        {"mnuDir",
         "&Verzeichnisse",
         {{"m801", "Verzeichnis 1 laden ...", K(Qt::CTRL | Qt::Key_F1), true},
          {"m802", "Verzeichnis 2 laden ...", K(Qt::CTRL | Qt::Key_F2), true},
          {"m807", "Verzeichnisse schließen", None, false},
          sep,
          {"m811", "Verzeichnis 1 drucken ...", None, false},
          {"m812", "Verzeichnis 2 drucken ...", None, false},
          {"m813", "&Differenzen drucken ...", None, false},
          sep,
          {"m808", "Differenzen sichern ...", None, false}}},
        {"mnuAct",
         "Vergleiche",
         {{"m301", "Datei 1 editieren ...", None, false},
          {"m302", "Datei 2 editieren ...", None, false},
          sep,
          {"m309", "&Dateien vergleichen ...", None, false},
          {"m809", "&Verzeichnisse vergleichen ...", None, false},
          sep,
          {"m171", "Binärer Vergleich ...", None, true},
          sep,
          {"m401", "&Einstellungen ...", None, true}}},
        {"mnuHelp",
         "&Hilfe",
         {{"m601", "Korvane &Hilfe", K(Qt::Key_F1), true},
          {"m602", "Windows Hilfe", K(Qt::SHIFT | Qt::Key_F1), true},
          sep,
          {"m612", "&Korvane WebSeite", None, true},
          sep,
          {"m603", "Über Korvane", None, true},
          {"m604", "Verfügbarer Speicher", None, true}}},
    };
}

struct ToolRow {
    const char* name;
    const char* hint;
    bool onAtStart;
};

const ToolRow kTools[] = {
    {"Tool1", "Datei oder Verzeichnis 1 laden", true},
    {"Tool2", "Datei oder Verzeichnis 2 laden", true},
    {"Tool3", "Datei 1 sichern", false},
    {"Tool4", "Datei 2 sichern", false},
    {"Tool5", "Datei/Verzeichnis 1 drucken", false},
    {"Tool6", "Datei/Verzeichnis 2 drucken", false},
    {"Tool6A", "Suchen/überschreiben", false},
    {"ToolN1", "Über Korvane", true},
    {"ToolN2", "Korvane WebSeite", true},
    {"Tool7", "Einstellungen", true},
    {"Tool8", "Gehe zu Zeile", false},
    {"Tool9", "Dateien/Verzeichnisse vergleichen", false},
    {"Tool9A", "Markierungen entfernen", true},
    {"Tool10", "Mit Textblocks arbeiten", false},
    {"Tool11", "Dateien/Verzeichnisse schließen", false},
    {"Tool12", "Programm-Ende", true},
};

} // namespace

class TestCommandSet : public QObject {
    Q_OBJECT
private slots:
    void menusAsTheUserSeesThemAtStart() {
        WindowFixture f;
        f.Start();
        const QList<QAction*> bar = f.w->menuBar()->actions();
        const std::vector<MenuRow> menus = Menus();
        QCOMPARE(bar.size(), qsizetype(menus.size()));
        for (size_t m = 0; m < menus.size(); ++m) {
            QMenu* menu = bar[qsizetype(m)]->menu();
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QString::fromLatin1(menus[m].name));
            QCOMPARE(menu->title(), QString::fromUtf8(menus[m].caption));
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), qsizetype(menus[m].items.size()));
            for (size_t i = 0; i < menus[m].items.size(); ++i) {
                const ItemRow& row = menus[m].items[i];
                QAction* a = items[qsizetype(i)];
                const QByteArray where = QByteArray(menus[m].name) + " item " + QByteArray::number(qsizetype(i));
                if (std::string(row.name) == "-") {
                    QVERIFY2(a->isSeparator(), where.constData());
                    continue;
                }
                QCOMPARE(a->objectName(), QString::fromLatin1(row.name));
                QCOMPARE(a->text(), QString::fromUtf8(row.caption));
                QCOMPARE(a->shortcut(), row.key);
                QVERIFY2(a->isEnabled() == row.onAtStart, row.name);
            }
        }
    }

    void toolbarAndPopupAtStart() {
        WindowFixture f;
        f.Start();
        for (const ToolRow& row : kTools) {
            auto* b = f.w->findChild<QToolButton*>(QString::fromLatin1(row.name));
            QVERIFY2(b, row.name);
            QCOMPARE(b->toolTip(), QString::fromUtf8(row.hint));
            QVERIFY2(b->isEnabled() == row.onAtStart, row.name);
        }
        const QList<QAction*> popup = f.w->mnuPopup->actions();
        QStringList captions;
        for (QAction* a : popup)
            captions << a->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Öffnen mit..."), QStringLiteral("Versetzen"),
                                        QStringLiteral("Kopieren"), QStringLiteral("Löschen"),
                                        QStringLiteral("Umbenennen")}));
        QMenu* open = popup.first()->menu();
        QVERIFY(open);
        QStringList sub;
        for (QAction* a : open->actions())
            sub << a->text();
        QCOMPARE(sub, (QStringList{QStringLiteral("Korvane"), QStringLiteral("Notepad"),
                                   QStringLiteral("Mutter-Applikation")}));
        QCOMPARE(open->defaultAction(), open->actions().first());
    }
};

QTEST_MAIN(TestCommandSet)
#include "tst_CommandSet.moc"
