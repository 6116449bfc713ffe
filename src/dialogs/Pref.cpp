// The preferences form: its pages and controls, activation, the four buttons, the colour buttons and
// the blanks box "Alle ".
#include "dialogs/Pref.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"
#include "platform/qt/FormControls.h"
#include "platform/qt/Guard.h"
#include "platform/qt/Help.h"
#include "platform/qt/UserInteraction.h"

namespace {

// The function-local static is built on the first call, so the state exists however early another
// module asks for it. A reference handed out by PrefState stays valid across ResetPrefState,
// because the reset assigns into this same object instead of making a new one.
PrefFormState& Instance() {
    static PrefFormState state;
    return state;
}

// Captions come in as UTF-8 because many hold umlauts. The plain-text format keeps Qt from
// guessing at rich text, so a caption with markup characters is shown as written.
QLabel* Label(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Only the caption needs UTF-8; the object name is a plain ASCII identifier, for which Latin-1 is
// enough. The parent widget owns the box, so nobody deletes it by hand.
QCheckBox* Check(const char* name, const char* text, QWidget* parent) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QGroupBox* Group(const char* name, const char* title, QWidget* parent) {
    auto* g = new QGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// The title must not be null, since its first character is read below. An empty title gives a flat
// group without a frame of its own, which the range groups use because they already sit inside a
// titled box.
kvui::RadioGroup* Radio(const char* name, const char* title, const std::vector<const char*>& items,
                        int columns, QWidget* parent) {
    auto* r = new kvui::RadioGroup(title, items, columns, parent);
    r->setObjectName(QString::fromLatin1(name));
    if (!*title) r->setFlat(true);
    return r;
}

kvui::NumericEdit* Numeric(const char* name, QWidget* parent) {
    auto* e = new kvui::NumericEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(64);
    return e;
}

// A one-line text field: text pasted into it keeps its first line.
QLineEdit* OneLine(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Setting the shortened text fires textChanged again; that second pass finds no line break and
    // stops, so the handler recurses once at most. Pasting "*.txt", CR LF, "*.doc" finds the break
    // at index 5 and keeps "*.txt". Text that begins with a break gives index 0 and leaves the
    // field empty.
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
        const qsizetype end = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0) e->setText(t.left(end));
    });
    return e;
}

// The position in this table is the colour kind: entry k labels grid row k + 1 and belongs to
// element k of the current text and background colours. Reordering the labels alone would put them
// beside the wrong colours, and a larger kColourKinds without a new label would leave a null
// pointer here.
const char* const kColourRowLabels[kColourKinds] = {"Datei-/Verzeichnis Tabelle 1",
                                                    "Datei-/Verzeichnis Tabelle 2",
                                                    "Meldungen",
                                                    "Ungleiche Zeilen",
                                                    "Nicht verglichene Zeilen",
                                                    "Aktuelle Zeile",
                                                    "Verzeichnisse"};

} // namespace

PrefFormState& PrefState() {
    return Instance();
}

// Empties both backups and puts NormaliseGuard back to 0; the next FormActivate sets it to 1
// again.
void ResetPrefState() {
    Instance() = PrefFormState{};
}

// The colour is kept in the dialog object, and the form has one such object for all its colour
// buttons. The colour chosen last is therefore remembered across rows and columns, not for each
// button.
bool ColourDialog::Execute() {
    return kvui::Ui().ChooseColour(Color);
}

// Builds the controls and their connections but loads no option values; that is left to
// FormActivate, which runs for each showing. The pages are added in the order in which their tabs
// appear.
TfmPref::TfmPref(DialogHost& owner) : FormBase(owner.HostWidget(), "fmPref"), owner_(owner) {
    auto* column = new QVBoxLayout(this);
    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    column->addWidget(pcOptions);
    BuildSettingsPage();
    BuildColoursPage();
    BuildFileComparePage();
    BuildDirComparePage();

    auto* buttons = new QHBoxLayout;
    // The pointer is taken by reference so that the call fills the form's own member, which
    // ConnectHandlers and FormActivate use later. The order of the calls is the order of the
    // buttons from left to right.
    auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        buttons->addWidget(b);
    };
    button(cmdOK, "cmdOK", "&OK", "Einstellungen sichern");
    button(cmdDefault, "cmdDefault", "&Permanent",
           "Diese Einstellungen als Grundeinstellungen permanent sichern");
    button(cmdCancel, "cmdCancel", "&Abbruch", "Abbruch, nicht sichern");
    button(cmdHelp, "cmdHelp", "&Hilfe", "Hilfstext zu Einstellungen lesen");
    cmdOK->setDefault(true);
    column->addLayout(buttons);

    // Has to follow the four page builders and the button row: it dereferences their controls,
    // which are null until then, and hands cmdCancel to the numeric fields.
    ConnectHandlers();
    // The size hint is taken last, when all pages and buttons are in the layout, because the size
    // is fixed from it.
    SetFixedClientSize(sizeHint().width(), sizeHint().height());
}

