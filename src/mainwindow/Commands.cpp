// The main menu, the toolbar, the popup menu of the directory grids and the command handlers.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "engine/FuncBox.h"
#include "mainwindow/MainState.h"
#include "mainwindow/PaneLabel.h"
#include "mainwindow/trelitm.h"
#include "platform/qt/Guard.h"

namespace {

// An item remembers what the program's logic wants, apart from what a busy window shows of it (the
// toolbar panel disabled as a whole).
constexpr const char* kOn = "kvOn";

void Apply(QObject* item) {
    const bool enabled = item->property(kOn).toBool();
    if (auto* action = qobject_cast<QAction*>(item))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(item))
        widget->setEnabled(enabled);
}

void Setup(QObject* item, const char* name, bool onAtStart) {
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(kOn, onAtStart);
    Apply(item);
}

QAction* Item(QMenu* menu, const char* name, const char* caption, const QKeySequence& key, bool onAtStart) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setShortcut(key);
    Setup(a, name, onAtStart);
    return a;
}

QIcon Badged(const QIcon& base, const QString& badge) {
    QPixmap pix = base.pixmap(20, 20);
    if (badge.isEmpty()) return QIcon(pix);
    QPainter p(&pix);
    QFont f(QStringLiteral("DejaVu Sans"));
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
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(Qt::white);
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
    p.drawEllipse(3, 3, 9, 9);
    p.setPen(QPen(QColor(0x60, 0x40, 0x10), 3));
    p.drawLine(11, 11, 17, 17);
    return QIcon(pix);
}

} // namespace

bool TfmTrelitm::IsOn(const QObject* item) {
    return item && item->property(kOn).toBool();
}

void TfmTrelitm::SetOn(QObject* item, bool on) {
    if (!item) return;
    item->setProperty(kOn, on);
    Apply(item);
}

template <class F> auto TfmTrelitm::Command(F body) {
    return kvguard::Guarded([this, body](auto&&...) {
        if (Main().StatusState == 0) return;
        EndCellEdits();
        body();
    });
}

void TfmTrelitm::EndCellEdits() {
    for (kvgrid::GridView* g : {grdFile1, grdFile2, grdDir1, grdDir2})
        if (g->IsEditing()) g->CommitEdit();
}

