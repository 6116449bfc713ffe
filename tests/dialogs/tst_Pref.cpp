// The preferences form on the real main window: the transfer of every option, activation by purpose,
// the comparisons it starts and what it keeps afterwards, "&Permanent", the numeric fields and the
// validator, and the focus rules that keep typed entries.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "dialogs/InlineEditor.h"
#include "dialogs/Pref.h"
#include "mainwindow/WindowFixture.h"
#include "platform/qt/Colors.h"
#include "platform/qt/FormControls.h"
#include "support/UserTexts.h"

namespace {

using Record = kvui::ScriptedUserInteraction::Record;

// Shown with the Stop icon while the status line asks for an answer; the three texts below come
// with the Exclamation icon and leave the status at "Bereit".
constexpr const char* kNumeric = "Nur numerische Werte können akzeptiert werden";
constexpr const char* kLines = "Von-Zeile kann nicht grösser sein als Bis-Zeile";
constexpr const char* kPositions = "Von-Position kann nicht grösser sein als Bis-Position";
constexpr const char* kSkip = "Ungültige Angaben wie Zeilen übersprungen werden";

// Builds n lines of the prefix and the line number, each ended by CR LF. An entry in changed
// replaces the whole text of its line, counted from 1: prefix "z" with {2, "x2"} gives z1, x2, z3.
// Entries for lines beyond n have no effect.
std::string Numbered(const char* prefix, int n, const std::map<int, std::string>& changed = {}) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        auto it = changed.find(i);
        s += (it != changed.end() ? it->second : prefix + std::to_string(i)) + "\r\n";
    }
    return s;
}

std::string Unequal(int line) {
    return "Zeile " + std::to_string(line) +
           " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";
}

// The window with the form, its module state fresh, and a help document beside the program.
struct PrefFixture : WindowFixture {
    // The form's module state lives outside the window and would pass from one test to the next,
    // so it is reset at both ends. The destructor's reset runs before the base class takes the
    // window down.
    PrefFixture() { ResetPrefState(); }
    ~PrefFixture() { ResetPrefState(); }
    // The form belongs to the main window, so this can be used once the window exists and for as
    // long as the fixture lives.
    TfmPref& P() { return *Probe(*w).fmPref; }
    // Starts with a 12-line and a 10-line file that differ in lines 2 and 7.
    void StartWithPair() {
        const std::string a = Write("a.txt", Numbered("z", 12));
        const std::string b = Write("b.txt", Numbered("z", 10, {{2, "x2"}, {7, "x7"}}));
        Start({a, b});
    }
    // The message boxes shown, each with the status text while it was up.
    struct Box {
        std::string text;
        kvui::Icon icon;
        // Has to be read while the box is up, because the text changes back once the box has been
        // answered.
        std::string status;
        // Lets whole lists of boxes be compared at once, so a missing, additional or reordered box
        // fails as well as a wrong text.
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> boxes;
    void RecordBoxes() {
        ui.onMessage = [this](const Record& r) { boxes.push_back({r.text, r.icon, Status()}); };
    }
    // Returns the texts as they stand, not as numbers, so that "0012" and "12" or an empty field
    // and "0" stay different.
    std::vector<std::string> Fields(std::initializer_list<kvui::NumericEdit*> fields) {
        std::vector<std::string> out;
        for (kvui::NumericEdit* e : fields)
            out.push_back(e->Text());
        return out;
    }
};

} // namespace

// The tests work on two levels. Some call PrefsToControls(), ControlsToPrefs(), RunActivate() or a
// handler directly on the form without showing it. Others queue a script with NextModal() and open
// the form as the window does, which covers confirming, cancelling and the comparison that
// follows. Options and mode live in Engine() and Main(), outside the form, so they can be set
// before and read after.
class TestPref : public QObject {
    Q_OBJECT
private slots:
    // Checks captions, hints and the presence of the controls on a form that has been created but
    // not shown. Here the colour controls are found by object name, while the other tests reach
    // them through the arrays txLine and cmdChg.
    void formAndComponents() {
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        QCOMPARE(p.windowTitle(), QStringLiteral("Korvane DateienVergleich Version 4.1"));
        QCOMPARE(p.pcOptions->count(), 4);
        const char* pages[] = {"Einstellungen", "Farben", "Dateien vergleichen", "Verzeichnisse vergleichen"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.pcOptions->tabText(i), QString::fromUtf8(pages[i]));
        // The default button is the one that Return presses; the focus test below relies on it to
        // confirm from within a field.
        QVERIFY(p.cmdOK->isDefault());
        QCOMPARE(p.cmdDefault->toolTip(),
                 QStringLiteral("Diese Einstellungen als Grundeinstellungen permanent sichern"));
        QCOMPARE(p.cmdCancel->toolTip(), QStringLiteral("Abbruch, nicht sichern"));
        QCOMPARE(p.cmdHelp->toolTip(), QStringLiteral("Hilfstext zu Einstellungen lesen"));
        QCOMPARE(p.rgDisplay->title(), QStringLiteral(" Anzeige Anordnung "));
        QCOMPARE(p.rgFileAction->Button(1)->text(), QStringLiteral("Laden mit Notepad"));
        QCOMPARE(p.cbIgnAllBlanks->text(), QStringLiteral("Alle "));
        QCOMPARE(p.cbDirFSize->text(), QStringLiteral("Datei Größe"));
        QCOMPARE(p.findChild<QGroupBox*>(QStringLiteral("gbFolderSettings"))->title(),
                 QStringLiteral("Verzeichnis Such-Kriterien "));
        QCOMPARE(p.ComboF->count(), 2);
        // Object names count from 1, the arrays from 0: txLine72 is txLine[6][1]. Of the samples,
        // column 1 shows the colours in force and column 2 the default ones. Of the buttons,
        // column 1 changes the text colour and column 2 the background.
        for (int r = 1; r <= 7; ++r)
            for (int c = 1; c <= 2; ++c) {
                auto* sample = p.findChild<kvui::ColourSample*>(QStringLiteral("txLine%1%2").arg(r).arg(c));
                QVERIFY(sample && sample->isReadOnly() && sample->text() == QStringLiteral("ABC"));
                auto* b = p.findChild<QPushButton*>(QStringLiteral("cmdChg%1%2").arg(r).arg(c));
                QVERIFY(b && b->text() == QStringLiteral("Ändern"));
            }
        // the openers are there; the directory comparison waits for two listings
        QVERIFY(Probe(*f.w).m401->isEnabled() && Probe(*f.w).m402->isEnabled() &&
                Probe(*f.w).Tool7->isEnabled());
        QVERIFY(!Probe(*f.w).m309->isEnabled() && !Probe(*f.w).m809->isEnabled());
    }