void TfmPref::BuildSettingsPage() {
    // The page is made without a parent; addTab passes it to the tab widget, which owns it from
    // then on. The other pages are built the same way.
    tsPref = new QWidget;
    tsPref->setObjectName(QStringLiteral("tsPref"));
    pcOptions->addTab(tsPref, QStringLiteral("Einstellungen"));
    auto* grid = new QGridLayout(tsPref);

    QGroupBox* display = Group("pnlDisplayFeatures", "Anzeige Optionen ", tsPref);
    auto* dl = new QVBoxLayout(display);
    cbSynchScroll = Check("cbSynchScroll", "Synchron Rollen", display);
    cbToolbar = Check("cbToolbar", "Kommando Symbole", display);
    dl->addWidget(cbSynchScroll);
    dl->addWidget(cbToolbar);
    grid->addWidget(display, 0, 0);

    rgDisplay = Radio("rgDisplay", " Anzeige Anordnung ", {"Übereinander", "Nebeneinander"}, 1, tsPref);
    grid->addWidget(rgDisplay, 1, 0);
    rgFileAction = Radio(
        "rgFileAction", " Bei Doppelklick auf Datei ",
        {"Laden mit Korvane", "Laden mit Notepad", "Laden zum Editieren", "Dialog anzeigen", "Nichts tun"}, 1,
        tsPref);
    // This group and the folder group beside it span grid rows 2 and 3, as they are taller than
    // the groups above them.
    grid->addWidget(rgFileAction, 2, 0, 2, 1);
    rgStartup = Radio("rgStartup", " Index beim Start ", {"Dateien Index", "Verzeichnis Index"}, 1, tsPref);
    grid->addWidget(rgStartup, 0, 1);
    rgCompTime = Radio("rgCompTime", " Wenn 2 Dateien geladen sind ",
                       {"Sofort vergleichen", "Auf Verlangen vergleichen"}, 1, tsPref);
    grid->addWidget(rgCompTime, 1, 1);

    QGroupBox* folders = Group("gbFolderSettings", "Verzeichnis Such-Kriterien ", tsPref);
    auto* fl = new QVBoxLayout(folders);
    txSearchPath = OneLine("txSearchPath", folders);
    cbSubfolders = Check("cbSubfolders", "Unterverzeichnisse", folders);
    cbReadOnlyFiles = Check("cbReadOnlyFiles", "Schreibgeschützte Dateien", folders);
    cbHiddenFiles = Check("cbHiddenFiles", "Versteckte Dateien", folders);
    cbSysFiles = Check("cbSysFiles", "System-Dateien", folders);
    // The casts give the braced list a single element type; a mix of QLineEdit and QCheckBox
    // pointers would not compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(txSearchPath), static_cast<QWidget*>(cbSubfolders),
                       static_cast<QWidget*>(cbReadOnlyFiles), static_cast<QWidget*>(cbHiddenFiles),
                       static_cast<QWidget*>(cbSysFiles)})
        fl->addWidget(w);
    grid->addWidget(folders, 2, 1, 2, 1);
    // Row 4 holds nothing and takes up the spare height, so the groups stay together at the top.
    grid->setRowStretch(4, 1);
}