void TfmTrelitm::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [&](QMenu*& m, const char* name, const char* caption) {
        m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
    };
    using K = QKeySequence;
    menu(mnuFile, "mnuFile", "&Datei");
    m101 = Item(mnuFile, "m101", "Datei &1 laden ...", K(Qt::Key_F11), true);
    m102 = Item(mnuFile, "m102", "Datei &2 laden ...", K(Qt::Key_F12), true);
    mnuFile->addSeparator();
    m104 = Item(mnuFile, "m104", "Datei 1 sichern", K(Qt::SHIFT | Qt::Key_F11), false);
    m105 = Item(mnuFile, "m105", "Datei 2 sichern", K(Qt::SHIFT | Qt::Key_F12), false);
    m106 = Item(mnuFile, "m106", "&Sichern Als ...", K(), false);
    m108 = Item(mnuFile, "m108", "Differenzen sichern ...", K(), false);
    mnuFile->addSeparator();
    m107 = Item(mnuFile, "m107", "Dateien schließen", K(), false);
    mnuFile->addSeparator();
    m111 = Item(mnuFile, "m111", "Datei 1 drucken ...", K(), false);
    m112 = Item(mnuFile, "m112", "Datei 2 drucken ...", K(), false);
    m113 = Item(mnuFile, "m113", "Differenzen drucken ...", K(), false);
    mnuFile->addSeparator();
    m199 = Item(mnuFile, "m199", "&Programm-Ende", K(Qt::CTRL | Qt::Key_F4), true);

    menu(mnuEdit, "mnuEdit", "&Bearbeiten");
    m207 = Item(mnuEdit, "m207", "Suchen/überschreiben ...", K(Qt::CTRL | Qt::Key_F), false);
    m208 = Item(mnuEdit, "m208", "Weiter Suchen/überschreiben", K(Qt::Key_F3), false);
    mnuEdit->addSeparator();
    m211 = Item(mnuEdit, "m211", "Gehe zu Zeile ...", K(Qt::Key_F5), false);
    mnuEdit->addSeparator();
    m221 = Item(mnuEdit, "m221", "Einfügen ...", K(Qt::ALT | Qt::Key_Insert), false);
    m222 = Item(mnuEdit, "m222", "Löschen ...", K(Qt::ALT | Qt::Key_Delete), false);
    m223 = Item(mnuEdit, "m223", "Mit Textblocks arbeiten ...", K(), false);

    menu(mnuView, "mnuView", "&Ansicht");
    m402 = Item(mnuView, "m402", "&Einstellungen ...", K(), true);
    m403 = Item(mnuView, "m403", "Markierungen entfernen", K(), true);

    menu(mnuDir, "mnuDir", "&Verzeichnisse");
    m801 = Item(mnuDir, "m801", "Verzeichnis 1 laden ...", K(Qt::CTRL | Qt::Key_F1), true);
    m802 = Item(mnuDir, "m802", "Verzeichnis 2 laden ...", K(Qt::CTRL | Qt::Key_F2), true);
    m807 = Item(mnuDir, "m807", "Verzeichnisse schließen", K(), false);
    mnuDir->addSeparator();
    m811 = Item(mnuDir, "m811", "Verzeichnis 1 drucken ...", K(), false);
    m812 = Item(mnuDir, "m812", "Verzeichnis 2 drucken ...", K(), false);
    m813 = Item(mnuDir, "m813", "&Differenzen drucken ...", K(), false);
    mnuDir->addSeparator();
    m808 = Item(mnuDir, "m808", "Differenzen sichern ...", K(), false);

    menu(mnuAct, "mnuAct", "Vergleiche");
    m301 = Item(mnuAct, "m301", "Datei 1 editieren ...", K(), false);
    m302 = Item(mnuAct, "m302", "Datei 2 editieren ...", K(), false);
    mnuAct->addSeparator();
    m309 = Item(mnuAct, "m309", "&Dateien vergleichen ...", K(), false);
    m809 = Item(mnuAct, "m809", "&Verzeichnisse vergleichen ...", K(), false);
    mnuAct->addSeparator();
    m171 = Item(mnuAct, "m171", "Binärer Vergleich ...", K(), true);
    mnuAct->addSeparator();
    m401 = Item(mnuAct, "m401", "&Einstellungen ...", K(), true);

    menu(mnuHelp, "mnuHelp", "&Hilfe");
    m601 = Item(mnuHelp, "m601", "Korvane &Hilfe", K(Qt::Key_F1), true);
    m602 = Item(mnuHelp, "m602", "Windows Hilfe", K(Qt::SHIFT | Qt::Key_F1), true);
    mnuHelp->addSeparator();
    m612 = Item(mnuHelp, "m612", "&Korvane WebSeite", K(), true);
    mnuHelp->addSeparator();
    m603 = Item(mnuHelp, "m603", "Über Korvane", K(), true);
    m604 = Item(mnuHelp, "m604", "Verfügbarer Speicher", K(), true);

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mp0 = mnuPopup->addMenu(QStringLiteral("Öffnen mit..."));
    Setup(mp0->menuAction(), "mp0", true);
    smp1 = Item(mp0, "smp1", "Korvane", K(), true);
    mp0->setDefaultAction(smp1);
    smp2 = Item(mp0, "smp2", "Notepad", K(), true);
    smp3 = Item(mp0, "smp3", "Mutter-Applikation", K(), true);
    mp1 = Item(mnuPopup, "mp1", "Versetzen", K(), true);
    mp2 = Item(mnuPopup, "mp2", "Kopieren", K(), true);
    mp3 = Item(mnuPopup, "mp3", "Löschen", K(), true);
    mp4 = Item(mnuPopup, "mp4", "Umbenennen", K(), true);
    for (kvgrid::GridView* g : {grdDir1, grdDir2})
        connect(g, &QWidget::customContextMenuRequested, this,
                kvguard::Guarded([this, g](const QPoint& pos) { DirPopupRequested(g, pos); }));

    connect(m101, &QAction::triggered, this, Command([this] { m101Click(); }));
    connect(m102, &QAction::triggered, this, Command([this] { m102Click(); }));
    connect(m104, &QAction::triggered, this, Command([this] { m104Click(); }));
    connect(m105, &QAction::triggered, this, Command([this] { m105Click(); }));
    connect(m106, &QAction::triggered, this, Command([this] { m106Click(); }));
    connect(m107, &QAction::triggered, this, Command([this] { m107Click(); }));
    connect(m108, &QAction::triggered, this, Command([this] { m108Click(); }));
    connect(m199, &QAction::triggered, this, Command([this] { m199Click(); }));
    connect(m403, &QAction::triggered, this, Command([this] { m403Click(); }));
    connect(m612, &QAction::triggered, this, Command([this] { m612Click(); }));

    // ---- directory page -------------------------------------------------------------------------
    connect(m801, &QAction::triggered, this, Command([this] { m801Click(); }));
    connect(m802, &QAction::triggered, this, Command([this] { m802Click(); }));
    connect(m807, &QAction::triggered, this, Command([this] { m807Click(); }));
    connect(m808, &QAction::triggered, this, Command([this] { m808Click(); }));
    connect(m301, &QAction::triggered, this, Command([this] { m301Click(); }));
    connect(m302, &QAction::triggered, this, Command([this] { m302Click(); }));
    connect(mnuPopup, &QMenu::aboutToShow, this, kvguard::Guarded([this] { mnuPopupPopup(); }));
    connect(mp1, &QAction::triggered, this, Command([this] { mp1Click(); }));
    connect(mp2, &QAction::triggered, this, Command([this] { mp2Click(); }));
    connect(mp3, &QAction::triggered, this, Command([this] { mp3Click(); }));
    connect(mp4, &QAction::triggered, this, Command([this] { mp4Click(); }));
    connect(smp1, &QAction::triggered, this, Command([this] { smp1Click(); }));
    connect(smp2, &QAction::triggered, this, Command([this] { smp2Click(); }));
    connect(smp3, &QAction::triggered, this, Command([this] { smp3Click(); }));

    // ---- preferences ----------------------------------------------------------------------------
    connect(m401, &QAction::triggered, this, Command([this] { m401Click(); }));
    connect(m402, &QAction::triggered, this, Command([this] { m401Click(); }));
    connect(m309, &QAction::triggered, this, Command([this] { m309Click(); }));
    connect(m809, &QAction::triggered, this, Command([this] { m809Click(); }));
    // Tool7 is connected with the toolbar, which is built after the menus

    // ---- line editing ---------------------------------------------------------------------------
    connect(m221, &QAction::triggered, this, Command([this] { m221Click(); }));
    connect(m222, &QAction::triggered, this, Command([this] { m222Click(); }));
    connect(m223, &QAction::triggered, this, Command([this] { m223Click(); }));

    // ---- navigation and find --------------------------------------------------------------------
    connect(m207, &QAction::triggered, this, Command([this] { m207Click(); }));
    connect(m208, &QAction::triggered, this, Command([this] { m208Click(); }));
    connect(m211, &QAction::triggered, this, Command([this] { m211Click(); }));
    RunAsCommand = [this](const std::function<void()>& step) { Command([step] { step(); })(); };

    // ---- printing and small windows -------------------------------------------------------------
    connect(m111, &QAction::triggered, this, Command([this] { m111Click(); }));
    connect(m112, &QAction::triggered, this, Command([this] { m112Click(); }));
    connect(m113, &QAction::triggered, this, Command([this] { m113Click(); }));
    connect(m811, &QAction::triggered, this, Command([this] { m811Click(); }));
    connect(m812, &QAction::triggered, this, Command([this] { m812Click(); }));
    connect(m813, &QAction::triggered, this, Command([this] { m813Click(); }));
    connect(m171, &QAction::triggered, this, Command([this] { m171Click(); }));
    connect(m603, &QAction::triggered, this, Command([this] { m603Click(); }));
    connect(m604, &QAction::triggered, this, Command([this] { m604Click(); }));

    // ---- command set and help -------------------------------------------------------------------
    connect(m601, &QAction::triggered, this, Command([this] { m601Click(); }));
    connect(m602, &QAction::triggered, this, Command([this] { m602Click(); }));
}

