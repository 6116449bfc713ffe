/*
 * Runs find, replace and replace-all steps over one or both panes of the page shown. A button
 * click goes through Run to its handler, which first calls ValidateSearch to check the entries,
 * fix the start point and copy texts and options into the shared EngineState, and then calls
 * TFunctionBox. The engine state carries the search from step to step: SearchDone, the last match
 * and NextCol decide whether the next step goes on or starts over. Each handler must therefore
 * validate before it reads FindRow, FindCol and FindPane.
 */
#include "dialogs/FndRepl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "engine/FuncBox.h"
#include "engine/ScrollGuard.h"
#include "platform/qt/FormControls.h"
#include "platform/qt/Guard.h"
#include "platform/qt/UserInteraction.h"

namespace {

void Refuse(const char* text) {
    kvui::Ui().Message(text, kvui::Icon::Exclamation, kvui::Buttons::Ok);
}

} // namespace

TFndRpl::TFndRpl(QWidget* owner) : FormBase(owner, "FndRpl") {
    setWindowTitle(QStringLiteral("Suchen/überschreiben"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    Label1 = new QLabel(QStringLiteral("Suchen nach"), this);
    FndValue = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Ersetzen mit"), this);
    RplValue = new QLineEdit(this);
    GroupBox1 = new QGroupBox(QStringLiteral(" Optionen "), this);
    MCBox = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung beachten"), GroupBox1);
    WWBox = new QCheckBox(QStringLiteral("Nur ganze Worte finden/ersetzen"), GroupBox1);
    RadioGroup1 = new QGroupBox(QStringLiteral(" Wo "), this);
    F1Only = new QRadioButton(QStringLiteral("Datei 1"), RadioGroup1);
    F2Only = new QRadioButton(QStringLiteral("Datei 2"), RadioGroup1);
    Both = new QRadioButton(QStringLiteral("Beide Dateien"), RadioGroup1);
    kvui::TabEntersAtChecked({F1Only, F2Only, Both});
    btnFind = new QPushButton(QString::fromUtf8(FindCaption), this);
    btnRpl = new QPushButton(QStringLiteral("&Ersetzen"), this);
    btnRplA = new QPushButton(QStringLiteral("Alle ersetzen"), this);
    btnClose = new QPushButton(QStringLiteral("&Abbruch"), this);
    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"},       {FndValue, "FndValue"}, {Label2, "Label2"},    {RplValue, "RplValue"},
        {GroupBox1, "GroupBox1"}, {MCBox, "MCBox"},       {WWBox, "WWBox"},      {RadioGroup1, "RadioGroup1"},
        {F1Only, "F1Only"},       {F2Only, "F2Only"},     {Both, "Both"},        {btnFind, "btnFind"},
        {btnRpl, "btnRpl"},       {btnRplA, "btnRplA"},   {btnClose, "btnClose"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QString::fromLatin1(name));
    Label1->setTextFormat(Qt::PlainText);
    Label2->setTextFormat(Qt::PlainText);
    Label1->setBuddy(FndValue);
    Label2->setBuddy(RplValue);
    F1Only->setChecked(true);
    btnFind->setDefault(true);
    // An auto-default button would become the default one on getting the focus; with this off,
    // Enter in the dialog stays with btnFind.
    for (QPushButton* b : {btnRpl, btnRplA, btnClose})
        b->setAutoDefault(false);

    auto* options = new QVBoxLayout(GroupBox1);
    options->addWidget(MCBox);
    options->addWidget(WWBox);
    auto* where = new QVBoxLayout(RadioGroup1);
    where->addWidget(F1Only);
    where->addWidget(F2Only);
    where->addWidget(Both);
    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(FndValue, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(RplValue, 1, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(GroupBox1, 3);
    boxes->addWidget(RadioGroup1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnFind, btnRpl, btnRplA, btnClose})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(boxes);
    column->addLayout(buttons);
    SetFixedClientSize(440, 210);

    // The click goes through Run rather than straight to the handler, so runCommand is looked up
    // at click time and may be set after the window is built.
    connect(btnFind, &QPushButton::clicked, this, [this] { Run([this] { btnFindClick(); }); });
    connect(btnRpl, &QPushButton::clicked, this, [this] { Run([this] { btnRplClick(); }); });
    connect(btnRplA, &QPushButton::clicked, this, [this] { Run([this] { btnRplAClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, kvguard::Guarded([this] { btnCloseClick(); }));
    auto* repeat = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(repeat, &QShortcut::activated, this, [this] {
        if (onFindNext) Run(onFindNext);
    });
}

void TFndRpl::Run(const std::function<void()>& step) {
    if (runCommand)
        runCommand(step);
    else
        kvguard::Run(step);
}

void TFndRpl::showEvent(QShowEvent* event) {
    FormBase::showEvent(event);
    // A spontaneous show event comes from the window system, as when a minimised window is
    // restored, and is no new showing.
    if (!event->spontaneous()) kvguard::Run([this] { FormShow(); });
}

void TFndRpl::FormShow() {
    // replacing is for the file page only
    const bool filePage = Engine().DirPageActive == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{btnRpl, btnRplA, RplValue})
        w->setEnabled(filePage);
}

// The checks run in order and stop at the first failure, before any search state is written, so a
// refused step leaves a search under way intact. The replacement text matters only to the replace
// modes: a find step accepts it empty or equal to the search text.
bool TFndRpl::ValidateSearch(FindMode mode) {
    EngineState& e = Engine();
    const QString find = FndValue->text();
    const QString replace = RplValue->text();
    if (find.isEmpty()) {
        Refuse("Kein Such-Text eingegeben");
        return false;
    }
    if (mode == FindMode::Replace || mode == FindMode::ReplaceAll) {
        if (replace.isEmpty()) {
            Refuse("Kein Ersatz-Text eingegeben");
            return false;
        }
        if (replace == find) {
            Refuse("Such-Text und Ersatz-Text sind identisch");
            return false;
        }
    }
    const bool dirPage = e.DirPageActive != 0;
    const bool held1 = (dirPage ? e.Dir.DirLoaded[Pane::One] : e.FileLoaded[Pane::One]) == 1;
    const bool held2 = (dirPage ? e.Dir.DirLoaded[Pane::Two] : e.FileLoaded[Pane::Two]) == 1;
    // Refuses a single-pane choice whose pane is not loaded, and any choice when neither is.
    // "Both" with just one pane loaded passes and is narrowed below.
    if ((F1Only->isChecked() && !held1) || (F2Only->isChecked() && !held2) || (!held1 && !held2)) {
        Refuse("Nicht geöffnete Dateien im Suchpfad angegeben");
        return false;
    }
    // This has to come before the scope is read from the radio buttons: with only pane 2 loaded,
    // "Both" becomes F2Only and the search starts in pane 2.
    if (held1 != held2 && Both->isChecked()) (held1 ? F1Only : F2Only)->setChecked(true);

    if (F2Only->isChecked()) {
        FindScope = SearchPanes::Two;
        FindStartPane = 2;
    } else {
        FindScope = Both->isChecked() ? SearchPanes::Both : SearchPanes::One;
        FindStartPane = 1;
    }
    // The box asks to respect case while the engine flag asks to ignore it, so the value is
    // inverted.
    FindIgnoreCase = MCBox->isChecked() ? 0 : 1;
    FindWholeWord = WWBox->isChecked() ? 1 : 0;

    // A step goes on from the last match only if the pane choice is the same, the search has not
    // ended and the mode is not ReplaceAll. The search text and the options are not compared, so
    // changing them alone keeps the position. Replace all has to start at the top, or it would
    // skip hits before the current place.
    if (FindStartPane == FindPrevStartPane && FindScope == FindPrevScope && e.SearchDone != 1 &&
        mode != FindMode::ReplaceAll) {
        FindPane = e.LastMatchPane;
        FindRow = e.LastMatchRow;
        FindCol = e.NextCol;
    } else {
        // A new search begins at row 1, column 1 of the start pane. The engine's own position is
        // reset along with the dialog's, and the pane choice is remembered for the comparison in
        // the next step.
        e.SearchDone = 1;
        e.LastMatchPane = FindStartPane;
        e.LastMatchRow = 0;
        e.NextCol = 1;
        FindRow = 1;
        FindCol = 1;
        FindPane = FindStartPane;
        FindPrevStartPane = FindStartPane;
        FindPrevScope = FindScope;
    }

    // both go in UTF-8; each pane searches and writes them in its own encoding
    e.SearchText = find.toStdString();
    e.SearchTextHeld = 1;
    e.ReplaceText = replace.toStdString();
    e.SearchIgnoreCase = static_cast<Flag>(FindIgnoreCase);
    e.SearchWholeWord = static_cast<Flag>(FindWholeWord);
    e.SearchScope = FindScope;
    return true;
}

void TFndRpl::CaptionAfterStep() {
    if (Engine().SearchDone == 1) btnFind->setText(QString::fromUtf8(FindCaption));
}

void TFndRpl::btnFindClick() {
    EngineState& e = Engine();
    if (!ValidateSearch(FindMode::Find)) return;
    btnFind->setText(QStringLiteral("Weiter"));
    // The start of this step is kept because a following replace step may have to repeat it to
    // reach the same hit.
    e.SearchStartRow = FindRow;
    e.SearchStartCol = FindCol;
    e.SearchStartPane = FindPane;
    {
        const AutoscrollOff still;
        TFunctionBox::FindText(e.SearchText, e.ReplaceText, FindMode::Find, FindIgnoreCase, FindWholeWord,
                               FindScope, FindRow, FindCol, FindPane);
    }
    e.LastSearchPage = e.DirPageActive;
    e.LastMode = FindMode::Find;
    CaptionAfterStep();
}

void TFndRpl::btnRplClick() {
    EngineState& e = Engine();
    if (!ValidateSearch(FindMode::Replace)) return;
    {
        const AutoscrollOff still;
        // After a find step ValidateSearch has already moved FindRow and FindCol on to the place
        // behind the hit. Searching from there would replace the next hit instead of the selected
        // one, so the saved start of the find step is used and NextCol goes back to the start of
        // the hit. After a replace step, or when the search starts anew, the prepared start point
        // is right as it is.
        if (e.SearchDone != 1 && e.LastMode != FindMode::Replace) {
            // the hit a find step selected is the one to replace: that step again, as a replace step
            e.NextCol = e.HitStartCol;
            TFunctionBox::FindText(e.SearchText, e.ReplaceText, FindMode::Replace, FindIgnoreCase,
                                   FindWholeWord, FindScope, e.SearchStartRow, e.SearchStartCol,
                                   e.SearchStartPane);
        } else {
            e.SearchStartRow = FindRow;
            e.SearchStartCol = FindCol;
            e.SearchStartPane = FindPane;
            TFunctionBox::FindText(e.SearchText, e.ReplaceText, FindMode::Replace, FindIgnoreCase,
                                   FindWholeWord, FindScope, FindRow, FindCol, FindPane);
        }
    }
    e.LastMode = FindMode::Replace;
    e.LastSearchPage = e.DirPageActive;
    CaptionAfterStep();
}

void TFndRpl::btnRplAClick() {
    EngineState& e = Engine();
    if (!ValidateSearch(FindMode::ReplaceAll)) return;
    int64_t count = 0;
    {
        // The block ends the scroll guard before the message box opens, so synchronised scrolling
        // is not held off while the user reads the count.
        const AutoscrollOff still;
        count = TFunctionBox::ReplaceAllText(e.SearchText, e.ReplaceText, FindIgnoreCase, FindWholeWord,
                                             FindScope, FindRow, FindCol, FindPane);
    }
    // where the last step of the search left the start point
    FindRow = e.LastMatchRow;
    FindCol = e.NextCol;
    FindPane = e.LastMatchPane;
    kvui::Ui().Message(std::to_string(count) + " Treffer wurden ersetzt", kvui::Icon::None,
                       kvui::Buttons::Ok);
    // Set without asking SearchDone, unlike after single steps: a replace-all run leaves no search
    // for "Weiter" to continue.
    btnFind->setText(QString::fromUtf8(FindCaption));
}

void TFndRpl::btnCloseClick() {
    reject();
}