// Lays out a grid with the headings in row 0 and one row for each colour kind below. Column 0 is
// the label, columns 1 and 2 show the current and the default colours, columns 3 and 4 hold the
// buttons for text and background.
void TfmPref::BuildColoursPage() {
    tsColors = new QWidget;
    tsColors->setObjectName(QStringLiteral("tsColors"));
    pcOptions->addTab(tsColors, QStringLiteral("Farben"));
    auto* grid = new QGridLayout(tsColors);
    grid->setHorizontalSpacing(10);
    auto head = [&](const char* line1, const char* line2, int col) {
        // The joined string is a temporary that lives until the end of this statement. That is
        // long enough, because Label copies the characters into a QString before it returns.
        auto* l = Label(line2 ? (std::string(line1) + "\n" + line2).c_str() : line1, tsColors);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(l, 0, col);
    };
    head("Aktuell", nullptr, 1);
    head("Grund-", "einstellung", 2);
    head("Vorder-", "grund", 3);
    head("Hinter-", "grund", 4);
    for (int k = 0; k < kColourKinds; ++k) {
        const int row = k + 1;
        grid->addWidget(Label(kColourRowLabels[k], tsColors), row, 0);
        for (int c = 0; c < 2; ++c) {
            auto* sample = new kvui::ColourSample(tsColors);
            // Names count from 1 while the arrays count from 0: k = 2 and c = 1 give "txLine32",
            // stored in txLine[2][1]. The buttons follow the same scheme with "cmdChg32".
            sample->setObjectName(QStringLiteral("txLine%1%2").arg(row).arg(c + 1));
            sample->setFixedWidth(60);
            txLine[static_cast<size_t>(k)][static_cast<size_t>(c)] = sample;
            grid->addWidget(sample, row, 1 + c);
            // a screen reader tells the fourteen samples and buttons apart by their row and column
            const QString kind = QString::fromUtf8(kColourRowLabels[k]);
            sample->setAccessibleName(kind + QString::fromUtf8(c == 0 ? " Aktuell" : " Grundeinstellung"));
            auto* b = new QPushButton(QStringLiteral("Ändern"), tsColors);
            // The second index means different things for the two arrays: for a sample it tells
            // current from default, for a button it tells text colour from background. Both
            // buttons of a row change the current sample.
            b->setAccessibleName(kind +
                                 QString::fromUtf8(c == 0 ? " Vordergrund ändern" : " Hintergrund ändern"));
            b->setObjectName(QStringLiteral("cmdChg%1%2").arg(row).arg(c + 1));
            cmdChg[static_cast<size_t>(k)][static_cast<size_t>(c)] = b;
            grid->addWidget(b, row, 3 + c);
        }
    }
    // The row just below the last colour kind takes the spare height, so the rows do not drift
    // apart.
    grid->setRowStretch(kColourKinds + 1, 1);
}