void TfmTrelitm::BuildToolbar() {
    QStyle* style = QApplication::style();
    auto tool = [&](QToolButton*& b, const char* name, const char* hint, const QIcon& icon, bool onAtStart) {
        b = new QToolButton(pnlTools);
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf8(hint));
        // a screen reader announces the button by what its hint says
        b->setAccessibleName(QString::fromUtf8(hint));
        b->setIcon(icon);
        b->setIconSize(QSize(20, 20));
        b->setFocusPolicy(Qt::NoFocus);
        Setup(b, name, onAtStart);
    };
    using SP = QStyle::StandardPixmap;
    auto std = [style](SP sp, const char* badge = "") {
        return Badged(style->standardIcon(sp), QString::fromLatin1(badge));
    };
    tool(Tool1, "Tool1", "Datei oder Verzeichnis 1 laden", std(SP::SP_DialogOpenButton, "1"), true);
    tool(Tool2, "Tool2", "Datei oder Verzeichnis 2 laden", std(SP::SP_DialogOpenButton, "2"), true);
    tool(Tool3, "Tool3", "Datei 1 sichern", std(SP::SP_DialogSaveButton, "1"), false);
    tool(Tool4, "Tool4", "Datei 2 sichern", std(SP::SP_DialogSaveButton, "2"), false);
    tool(Tool5, "Tool5", "Datei/Verzeichnis 1 drucken", Badged(PrinterIcon(), QStringLiteral("1")), false);
    tool(Tool6, "Tool6", "Datei/Verzeichnis 2 drucken", Badged(PrinterIcon(), QStringLiteral("2")), false);
    tool(Tool6A, "Tool6A", "Suchen/überschreiben", FindIcon(), false);
    tool(ToolN1, "ToolN1", "Über Korvane", std(SP::SP_MessageBoxInformation), true);
    tool(ToolN2, "ToolN2", "Korvane WebSeite", std(SP::SP_DriveNetIcon), true);
    tool(Tool7, "Tool7", "Einstellungen", std(SP::SP_FileDialogDetailedView), true);
    tool(Tool8, "Tool8", "Gehe zu Zeile", std(SP::SP_ArrowRight), false);
    tool(Tool9, "Tool9", "Dateien/Verzeichnisse vergleichen", std(SP::SP_BrowserReload), false);
    tool(Tool9A, "Tool9A", "Markierungen entfernen", std(SP::SP_DialogResetButton), true);
    tool(Tool10, "Tool10", "Mit Textblocks arbeiten", std(SP::SP_ArrowForward), false);
    tool(Tool11, "Tool11", "Dateien/Verzeichnisse schließen", std(SP::SP_DialogCloseButton), false);
    tool(Tool12, "Tool12", "Programm-Ende", std(SP::SP_BrowserStop), true);

    auto* caption = new QLabel(QStringLiteral("Korvane - Findet die Nadel im Heustock"), pnlTools);
    caption->setObjectName(QStringLiteral("lblToolsCaption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    QFont f = caption->font();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: red;"));

    connect(Tool1, &QToolButton::clicked, this, Command([this] { Tool1Click(); }));
    connect(Tool2, &QToolButton::clicked, this, Command([this] { Tool2Click(); }));
    connect(Tool3, &QToolButton::clicked, this, Command([this] { m104Click(); }));
    connect(Tool4, &QToolButton::clicked, this, Command([this] { m105Click(); }));
    connect(ToolN2, &QToolButton::clicked, this, Command([this] { m612Click(); }));
    connect(Tool7, &QToolButton::clicked, this, Command([this] { m401Click(); }));
    connect(Tool9, &QToolButton::clicked, this, Command([this] { Tool9Click(); }));
    connect(Tool9A, &QToolButton::clicked, this, Command([this] { m403Click(); }));
    connect(Tool10, &QToolButton::clicked, this, Command([this] { Tool10Click(); }));
    connect(Tool11, &QToolButton::clicked, this, Command([this] { Tool11Click(); }));
    connect(Tool12, &QToolButton::clicked, this, Command([this] { m199Click(); }));

    // ---- printing and small windows: toolbar ----------------------------------------------------
    connect(Tool5, &QToolButton::clicked, this, Command([this] { Tool5Click(); }));
    connect(Tool6, &QToolButton::clicked, this, Command([this] { Tool6Click(); }));
    connect(ToolN1, &QToolButton::clicked, this, Command([this] { ToolN1Click(); }));
}

