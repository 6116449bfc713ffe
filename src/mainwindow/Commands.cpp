// The main menu, the toolbar, the popup menu of the directory grids and the command handlers.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PagePrinter.h"
#include "platform/qt/Guard.h"
#include "platform/qt/PaneLabel.h"

namespace {

// An item remembers what the program's logic wants, apart from what a busy window shows of it (the
// toolbar panel disabled as a whole).
constexpr const char* kOn = "kvOn";

// Copies the stored wish to what the user sees. An item whose property was never set reads as
// false, so it is disabled. An object that is neither an action nor a widget is passed over.
void Apply(QObject* item) {
    const bool enabled = item->property(kOn).toBool();
    if (auto* action = qobject_cast<QAction*>(item))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(item))
        widget->setEnabled(enabled);
}

// The flag has to be stored before Apply runs, because Apply takes the enabled state from the
// property and from nowhere else.
void Setup(QObject* item, const char* name, bool onAtStart) {
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(kOn, onAtStart);
    Apply(item);
}

// Puts a small label on the lower right corner of an icon: the box at (11, 10), 9 wide and 10
// high, covers x 11 to 19 and y 10 to 19 of a picture 20 by 20. Without a badge the picture goes
// back before a painter is opened on it.
QIcon Badged(const QIcon& base, const QString& badge) {
    QPixmap pix = base.pixmap(20, 20);
    if (badge.isEmpty()) return QIcon(pix);
    QPainter p(&pix);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Given in pixels and not in points, so that the figure fits the box of 10 pixels whatever the
    // resolution of the screen.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    const QRect r(11, 10, 9, 10);
    p.fillRect(r, QColor(0x20, 0x40, 0x90));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, badge);
    return QIcon(pix);
}

// A printer: the style has no picture of one.
QIcon PrinterIcon() {
    QPixmap pix(20, 20);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(Qt::white);
    // The order of the three rectangles matters, as each covers part of the one before: the sheet
    // going in reaches down to y 9, the grey body starts at y 8 and hides its lower edge, and the
    // sheet coming out at y 13 lies over the body again.
    p.drawRect(5, 2, 10, 7);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(2, 8, 16, 7);
    p.setBrush(Qt::white);
    p.drawRect(5, 13, 10, 5);
    return QIcon(pix);
}

// A magnifying glass, for the find command.
QIcon FindIcon() {
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    // The lens has its centre at (7.5, 7.5) and a radius of 4.5. The handle starts at (11, 11),
    // about 4.95 from that centre, so the two thick strokes meet at the rim without a gap.
    p.drawEllipse(3, 3, 9, 9);
    p.setPen(QPen(QColor(0x60, 0x40, 0x10), 3));
    p.drawLine(11, 11, 17, 17);
    return QIcon(pix);
}

} // namespace

namespace {
// A toolbar button stands for the action it shows.
const QObject* ItemOf(const QObject* item) {
    // A button without a default action stands for itself, and null comes back as null, which the
    // callers test for.
    if (auto* b = qobject_cast<const QToolButton*>(item); b && b->defaultAction()) return b->defaultAction();
    return item;
}
} // namespace

// Answers from the stored flag and not from isEnabled(), so a command still counts as on while the
// panel around its button is disabled. Null counts as off.
bool TfmTrelitm::IsOn(const QObject* item) {
    item = ItemOf(item);
    return item && item->property(kOn).toBool();
}

// Switching a button switches the action behind it: SetOn on Tool3 also changes the menu item
// m104, as both share one action. Null is ignored.
void TfmTrelitm::SetOn(QObject* item, bool on) {
    // Only takes back the const that ItemOf added; the item came in as one that may be changed.
    item = const_cast<QObject*>(ItemOf(item));
    if (!item) return;
    item->setProperty(kOn, on);
    Apply(item);
}

// Wraps a handler for use as a slot. The inner lambda accepts whatever arguments the signal brings
// and drops them, and it holds the body by value, so the body may outlive the function that made
// it. As the return type is deduced, this definition has to stand ahead of its uses in
// BuildCommands and AddToolButton.
template <class F> auto TfmTrelitm::Command(F body) {
    return kvguard::Guarded([this, body](auto&&...) {
        // With status 0 the command is dropped without a word, and open cell edits stay open.
        if (Main().StatusState == 0) return;
        // Text still in a cell editor is committed first, so that the command works on what the
        // user has typed and not on the older contents of the table.
        EndCellEdits();
        body();
    });
}