void TfmPref::BuildFileComparePage() {
    tsFileComp = new QWidget;
    tsFileComp->setObjectName(QStringLiteral("tsFileComp"));
    pcOptions->addTab(tsFileComp, QStringLiteral("Dateien vergleichen"));
    auto* grid = new QGridLayout(tsFileComp);

    // the two range groups: "Alle"/"Wählen" over the "von" and "bis" fields of each file
    auto range = [&](const char* name, const char* title, const char* what, kvui::RadioGroup*& rg,
                     const char* rgName, kvui::NumericEdit*& from1, const char* from1Name,
                     kvui::NumericEdit*& to1, const char* to1Name, kvui::NumericEdit*& from2,
                     const char* from2Name, kvui::NumericEdit*& to2, const char* to2Name) {
        QGroupBox* g = Group(name, title, tsFileComp);
        auto* gl = new QGridLayout(g);
        // The empty title makes this inner group flat, as the box around it already carries the
        // heading. "Alle" is button 0 and "Wählen" button 1.
        rg = Radio(rgName, "", {"Alle", "Wählen"}, 2, g);
        gl->addWidget(rg, 0, 0, 1, 4);
        // The four fields are assigned through references to the form's members, so they must be
        // created before the layout and the table of spoken names below read them.
        from1 = Numeric(from1Name, g);
        to1 = Numeric(to1Name, g);
        from2 = Numeric(from2Name, g);
        to2 = Numeric(to2Name, g);
        gl->addWidget(Label("Datei 1 -von", g), 1, 0);
        gl->addWidget(from1, 1, 1);
        gl->addWidget(Label("bis", g), 1, 2);
        gl->addWidget(to1, 1, 3);
        gl->addWidget(Label("Datei 2 -von", g), 2, 0);
        gl->addWidget(from2, 2, 1);
        gl->addWidget(Label("bis", g), 2, 2);
        gl->addWidget(to2, 2, 3);
        // the labels beside the fields repeat in both groups; the spoken names say which group they are in
        const std::pair<kvui::NumericEdit*, const char*> spoken[] = {{from1, "Datei 1 - von "},
                                                                     {to1, "Datei 1 - bis "},
                                                                     {from2, "Datei 2 - von "},
                                                                     {to2, "Datei 2 - bis "}};
        for (const auto& [field, label] : spoken)
            field->setAccessibleName(QString::fromUtf8(label) + QString::fromUtf8(what));
        const QString plural = QString::fromUtf8(what) + QLatin1Char('n');
        rg->Button(0)->setAccessibleName(QStringLiteral("Alle ") + plural);
        rg->Button(1)->setAccessibleName(plural + QStringLiteral(" wählen"));
        return g;
    };
    grid->addWidget(range("gbLines", " Zeilen vergleichen ", "Zeile", rgLines, "rgLines", txFile1LineFrom,
                          "txFile1LineFrom", txFile1LineTo, "txFile1LineTo", txFile2LineFrom,
                          "txFile2LineFrom", txFile2LineTo, "txFile2LineTo"),
                    0, 0);
    grid->addWidget(range("gbPos", " Positionen in Zeile vergleichen ", "Position", rgPos, "rgPos",
                          txFile1PosFrom, "txFile1PosFrom", txFile1PosTo, "txFile1PosTo", txFile2PosFrom,
                          "txFile2PosFrom", txFile2PosTo, "txFile2PosTo"),
                    0, 1);

    QGroupBox* skip = Group("gbReportHeader", " Zeilen in Vergleich überspringen ", tsFileComp);
    auto* sl = new QGridLayout(skip);
    txRepHeadFrom = Numeric("txRepHeadFrom", skip);
    txRepHeadTo = Numeric("txRepHeadTo", skip);
    txRepHeadTotLines = Numeric("txRepHeadTotLines", skip);
    sl->addWidget(Label("Von Zeile", skip), 0, 0);
    sl->addWidget(txRepHeadFrom, 0, 1);
    sl->addWidget(Label("bis Zeile", skip), 0, 2);
    sl->addWidget(txRepHeadTo, 0, 3);
    sl->addWidget(Label("in", skip), 0, 4);
    sl->addWidget(txRepHeadTotLines, 0, 5);
    sl->addWidget(Label("Zeilen eines Blocks", skip), 0, 6);
    // The labels in this row are not tied to the fields as buddies, so the fields get their spoken
    // names directly.
    txRepHeadFrom->setAccessibleName(QStringLiteral("Von Zeile"));
    txRepHeadTo->setAccessibleName(QStringLiteral("bis Zeile"));
    txRepHeadTotLines->setAccessibleName(QStringLiteral("Zeilen eines Blocks"));
    QLabel* appliesTo = Label("Zeilen gelten für Datei", skip);
    sl->addWidget(appliesTo, 1, 0, 1, 3);
    ComboF = new QComboBox(skip);
    ComboF->setObjectName(QStringLiteral("ComboF"));
    ComboF->addItems({QStringLiteral("Datei 1"), QStringLiteral("Datei 2")});
    // a combo box is spoken by its label (its own name is the chosen entry)
    appliesTo->setBuddy(ComboF);
    sl->addWidget(ComboF, 1, 3, 1, 3);
    cbFSkip = Check("cbFSkip", "Überspringen in beiden Dateien", skip);
    sl->addWidget(cbFSkip, 2, 0, 1, 7);
    grid->addWidget(skip, 1, 0, 1, 2);

    QGroupBox* comments = Group("gbComments", " Kommentare - Kein Vergleich ", tsFileComp);
    auto* cl = new QVBoxLayout(comments);
    // Without spacing the two labels below read as one sentence broken over two lines; the gap
    // before the text field is then added by hand.
    cl->setSpacing(0);
    cl->addWidget(Label("Vergleich beenden wenn die nach-", comments));
    cl->addWidget(Label("stehenden Zeichen gefunden werden", comments));
    txComment = OneLine("txComment", comments);
    cl->addSpacing(4);
    cl->addWidget(txComment);
    cl->addStretch(1);
    grid->addWidget(comments, 2, 0);

    QGroupBox* other = Group("gbSettings", " Sonstige Einstellungen ", tsFileComp);
    auto* ol = new QGridLayout(other);
    cbMatchCase = Check("cbMatchCase", "Groß/Klein", other);
    cbAutoIns = Check("cbAutoIns", "Zeilen einfügen", other);
    cbSaveSettings = Check("cbSaveSettings", "Eingaben sichern", other);
    cbIgnLeadBlanks = Check("cbIgnLeadBlanks", "Links", other);
    cbIgnTrailBlanks = Check("cbIgnTrailBlanks", "Rechts", other);
    cbIgnAllBlanks = Check("cbIgnAllBlanks", "Alle ", other);
    ol->addWidget(cbMatchCase, 0, 0);
    ol->addWidget(cbAutoIns, 1, 0);
    ol->addWidget(cbSaveSettings, 2, 0);
    // This label is the heading of column 1: "Links", "Rechts" and "Alle" below it all refer to
    // the blanks to be ignored.
    ol->addWidget(Label("Leerzeichen ignorieren", other), 0, 1);
    ol->addWidget(cbIgnLeadBlanks, 1, 1);
    ol->addWidget(cbIgnTrailBlanks, 2, 1);
    ol->addWidget(cbIgnAllBlanks, 3, 1);
    grid->addWidget(other, 2, 1);
}

