// The command set as the user meets it: every menu in its order with captions, shortcuts and
// separators, the toolbar's hints, the popup of the directory grids, and what is enabled at start.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "WindowFixture.h"
#include "mainwindow/DirPage.h"

namespace {

// One expected entry of a menu, matched by position. For a separator the name "-" alone is read;
// its caption, key and state are passed over.
struct ItemRow {
    const char* name; // "-" for a separator
    const char* caption;
    QKeySequence key;
    bool onAtStart;
};

// One expected menu. Its items hold the separators too, because the test compares the number of
// rows with the number of actions in the menu, and a separator is an action.
struct MenuRow {
    const char* name;
    const char* caption;
    std::vector<ItemRow> items;
};

// An empty key sequence equals the shortcut of an action that has none, so a row with None also
// checks that no shortcut is set.
const QKeySequence None;

// The table is matched by index, so a command moved in the window has to be moved here as well.
// Captions hold umlauts and are read as UTF-8; the "&" of a mnemonic is part of the text compared.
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

// One expected toolbar button. The test looks it up by object name, so neither the order of the
// rows nor a button without a row is checked.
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

// Where F9 is pressed.
enum class Where { TabBar, Window, MessageList, Grid1, Grid2, CellEditor };
// Indexed with int(Where), so the texts must stay in the order of the enumerators. They become
// part of the names of the F9 test rows.
const char* kWhere[] = {"tab bar", "window", "message list", "grid 1", "grid 2", "cell editor"};

// One combination for the F9 test. F9Cases fills it by position, so the order of the fields
// matters there.
struct F9Case {
    bool dirPage;
    Where where;
    // True means that the page's "compare current" flag is set to 0 before the key is pressed.
    bool stale;
    int panes;     // panes that hold data: 0, 1 (pane 1) or 2
    bool command;  // m309 on the file page, m809 on the directory page
    bool modifier; // Shift+Ctrl held
};

// What F9 must do: repeat a stale comparison of the page shown, and only while both its panes hold
// data; in a grid only while the page's comparison command is enabled too.
bool F9Compares(const F9Case& c) {
    // An open cell editor counts as a grid. With a stale comparison, two panes and the command
    // off, F9 on the tab bar compares and F9 in grid 1 does not. The page and the modifier are not
    // consulted: the result must be the same for either value.
    const bool grid = c.where == Where::Grid1 || c.where == Where::Grid2 || c.where == Where::CellEditor;
    return c.stale && c.panes == 2 && (!grid || c.command);
}

// Builds every combination except those a cell editor cannot have. All six values multiplied out
// give 2*6*2*3*2*2 = 288 cases; the cell editor loses 24 on the directory page and 8 on the file
// page without data, which leaves 256.
std::vector<F9Case> F9Cases() {
    std::vector<F9Case> out;
    for (bool dirPage : {false, true})
        for (Where where : {Where::TabBar, Where::Window, Where::MessageList, Where::Grid1, Where::Grid2,
                            Where::CellEditor})
            for (bool stale : {false, true})
                for (int panes : {0, 1, 2})
                    for (bool command : {false, true})
                        for (bool modifier : {false, true}) {
                            // a cell editor needs a loaded file; the directory grids edit only a rename
                            if (where == Where::CellEditor && (dirPage || panes == 0)) continue;
                            // The position in this vector is the index the data function hands to
                            // the test, so the order must be the same on each call.
                            out.push_back({dirPage, where, stale, panes, command, modifier});
                        }
    return out;
}

// A line the tests put into a message list. A comparison replaces the list's contents, so the
// marker's absence afterwards is taken as proof that one ran.
constexpr const char* kMarker = "(vor F9)";

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name. Each test, and each row of one, builds its own WindowFixture, whose
// constructor resets the shared engine state, so the tests do not depend on their order.
class TestCommandSet : public QObject {
    Q_OBJECT
private slots:
    void menusAsTheUserSeesThemAtStart() {
        WindowFixture f;
        f.Start();
        const QList<QAction*> bar = f.w->menuBar()->actions();
        const std::vector<MenuRow> menus = Menus();
        // QCOMPARE leaves the test when it fails, so this check also keeps the index into the menu
        // bar within range below. The item count of each menu does the same for its actions.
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
                // Names the place in the failure text of a separator, which has no object name of
                // its own to report.
                const QByteArray where = QByteArray(menus[m].name) + " item " + QByteArray::number(qsizetype(i));
                // The conversion to std::string makes this a comparison of the text; two const
                // char* values would be compared by address.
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
        const QList<QAction*> popup = Probe(*f.w).mnuPopup->actions();
        QStringList captions;
        for (QAction* a : popup)
            captions << a->text();
        // The parentheses keep the commas of the braced list from being read as further macro
        // arguments. A separator would show up here as an empty caption, so the comparison also
        // proves that the popup has none.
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
        // Compares the action itself, not its caption: the first entry of the submenu is the one
        // marked as default.
        QCOMPARE(open->defaultAction(), open->actions().first());
    }