    // Each option away from its default goes into its control and comes back; then the rows whose
    // value the form changes on the way.
    void transferOfEveryRow() {
        // Every row makes one round trip: options to controls, a look at the controls, controls
        // back to options. Neither half needs the form to be shown.
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        // A reference to the live options, not a copy: loading the settings and ControlsToPrefs()
        // both change what o shows.
        Options& o = Engine().Opt;
        // set puts a value other than the default into the options, shown looks for it in the
        // controls, and back looks for it in the options after the return trip.
        struct Row {
            const char* name;
            std::function<void(Options&)> set;
            std::function<bool(TfmPref&)> shown;
            std::function<bool(const Options&)> back;
        };
        // Serves the check boxes whose option is on by default: the row sets it to 0, so the box
        // must be unchecked. The pointer to member is needed because the table is written before a
        // form is handed in.
        auto box = [](QCheckBox* TfmPref::*m) {
            return [m](TfmPref& f) { return (f.*m)->isChecked() == false; };
        };
        const Row rows[] = {
            {"Toolbar", [](Options& x) { x.Toolbar = 0; }, box(&TfmPref::cbToolbar),
             [](const Options& x) { return x.Toolbar == 0; }},
            {"Autoscroll", [](Options& x) { x.Autoscroll = 0; }, box(&TfmPref::cbSynchScroll),
             [](const Options& x) { return x.Autoscroll == 0; }},
            {"Stack", [](Options& x) { x.Stack = 0; },
             [](TfmPref& f) { return f.rgDisplay->ItemIndex() == 1; },
             [](const Options& x) { return x.Stack == 0; }},
            {"ActiveTag", [](Options& x) { x.ActiveTag = 1; },
             [](TfmPref& f) { return f.rgStartup->ItemIndex() == 1; },
             [](const Options& x) { return x.ActiveTag == 1; }},
            {"FileAction", [](Options& x) { x.FileAction = 2; },
             [](TfmPref& f) { return f.rgFileAction->ItemIndex() == 2; },
             [](const Options& x) { return x.FileAction == 2; }},
            {"CompTrigger", [](Options& x) { x.CompTrigger = 1; },
             [](TfmPref& f) { return f.rgCompTime->ItemIndex() == 1; },
             [](const Options& x) { return x.CompTrigger == 1; }},
            {"DirMask",
             [](Options& x) {
                 // The options hold a mask for each pane, but the form has one field. It shows
                 // pane One's mask, and the way back writes that mask to both panes, so *.h is
                 // replaced.
                 x.DirMask[Pane::One] = "*.cpp";
                 x.DirMask[Pane::Two] = "*.h";
             },
             [](TfmPref& f) { return f.txSearchPath->text() == QStringLiteral("*.cpp"); },
             [](const Options& x) {
                 return x.DirMask[Pane::One] == "*.cpp" && x.DirMask[Pane::Two] == "*.cpp";
             }},
            {"Subfolders",
             [](Options& x) {
                 // The two panes get different values on purpose. The box shows pane One's 0, and
                 // pane Two's 1 must have become 0 afterwards, which proves that the single box is
                 // written to both.
                 x.IncludeSubfolders = {{0, 1}};
             },
             box(&TfmPref::cbSubfolders),
             [](const Options& x) {
                 return x.IncludeSubfolders[Pane::One] == 0 && x.IncludeSubfolders[Pane::Two] == 0;
             }},
            {"ReadOnly",
             [](Options& x) {
                 // The same pattern as for the subfolders; pane Two is the one worth asking, since
                 // its value was 1 before the trip.
                 x.IncludeReadOnly = {{0, 1}};
             },
             box(&TfmPref::cbReadOnlyFiles),
             [](const Options& x) { return x.IncludeReadOnly[Pane::Two] == 0; }},
            {"Hidden",
             [](Options& x) {
                 x.IncludeHidden = {{0, 1}};
             },
             box(&TfmPref::cbHiddenFiles), [](const Options& x) { return x.IncludeHidden[Pane::Two] == 0; }},
            {"System",
             [](Options& x) {
                 x.IncludeSystem = {{0, 1}};
             },
             box(&TfmPref::cbSysFiles), [](const Options& x) { return x.IncludeSystem[Pane::Two] == 0; }},
            {"colours",
             [](Options& x) {
                 // Each kind gets numbers of its own, so that a mix-up of rows shows: text colour
                 // 6 is 106 and background 5 is 205. Kinds 0 and 1 carry the special values
                 // clWindow and -1 instead.
                 for (int k = 0; k < 7; ++k) {
                     x.CurTextColors[k] = 100 + k;
                     x.CurBackColors[k] = k == 0 ? clWindow : k == 1 ? -1 : 200 + k;
                 }
             },
             [](TfmPref& f) {
                 // clWindow and -1 must reach the sample as they are. If they were resolved to a
                 // real colour here, the way back would store that colour and lose the special
                 // value.
                 return f.txLine[0][0]->FillColour() == clWindow && f.txLine[1][0]->FillColour() == -1 &&
                        f.txLine[6][0]->FontColour() == 106 && f.txLine[6][1]->FontColour() == 4194368 &&
                        f.txLine[3][1]->FillColour() == 12632256;
             },
             [](const Options& x) {
                 return x.CurBackColors[0] == clWindow && x.CurBackColors[1] == -1 &&
                        x.CurTextColors[6] == 106 && x.CurBackColors[5] == 205 &&
                        x.DefTextColors[6] == 4194368;
             }},
            {"AllLines",
             [](Options& x) {
                 // The transfer itself checks nothing: a negative line and the largest 32-bit
                 // number must pass unchanged. Refusing or limiting them is the work of
                 // ValidateSettings().
                 x.AllLines = 0;
                 x.FromLine1 = 3;
                 x.ToLin1 = -4;
                 x.FromLine2 = 5;
                 x.ToLin2 = 2147483647;
             },
             [](TfmPref& f) {
                 return f.rgLines->ItemIndex() == 1 && f.txFile1LineFrom->Text() == "3" &&
                        f.txFile1LineTo->Text() == "-4" && f.txFile2LineFrom->Text() == "5" &&
                        f.txFile2LineTo->Text() == "2147483647";
             },
             [](const Options& x) {
                 return x.AllLines == 0 && x.FromLine1 == 3 && x.ToLin1 == -4 && x.FromLine2 == 5 &&
                        x.ToLin2 == 2147483647;
             }},
            {"AllPositions",
             [](Options& x) {
                 x.AllPositions = 0;
                 x.FromPos1 = 6;
                 x.ToPos1 = 7;
                 x.FromPos2 = 8;
                 // The smallest 32-bit number tests the lower end of the conversion to text and
                 // back, including the sign.
                 x.ToPos2 = INT32_MIN;
             },
             [](TfmPref& f) {
                 return f.rgPos->ItemIndex() == 1 && f.txFile1PosFrom->Text() == "6" &&
                        f.txFile2PosTo->Text() == "-2147483648";
             },
             [](const Options& x) {
                 return x.AllPositions == 0 && x.FromPos1 == 6 && x.ToPos1 == 7 && x.FromPos2 == 8 &&
                        x.ToPos2 == INT32_MIN;
             }},
            {"skip block",
             [](Options& x) {
                 // The three numbers go to three fields: HeadStart to "from", HeadEnd to "to" and
                 // RepHeadLines to the total. Different values show when two of them are swapped.
                 x.RepHeadLines = 10;
                 x.HeadStart = 2;
                 x.HeadEnd = 3;
             },
             [](TfmPref& f) {
                 return f.txRepHeadTotLines->Text() == "10" && f.txRepHeadFrom->Text() == "2" &&
                        f.txRepHeadTo->Text() == "3";
             },
             [](const Options& x) { return x.RepHeadLines == 10 && x.HeadStart == 2 && x.HeadEnd == 3; }},
            {"ReferFile", [](Options& x) { x.ReferFile = 2; },
             [](TfmPref& f) { return f.ComboF->currentIndex() == 1; },
             [](const Options& x) { return x.ReferFile == 2; }},
            {"SkipBoth", [](Options& x) { x.SkipBoth = 0; }, box(&TfmPref::cbFSkip),
             [](const Options& x) { return x.SkipBoth == 0; }},
            {"CommentCharacters", [](Options& x) { x.CommentCharacters = "\xC3\xBC\xE2\x82\xAC//"; },
             [](TfmPref& f) { return f.txComment->text() == QStringLiteral("ü€//"); },
             [](const Options& x) { return x.CommentCharacters == "\xC3\xBC\xE2\x82\xAC//"; }},
            {"IgnoreLeadBlanks", [](Options& x) { x.IgnoreLeadBlanks = 1; },
             [](TfmPref& f) { return f.cbIgnLeadBlanks->isChecked() && f.cbIgnLeadBlanks->isEnabled(); },
             [](const Options& x) { return x.IgnoreLeadBlanks == 1; }},
            {"IgnoreTrailBlanks", [](Options& x) { x.IgnoreTrailBlanks = 0; },
             box(&TfmPref::cbIgnTrailBlanks), [](const Options& x) { return x.IgnoreTrailBlanks == 0; }},
            {"MatchCase", [](Options& x) { x.MatchCase = 1; },
             [](TfmPref& f) { return f.cbMatchCase->isChecked(); },
             [](const Options& x) { return x.MatchCase == 1; }},
            {"AutoInsertLines", [](Options& x) { x.AutoInsertLines = 0; }, box(&TfmPref::cbAutoIns),
             [](const Options& x) { return x.AutoInsertLines == 0; }},
            {"SaveFileSettings", [](Options& x) { x.SaveFileSettings = 1; },
             [](TfmPref& f) { return f.cbSaveSettings->isChecked(); },
             [](const Options& x) { return x.SaveFileSettings == 1; }},
            {"DirFileAttributes", [](Options& x) { x.DirFileAttributes = 0; }, box(&TfmPref::cbDirFAttr),
             [](const Options& x) { return x.DirFileAttributes == 0; }},
            {"DirFileModified", [](Options& x) { x.DirFileModified = 0; }, box(&TfmPref::cbDirFMod),
             [](const Options& x) { return x.DirFileModified == 0; }},
            {"DirFileName", [](Options& x) { x.DirFileName = 0; }, box(&TfmPref::cbDirFName),
             [](const Options& x) { return x.DirFileName == 0; }},
            {"DirFileSize", [](Options& x) { x.DirFileSize = 0; }, box(&TfmPref::cbDirFSize),
             [](const Options& x) { return x.DirFileSize == 0; }},
            {"SaveDirSettings", [](Options& x) { x.SaveDirSettings = 1; },
             [](TfmPref& f) { return f.cbDirSettSave->isChecked(); },
             [](const Options& x) { return x.SaveDirSettings == 1; }},
        };
        for (const Row& r : rows) {
            // Starts every row from the same settings, so the value set by one row cannot help or
            // disturb the next.
            TFunctionBox::LoadSettings(f.ProgramDir());
            r.set(o);
            PrefsToControls(p);
            QVERIFY2(r.shown(p), r.name);
            // The options are loaded afresh between the two transfers. What back finds can then
            // only have come out of the controls; without this line an option that
            // ControlsToPrefs() forgot would still hold the value set above and pass.
            TFunctionBox::LoadSettings(f.ProgramDir());
            ControlsToPrefs(p);
            QVERIFY2(r.back(o), r.name);
        }
        // the message lists take the colours of kind 2, system colours through the palette
        o.CurTextColors[kMessages] = 102;
        o.CurBackColors[kMessages] = 202;
        PrefsToControls(p);
        // This is the step that hands the colours on to the lists; filling the controls alone
        // would leave the palettes as they were.
        ControlsToPrefs(p);
        const QPalette base = QApplication::palette();
        QCOMPARE(Probe(*f.w).lstMsgD->palette().color(QPalette::Text), kvcolor::ToQColor(102, base));
        QCOMPARE(Probe(*f.w).lstMsgF->palette().color(QPalette::Base), kvcolor::ToQColor(202, base));

        // values the form changes on the way
        struct Normal {
            // Here the value is expected to change. edit stands for the user's change between the
            // two transfers and may be null where the form changes the value by itself.
            const char* name;
            std::function<void(Options&)> set;
            std::function<void(TfmPref&)> edit;
            std::function<bool(const Options&)> back;
        };
        // Numbers outside an option's choices fall back to 0: Stack 5 and CompTrigger 7 select no
        // entry that could be stored, and ReferFile 3 leaves the combo box without a text.
        const Normal normals[] = {
            {"Stack 5", [](Options& x) { x.Stack = 5; }, nullptr,
             [](const Options& x) { return x.Stack == 0; }},
            {"CompTrigger 7", [](Options& x) { x.CompTrigger = 7; }, nullptr,
             [](const Options& x) { return x.CompTrigger == 0; }},
            {"ReferFile 3", [](Options& x) { x.ReferFile = 3; },
             [](TfmPref& f) { QCOMPARE(f.ComboF->currentText(), QString()); },
             [](const Options& x) { return x.ReferFile == 0; }},
            {"Alle zeroes the range",
             [](Options& x) {
                 // AllLines and AllPositions are still 1 here, so the numbers set and even the 7
                 // typed into the field must come back as 0.
                 x.FromLine1 = 5;
                 x.ToPos2 = 9;
             },
             [](TfmPref& f) { f.txFile1LineFrom->SetText("7"); },
             [](const Options& x) {
                 return x.AllLines == 1 && x.FromLine1 == 0 && x.AllPositions == 1 && x.ToPos2 == 0;
             }},
            {"empty skip field", [](Options& x) { x.HeadStart = 4; },
             [](TfmPref& f) { f.txRepHeadFrom->SetText(""); },
             [](const Options& x) { return x.HeadStart == 0; }},
            {"pane 2 replaced",
             [](Options& x) {
                 // Pane Two's own values cannot survive, because the form shows pane One's. The
                 // defaults *.* and 1 of pane One are expected in their place.
                 x.DirMask[Pane::Two] = "*.h";
                 x.IncludeHidden[Pane::Two] = 0;
             },
             nullptr,
             [](const Options& x) {
                 return x.DirMask[Pane::Two] == "*.*" && x.IncludeHidden[Pane::Two] == 1;
             }},
            {"mask not UTF-8 kept", [](Options& x) { x.DirMask[Pane::One] = "\xE4*"; }, nullptr,
             [](const Options& x) { return x.DirMask[Pane::Two] == "\xE4*"; }},
        };
        // The last entry of the table holds a byte that is not valid UTF-8. It cannot be shown as
        // it is in a text field, yet as the user leaves the field alone the mask must come back
        // byte for byte.
        for (const Normal& n : normals) {
            TFunctionBox::LoadSettings(f.ProgramDir());
            n.set(o);
            PrefsToControls(p);
            if (n.edit) n.edit(p);
            // Unlike the first loop, the settings are not loaded again before this call. An option
            // that the form failed to write would keep the value just set, such as Stack 5, and be
            // noticed.
            ControlsToPrefs(p);
            QVERIFY2(n.back(o), n.name);
        }
    }