void TfmPref::BuildDirComparePage() {
    tsDirComp = new QWidget;
    tsDirComp->setObjectName(QStringLiteral("tsDirComp"));
    pcOptions->addTab(tsDirComp, QStringLiteral("Verzeichnisse vergleichen"));
    auto* l = new QVBoxLayout(tsDirComp);
    l->addWidget(Label("Dateien als ungleich markieren wenn Differenzen in:", tsDirComp));
    cbDirFName = Check("cbDirFName", "Datei Name", tsDirComp);
    cbDirFSize = Check("cbDirFSize", "Datei Größe", tsDirComp);
    cbDirFMod = Check("cbDirFMod", "Datum/Zeit letzte Änderung", tsDirComp);
    cbDirFAttr = Check("cbDirFAttr", "Datei Attribute", tsDirComp);
    cbDirSettSave = Check("cbDirSettSave", "Einstellungen sichern", tsDirComp);
    // Only the four criteria are indented under the heading. The box for keeping the entries
    // stands apart, because it is no criterion: cmdOKClick reads it to decide whether the
    // directory entries are put back after the comparison.
    for (QCheckBox* c : {cbDirFName, cbDirFSize, cbDirFMod, cbDirFAttr}) {
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(c);
        l->addLayout(row);
    }
    l->addSpacing(12);
    l->addWidget(cbDirSettSave);
    l->addStretch(1);
}

void TfmPref::ConnectHandlers() {
    using kvguard::Guarded;
    connect(cmdOK, &QPushButton::clicked, this, Guarded([this] { cmdOKClick(); }));
    connect(cmdDefault, &QPushButton::clicked, this, Guarded([this] { cmdDefaultClick(); }));
    connect(cmdCancel, &QPushButton::clicked, this, Guarded([this] { cmdCancelClick(); }));
    connect(cmdHelp, &QPushButton::clicked, this, Guarded([this] { cmdHelpClick(); }));
    // The toggled signal also comes when code changes the tick, not only on a click by the user.
    // Any change of this box during the filling of the controls therefore runs cbIgnAllBlanksClick
    // too, which reads the options in force.
    connect(cbIgnAllBlanks, &QCheckBox::toggled, this, Guarded([this] { cbIgnAllBlanksClick(); }));
    // Row and column count from 1, as cmdChgClick expects, and are captured by value, since the
    // loop variables are gone when a button is pressed.
    for (int row = 1; row <= kColourKinds; ++row)
        for (int col = 1; col <= 2; ++col)
            connect(cmdChg[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)], &QPushButton::clicked,
                    this, Guarded([this, row, col] { cmdChgClick(row, col); }));
    rgLines->onClick = Guarded([this] { rgLinesClick(); });
    rgPos->onClick = Guarded([this] { rgPosClick(); });
    // Maps each numeric field to the method that runs when it is left. The "bis" fields of file 2
    // are not in the table; the class has ComputeFile2LineTo and ComputeFile2PosTo for them
    // instead of leave handlers.
    const std::pair<kvui::NumericEdit*, void (TfmPref::*)()> exits[] = {
        {txFile1LineFrom, &TfmPref::txFile1LineFromExit},     {txFile1LineTo, &TfmPref::txFile1LineToExit},
        {txFile2LineFrom, &TfmPref::txFile2LineFromExit},     {txFile1PosFrom, &TfmPref::txFile1PosFromExit},
        {txFile2PosFrom, &TfmPref::txFile2PosFromExit},       {txFile1PosTo, &TfmPref::txFile1PosToExit},
        {txRepHeadFrom, &TfmPref::txRepHeadFromExit},         {txRepHeadTo, &TfmPref::txRepHeadToExit},
        {txRepHeadTotLines, &TfmPref::txRepHeadTotLinesExit},
    };
    for (const auto& [field, handler] : exits) {
        // The handler is copied into the lambda under a new name, because a structured binding
        // cannot be captured directly before C++20 and the callback outlives the loop.
        field->onExit = Guarded([this, h = handler] { (this->*h)(); });
        field->cancel = cmdCancel;
    }
}