// Commits the open editor of whichever grid has one; grids that are not being edited are left
// alone.
void TfmTrelitm::EndCellEdits() {
    for (kvgrid::GridView* g : {grdFile1, grdFile2, grdDir1, grdDir2})
        if (g->IsEditing()) g->CommitEdit();
}

namespace {

// Where a command of the table shows.
enum class Place { File, Edit, View, Dir, Act, Help, Popup, OpenWith, Toolbar };

// The figure in a name is the badge drawn on the picture, for side 1 or side 2.
enum class ToolIcon {
    None,
    Open1,
    Open2,
    Save1,
    Save2,
    Print1,
    Print2,
    Find,
    About,
    Web,
    Settings,
    GoTo,
    Compare,
    Unmark,
    Merge,
    Close,
    Exit
};

QIcon IconOf(ToolIcon icon) {
    QStyle* style = QApplication::style();
    using SP = QStyle::StandardPixmap;
    // Fetches a picture from the application's style and adds the badge; buttons that serve both
    // sides leave the badge out.
    auto std = [style](SP sp, const char* badge = "") {
        return Badged(style->standardIcon(sp), QString::fromLatin1(badge));
    };
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when ToolIcon grows.
    switch (icon) {
    case ToolIcon::Open1:
        return std(SP::SP_DialogOpenButton, "1");
    case ToolIcon::Open2:
        return std(SP::SP_DialogOpenButton, "2");
    case ToolIcon::Save1:
        return std(SP::SP_DialogSaveButton, "1");
    case ToolIcon::Save2:
        return std(SP::SP_DialogSaveButton, "2");
    case ToolIcon::Print1:
        return Badged(PrinterIcon(), QStringLiteral("1"));
    case ToolIcon::Print2:
        return Badged(PrinterIcon(), QStringLiteral("2"));
    case ToolIcon::Find:
        return FindIcon();
    case ToolIcon::About:
        return std(SP::SP_MessageBoxInformation);
    case ToolIcon::Web:
        return std(SP::SP_DriveNetIcon);
    case ToolIcon::Settings:
        return std(SP::SP_FileDialogDetailedView);
    case ToolIcon::GoTo:
        return std(SP::SP_ArrowRight);
    case ToolIcon::Compare:
        return std(SP::SP_BrowserReload);
    case ToolIcon::Unmark:
        return std(SP::SP_DialogResetButton);
    case ToolIcon::Merge:
        return std(SP::SP_ArrowForward);
    case ToolIcon::Close:
        return std(SP::SP_DialogCloseButton);
    case ToolIcon::Exit:
        return std(SP::SP_BrowserStop);
    case ToolIcon::None:
        break;
    }
    return {};
}

// A handler of the table: a routine of the window, of one of its pages or of its printing.
template <auto F> void On(TfmTrelitm& w) {
    (w.*F)();
}
// The routine is a template argument and not a captured value, so each instance is an ordinary
// function whose address fits CommandRow::handler. The printer is asked for when the command runs,
// not when the table is built; the same holds for the pages in the next two.
template <auto F> void OnPrinter(TfmTrelitm& w) {
    (w.Printer().*F)();
}
template <auto F> void OnDirs(TfmTrelitm& w) {
    (w.Dirs().*F)();
}
template <auto F> void OnFiles(TfmTrelitm& w) {
    (w.Files().*F)();
}

} // namespace

// The command set: every item of the menus, the directory popup and the toolbar, in the order they
// show. A row without a name is a separator. A toolbar button either shows a menu command (shows)
// or is a command of its own (handler): the buttons that act by page and those whose enabled state
// follows rules of its own.
struct TfmTrelitm::CommandRow {
    // For a menu row this is also the index into the menus array of BuildCommands, so the order of
    // Place and of that array must agree.
    Place place;
    const char* name = nullptr;
    const char* caption = nullptr; // the menu text, or the toolbar button's hint
    // Read for menu rows only; a toolbar button that shows a menu command gets the shortcut
    // through the shared action.
    QKeySequence key{};
    // Without effect in a row that has shows set, since the action shown keeps the state its own
    // row gave it.
    bool onAtStart = false;
    // Needed in each named row that does not set shows; the action calls it without a null test.
    void (*handler)(TfmTrelitm&) = nullptr;
    // Where the window keeps the action. These are pointers to members, so the static table names
    // no particular window.
    QAction* TfmTrelitm::*slot = nullptr;
    QToolButton* TfmTrelitm::*button = nullptr;
    // The slot named here must already be filled when the button is made, which is why the toolbar
    // rows follow the menu rows.
    QAction* TfmTrelitm::*shows = nullptr;
    ToolIcon icon = ToolIcon::None;
};