// ---- handlers ------------------------------------------------------------------------------------------

void TfmTrelitm::m101Click() {
    LoadFileIntoGrid(grdFile1, lblFile1, 1, mwtext::NoneChosen);
}

void TfmTrelitm::m102Click() {
    LoadFileIntoGrid(grdFile2, lblFile2, 2, mwtext::NoneChosen);
}

void TfmTrelitm::m104Click() {
    SaveFile(lblFile1->Caption(), 1, 0, 0);
}

void TfmTrelitm::m105Click() {
    SaveFile(lblFile2->Caption(), 2, 0, 0);
}

void TfmTrelitm::m107Click() {
    CloseFiles(false);
}

void TfmTrelitm::m108Click() {
    SaveFileDiscrepancies("Vergleiche " + lblFile1->Caption() + " mit " + lblFile2->Caption());
}

void TfmTrelitm::m199Click() {
    close();
}

void TfmTrelitm::m403Click() {
    FileComparisonStep(true);
}

void TfmTrelitm::m612Click() {
    TFunctionBox::OpenWithShell(WebPage());
}

void TfmTrelitm::Tool1Click() {
    if (Engine().DirPageActive == 0)
        m101Click();
    else
        m801Click();
}

void TfmTrelitm::Tool2Click() {
    if (Engine().DirPageActive == 0)
        m102Click();
    else
        m802Click();
}

void TfmTrelitm::Tool9Click() {
    if (Engine().DirPageActive == 0) {
        if (IsOn(m309)) FileComparisonStep();
    } else if (IsOn(m809) && !DirListingRuns()) {
        TFunctionBox::CompareDirectories(MessageList::Dirs);
    }
}

void TfmTrelitm::Tool11Click() {
    if (Engine().DirPageActive == 0) {
        if (IsOn(m107)) CloseFiles(false);
    } else if (IsOn(m807)) {
        CloseDirectories();
    }
}