    void f9RepeatsOnlyAStaleComparisonOfTwoPanes_data() {
        // The row carries just a number; the test calls F9Cases again and picks the case by it.
        // The row name spells the case out, as in "file/grid 1/stale/panes 2/cmd off".
        QTest::addColumn<int>("index");
        const std::vector<F9Case> cases = F9Cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            const F9Case& c = cases[i];
            QTest::newRow(QByteArray(c.dirPage ? "dir" : "file") + "/" + kWhere[int(c.where)] +
                          (c.stale ? "/stale" : "/current") + "/panes " + QByteArray::number(c.panes) +
                          (c.command ? "/cmd on" : "/cmd off") + (c.modifier ? "/shift+ctrl" : ""))
                << int(i);
        }
    }
    void f9RepeatsOnlyAStaleComparisonOfTwoPanes() {
        QFETCH(int, index);
        const F9Case c = F9Cases()[size_t(index)];
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        EngineState& e = Engine();
        // The file page is filled through the command line as a user would do it. With one pane
        // just file 1 is passed, and with none the list stays empty.
        if (!c.dirPage) {
            const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
            std::vector<std::string> params;
            if (c.panes >= 1) params.push_back(a);
            if (c.panes == 2) params.push_back(b);
            w.OpenCommandLine(params);
        } else {
            // Both directories exist whatever the case needs; the number of panes decides which of
            // them are listed.
            QDir().mkpath(f.dir.filePath(QStringLiteral("T1")));
            QDir().mkpath(f.dir.filePath(QStringLiteral("T2")));
            f.Write("T1/x.txt", "x");
            f.Write("T2/y.txt", "y");
            if (c.panes >= 1) {
                e.DirPath[Pane::One] = f.Path("T1");
                w.Dirs().ListDirectory(Probe(w).grdDir1, Probe(w).lblDir1, 1, f.Path("T1"),
                                       w.Dirs().fcHandler1);
            }
            if (c.panes == 2) {
                e.DirPath[Pane::Two] = f.Path("T2");
                w.Dirs().ListDirectory(Probe(w).grdDir2, Probe(w).lblDir2, 2, f.Path("T2"),
                                       w.Dirs().fcHandler2);
            }
            // Changing the tab is what makes the directory page the active one in the engine,
            // which the next check confirms before F9 is pressed.
            Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        }
        QCOMPARE(e.DirPageActive, Flag(c.dirPage ? 1 : 0));
        // the state an edit or a file operation leaves
        (c.dirPage ? e.DirsCompareCurrent : e.FilesCompareCurrent) = c.stale ? 0 : 1;
        // Forced after loading, so that the case's value replaces the one loading left. This also
        // yields states such as an enabled command with empty panes, where F9 must still do
        // nothing.
        TfmTrelitm::SetOn(c.dirPage ? Probe(w).m809 : Probe(w).m309, c.command);
        const MessageList list = c.dirPage ? MessageList::Dirs : MessageList::Files;
        // Added after the panes are loaded, because opening two files already compares them and
        // that comparison would take the marker away before the key is pressed.
        w.AppendMessage(list, kMarker);
        MessageListView* lst = c.dirPage ? Probe(w).lstMsgD : Probe(w).lstMsgF;
        lst->Model().Publish();

        kvgrid::GridView* g1 = c.dirPage ? Probe(w).grdDir1 : Probe(w).grdFile1;
        kvgrid::GridView* g2 = c.dirPage ? Probe(w).grdDir2 : Probe(w).grdFile2;
        QWidget* target = nullptr;
        switch (c.where) {
        case Where::TabBar:
            target = Probe(w).pcMain->tabBar();
            break;
        case Where::Window:
            target = &w;
            break;
        case Where::MessageList:
            target = lst;
            break;
        case Where::Grid1:
            target = g1;
            break;
        case Where::Grid2:
            target = g2;
            break;
        case Where::CellEditor:
            // F2 opens the editor on the current cell of grid 1. The key then goes to the editor
            // widget, so F9 has to find its way from there to the page's comparison.
            g1->setFocus();
            QTest::keyClick(g1, Qt::Key_F2);
            QVERIFY(g1->IsEditing());
            target = g1->Editor();
            break;
        }
        QTest::keyClick(target, Qt::Key_F9, c.modifier ? Qt::ShiftModifier | Qt::ControlModifier : Qt::NoModifier);
        const std::vector<std::string> items = lst->Items().Texts();
        const bool compared = std::find(items.begin(), items.end(), kMarker) == items.end();
        QCOMPARE(compared, F9Compares(c));
        // A comparison that ran must also have marked itself as current, or the next F9 would
        // repeat it.
        if (compared) QCOMPARE(c.dirPage ? e.DirsCompareCurrent : e.FilesCompareCurrent, Flag{1});
        // An empty record shows that F9 raised neither a dialog nor a message, also in the cases
        // where it refuses to compare.
        QVERIFY(f.ui.Records().empty());
    }