// ---- activation and the buttons ---------------------------------------------------------------------

void TfmPref::FormActivate() {
    // The controls are filled first, so the two range methods below find the loaded values. The
    // guard is raised after the filling and is not lowered again here.
    PrefsToControls(*this);
    PrefState().NormaliseGuard = 1;
    SetLineRangeControls();
    SetPositionRangeControls();
    // The mode chooses the page shown first and the caption of the OK button; it does not lock the
    // other pages. A user who came to compare files may turn to the colours, and OK still starts
    // the file comparison, because cmdOKClick goes by the mode and not by the page.
    switch (Main().PrefMode) {
    case PrefPurpose::Settings:
        pcOptions->setCurrentWidget(tsPref);
        cmdOK->setText(QStringLiteral("&OK"));
        cmdOK->setToolTip(QStringLiteral("Einstellungen sichern"));
        break;
    case PrefPurpose::CompareFiles:
        pcOptions->setCurrentWidget(tsFileComp);
        cmdOK->setText(QStringLiteral("&Vergleich"));
        cmdOK->setToolTip(QStringLiteral("Vergleich starten"));
        break;
    case PrefPurpose::CompareDirs:
        pcOptions->setCurrentWidget(tsDirComp);
        cmdOK->setText(QStringLiteral("&Vergleich"));
        cmdOK->setToolTip(QStringLiteral("Vergleich starten"));
        break;
    default:
        // An unlisted mode keeps the page and the caption of the previous activation.
        break;
    }
}

// Validates, backs up what is not to be kept, transfers the controls into the options, runs the
// comparison the mode asks for and restores. The order matters, since the comparison works with
// the options in force.
void TfmPref::cmdOKClick() {
    // Leaving here, before closeAtEnd exists, keeps the form open so that the user can correct the
    // entry; nothing has been backed up or transferred yet.
    if (!ValidateSettings()) return;
    // the form goes when this handler has ended, also when the comparison fails: the comparison runs
    // while the form is still up
    struct CloseAtEnd {
        TfmPref& form;
        // The destructor runs on a normal end and when an exception passes through, so both ways
        // close the form. Destructors are noexcept by default, so an exception leaving accept()
        // would end the program.
        ~CloseAtEnd() { form.accept(); }
    } closeAtEnd{*this};
    // The two boxes are read once, before the comparison, so that backup and restore follow the
    // same decision.
    const bool keepFileEntries = cbSaveSettings->isChecked();
    const bool keepDirEntries = cbDirSettSave->isChecked();
    // The backups must be taken before ControlsToPrefs overwrites the options; afterwards they
    // would hold the new entries and the restore would change nothing.
    if (!keepFileEntries) SaveFileCompareBackup();
    if (!keepDirEntries) SaveDirCompareBackup();
    ControlsToPrefs(*this);
    switch (Main().PrefMode) {
    case PrefPurpose::CompareFiles:
        owner_.ComparePage(MessageList::Files);
        // Puts back only the section this comparison used. An entry that was 10 and was changed to
        // 20 is compared with as 20 and is 10 again afterwards, unless the user ticked the box for
        // keeping the entries.
        if (!keepFileEntries) RestoreFileCompareBackup();
        break;
    case PrefPurpose::CompareDirs:
        owner_.ComparePage(MessageList::Dirs);
        if (!keepDirEntries) RestoreDirCompareBackup();
        break;
    default:
        break; // the entries stay in force whatever the two boxes say
    }
}