    // "Alle " checks and locks "Links" and "Rechts"; unchecked, they show the options in force.
    void allBlanks() {
        // Follows the three boxes through activation, clicks and confirmation, since each of these
        // steps treats the two locked boxes differently.
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        Options& o = Engine().Opt;
        o.IgnoreAllBlanks = 1;
        o.IgnoreLeadBlanks = 0;
        o.IgnoreTrailBlanks = 1;
        p.RunActivate();
        QVERIFY(p.cbIgnAllBlanks->isChecked());
        // Activation locks the box but does not check it: it goes on showing the stored 0. That is
        // why confirming without a click leaves IgnoreLeadBlanks at 0 below.
        QVERIFY(!p.cbIgnLeadBlanks->isChecked() && !p.cbIgnLeadBlanks->isEnabled());
        QVERIFY(!p.cbIgnTrailBlanks->isEnabled());
        ControlsToPrefs(p);
        QCOMPARE(o.IgnoreLeadBlanks, Flag{0});

        // the user unchecks it, then checks it again and confirms: all three are 1
        p.cbIgnAllBlanks->setChecked(false);
        // Unchecking brings back the options in force, 0 for leading and 1 for trailing blanks,
        // and opens both boxes.
        QVERIFY(!p.cbIgnLeadBlanks->isChecked() && p.cbIgnLeadBlanks->isEnabled());
        QVERIFY(p.cbIgnTrailBlanks->isChecked() && p.cbIgnTrailBlanks->isEnabled());
        p.cbIgnAllBlanks->setChecked(true);
        // Only checking the box by hand ticks the other two, and that tick is then stored by the
        // confirmation.
        QVERIFY(p.cbIgnLeadBlanks->isChecked() && !p.cbIgnLeadBlanks->isEnabled());
        ControlsToPrefs(p);
        // Each of the three is 0 or 1, so the sum 3 means that all are set.
        QCOMPARE(o.IgnoreAllBlanks + o.IgnoreLeadBlanks + o.IgnoreTrailBlanks, 3);
        o.IgnoreAllBlanks = 0;
        p.RunActivate();
        // The leading blanks stay checked because the confirmation above stored 1 for them; with
        // the option for all blanks off, the box is open again.
        QVERIFY(p.cbIgnLeadBlanks->isEnabled() && p.cbIgnLeadBlanks->isChecked());
    }

    // Runs the activation for each purpose and compares the page, the caption and the hint of the
    // OK button. The order of the table matters: 5 is no known purpose and must change nothing, so
    // its expectations are those of the row before it.
    void activationByPurpose() {
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        struct Case {
            // A plain number, so that a value outside PrefPurpose can be tried as well.
            uint16_t mode;
            QWidget* TfmPref::*page;
            const char* caption;
            const char* hint;
        };
        const Case cases[] = {
            {1, &TfmPref::tsFileComp, "&Vergleich", "Vergleich starten"},
            {0, &TfmPref::tsPref, "&OK", "Einstellungen sichern"},
            {2, &TfmPref::tsDirComp, "&Vergleich", "Vergleich starten"},
            {5, &TfmPref::tsDirComp, "&Vergleich", "Vergleich starten"}, // as the last showing left them
        };
        for (const Case& c : cases) {
            Main().PrefMode = static_cast<PrefPurpose>(c.mode);
            p.RunActivate();
            QCOMPARE(p.pcOptions->currentWidget(), p.*c.page);
            QCOMPARE(p.cmdOK->text(), QString::fromUtf8(c.caption));
            QCOMPARE(p.cmdOK->toolTip(), QString::fromUtf8(c.hint));
        }
        // the openers set the mode, which stays after the form has closed
        f.ui.NextModal([](kvui::FormBase&) {});
        // The script does nothing; it is there so that the showing ends. The last purpose set by
        // hand was 5, so the Settings found afterwards comes from this button.
        Probe(*f.w).Tool7->click();
        QCOMPARE(Main().PrefMode, PrefPurpose::Settings);
        QCOMPARE(p.pcOptions->currentWidget(), p.tsPref);
        QVERIFY(!p.isVisible());
    }