// Builds menus, popup and toolbar from one table in a single pass. The toolbar panel and the two
// directory grids must exist before the call, as buttons are placed on the one and signals of the
// others are connected.
void TfmTrelitm::BuildCommands() {
    using K = QKeySequence;
    using T = TfmTrelitm;
    using P = Place;
    using I = ToolIcon;
    // One row traced: m104 becomes an item of the file menu with Shift+F11, disabled at first, and
    // its action is stored in the member m104. Later the row Tool3 finds that action through shows
    // and puts it on a button, so menu, shortcut and button run the same handler. By contrast m401
    // and m402 share a handler but are two actions, each with a flag of its own. A plain lambda
    // stands where the routine needs an argument.
    static const CommandRow rows[] = {
        {P::File, "m101", "Datei &1 laden ...", K(Qt::Key_F11), true, OnFiles<&FilePage::m101Click>,
         &T::m101},
        {P::File, "m102", "Datei &2 laden ...", K(Qt::Key_F12), true, OnFiles<&FilePage::m102Click>,
         &T::m102},
        {P::File},
        {P::File, "m104", "Datei 1 sichern", K(Qt::SHIFT | Qt::Key_F11), false, OnFiles<&FilePage::m104Click>,
         &T::m104},
        {P::File, "m105", "Datei 2 sichern", K(Qt::SHIFT | Qt::Key_F12), false, OnFiles<&FilePage::m105Click>,
         &T::m105},
        {P::File, "m106", "&Sichern Als ...", K(), false, OnFiles<&FilePage::m106Click>, &T::m106},
        {P::File, "m108", "Differenzen sichern ...", K(), false, OnFiles<&FilePage::m108Click>, &T::m108},
        {P::File},
        {P::File, "m107", "Dateien schließen", K(), false, [](T& w) { w.Files().CloseFiles(false); },
         &T::m107},
        {P::File},
        {P::File, "m111", "Datei 1 drucken ...", K(), false, OnPrinter<&PagePrinter::m111Click>, &T::m111},
        {P::File, "m112", "Datei 2 drucken ...", K(), false, OnPrinter<&PagePrinter::m112Click>, &T::m112},
        {P::File, "m113", "Differenzen drucken ...", K(), false, OnPrinter<&PagePrinter::m113Click>,
         &T::m113},
        {P::File},
        {P::File, "m199", "&Programm-Ende", K(Qt::CTRL | Qt::Key_F4), true, On<&T::m199Click>, &T::m199},

        {P::Edit, "m207", "Suchen/überschreiben ...", K(Qt::CTRL | Qt::Key_F), false, On<&T::m207Click>,
         &T::m207},
        {P::Edit, "m208", "Weiter Suchen/überschreiben", K(Qt::Key_F3), false, On<&T::FindNext>, &T::m208},
        {P::Edit},
        {P::Edit, "m211", "Gehe zu Zeile ...", K(Qt::Key_F5), false, On<&T::m211Click>, &T::m211},
        {P::Edit},
        {P::Edit, "m221", "Einfügen ...", K(Qt::ALT | Qt::Key_Insert), false, OnFiles<&FilePage::m221Click>,
         &T::m221},
        {P::Edit, "m222", "Löschen ...", K(Qt::ALT | Qt::Key_Delete), false, OnFiles<&FilePage::m222Click>,
         &T::m222},
        {P::Edit, "m223", "Mit Textblocks arbeiten ...", K(), false, OnFiles<&FilePage::m223Click>, &T::m223},

        {P::View, "m402", "&Einstellungen ...", K(), true, On<&T::m401Click>, &T::m402},
        {P::View, "m403", "Markierungen entfernen", K(), true,
         [](T& w) { w.Files().FileComparisonStep(true); }, &T::m403},

        {P::Dir, "m801", "Verzeichnis 1 laden ...", K(Qt::CTRL | Qt::Key_F1), true,
         OnDirs<&DirPage::m801Click>, &T::m801},
        {P::Dir, "m802", "Verzeichnis 2 laden ...", K(Qt::CTRL | Qt::Key_F2), true,
         OnDirs<&DirPage::m802Click>, &T::m802},
        {P::Dir, "m807", "Verzeichnisse schließen", K(), false, OnDirs<&DirPage::CloseDirectories>, &T::m807},
        {P::Dir},
        {P::Dir, "m811", "Verzeichnis 1 drucken ...", K(), false, OnPrinter<&PagePrinter::m811Click>,
         &T::m811},
        {P::Dir, "m812", "Verzeichnis 2 drucken ...", K(), false, OnPrinter<&PagePrinter::m812Click>,
         &T::m812},
        {P::Dir, "m813", "&Differenzen drucken ...", K(), false, OnPrinter<&PagePrinter::m813Click>,
         &T::m813},
        {P::Dir},
        {P::Dir, "m808", "Differenzen sichern ...", K(), false, OnDirs<&DirPage::m808Click>, &T::m808},

        {P::Act, "m301", "Datei 1 editieren ...", K(), false, OnDirs<&DirPage::m301Click>, &T::m301},
        {P::Act, "m302", "Datei 2 editieren ...", K(), false, OnDirs<&DirPage::m302Click>, &T::m302},
        {P::Act},
        {P::Act, "m309", "&Dateien vergleichen ...", K(), false, On<&T::m309Click>, &T::m309},
        {P::Act, "m809", "&Verzeichnisse vergleichen ...", K(), false, On<&T::m809Click>, &T::m809},
        {P::Act},
        {P::Act, "m171", "Binärer Vergleich ...", K(), true, On<&T::m171Click>, &T::m171},
        {P::Act},
        {P::Act, "m401", "&Einstellungen ...", K(), true, On<&T::m401Click>, &T::m401},

        {P::Help, "m601", "Korvane &Hilfe", K(Qt::Key_F1), true, On<&T::m601Click>, &T::m601},
        {P::Help, "m602", "Windows Hilfe", K(Qt::SHIFT | Qt::Key_F1), true, On<&T::m602Click>, &T::m602},
        {P::Help},
        {P::Help, "m612", "&Korvane WebSeite", K(), true, On<&T::m612Click>, &T::m612},
        {P::Help},
        {P::Help, "m603", "Über Korvane", K(), true, On<&T::m603Click>, &T::m603},
        {P::Help, "m604", "Verfügbarer Speicher", K(), true, On<&T::m604Click>, &T::m604},

        // the popup of the directory grids; "Öffnen mit..." (mp0) is the submenu of the first three
        {P::OpenWith, "smp1", "Korvane", K(), true, OnDirs<&DirPage::smp1Click>, &T::smp1},
        {P::OpenWith, "smp2", "Notepad", K(), true, OnDirs<&DirPage::smp2Click>, &T::smp2},
        {P::OpenWith, "smp3", "Mutter-Applikation", K(), true, OnDirs<&DirPage::smp3Click>, &T::smp3},
        {P::Popup, "mp1", "Versetzen", K(), true, OnDirs<&DirPage::mp1Click>, &T::mp1},
        {P::Popup, "mp2", "Kopieren", K(), true, OnDirs<&DirPage::mp2Click>, &T::mp2},
        {P::Popup, "mp3", "Löschen", K(), true, OnDirs<&DirPage::mp3Click>, &T::mp3},
        {P::Popup, "mp4", "Umbenennen", K(), true, OnDirs<&DirPage::mp4Click>, &T::mp4},

        // the toolbar, its left group and then its right group, each from the outside in
        {.place = P::Toolbar,
         .name = "Tool1",
         .caption = "Datei oder Verzeichnis 1 laden",
         .onAtStart = true,
         .handler = On<&T::Tool1Click>,
         .button = &T::Tool1,
         .icon = I::Open1},
        {.place = P::Toolbar,
         .name = "Tool2",
         .caption = "Datei oder Verzeichnis 2 laden",
         .onAtStart = true,
         .handler = On<&T::Tool2Click>,
         .button = &T::Tool2,
         .icon = I::Open2},
        {.place = P::Toolbar,
         .name = "Tool3",
         .caption = "Datei 1 sichern",
         .button = &T::Tool3,
         .shows = &T::m104,
         .icon = I::Save1},
        {.place = P::Toolbar,
         .name = "Tool4",
         .caption = "Datei 2 sichern",
         .button = &T::Tool4,
         .shows = &T::m105,
         .icon = I::Save2},
        {.place = P::Toolbar,
         .name = "Tool5",
         .caption = "Datei/Verzeichnis 1 drucken",
         .handler = OnPrinter<&PagePrinter::Tool5Click>,
         .button = &T::Tool5,
         .icon = I::Print1},
        {.place = P::Toolbar,
         .name = "Tool6",
         .caption = "Datei/Verzeichnis 2 drucken",
         .handler = OnPrinter<&PagePrinter::Tool6Click>,
         .button = &T::Tool6,
         .icon = I::Print2},
        {.place = P::Toolbar,
         .name = "Tool6A",
         .caption = "Suchen/überschreiben",
         .button = &T::Tool6A,
         .shows = &T::m208,
         .icon = I::Find},
        {.place = P::Toolbar,
         .name = "ToolN1",
         .caption = "Über Korvane",
         .button = &T::ToolN1,
         .shows = &T::m603,
         .icon = I::About},
        {.place = P::Toolbar,
         .name = "ToolN2",
         .caption = "Korvane WebSeite",
         .button = &T::ToolN2,
         .shows = &T::m612,
         .icon = I::Web},
        {.place = P::Toolbar,
         .name = "Tool7",
         .caption = "Einstellungen",
         .button = &T::Tool7,
         .shows = &T::m401,
         .icon = I::Settings},
        {.place = P::Toolbar,
         .name = "Tool8",
         .caption = "Gehe zu Zeile",
         .button = &T::Tool8,
         .shows = &T::m211,
         .icon = I::GoTo},
        {.place = P::Toolbar,
         .name = "Tool9",
         .caption = "Dateien/Verzeichnisse vergleichen",
         .handler = On<&T::Tool9Click>,
         .button = &T::Tool9,
         .icon = I::Compare},
        {.place = P::Toolbar,
         .name = "Tool9A",
         .caption = "Markierungen entfernen",
         .button = &T::Tool9A,
         .shows = &T::m403,
         .icon = I::Unmark},
        {.place = P::Toolbar,
         .name = "Tool10",
         .caption = "Mit Textblocks arbeiten",
         .handler = OnFiles<&FilePage::Tool10Click>,
         .button = &T::Tool10,
         .icon = I::Merge},
        {.place = P::Toolbar,
         .name = "Tool11",
         .caption = "Dateien/Verzeichnisse schließen",
         .handler = On<&T::Tool11Click>,
         .button = &T::Tool11,
         .icon = I::Close},
        {.place = P::Toolbar,
         .name = "Tool12",
         .caption = "Programm-Ende",
         .button = &T::Tool12,
         .shows = &T::m199,
         .icon = I::Exit},
    };

    QMenuBar* bar = menuBar();
    // Takes the member by reference, so that the new menu is stored in the window and can be used
    // in the array below.
    auto menu = [&](QMenu*& m, const char* name, const char* caption) {
        m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
    };
    menu(mnuFile, "mnuFile", "&Datei");
    menu(mnuEdit, "mnuEdit", "&Bearbeiten");
    menu(mnuView, "mnuView", "&Ansicht");
    menu(mnuDir, "mnuDir", "&Verzeichnisse");
    menu(mnuAct, "mnuAct", "Vergleiche");
    menu(mnuHelp, "mnuHelp", "&Hilfe");
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mp0 = mnuPopup->addMenu(QStringLiteral("Öffnen mit..."));
    // The flag is kept on the submenu's action, which is the entry the popup shows.
    Setup(mp0->menuAction(), "mp0", true);
    // In the order of Place: File is 0, Popup 6 and OpenWith 7. Toolbar would be 8, past the end,
    // so the loop deals with it before it uses the index.
    QMenu* const menus[] = {mnuFile, mnuEdit, mnuView, mnuDir, mnuAct, mnuHelp, mnuPopup, mp0};

    for (const CommandRow& row : rows) {
        if (row.place == Place::Toolbar) {
            AddToolButton(row);
            continue;
        }
        QMenu* m = menus[static_cast<size_t>(row.place)];
        // A separator row has no slot and no handler, so it must be done with before those are
        // used.
        if (!row.name) {
            m->addSeparator();
            continue;
        }
        QAction* a = m->addAction(QString::fromUtf8(row.caption));
        a->setShortcut(row.key);
        Setup(a, row.name, row.onAtStart);
        this->*row.slot = a;
        // The handler is copied out of the row. With the window as context the connection ends
        // when the window does.
        connect(a, &QAction::triggered, this, Command([this, h = row.handler] { h(*this); }));
    }
    // Only possible after the loop, which fills smp1.
    mp0->setDefaultAction(smp1);
    // Guarded but not wrapped by Command: the preparation runs whatever the status is and commits
    // no cell edit. The commands chosen from the popup go through Command as usual.
    connect(mnuPopup, &QMenu::aboutToShow, this, kvguard::Guarded([this] { dirs_->mnuPopupPopup(); }));
    // Qt sends this signal only for a widget whose context menu policy is CustomContextMenu. The
    // grid is captured because the position is relative to it and does not tell which of the two
    // was meant.
    for (kvgrid::GridView* g : {grdDir1, grdDir2})
        connect(g, &QWidget::customContextMenuRequested, this,
                kvguard::Guarded([this, g](const QPoint& pos) { dirs_->DirPopupRequested(g, pos); }));
    // Lets code outside the table run a step under the rules of a command. The wrapper is made and
    // called at once, so with status 0 the step is not run at all.
    RunAsCommand = [this](const std::function<void()>& step) { Command([step] { step(); })(); };

    auto* caption = new QLabel(QStringLiteral("Korvane - Findet die Nadel im Heustock"), pnlTools);
    caption->setObjectName(QStringLiteral("lblToolsCaption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    // font() hands out a copy, so the changes take effect only with setFont below.
    QFont f = caption->font();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: red;"));
}

// Makes one button in one of two ways: it borrows the action of a menu command, or it gets an
// action of its own that calls the row's handler.
void TfmTrelitm::AddToolButton(const CommandRow& row) {
    // a button shows its command's action: its enabled state is the action's
    QAction* action = nullptr;
    if (row.shows) {
        action = this->*row.shows;
    } else {
        action = new QAction(this);
        // Done here without Setup, because the row's name goes to the button and not to this
        // action.
        action->setProperty(kOn, row.onAtStart);
        Apply(action);
        connect(action, &QAction::triggered, this, Command([this, h = row.handler] { h(*this); }));
    }
    action->setIcon(IconOf(row.icon));
    // The action may also sit in a menu, and setting its icon for the toolbar would otherwise let
    // the picture show there too.
    action->setIconVisibleInMenu(false);
    // Replaces the hint Qt derives from the menu text. For m208 the menu keeps "Weiter
    // Suchen/überschreiben", while the button Tool6A says "Suchen/überschreiben".
    action->setToolTip(QString::fromUtf8(row.caption));
    auto* b = new QToolButton(pnlTools);
    b->setObjectName(QString::fromLatin1(row.name));
    b->setAutoRaise(true);
    b->setIconSize(QSize(20, 20));
    // A click must not take the keyboard focus from the grid the user is working in.
    b->setFocusPolicy(Qt::NoFocus);
    // From here on the button follows the action's icon, hint and enabled state, and ItemOf can
    // lead from the button to the action.
    b->setDefaultAction(action);
    // a screen reader announces the button by what its hint says
    b->setAccessibleName(QString::fromUtf8(row.caption));
    this->*row.button = b;
}

// ---- handlers ------------------------------------------------------------------------------------------

void TfmTrelitm::m199Click() {
    // Goes through the window's close event, which can still refuse, instead of ending the
    // application directly.
    close();
}

void TfmTrelitm::m612Click() {
    TFunctionBox::OpenWithShell(WebPage());
}

// DirPageActive picks the side of the program: 0 means the file page, other values the directory
// page. The page's routine is called directly, as this button already runs inside Command.
void TfmTrelitm::Tool1Click() {
    if (Engine().DirPageActive == 0)
        files_->m101Click();
    else
        dirs_->m801Click();
}

void TfmTrelitm::Tool2Click() {
    if (Engine().DirPageActive == 0)
        files_->m102Click();
    else
        dirs_->m802Click();
}

// The button has an action and a flag of its own, which say nothing about the page in front. So
// the flag of the matching menu command is asked here, and with that command off the click does
// nothing. A directory comparison also does not start while a listing is still running.
void TfmTrelitm::Tool9Click() {
    if (Engine().DirPageActive == 0) {
        if (IsOn(m309)) files_->FileComparisonStep();
    } else if (IsOn(m809) && !DirPage::DirListingRuns()) {
        TFunctionBox::CompareDirectories(MessageList::Dirs);
    }
}

// Follows the same pattern as Tool9Click: the button's own flag is not enough, so m107 or m807
// decides whether there is something to close on the active page.
void TfmTrelitm::Tool11Click() {
    if (Engine().DirPageActive == 0) {
        if (IsOn(m107)) files_->CloseFiles(false);
    } else if (IsOn(m807)) {
        dirs_->CloseDirectories();
    }
}