// Makes the entries both current and permanent. It takes no backup, ignores the two boxes for
// keeping entries and starts no comparison, whatever mode the form was opened in.
void TfmPref::cmdDefaultClick() {
    if (!ValidateSettings()) return;
    ControlsToPrefs(*this);
    const std::string path = TFunctionBox::IniPath();
    // the entries are in force either way; the user learns that they will not be there next time
    if (!TFunctionBox::SaveSettings(path))
        kvui::Ui().Message(fileaccess::DisplayName(path) + " " + kvtext::NotAvailable,
                           kvui::Icon::Exclamation, kvui::Buttons::Ok);
    // Reached after a failed save as well: the message is shown first, then the form closes with
    // the entries in force for this session.
    accept();
}

void TfmPref::cmdCancelClick() {
    reject();
}

void TfmPref::cmdHelpClick() {
    QWidget* page = pcOptions->currentWidget();
    // The help topic follows the page in view, not the mode: 4 for comparing files, 7 for
    // comparing directories and 13 for the settings and colours pages alike.
    const int context = page == tsFileComp ? 4 : page == tsDirComp ? 7 : 13;
    kvui::ShowHelp(Main().HelpFile, context);
}

// Ticking "Alle" ticks and greys the two single boxes. Unticking sets them from the stored
// options, not from the ticks they had just before. With IgnoreLeadBlanks 1 and IgnoreTrailBlanks
// 0, ticking shows both set and disabled; unticking leaves "Links" set, "Rechts" clear and both
// enabled.
void TfmPref::cbIgnAllBlanksClick() {
    const Options& o = Engine().Opt;
    const bool all = cbIgnAllBlanks->isChecked();
    cbIgnLeadBlanks->setChecked(all || o.IgnoreLeadBlanks != 0);
    cbIgnTrailBlanks->setChecked(all || o.IgnoreTrailBlanks != 0);
    cbIgnLeadBlanks->setEnabled(!all);
    cbIgnTrailBlanks->setEnabled(!all);
}

// Writes the chosen colour into the options at once, without waiting for ControlsToPrefs. The row
// must lie in 1 to kColourKinds, as row - 1 is used as an unchecked index.
void TfmPref::cmdChgClick(int row, int column) {
    if (!dlgColor.Execute()) return;
    Options& o = Engine().Opt;
    // The sample is the current one for both columns; the default sample at index 1 is left alone.
    // Row 3, column 2 sets CurBackColors[2] and the fill of txLine[2][0].
    kvui::ColourSample* sample = txLine[static_cast<size_t>(row - 1)][0];
    if (column == 1) {
        o.CurTextColors[static_cast<size_t>(row - 1)] = dlgColor.Color;
        sample->SetFontColour(dlgColor.Color);
    } else {
        o.CurBackColors[static_cast<size_t>(row - 1)] = dlgColor.Color;
        sample->SetFillColour(dlgColor.Color);
    }
}

// ---- backups ----------------------------------------------------------------------------------------

void TfmPref::SaveFileCompareBackup() {
    // The destination is the first argument, as in the other three copies below. There is one
    // backup for each section, so a further save replaces the earlier one.
    CopyFileCompareOptions(PrefState().FileCompareBackup, Engine().Opt);
}

void TfmPref::SaveDirCompareBackup() {
    CopyDirCompareOptions(PrefState().DirCompareBackup, Engine().Opt);
}

void TfmPref::RestoreFileCompareBackup() {
    // The same copy with the arguments exchanged. It needs a preceding SaveFileCompareBackup;
    // otherwise it would bring in old or default values.
    CopyFileCompareOptions(Engine().Opt, PrefState().FileCompareBackup);
}

void TfmPref::RestoreDirCompareBackup() {
    CopyDirCompareOptions(Engine().Opt, PrefState().DirCompareBackup);
}