    // "Wählen" 5 to 9 for one comparison: only those lines are compared, and afterwards every file
    // option is what it was, so the toolbar's comparison takes all lines again.
    void fileComparisonWithEntriesForOnce() {
        // Runs the same entries twice, once with the box for keeping them unchecked and once
        // checked. What the comparison reports is the same both times; what the options hold
        // afterwards is not.
        for (bool keep : {false, true}) {
            PrefFixture f;
            // Both values differ from the program's defaults. Otherwise a form that put the
            // defaults back would look like one that restores the options in force.
            f.Settings("[FileCompareSettings]\r\nCommentCharacters=#\r\nMatchCase=1\r\n");
            f.StartWithPair();
            QCOMPARE(f.Messages().front(), Unequal(2));
            // A copy, taken before the form can touch the live options.
            const Options before = Engine().Opt;
            f.ui.NextModal([keep](kvui::FormBase& form) {
                auto& p = static_cast<TfmPref&>(form);
                QCOMPARE(p.pcOptions->currentWidget(), p.tsFileComp);
                // A click and not a call to set the index, as the user would do it; it also opens
                // the range fields that "Alle" keeps locked.
                p.rgLines->Button(1)->click();
                p.txFile1LineFrom->SetText("5");
                p.txFile1LineTo->SetText("9");
                // The end for file 2 is not entered. It is derived from the length of the range in
                // file 1: 5 + (9 - 5) = 9, which is the ToLin2 expected below.
                p.txFile2LineFrom->SetText("5");
                p.txComment->setText(QStringLiteral(";"));
                p.cbMatchCase->setChecked(false);
                p.cbSaveSettings->setChecked(keep);
                // An option of the directory page, changed to show that it is not part of what is
                // restored after a file comparison.
                p.cbDirFName->setChecked(false);
                p.cmdOK->click();
            });
            f.w->m309Click();
            QVERIFY(!f.P().isVisible());
            QVERIFY(!f.ui.AnyUnexpected());
            QCOMPARE(Probe(*f.w).pcMain->currentWidget(), Probe(*f.w).tsFile);
            QCOMPARE(f.Messages(), std::vector<std::string>{Unequal(7)});
            const Options& o = Engine().Opt;
            // the directory options entered stay in force in a file comparison
            QCOMPARE(o.DirFileName, Flag{0});
            if (keep) {
                QCOMPARE(o.AllLines, Flag{0});
                QCOMPARE(o.FromLine1, 5);
                QCOMPARE(o.ToLin2, 9);
                QCOMPARE(o.CommentCharacters, std::string(";"));
                QCOMPARE(o.SaveFileSettings, Flag{1});
                continue;
            }
            // Checks the way back one option at a time: the range is off again, and the comment
            // characters and the case option are those of the settings file, not the ones entered.
            QCOMPARE(o.AllLines, Flag{1});
            QCOMPARE(o.FromLine1, 0);
            QCOMPARE(o.CommentCharacters, std::string("#"));
            QCOMPARE(o.MatchCase, Flag{1});
            QCOMPARE(o.SaveFileSettings, Flag{0});
            // CopyFileCompareOptions() takes over the file comparison's options into an empty set.
            // The fields compared next are therefore ones that this function really carries, and
            // DirFileName, which did change, stays out of it.
            Options a, b;
            CopyFileCompareOptions(a, o);
            CopyFileCompareOptions(b, before);
            QCOMPARE(
                std::tie(a.ToLin1, a.FromLine2, a.ToLin2, a.AllPositions, a.IgnoreTrailBlanks, a.ReferFile),
                std::tie(b.ToLin1, b.FromLine2, b.ToLin2, b.AllPositions, b.IgnoreTrailBlanks, b.ReferFile));
            Probe(*f.w).Tool9->click();
            QCOMPARE(f.Messages().front(), Unequal(2));
        }
    }

    // "&Vergleich" is an interactive comparison like the toolbar's: the inline editor, which holds
    // its lines by number, is closed first.
    void theComparisonClosesTheInlineEditor() {
        PrefFixture f;
        f.StartWithPair();
        // Opens the inline editor through the handler that a double click on a cell of the first
        // grid would call; it must be up before the form is opened.
        Probe(*f.w).grdFile1->onDblClickCell(3, 2);
        QVERIFY(Probe(*f.w).InlEditForm->isVisible());
        f.ui.NextModal([](kvui::FormBase& form) { static_cast<TfmPref&>(form).cmdOK->click(); });
        f.w->m309Click();
        QVERIFY(!Probe(*f.w).InlEditForm->isVisible());
        // The comparison must really have run, so that the closed editor is not just the result of
        // a command that was given up.
        QCOMPARE(Engine().FilesCompared, Flag{1});
    }