    // Ctrl+Ins and Ctrl+Del change the lines also from an open cell editor, which ends first; the
    // clipboard stays as it was.
    void lineKeysReachTheGridFromTheCellEditor_data() {
        // Each line is followed by "|", so "|a|b|c|d|e|" begins with an empty line: the insert
        // goes above the current line. In "|aX|b|c|d|e|" the X typed in the editor was stored
        // before the line went in. Deleting gives the same text both ways, since the edited line
        // is the one removed.
        QTest::addColumn<bool>("editorOpen");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("lines");
        QTest::newRow("insert in the grid") << false << int(Qt::Key_Insert) << QStringLiteral("|a|b|c|d|e|");
        QTest::newRow("insert from the editor") << true << int(Qt::Key_Insert) << QStringLiteral("|aX|b|c|d|e|");
        QTest::newRow("delete in the grid") << false << int(Qt::Key_Delete) << QStringLiteral("b|c|d|e|");
        QTest::newRow("delete from the editor") << true << int(Qt::Key_Delete) << QStringLiteral("b|c|d|e|");
    }
    void lineKeysReachTheGridFromTheCellEditor() {
        QFETCH(bool, editorOpen);
        QFETCH(int, key);
        QFETCH(QString, lines);
        WindowFixture f;
        f.Start({f.Write("a.txt", kFileA)});
        TfmTrelitm& w = *f.w;
        // A known text to compare with at the end. Ctrl+Ins is also a usual key for copying, so a
        // key taken as an editing command could replace it.
        QGuiApplication::clipboard()->setText(QStringLiteral("Zwischenablage"));
        kvgrid::GridView* g = Probe(w).grdFile1;
        g->setFocus();
        // The expected texts rest on the cursor being in the first line. Data rows count from 1,
        // while the pane's lines count from 0.
        QCOMPARE(g->State().CurrentDataRow(), int64_t{1});
        QWidget* target = g;
        if (editorOpen) {
            QTest::keyClick(g, Qt::Key_F2);
            QVERIFY(g->IsEditing());
            // Moves the cursor behind the text without selecting, so the letter is appended and
            // "a" becomes "aX". With the text selected it would be replaced.
            g->Editor()->end(false);
            QTest::keyClick(g->Editor(), 'X');
            target = g->Editor();
        }
        QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!g->IsEditing());
        QString shown;
        const FilePane& p = Engine().FileData[Pane::One];
        for (int64_t i = 0; i < p.Count(); ++i)
            shown += QString::fromStdString(std::string(p.Text(i))) + QLatin1Char('|');
        QCOMPARE(shown, lines);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Zwischenablage"));
        QCOMPARE(Engine().FilesCompareCurrent, Flag{0});
    }

    // The menu shortcuts work while a cell editor has the focus.
    void menuShortcutsWorkFromTheCellEditor() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA);
        f.Start({a});
        TfmTrelitm& w = *f.w;
        // Qt delivers window shortcuts just to the active window, so without this the keys could
        // miss the menu actions.
        w.activateWindow();
        kvgrid::GridView* g = Probe(w).grdFile1;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(g->IsEditing());
        g->Editor()->end(false);
        QTest::keyClick(g->Editor(), 'Y');
        // Shift+F11 saves file 1 with the edit just typed
        QTest::keyClick(g->Editor(), Qt::Key_F11, Qt::ShiftModifier);
        // Reads the file from disk. The "aY" shows that the open editor was stored before the
        // save, and the other lines keep their CR LF.
        QCOMPARE(WindowFixture::Read(a), std::string("aY\r\nb\r\nc\r\nd\r\ne\r\n"));
        // F12 asks for file 2
        f.ui.NextFile(std::nullopt);
        // The editor is opened once more so that F12, too, is pressed inside a cell editor.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        QTest::keyClick(g->Editor(), Qt::Key_F12);
        QCOMPARE(f.ui.Records().back().kind, kvui::ScriptedUserInteraction::Record::OpenDialog);
    }

    // While the window is busy nothing runs, by menu, button or key.
    void nothingRunsWhileBusy() {
        WindowFixture f;
        f.Start({f.Write("a.txt", kFileA), f.Write("b.txt", kFileB)});
        TfmTrelitm& w = *f.w;
        // With two files loaded and the comparison stale, F9 would compare if the window were
        // ready. The flag still being 0 at the end therefore shows that the busy state held it
        // back.
        Engine().FilesCompareCurrent = 0;
        w.ShowStatus(StatusState::Busy, StatusCode::ComparingFiles);
        Probe(w).m101->trigger();
        Probe(w).m107->trigger();
        Probe(w).Tool11->click();
        Probe(w).Tool1->click();
        Probe(w).m601->trigger();
        QTest::keyClick(Probe(w).grdFile1, Qt::Key_F9);
        QTest::keyClick(&w, Qt::Key_F9);
        QTest::keyClick(Probe(w).lstMsgF, Qt::Key_F9);
        QVERIFY(f.ui.Records().empty());
        QCOMPARE(Engine().FilesCompareCurrent, Flag{0});
        // The file is still loaded, so neither the menu command nor the button for closing got
        // through.
        QCOMPARE(Engine().FileLoaded[Pane::One], Flag{1});
        w.ShowStatus(StatusState::Ready, StatusCode::Ready);
    }

    // Tool1 and Tool2 ask for a file or a directory by page; Tool11 closes by page and asks first.
    void sharedButtonsActOnThePageShown() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        using R = kvui::ScriptedUserInteraction::Record;
        f.ui.NextFile(std::nullopt);
        Probe(w).Tool1->click();
        QCOMPARE(f.ui.Records().back().kind, R::OpenDialog);
        f.ui.NextFile(std::nullopt);
        Probe(w).Tool2->click();
        QCOMPARE(f.ui.Records().back().kind, R::OpenDialog);

        // an edited file: Tool11 asks, Cancel keeps both files
        Engine().FileEdited[Pane::One] = 1;
        f.ui.Answers({kvui::Answer::Cancel});
        Probe(w).Tool11->click();
        QCOMPARE(f.ui.Records().back().kind, R::Message);
        QCOMPARE(f.ui.Records().back().buttons, kvui::Buttons::YesNoCancel);
        QCOMPARE(Engine().FileLoaded[Pane::One], Flag{1});
        QCOMPARE(Engine().FileLoaded[Pane::Two], Flag{1});

        Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        // Drops the records of the file dialogs and of the question, so that the count of two
        // below covers the directory dialogs alone.
        f.ui.Clear();
        Probe(w).Tool1->click();
        Probe(w).Tool2->click();
        QCOMPARE(f.ui.Records().size(), size_t(2));
        for (const R& r : f.ui.Records()) {
            QCOMPARE(r.kind, R::Modal);
            QCOMPARE(r.text, std::string("fmDirSel"));
        }
    }

    // Every toolbar button on the file page, with two edited files loaded and compared, reaches its
    // command: a form of its own, a record of the desktop or the printer, or the state it changes.
    void toolbarButtonsReachTheirCommands_data() {
        // The second column says what to check. A prefix ending in ":" picks the check and the
        // rest is its argument: "modal:fmF5" expects a modal form named "fmF5". "saved:", "shown:"
        // and "modal:" are all six characters long, which is why the test cuts with mid(6). Tool1
        // and Tool2 have their own test above.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("reaches");
        QTest::newRow("Tool3") << "Tool3" << "saved:1";
        QTest::newRow("Tool4") << "Tool4" << "saved:2";
        QTest::newRow("Tool5") << "Tool5" << "printed";
        QTest::newRow("Tool6") << "Tool6" << "printed";
        QTest::newRow("Tool6A") << "Tool6A" << "shown:FndRpl";
        QTest::newRow("ToolN1") << "ToolN1" << "modal:fmAbout";
        QTest::newRow("ToolN2") << "ToolN2" << "target";
        QTest::newRow("Tool7") << "Tool7" << "modal:fmPref";
        QTest::newRow("Tool8") << "Tool8" << "modal:fmF5";
        QTest::newRow("Tool9") << "Tool9" << "compared";
        QTest::newRow("Tool9A") << "Tool9A" << "unmarked";
        QTest::newRow("Tool10") << "Tool10" << "modal:fmMerge";
        QTest::newRow("Tool11") << "Tool11" << "asked";
        QTest::newRow("Tool12") << "Tool12" << "asked";
    }
    void toolbarButtonsReachTheirCommands() {
        QFETCH(QString, button);
        QFETCH(QString, reaches);
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        EngineState& e = Engine();
        // Both first lines change, so a saved file can be told from the original by its first
        // bytes, whichever button is under test.
        e.FileData[Pane::One].SetText(0, "edited");
        e.FileData[Pane::Two].SetText(0, "edited");
        e.FileEdited[Pane::One] = e.FileEdited[Pane::Two] = 1;
        e.FilesCompareCurrent = 0;
        w.AppendMessage(MessageList::Files, kMarker);
        Probe(w).lstMsgF->Model().Publish();
        f.ui.Clear();
        auto* tool = w.findChild<QToolButton*>(button);
        QVERIFY(tool && tool->isEnabled());
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled.
        if (reaches == QLatin1String("asked")) f.ui.Answers({kvui::Answer::Cancel});
        if (reaches == QLatin1String("printed")) {
            // Printing once from the menu makes the choice. The recorder is then reset, so the
            // count of one job below belongs to the button.
            f.ui.NextPrint(true);
            Probe(w).m111->trigger(); // the dialog's choice, which the buttons use again
            f.ui.recorder.Reset();
        }
        tool->click();
        // Lets work that the click has queued run before the results are read.
        QApplication::processEvents();
        using R = kvui::ScriptedUserInteraction::Record;
        const std::vector<R>& rec = f.ui.Records();
        const std::vector<std::string> items = Probe(w).lstMsgF->Items().Texts();
        const bool markerGone = std::find(items.begin(), items.end(), kMarker) == items.end();
        if (reaches.startsWith(QLatin1String("saved:"))) {
            const std::string path = reaches.endsWith(QLatin1Char('1')) ? a : b;
            // rfind with position 0 can match at the start only, so this tests whether the file
            // begins with the edited line.
            QVERIFY(WindowFixture::Read(path).rfind("edited\r\n", 0) == 0);
        } else if (reaches == QLatin1String("printed")) {
            QCOMPARE(f.ui.recorder.begun, 1);
            QVERIFY(!f.ui.recorder.Transcript().empty());
            QVERIFY(!f.ui.AnyUnexpected());
        } else if (reaches.startsWith(QLatin1String("shown:"))) {
            // This form is not modal: it stays open after the click and is looked up by name among
            // the window's children, then closed here.
            auto* form = w.findChild<QWidget*>(reaches.mid(6));
            QVERIFY(form && form->isVisible());
            form->close();
        } else if (reaches.startsWith(QLatin1String("modal:"))) {
            QVERIFY(!rec.empty());
            QCOMPARE(rec.back().kind, R::Modal);
            QCOMPARE(QString::fromStdString(rec.back().text), reaches.mid(6));
        } else if (reaches == QLatin1String("target")) {
            QCOMPARE(rec.back().kind, R::OpenTarget);
        } else if (reaches == QLatin1String("compared")) {
            QVERIFY(markerGone);
            QCOMPARE(e.FilesCompareCurrent, Flag{1});
        } else if (reaches == QLatin1String("unmarked")) {
            // Row 2 is where the two files differ, "b" against "x", so it is the row whose mark
            // has to be gone.
            QVERIFY(Probe(w).grdFile1->State().RowStyle(2) == nullptr);
        } else if (reaches == QLatin1String("asked")) {
            // the save question for file 1; Cancel keeps everything
            QCOMPARE(rec.back().kind, R::Message);
            QCOMPARE(rec.back().buttons, kvui::Buttons::YesNoCancel);
            QCOMPARE(e.FileLoaded[Pane::One], Flag{1});
            // For Tool12, Cancel must stop the program from ending, so the window is still open.
            QVERIFY(w.isVisible());
        }
    }

    // "Markierungen entfernen" clears the page shown only; a placeholder that got text stays.
    void markRemovalActsOnThePageShown() {
        WindowFixture f;
        // file 2 has an inserted line that the re-alignment pads in file 1 with a placeholder
        const std::string a = f.Write("a.txt", "a\r\nb\r\nc\r\nd\r\n");
        // "new" has no partner in file 1, so a placeholder goes in at index 1 and the four lines
        // there become five.
        const std::string b = f.Write("b.txt", "a\r\nnew\r\nb\r\nc\r\nd\r\n");
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        EngineState& e = Engine();
        QCOMPARE(e.FileData[Pane::One].Count(), int64_t{5});
        QVERIFY(e.FileData[Pane::One].Placeholder(1));
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        Probe(w).m403->trigger();
        QCOMPARE(e.FileData[Pane::One].Count(), int64_t{5}); // the file page is not shown: untouched
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsFile);
        Probe(w).m403->trigger();
        // On its own page the command also takes the empty placeholder out, so the count falls
        // from five back to the four lines of the file.
        QCOMPARE(e.FileData[Pane::One].Count(), int64_t{4});
        QVERIFY(Probe(w).grdFile1->State().RowStyle(2) == nullptr);

        // again, with text typed into the placeholder: it is a line of the file now
        Probe(w).m107->trigger();
        f.ui.Answers({kvui::Answer::No});
        w.OpenCommandLine({a, b});
        // Neither file was changed on disk, so loading them again gives the same alignment and the
        // same placeholder.
        QVERIFY(e.FileData[Pane::One].Placeholder(1));
        e.FileData[Pane::One].SetText(1, "typed");
        Probe(w).Tool9A->click();
        // The count stays at five: the line that received text is no longer dropped with the
        // marks, or the typed text would be lost.
        QCOMPARE(e.FileData[Pane::One].Count(), int64_t{5});
        QCOMPARE(std::string(e.FileData[Pane::One].Text(1)), std::string("typed"));
    }
};

// Supplies main with a QApplication, which must exist before a test can build a window.
QTEST_MAIN(TestCommandSet)
#include "support/WindowProbe.h"
#include "tst_CommandSet.moc"