    // With "Eingaben sichern" unchecked all 22 options come back, that box's own option included: it
    // cannot be switched off from a comparison.
    void saveFileSettingsComesBackToo() {
        // Starts with the option on in the settings file, so that unchecking its box is a change
        // that has to be undone.
        PrefFixture f;
        f.Settings("[FileCompareSettings]\r\nSaveFileSettings=1\r\n");
        f.StartWithPair();
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            QVERIFY(p.cbSaveSettings->isChecked());
            p.cbSaveSettings->setChecked(false);
            p.rgLines->Button(1)->click();
            p.txFile1LineFrom->SetText("5");
            p.txFile1LineTo->SetText("9");
            p.txFile2LineFrom->SetText("5");
            p.cmdOK->click();
        });
        f.w->m309Click();
        QVERIFY(f.ui.MessageTexts().empty());
        QCOMPARE(f.Messages(), std::vector<std::string>{Unequal(7)});
        QCOMPARE(Engine().Opt.SaveFileSettings, Flag{1});
        QCOMPARE(Engine().Opt.AllLines, Flag{1});
    }

    // Mode 2 compares two listings without "Datei Größe": a size-only difference is no difference,
    // and the option comes back unless "Einstellungen sichern" is checked.
    void directoryComparison() {
        // Two folders hold a file of the same name. The form switches the size option off for the
        // comparison, and a second comparison with the option on shows that the sizes were the
        // deciding point.
        for (bool keep : {false, true}) {
            PrefFixture f;
            f.Start();
            const std::string d1 = f.Path("t1/"), d2 = f.Path("t2/");
            QDir().mkpath(QString::fromStdString(d1));
            QDir().mkpath(QString::fromStdString(d2));
            // 3 bytes against 6 bytes, with the same name in both folders.
            const std::string a = f.Write("t1/f.txt", "abc"), b = f.Write("t2/f.txt", "abcdef");
            // Both files get the same time; the difference in time would otherwise be reported too
            // and blur the result.
            const utimbuf times{1700000000, 1700000000};
            ::utime(a.c_str(), &times);
            ::utime(b.c_str(), &times);
            // Both listings have to be there before m809Click(), because the form compares
            // listings and does not make them.
            QVERIFY(TFunctionBox::ListDirectoryBatch(d1, Pane::One));
            QVERIFY(TFunctionBox::ListDirectoryBatch(d2, Pane::Two));
            f.ui.NextModal([keep](kvui::FormBase& form) {
                auto& p = static_cast<TfmPref&>(form);
                QCOMPARE(p.pcOptions->currentWidget(), p.tsDirComp);
                p.cbDirFSize->setChecked(false);
                p.cbDirSettSave->setChecked(keep);
                // An option of the file page, changed to show that it outlives a directory
                // comparison, whatever the box for the directory settings says.
                p.cbMatchCase->setChecked(true);
                p.cmdOK->click();
            });
            f.w->m809Click();
            QCOMPARE(Probe(*f.w).pcMain->currentWidget(), Probe(*f.w).tsDir);
            QCOMPARE(Engine().DirPageActive, Flag{1});
            // Without this check the loop below would pass on an empty list, that is, if nothing
            // had been compared at all.
            QVERIFY(!Probe(*f.w).lstMsgD->Items().Empty());
            for (const std::string& m : Probe(*f.w).lstMsgD->Items().Texts())
                QVERIFY2(m.find(usertext::Difference(1)) == std::string::npos, m.c_str());
            // The box was unchecked, so a kept entry is 0 and a restored option is 1 again.
            QCOMPARE(Engine().Opt.DirFileSize, static_cast<Flag>(keep ? 0 : 1));
            // the file options entered stay in force in a directory comparison
            QCOMPARE(Engine().Opt.MatchCase, Flag{1});
            // compared again with the size: the difference shows
            Engine().Opt.DirFileSize = 1;
            // Called directly, without the form, so nothing is restored around it. The listings
            // are the same as before, which leaves the option as the reason for the different
            // result.
            f.w->ComparePage(MessageList::Dirs);
            bool sized = false;
            for (const std::string& m : Probe(*f.w).lstMsgD->Items().Texts())
                sized = sized || m.find(usertext::Difference(1)) != std::string::npos;
            QVERIFY(sized);
        }
    }

    // Settings mode takes every entry, whatever the two boxes say; the window takes the new layout.
    void settingsModeKeepsAllAndRelaysTheWindow() {
        // Confirms entries that a comparison would refuse or take back, and then looks at the
        // options and at the layout of the main window.
        PrefFixture f;
        f.StartWithPair();
        // Taken while the grids are still stacked, as the base for the comparison below.
        const QRect stacked = Probe(*f.w).grdFile2->geometry();
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            p.cbToolbar->setChecked(false);
            p.rgDisplay->Button(1)->click();
            p.rgLines->Button(1)->click();
            // 50 to 10 is the wrong way round. When files are compared this brings up a message;
            // here it must be stored without one.
            p.txFile1LineFrom->SetText("50");
            p.txFile1LineTo->SetText("10");
            p.cbDirFAttr->setChecked(false);
            p.cmdOK->click();
        });
        f.w->m401Click();
        const Options& o = Engine().Opt;
        QCOMPARE(o.AllLines, Flag{0});
        QCOMPARE(o.FromLine1, 50); // unchecked in this mode
        QCOMPARE(o.ToLin1, 10);
        QCOMPARE(o.DirFileAttributes, Flag{0});
        QVERIFY(f.ui.MessageTexts().empty());
        QVERIFY(!Probe(*f.w).pnlTools->isVisible());
        // The position must have changed, and both grids must now begin at the same height, which
        // is possible only beside each other.
        QVERIFY(Probe(*f.w).grdFile2->geometry() != stacked);
        QCOMPARE(Probe(*f.w).grdFile2->geometry().top(),
                 Probe(*f.w).grdFile1->geometry().top()); // side by side
        // nothing compared
        QCOMPARE(f.Messages().front(), Unequal(2));
    }

    // Presses "&Permanent" in each of the three modes. The form must close, the settings file must
    // hold the entries, and no comparison may start, not even in the two modes whose OK button
    // starts one.
    void permanentInEachMode() {
        for (PrefPurpose mode :
             {PrefPurpose::Settings, PrefPurpose::CompareFiles, PrefPurpose::CompareDirs}) {
            PrefFixture f;
            // The comment line and the unknown key stand for what users add by hand. Writing the
            // settings must leave both where they are.
            f.Settings("; mine\r\n[Settings]\r\nToolbar=1\r\nOwn=keep\r\n");
            f.StartWithPair();
            // A mask for pane Two that the form cannot show; after saving, both panes have the one
            // entered.
            Engine().Opt.DirMask[Pane::Two] = "*.h";
            // The messages are kept to be compared afterwards: a new comparison with the changed
            // range would not leave the same list.
            const std::vector<std::string> messages = f.Messages();
            f.ui.NextModal([](kvui::FormBase& form) {
                auto& p = static_cast<TfmPref&>(form);
                p.rgLines->Button(1)->click();
                p.txFile1LineFrom->SetText("3");
                // Blanks at both ends and quotation marks are what a simple reader of INI files
                // strips, so this text shows whether it is written and read back whole.
                p.txComment->setText(QStringLiteral(" \"x\" "));
                p.txSearchPath->setText(QStringLiteral("*.txt"));
                p.cmdDefault->click();
            });
            f.w->ShowPreferences(mode);
            QVERIFY(!f.P().isVisible());
            QCOMPARE(f.Messages(), messages);
            QVERIFY(f.ui.MessageTexts().empty());
            const std::string ini = WindowFixture::Read(f.ProgramDir() + "KV.INI");
            // Asking rfind for position 0 means "begins with": the old head of the file must be
            // there unchanged, and new lines may only follow it.
            QVERIFY(ini.rfind("; mine\r\n[Settings]\r\nToolbar=1\r\nOwn=keep\r\n", 0) == 0);
            // The line ends belong to the search texts, so a key must fill a whole line and 3 does
            // not match 30. Backcolor6 is looked for without a value.
            for (const char* key :
                 {"\r\nSearchpath=*.txt\r\n", "\r\nAllLines=0\r\n", "\r\nFromLine1=3\r\n",
                  "\r\nAutoInsert Lines=1\r\n", "\r\nSaveDirSettings=0\r\n", "\r\nBackcolor6="})
                QVERIFY2(ini.find(key) != std::string::npos, key);
            // read back as entered
            const Options entered = Engine().Opt;
            // Replaces the options in memory by what the file holds, so the checks below are about
            // the file and not about the entries still in force.
            TFunctionBox::LoadSettings(f.ProgramDir());
            QCOMPARE(Engine().Opt.CommentCharacters, std::string(" \"x\" "));
            QCOMPARE(Engine().Opt.FromLine1, entered.FromLine1);
            QCOMPARE(Engine().Opt.DirMask[Pane::Two], std::string("*.txt"));
        }
    }

    // A settings file that cannot be written is reported before the form closes; the entries are in
    // force all the same.
    void permanentThatFails() {
        // Saving fails, but the form closes as usual and the changed option counts for this run.
        PrefFixture f;
        f.Start();
        // A folder with the name of the settings file cannot be opened for writing as a file. It
        // is made after the start, so the window has already read its settings.
        QDir().mkpath(QString::fromStdString(f.ProgramDir() + "KV.INI"));
        f.RecordBoxes();
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            p.cbMatchCase->setChecked(true);
            p.cmdDefault->click();
        });
        f.w->m401Click();
        QCOMPARE(f.boxes,
                 (std::vector<PrefFixture::Box>{{f.ProgramDir() + "KV.INI ist zur Zeit nicht verfügbar",
                                                 kvui::Icon::Exclamation, "Bereit"}}));
        QVERIFY(!f.P().isVisible());
        QCOMPARE(Engine().Opt.MatchCase, Flag{1});
    }

    // The failure names the settings file as the windows show file names, also when its folder's
    // name is no UTF-8.
    void permanentThatFailsShowsTheFileNameDecoded() {
        // The program folder is moved to one whose name holds a single byte for the "ü", which is
        // not valid UTF-8, and the same failure is brought about there.
        PrefFixture f;
        f.Start();
        // The name is kept as raw bytes and the folders are made with system calls, as a QString
        // could not carry it unchanged. The guard below runs before the fixture is destroyed, so
        // the folders are gone when the temporary folder is cleared; the inner one has to go
        // first.
        const std::string prog = f.ProgramDir() + "Einstellungen f\xFCr alle/";
        ::mkdir(prog.c_str(), 0700);
        ::mkdir((prog + "KV.INI").c_str(), 0700);
        // the temporary folder cannot remove names that are no valid text
        const auto remove = qScopeGuard([&] {
            ::rmdir((prog + "KV.INI").c_str());
            ::rmdir(prog.c_str());
        });
        // Changed after the start and directly in the engine's state, from which the path for
        // saving is taken.
        Engine().ProgramDir = prog;
        f.RecordBoxes();
        f.ui.NextModal([](kvui::FormBase& form) { static_cast<TfmPref&>(form).cmdDefault->click(); });
        f.w->m401Click();
        // The three bytes in the expected text are U+FFFD in UTF-8, the sign that stands for a
        // byte that could not be decoded.
        QCOMPARE(f.boxes, (std::vector<PrefFixture::Box>{
                              {f.ProgramDir() +
                                   "Einstellungen f\xEF\xBF\xBDr alle/KV.INI ist zur Zeit nicht verfügbar",
                               kvui::Icon::Exclamation, "Bereit"}}));
    }

    // The leave handlers and the validator: one table of field texts, the handler or the validator,
    // the boxes with their icons and the status line while they are up, the result and the fields.
    void rangeFieldsAndValidator() {
        using Fields = std::vector<std::string>;
        // One row is a whole scene: the files as the engine sees them, the choice of ranges, the
        // texts in the fields, what is called, and what must be there afterwards. Rows differ in
        // few values, so each one names the rule it is about.
        struct Case {
            const char* name;
            // 0 is the settings mode, 1 compares files and 2 directories. The validator is
            // stricter in the comparing modes; the type is a plain number and is cast when the row
            // is run.
            uint16_t mode;
            int64_t lines1, lines2, len1, len2; // -1 lines: the pane holds no file
            bool chooseLines, choosePositions;
            Fields lineFields, posFields, skipFields; // From1, To1, From2, To2 / a, b, c
            std::function<bool(TfmPref&)> act;        // the result to compare
            bool result;
            std::vector<PrefFixture::Box> boxes;
            // An empty list means that the group is not compared in this row.
            Fields linesAfter, posAfter, skipAfter;
        };
        const std::string waiting = "Bitte Meldung beantworten", ready = "Bereit";
        // Turns a leave handler, which returns nothing, into a function with a result, so that
        // handlers and validator fit the same table. The result is true in all these rows.
        auto exitOf = [](void (TfmPref::*h)()) {
            return [h](TfmPref& p) {
                (p.*h)();
                return true;
            };
        };
        // In a comparing mode line numbers are first limited to the file and To2 is derived, then
        // the order is checked. With 300 lines, 500 to 600 becomes 300 to 300 and passes. 200 to
        // 100 is refused, but the derived 1 + (100 - 200) = -99 already stands in its field.
        auto validate = [](TfmPref& p) { return p.ValidateSettings(); };
        // The one box that both the leave handlers and the validator show. After a handler the
        // emptied field has a value again, 1 for a range start or 0 for a skip field; after the
        // validator it stays empty.
        const PrefFixture::Box numeric{kNumeric, kvui::Icon::Stop, waiting};
        // Positions are not cut at the longest line: 5 + (900 - 1) = 904 stands although the
        // length is 5. The difference is taken in 64 bits: 1 + (2147483647 + 2147483648) =
        // 4294967296. A start of -2147483648 loses its sign on leaving the field and is then too
        // large for 32 bits; the derived end 5 is 1 + (5 - 1), as if the start were 1.
        const Case cases[] = {
            {.name = "digits only",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 100,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"0012", "1 2", "3", "0"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = exitOf(&TfmPref::txFile1LineFromExit),
             .result = true,
             .boxes = {},
             .linesAfter = {"12", "1 2", "3", "11"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "emptied von",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 100,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"", "10", "3", "0"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = exitOf(&TfmPref::txFile1LineFromExit),
             .result = true,
             .boxes = {numeric},
             .linesAfter = {"1", "10", "3", "12"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "emptied skip field",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 100,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {" ", "2", "3"},
             .act = exitOf(&TfmPref::txRepHeadFromExit),
             .result = true,
             .boxes = {numeric},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"0", "2", "3"}},
            {.name = "bis cut at file 2's end",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 12,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"10", "20", "5", "0"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = exitOf(&TfmPref::txFile1LineToExit),
             .result = true,
             .boxes = {},
             .linesAfter = {"10", "20", "5", "12"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "position bis without bounds",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 12,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = true,
             .lineFields = {},
             .posFields = {"1", "900", "5", "0"},
             .skipFields = {"0", "0", "0"},
             .act = exitOf(&TfmPref::txFile2PosFromExit),
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {"1", "900", "5", "904"},
             .skipAfter = {}},
            {.name = "32-bit limit loses its sign",
             .mode = 0,
             .lines1 = 20,
             .lines2 = 12,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"-2147483648", "5", "1", "0"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = exitOf(&TfmPref::txFile1LineFromExit),
             .result = true,
             .boxes = {},
             .linesAfter = {"2147483648", "5", "1", "5"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "derived value beyond 32 bits",
             .mode = 0,
             .lines1 = 20,
             .lines2 = 12,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = true,
             .lineFields = {},
             .posFields = {"-2147483648", "2147483647", "1", "0"},
             .skipFields = {"0", "0", "0"},
             .act = exitOf(&TfmPref::txFile1PosToExit),
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {"-2147483648", "2147483647", "1", "4294967296"},
             .skipAfter = {}},
            {.name = "a field beyond 32 bits is no number",
             .mode = 0,
             .lines1 = 20,
             .lines2 = 12,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"2147483648", "5", "1", "1"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = false,
             .boxes = {numeric},
             .linesAfter = {"2147483648", "5", "1", "1"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "empty range field",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 12,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"4", "", "1", "1"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = false,
             .boxes = {numeric},
             .linesAfter = {"4", "", "1", "1"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "limited to file 1",
             .mode = 1,
             .lines1 = 300,
             .lines2 = 400,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"500", "600", "1", "0"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {"300", "300", "1", "1"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "von after bis",
             .mode = 1,
             .lines1 = 300,
             .lines2 = 400,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"200", "100", "1", "0"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = false,
             .boxes = {{kLines, kvui::Icon::Exclamation, ready}},
             .linesAfter = {"200", "100", "1", "-99"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "settings mode takes it as entered",
             .mode = 0,
             .lines1 = 300,
             .lines2 = 400,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = true,
             .choosePositions = false,
             .lineFields = {"50", "10", "1", "7"},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {"50", "10", "1", "7"},
             .posAfter = {},
             .skipAfter = {}},
            {.name = "positions von after bis",
             .mode = 1,
             .lines1 = 3,
             .lines2 = 3,
             .len1 = 80,
             .len2 = 60,
             .chooseLines = false,
             .choosePositions = true,
             .lineFields = {},
             .posFields = {"50", "10", "1", "0"},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = false,
             .boxes = {{kPositions, kvui::Icon::Exclamation, ready}},
             .linesAfter = {},
             .posAfter = {"50", "10", "1", "-39"},
             .skipAfter = {}},
            {.name = "directories without files: zeros",
             .mode = 2,
             .lines1 = -1,
             .lines2 = -1,
             .len1 = 0,
             .len2 = 0,
             .chooseLines = true,
             .choosePositions = true,
             .lineFields = {"5", "9", "5", "9"},
             .posFields = {"5", "9", "5", "9"},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {"0", "0", "0", "0"},
             .posAfter = {"0", "0", "0", "0"},
             .skipAfter = {}},
            {.name = "skip 2 3 10",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"2", "3", "10"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"2", "3", "10"}},
            {.name = "skip a = b",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"4", "4", "10"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"4", "4", "10"}},
            {.name = "skip b one below c",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"1", "9", "10"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"1", "9", "10"}},
            {.name = "skip a > b",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"3", "2", "10"},
             .act = validate,
             .result = false,
             .boxes = {{kSkip, kvui::Icon::Exclamation, ready}},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"3", "2", "10"}},
            {.name = "skip b = c",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"2", "10", "10"},
             .act = validate,
             .result = false,
             .boxes = {{kSkip, kvui::Icon::Exclamation, ready}},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"2", "10", "10"}},
            {.name = "skip a = 0",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"0", "2", "10"},
             .act = validate,
             .result = false,
             .boxes = {{kSkip, kvui::Icon::Exclamation, ready}},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"0", "2", "10"}},
            {.name = "skip off",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"0", "0", "0"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"0", "0", "0"}},
            {.name = "skip unchecked with one file",
             .mode = 1,
             .lines1 = 20,
             .lines2 = -1,
             .len1 = 5,
             .len2 = 0,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"3", "2", "10"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"3", "2", "10"}},
            {.name = "skip absolute values in 64 bits",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"-2147483648", "", "-3"},
             .act = validate,
             .result = false,
             .boxes = {{kSkip, kvui::Icon::Exclamation, ready}},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"2147483648", "0", "3"}},
            {.name = "skip beyond 32 bits counts as 0",
             .mode = 1,
             .lines1 = 20,
             .lines2 = 20,
             .len1 = 5,
             .len2 = 5,
             .chooseLines = false,
             .choosePositions = false,
             .lineFields = {},
             .posFields = {},
             .skipFields = {"0", "0", "2147483648"},
             .act = validate,
             .result = true,
             .boxes = {},
             .linesAfter = {},
             .posAfter = {},
             .skipAfter = {"0", "0", "2147483648"}},
        };
        // One window serves all rows here, unlike in the tests that open files. So each pass has
        // to set everything a row depends on: the files' sizes, the mode, both switches, the
        // fields and the list of boxes.
        PrefFixture f;
        f.Start();
        f.RecordBoxes();
        TfmPref& p = f.P();
        for (const Case& c : cases) {
            EngineState& e = Engine();
            // The first element is unused, so the pane numbers 1 and 2 can be the index; PaneOf()
            // turns them into the engine's panes.
            const int64_t counts[3] = {0, c.lines1, c.lines2};
            const int64_t lengths[3] = {0, c.len1, c.len2};
            for (int pane = 1; pane <= 2; ++pane) {
                // No file is loaded; the engine's numbers are set as if one were. 20 lines give
                // the last index 19, and -1 gives a pane without a file and the index -1.
                e.FileLoaded[PaneOf(pane)] = counts[pane] >= 0 ? 1 : 0;
                e.LastLineIndex[PaneOf(pane)] = counts[pane] >= 0 ? counts[pane] - 1 : -1;
                e.MaxLineLength[PaneOf(pane)] = lengths[pane];
            }
            Main().PrefMode = static_cast<PrefPurpose>(c.mode);
            // Activation reads the mode and the sizes just set and writes its own values into the
            // fields, so it must come after the former and before the fields are filled.
            p.RunActivate();
            // The switches come before the texts, because "Alle" writes the whole range into the
            // fields and would replace what the row enters.
            p.rgLines->SetItemIndex(c.chooseLines ? 1 : 0);
            p.rgPos->SetItemIndex(c.choosePositions ? 1 : 0);
            // Puts the texts in without moving the focus, so no leave handler runs before the one
            // under test. With fewer texts than fields, or none, the remaining fields keep what
            // activation gave them.
            auto fill = [](const Fields& texts, std::initializer_list<kvui::NumericEdit*> fields) {
                size_t i = 0;
                for (kvui::NumericEdit* e : fields)
                    if (i < texts.size()) e->setText(QString::fromStdString(texts[i++]));
            };
            fill(c.lineFields, {p.txFile1LineFrom, p.txFile1LineTo, p.txFile2LineFrom, p.txFile2LineTo});
            fill(c.posFields, {p.txFile1PosFrom, p.txFile1PosTo, p.txFile2PosFrom, p.txFile2PosTo});
            // The order is a, b and then c. With two files compared, either all three count as 0
            // or 1 <= a <= b < c must hold: 4 4 10 and 1 9 10 pass, while 3 2 10, 2 10 10 and 0 2
            // 10 are refused. Signs are dropped first, an empty field becomes 0 without a message,
            // and a number beyond 32 bits counts as 0.
            fill(c.skipFields, {p.txRepHeadFrom, p.txRepHeadTo, p.txRepHeadTotLines});
            // Emptied as late as possible, so that the list holds nothing but the boxes of the
            // call that follows.
            f.boxes.clear();
            QVERIFY2(c.act(p) == c.result, c.name);
            QVERIFY2(f.boxes == c.boxes, c.name);
            // Whatever the box had set the status to, it must be back once the call has returned.
            QCOMPARE(f.Status(), ready);
            if (!c.linesAfter.empty())
                QVERIFY2(f.Fields({p.txFile1LineFrom, p.txFile1LineTo, p.txFile2LineFrom, p.txFile2LineTo}) ==
                             c.linesAfter,
                         c.name);
            if (!c.posAfter.empty())
                QVERIFY2(f.Fields({p.txFile1PosFrom, p.txFile1PosTo, p.txFile2PosFrom, p.txFile2PosTo}) ==
                             c.posAfter,
                         c.name);
            if (!c.skipAfter.empty())
                QVERIFY2(f.Fields({p.txRepHeadFrom, p.txRepHeadTo, p.txRepHeadTotLines}) == c.skipAfter,
                         c.name);
            // The guard must be back at 1 whichever way the handler or validator ended, also after
            // a refusal; a row that left it changed would affect the rows after it.
            QCOMPARE(PrefState().NormaliseGuard, Flag{1});
        }
    }

    // "Alle" shows the whole files and locks the fields; "Wählen" opens three of them.
    void rangeSwitch() {
        // Works on the engine's numbers without files: first with none, then with sizes set by
        // hand, to see what "Alle" shows and which fields "Wählen" opens.
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        Main().PrefMode = PrefPurpose::CompareFiles;
        p.RunActivate();
        // Without a file the last index is -1 and the end is that index + 1, so the range reads 1
        // to 0.
        QCOMPARE(f.Fields({p.txFile1LineFrom, p.txFile1LineTo, p.txFile2LineFrom, p.txFile2LineTo}),
                 (std::vector<std::string>{"1", "0", "1", "0"}));
        QVERIFY(!p.txFile1LineFrom->isEnabled());
        Engine().LastLineIndex[Pane::One] = 119;
        Engine().LastLineIndex[Pane::Two] = 99;
        Engine().MaxLineLength[Pane::One] = 70;
        p.RunActivate();
        QCOMPARE(f.Fields({p.txFile1LineFrom, p.txFile1LineTo, p.txFile2LineFrom, p.txFile2LineTo}),
                 (std::vector<std::string>{"1", "120", "1", "100"}));
        QCOMPARE(p.txFile1PosTo->Text(), std::string("70"));
        p.rgLines->Button(1)->click();
        QVERIFY(p.txFile1LineFrom->isEnabled() && p.txFile1LineTo->isEnabled() &&
                p.txFile2LineFrom->isEnabled());
        // The end for file 2 stays locked, because it is derived from the other three fields.
        QVERIFY(!p.txFile2LineTo->isEnabled());
        QCOMPARE(p.txFile1LineTo->Text(), std::string("120"));
        // The switches are independent: choosing lines does not open the positions.
        QVERIFY(!p.txFile1PosFrom->isEnabled());
        // typing keeps to seven digits
        p.txFile1LineFrom->clear();
        // The letter is dropped, and of the eight digits left the last one no longer fits.
        QTest::keyClicks(p.txFile1LineFrom, QStringLiteral("12a345678"));
        QCOMPARE(p.txFile1LineFrom->Text(), std::string("1234567"));
        // a number the program wrote can be shortened
        p.txFile1LineFrom->SetText("-2147483648");
        // Behind the minus, so Backspace removes the sign. The remaining ten digits are more than
        // typing allows, but a deletion that makes the text shorter must go through all the same.
        p.txFile1LineFrom->setCursorPosition(1);
        QTest::keyClick(p.txFile1LineFrom, Qt::Key_Backspace);
        QCOMPARE(p.txFile1LineFrom->Text(), std::string("2147483648"));
    }

    // Cancelling from an emptied range field, by a click on "Abbruch" or by Escape: the form closes at
    // once, with no numeric message and nothing taken over.
    void cancellingFromAnEmptiedFieldTakesOneStep_data() {
        // Qt Test calls this function first and runs the test of the same name once for each row.
        QTest::addColumn<bool>("click");
        QTest::newRow("a click on Abbruch") << true;
        QTest::newRow("Escape") << false;
    }
    void cancellingFromAnEmptiedFieldTakesOneStep() {
        QFETCH(bool, click);
        PrefFixture f;
        f.StartWithPair();
        f.RecordBoxes();
        f.ui.NextModal([&f, click](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            // Focus events need an active window; without this the field would not really have the
            // focus, and leaving it would prove nothing.
            QApplication::setActiveWindow(&p);
            p.rgLines->Button(1)->click();
            p.txFile1LineFrom->setFocus(Qt::TabFocusReason);
            p.txFile1LineFrom->clear();
            // The two ways differ: the click moves the focus out of the emptied field, which
            // normally brings up the numeric message, while Escape leaves the focus where it is.
            // Neither may show a box.
            if (click)
                QTest::mouseClick(p.cmdCancel, Qt::LeftButton);
            else
                QTest::keyClick(p.txFile1LineFrom, Qt::Key_Escape);
            // Checked straight after the one click or key, inside the script, so a form that
            // needed a second attempt would be found here.
            QVERIFY(!p.isVisible());
            QVERIFY(f.boxes.empty());
        });
        f.w->m309Click();
        QVERIFY(!f.ui.AnyUnexpected());
        QVERIFY(f.boxes.empty());
        // "Wählen" had been clicked in the form, so a 1 here shows that the choice was dropped.
        QCOMPARE(Engine().Opt.AllLines, Flag{1});
    }

    // Focus moves between the form's controls run the leave handler once; a box taking the focus,
    // the colour dialog or another program coming and going keep the entries.
    void focusAndEntriesInARealRun() {
        // One long showing with real focus changes. Activation fills the fields from the options,
        // so each return to the form is a chance to lose what was typed; after each one the
        // entries are looked at again.
        PrefFixture f;
        f.StartWithPair();
        f.RecordBoxes();
        // a message box, like the real one, is a window of its own that takes the focus and gives it
        // back to the form when it closes
        f.ui.onMessage = [&f](const Record& r) {
            // This hook takes the place of the one that RecordBoxes() set, so it has to record the
            // box itself before it plays with the focus.
            f.boxes.push_back({r.text, r.icon, f.Status()});
            QWidget* form = QApplication::activeWindow();
            // Made without a parent, so it is a window of its own and the form really becomes
            // inactive.
            QWidget box;
            box.show();
            QApplication::setActiveWindow(&box);
            QTRY_COMPARE(QApplication::activeWindow(), &box);
            box.hide();
            QApplication::setActiveWindow(form);
        };
        // The answers are used in the order given: the first colour dialog returns a colour, the
        // second is cancelled.
        f.ui.NextColour(0x123456);
        f.ui.NextColour(std::nullopt);
        f.ui.NextModal([&f](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            QApplication::setActiveWindow(&p);
            p.rgLines->Button(1)->click();
            p.txComment->setText(QStringLiteral("typed"));
            p.txFile1LineFrom->setFocus(Qt::TabFocusReason);
            p.txFile1LineFrom->clear();
            p.txFile1LineTo->clear();
            // leaving the emptied field into another emptied one with the mouse: one box
            QTest::mouseClick(p.txFile1LineTo, Qt::LeftButton);
            // The field left gets its default back. One box is expected although both fields are
            // empty: the box takes the focus away from the second field, but that must not count
            // as leaving it.
            QTRY_COMPARE(p.txFile1LineFrom->Text(), std::string("1"));
            QCOMPARE(f.boxes.size(), size_t{1});
            QVERIFY(p.txFile1LineTo->hasFocus());
            // Still empty, so its leave handler has not run.
            QCOMPARE(p.txFile1LineTo->Text(), std::string());
            // Return confirms without leaving the field: the validator refuses the empty field
            QTest::keyClick(p.txFile1LineTo, Qt::Key_Return);
            QVERIFY(p.isVisible());
            // The second box is the validator's. The focus has not moved, so the field is refused
            // as it is and not filled with a default.
            QCOMPARE(f.boxes.size(), size_t{2});
            QCOMPARE(p.txFile1LineTo->Text(), std::string());
            // a colour picked, a colour dialog cancelled
            p.cmdChg[0][0]->click();
            p.cmdChg[0][1]->click();
            QCOMPARE(p.txLine[0][0]->FontColour(), 0x123456);
            // The cancelled dialog must leave the background at the value it had.
            QCOMPARE(p.txLine[0][0]->FillColour(), clWindow);
            // another program takes the focus and gives it back
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QTRY_COMPARE(QApplication::activeWindow(), &other);
            // With no active window the application is in the state it has while another program
            // is in front.
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(&p);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p));
            QCOMPARE(p.txComment->text(), QStringLiteral("typed"));
            QCOMPARE(p.txFile1LineFrom->Text(), std::string("1"));
            // All three kinds of entry are asked: free text, a corrected number and a switch. A
            // form that filled itself again on return would show the stored options here.
            QCOMPARE(p.rgLines->ItemIndex(), 1);
            // Escape takes nothing
            QTest::keyClick(&p, Qt::Key_Escape);
            QVERIFY(!p.isVisible());
        });
        f.w->m309Click();
        QVERIFY(!f.ui.AnyUnexpected());
        QCOMPARE(f.boxes[0].text, std::string(kNumeric));
        QCOMPARE(f.boxes[1].text, std::string(kNumeric));
        const Options& o = Engine().Opt;
        QCOMPARE(o.AllLines, Flag{1});
        // Nothing typed was taken over: the comment characters are still empty, although "typed"
        // stood in the field until Escape.
        QCOMPARE(o.CommentCharacters, std::string());
        // the picked colour is in force and offered first the next time
        QCOMPARE(o.CurTextColors[0], 0x123456);
        // For a colour dialog the record's typeIndex holds the colour it was opened with. The
        // first began with 0; the second, though it was for the background, began with the colour
        // just picked.
        std::vector<int> offered;
        for (const Record& r : f.ui.Records())
            if (r.kind == Record::Colour) offered.push_back(r.typeIndex);
        QCOMPARE(offered, (std::vector<int>{0, 0x123456}));
        // the lists take the colours only when the form is confirmed
        QCOMPARE(Probe(*f.w).lstMsgF->palette().color(QPalette::Text), QColor(Qt::black));

        // the close button takes nothing either
        f.ui.NextColour(0x00FF00);
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            // A picked colour does not wait for the confirmation, so it is shown again although
            // the form was left with Escape.
            QCOMPARE(p.txLine[0][0]->FontColour(), 0x123456);
            p.cbMatchCase->setChecked(true);
            p.cmdChg[6][1]->click();
            p.close();
        });
        f.w->m401Click();
        // o refers to the live options, so it shows the state after this second showing: the check
        // box is dropped, the picked background stays, and the default colour beside it is
        // untouched.
        QCOMPARE(o.MatchCase, Flag{0});
        QCOMPARE(o.CurBackColors[6], 0x00FF00);
        QCOMPARE(o.DefBackColors[6], 12632256);
    }

    // Presses the help button without the help document, then once on each page with it. The form
    // is not shown for this; the last part repeats the click in a real showing.
    void helpByPage() {
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        const std::string doc = f.ProgramDir() + "kv.html";
        f.RecordBoxes();
        // The document does not exist yet, so the button must answer with a message that names the
        // file.
        p.cmdHelp->click();
        QCOMPARE(f.boxes.size(), size_t{1});
        QCOMPARE(f.boxes[0].text, doc + " ist zur Zeit nicht verfügbar");
        QCOMPARE(f.boxes[0].icon, kvui::Icon::Exclamation);
        f.Write("prog/kv.html", "<html></html>");
        // Removes the record of the message, so that what is looked at next comes from the help
        // calls.
        f.ui.Clear();
        struct Case {
            QWidget* TfmPref::*page;
            int context;
        };
        // The page in front decides the context number. The colours and the settings page share
        // 13.
        for (const Case c : {Case{&TfmPref::tsFileComp, 4}, Case{&TfmPref::tsDirComp, 7},
                             Case{&TfmPref::tsColors, 13}, Case{&TfmPref::tsPref, 13}}) {
            p.pcOptions->setCurrentWidget(p.*c.page);
            p.cmdHelp->click();
            const Record& r = f.ui.Records().back();
            QCOMPARE(r.kind, Record::Help);
            QCOMPARE(r.text, doc);
            QCOMPARE(r.typeIndex, c.context);
        }
        // in a real run the form stays open over the help
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& p = static_cast<TfmPref&>(form);
            p.cmdHelp->click();
            QVERIFY(p.isVisible());
            p.cmdCancel->click();
            QVERIFY(!p.isVisible());
        });
        f.w->m401Click();
        // The form was opened for the settings, whose page has context 13, and cancelling adds no
        // record after the help call.
        QCOMPARE(f.ui.Records().back().typeIndex, 13);
    }

    // A pasted text keeps its first line.
    void oneLineTexts() {
        // The first part is about line breaks in both text fields, the second about characters
        // outside a single-byte character set.
        PrefFixture f;
        f.Start();
        TfmPref& p = f.P();
        for (QLineEdit* e : {p.txComment, p.txSearchPath}) {
            e->clear();
            // insert() puts the text in at the cursor as pasting does, which setText() would not
            // show.
            e->insert(QStringLiteral("ab\ncd"));
            QCOMPARE(e->text(), QStringLiteral("ab"));
        }
        // the marker is text: every character is kept, whichever encoding the files have
        p.txComment->setText(QStringLiteral("€✓"));
        ControlsToPrefs(p);
        // Three bytes for each of the two characters: the option holds the text in UTF-8, and
        // neither character is replaced on the way.
        QCOMPARE(Engine().Opt.CommentCharacters, std::string("\xE2\x82\xAC\xE2\x9C\x93"));
    }
};

QTEST_MAIN(TestPref)
#include "support/WindowProbe.h"
#include "tst_Pref.moc"
