// The main form: its construction, start-up and shutdown, the status line, the page switch and the
// window services the engine calls.
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MessageList.h"
#include "mainwindow/PagePrinter.h"
#include "mainwindow/StatusText.h"
#include "platform/core/FileAccess.h"
#include "platform/qt/GridAccessible.h"
#include "platform/qt/Guard.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/Splash.h"
#include "platform/qt/UserInteraction.h"

namespace {

// The size before the user resizes; BuildForm sets a smaller minimum.
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 680;

// The switch has no default, so a compiler can warn when an icon is added without a case. A value
// outside the enumeration ends as no icon.
kvui::Icon ToUiIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return kvui::Icon::Stop;
    case MessageIcon::Exclamation:
        return kvui::Icon::Exclamation;
    case MessageIcon::Question:
        return kvui::Icon::Question;
    case MessageIcon::Information:
        return kvui::Icon::Information;
    case MessageIcon::None:
        break;
    }
    return kvui::Icon::None;
}

// The three state icons of the status line: busy, ready, waiting for an answer.
std::array<QPixmap, 3> StateIcons() {
    // The index is the number of the status state, 0 busy, 1 ready, 2 waiting, as ShowStatus uses
    // it. Each pixmap is filled first, since a new one has undefined contents.
    std::array<QPixmap, 3> icons;
    for (QPixmap& p : icons) {
        p = QPixmap(16, 16);
        p.fill(Qt::transparent);
    }
    {
        // Each painter lives in a block of its own, so it has finished with its pixmap before the
        // array is returned.
        QPainter p(&icons[0]);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath glass;
        glass.moveTo(3, 1);
        glass.lineTo(13, 1);
        glass.lineTo(8, 8);
        glass.lineTo(13, 15);
        glass.lineTo(3, 15);
        glass.lineTo(8, 8);
        glass.closeSubpath();
        p.fillPath(glass, QColor(0xB0, 0x20, 0x20));
        p.setPen(QColor(0x50, 0x00, 0x00));
        p.drawLine(2, 1, 14, 1);
        p.drawLine(2, 15, 14, 15);
    }
    {
        QPainter p(&icons[1]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x20, 0xA0, 0x30));
        p.setPen(QColor(0x10, 0x60, 0x10));
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 5)}));
    }
    {
        QPainter p(&icons[2]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xF0, 0xC8, 0x20));
        p.setPen(QColor(0x80, 0x60, 0x00));
        p.drawEllipse(1, 1, 14, 14);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    }
    return icons;
}

} // namespace

// The two grid properties that the engine's line routines keep in step with the table.
class TfmTrelitm::GridRows final : public RowContainer {
public:
    // Refers to the view without owning it; the page does.
    explicit GridRows(kvgrid::GridView* view) : view_(view) {}
    int64_t Rows() const override { return view_->State().Rows(); }
    // The count is written to the grid's state, so the view has to be told with StateChanged
    // before it takes the new number into account.
    void SetRows(int64_t rows) override {
        view_->State().SetRows(rows);
        view_->StateChanged();
    }
    int64_t CurrentDataRow() const override { return view_->State().CurrentDataRow(); }
    // Sets the state directly, so the repaint and the announcement to a screen reader have to be
    // asked for here. The highlight's colours are not moved; that is the work of MarkCurrentRow.
    void SetCurrentDataRow(int64_t row) override {
        view_->State().SetCurrentDataRow(row);
        view_->viewport()->update();
        kvgrid::AnnounceCurrentRow(view_);
    }

private:
    kvgrid::GridView* view_;
};

// The page objects receive the window before any widget exists, so their constructors must not
// reach for grids or labels. BuildForm creates the widgets, FormCreate loads the settings and
// fills them, and the dialogs come last.
TfmTrelitm::TfmTrelitm(const StartupConfig& config)
    : printer_(std::make_unique<PagePrinter>(*this)), dirs_(std::make_unique<DirPage>(*this)),
      files_(std::make_unique<FilePage>(*this)) {
    BuildForm();
    FormCreate(config);
    CreateDialogForms();
}

// The error handler captures this window and goes first, so no late error calls into a
// half-destroyed object. The engine's pointer is cleared only if it still names this window. The
// wait cursor belongs to the application and would outlive a window closed while busy.
TfmTrelitm::~TfmTrelitm() {
    kvguard::SetFatalErrorHandler(nullptr);
    if (Engine().Window == this) Engine().Window = nullptr;
    if (busyCursor_) QGuiApplication::restoreOverrideCursor();
    for (GridRows* r : rows_)
        delete r;
}

// ---- the form ----------------------------------------------------------------------------------------

void TfmTrelitm::BuildForm() {
    setObjectName(QStringLiteral("fmTrelitm"));
    setWindowTitle(QString::fromUtf8(mwtext::WindowTitle));
    setMinimumSize(653, 565);
    resize(kDefaultWidth, kDefaultHeight);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlTools = new QWidget(central);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    pnlTools->setFixedHeight(25);
    column->addWidget(pnlTools);
    pcMain = new QTabWidget(central);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    column->addWidget(pcMain, 1);
    setCentralWidget(central);

    // Created without a parent; addTab hands both pages to the tab widget. Their order matters,
    // because index 0 is taken as the file page when the current tab changes.
    tsFile = new QWidget;
    tsFile->setObjectName(QStringLiteral("tsFile"));
    tsDir = new QWidget;
    tsDir->setObjectName(QStringLiteral("tsDir"));
    pcMain->addTab(tsFile, QStringLiteral("Dateien"));
    pcMain->addTab(tsDir, QStringLiteral("Verzeichnisse"));
    // These names are more than labels: ResetGrid tells file grids from directory grids by them.
    const char* fileNames[6] = {"grdFile1", "grdFile2", "lblFile1", "lblFile2", "lblMsgF", "lstMsgF"};
    BuildPage(tsFile, grdFile1, grdFile2, lblFile1, lblFile2, lblMsgF, lstMsgF, fileNames);
    const char* dirNames[6] = {"grdDir1", "grdDir2", "lblDir1", "lblDir2", "lblMsgD", "lstMsgD"};
    BuildPage(tsDir, grdDir1, grdDir2, lblDir1, lblDir2, lblMsgD, lstMsgD, dirNames);
    // what a screen reader calls the grids and lists
    const std::pair<QWidget*, const char*> spoken[] = {{grdFile1, "Datei 1"},      {grdFile2, "Datei 2"},
                                                       {grdDir1, "Verzeichnis 1"}, {grdDir2, "Verzeichnis 2"},
                                                       {lstMsgF, "Meldungen"},     {lstMsgD, "Meldungen"}};
    for (const auto& [widget, name] : spoken)
        widget->setAccessibleName(QString::fromUtf8(name));
    // The order must match GridIndex, through which Grid() finds its entry. The objects are plain
    // pointers owned by the window and deleted in its destructor.
    rows_ = {new GridRows(grdFile1), new GridRows(grdFile2), new GridRows(grdDir1), new GridRows(grdDir2)};
    // Tab runs from the tab bar through both grids to the messages of the page that is shown
    QWidget* chain[] = {pcMain->tabBar(), grdFile1, grdFile2, lstMsgF, grdDir1, grdDir2, lstMsgD};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // Commands, status bar and grids must all exist before the tab signal is connected. Adding the
    // first tab already emits currentChanged, and tsFileShow would then use status panels and menu
    // commands that are not there yet.
    BuildCommands();
    BuildStatusBar();
    ConnectGrids();
    connect(pcMain, &QTabWidget::currentChanged, this, kvguard::Guarded([this](int index) {
                if (index == 0)
                    tsFileShow();
                else
                    tsDirShow();
            }));
}

// Creates the controls of one page and returns them through the reference parameters. The names
// must come in the order grid, grid, label, label, message label, message list. Positions are left
// to ArrangeControls.
void TfmTrelitm::BuildPage(QWidget* page, kvgrid::GridView*& grid1, kvgrid::GridView*& grid2,
                           PaneLabel*& label1, PaneLabel*& label2, QLabel*& msgLabel,
                           MessageListView*& msgList, const char* names[6]) {
    grid1 = new kvgrid::GridView(page);
    grid2 = new kvgrid::GridView(page);
    label1 = new PaneLabel(page);
    label2 = new PaneLabel(page);
    msgLabel = new QLabel(QStringLiteral("Meldungen"), page);
    msgLabel->setTextFormat(Qt::PlainText);
    msgLabel->setAlignment(Qt::AlignCenter);
    msgList = new MessageListView(page);
    QWidget* widgets[6] = {grid1, grid2, label1, label2, msgLabel, msgList};
    for (int i = 0; i < 6; ++i)
        widgets[i]->setObjectName(QString::fromLatin1(names[i]));
    for (kvgrid::GridView* g : {grid1, grid2}) {
        kvgrid::GridState& st = g->State();
        // column 2 keeps the font the form gives it; the grid reset leaves it alone
        st.SetCols(4);
        // parentFont is switched off so that the column uses the font set on the next line and not
        // the grid's.
        kvgrid::Style& s = st.Col(2).style;
        s.parentFont = false;
        s.font = {"MS Sans Serif", 8, 11, false, kvgrid::ColorWindowText};
        st.Col(4).readOnly = true;
        st.color = kvgrid::ColorWhite;
        st.lineColor = kvgrid::ColorYellow;
    }
}

namespace {

// The width the clock's "HH:mm:ss" takes in the panel's font, whichever digits it shows.
int ClockWidth(const QLabel& panel) {
    // Takes the widest digit for all six places, so the panel does not change its width as the
    // seconds run; margins, frame and one average character are added.
    const QFontMetrics fm = panel.fontMetrics();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
    const QMargins m = panel.contentsMargins();
    return 6 * digit + 2 * fm.horizontalAdvance(QLatin1Char(':')) + m.left() + m.right() +
           2 * (panel.frameWidth() + panel.margin()) + fm.averageCharWidth();
}

} // namespace

// Builds the three panels for icon, text and clock, and prepares the timer without starting it;
// FormCreate does that.
void TfmTrelitm::BuildStatusBar() {
    stsSts = new QStatusBar(this);
    stsSts->setObjectName(QStringLiteral("stsSts"));
    setStatusBar(stsSts);
    stateIcons_ = StateIcons();
    const int widths[3] = {18, 500, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(stsSts);
        panel->setObjectName(QStringLiteral("stsPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(widths[i]);
        stsPanels[static_cast<size_t>(i)] = panel;
    }
    stsPanels[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stsPanels[0]->setContentsMargins(0, 1, 0, 0);
    stsPanels[1]->setText(QStringLiteral("Bereit"));
    stsPanels[2]->setAlignment(Qt::AlignCenter);
    // The 50 pixels are a lower bound; a larger font makes the panel as wide as the clock needs.
    stsPanels[2]->setFixedWidth(std::max(widths[2], ClockWidth(*stsPanels[2])));
    stsSts->addWidget(stsPanels[0]);
    stsSts->addWidget(stsPanels[1], 1);
    stsSts->addPermanentWidget(stsPanels[2]);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, kvguard::Guarded([this] { Timer1Timer(); }));
}

// Ties the callbacks of the four grids and two lists to the pages' routines. The pane number is
// captured by value, so one loop serves both panes. Most callbacks run through kvguard::Guarded;
// those that return a value to the grid are set directly.
void TfmTrelitm::ConnectGrids() {
    // an open cell editor hands these to the grid's handler: a line edit would copy on Ctrl+Ins and
    // delete a word on Ctrl+Del
    const auto lineKeys = [](const QKeyEvent& key) {
        const bool ctrl = key.modifiers() & Qt::ControlModifier;
        return key.key() == Qt::Key_F9 ||
               (ctrl && (key.key() == Qt::Key_Insert || key.key() == Qt::Key_Delete));
    };
    for (const Pane pane : kPanes) {
        const int n = Number(pane);
        kvgrid::GridView* file = FileGridView(pane);
        kvgrid::GridView* dir = DirGridView(pane);
        // The other pane's grid of the same page, which follows when this one scrolls.
        kvgrid::GridView* filePartner = FileGridView(Other(pane));
        kvgrid::GridView* dirPartner = DirGridView(Other(pane));

        // Row numbers arrive counted from 1 and are handed on as they are. The edit callbacks drop
        // the column, since column 3 is the one that can be edited.
        file->onCellLoaded = [this, n](int c, int64_t r, QString& v) { return FileCellLoaded(n, c, r, v); };
        file->onRowMark = [this, n](int64_t r) { return FileRowMark(n, r); };
        file->onCellEditBytes = [this, n](int, int64_t r) { return files_->FileCellEditBytes(n, r); };
        file->onCellEditEncoding = [pane](int, int64_t) { return Engine().FileData[pane].Encoding(); };
        file->onStartCellEdit =
            kvguard::Guarded([this, n](int, int64_t r, bool&) { files_->FileStartCellEdit(n, r); });
        file->onCellEdit = kvguard::Guarded([this, n](int, int64_t r, bool) { files_->FileCellEdit(n, r); });
        file->onUndoCellEdit =
            kvguard::Guarded([this, n](int, int64_t r, bool, bool&) { files_->FileUndoCellEdit(n, r); });
        // The loaded flag is read at each call, not captured, so an empty grid gets no highlight
        // and a grid loaded later does.
        file->onRowChanged = kvguard::Guarded([this, file, n](int64_t o, int64_t r) {
            MarkCurrentRow(file, o, r, Engine().FileLoaded[PaneOf(n)]);
        });
        // F9, Ctrl+Ins and Ctrl+Del in a file grid; a double click on a line opens the inline editor
        file->onKeyDown = kvguard::Guarded(
            [this, n](QKeyEvent* key) { files_->FileGridKeyDown(n, key->key(), key->modifiers()); });
        file->editorPassesKey = lineKeys;
        // A status state of 0 means busy; a double click that arrives then is ignored, so no
        // editor opens in the middle of an operation.
        file->onDblClickCell = kvguard::Guarded([this, n](int, int64_t r) {
            if (Main().StatusState != 0) files_->FileGridDblClickCell(n, r);
        });
        // synchronised scrolling: each grid's top-row change moves its partner by as many rows
        file->onTopLeftChanged = kvguard::Guarded([filePartner](int64_t o, int64_t r) {
            const EngineState& e = Engine();
            CoupleTopRows(filePartner, e.FileLoaded[Pane::One], e.FileLoaded[Pane::Two], o, r);
        });

        dir->onCellLoaded = [this, n](int c, int64_t r, QString& v) { return DirCellLoaded(n, c, r, v); };
        dir->onRowMark = [this, n](int64_t r) { return DirRowMark(n, r); };
        dir->onKeyDown = kvguard::Guarded([this, n](QKeyEvent* k) { dirs_->DirKeyDown(n, k); });
        dir->onStartCellEdit = kvguard::Guarded(
            [this, n](int, int64_t r, bool& cancel) { dirs_->DirStartCellEdit(n, r, cancel); });
        dir->onCellEdit = kvguard::Guarded([this, n](int, int64_t r, bool) { dirs_->DirCellEdit(n, r); });
        dir->onUndoCellEdit =
            kvguard::Guarded([this, n](int, int64_t r, bool, bool&) { dirs_->DirUndoCellEdit(n, r); });
        dir->onEndCellEdit =
            kvguard::Guarded([this, n](int, int64_t r, bool&) { dirs_->DirEndCellEdit(n, r); });
        // Goes through the directory page and not straight to MarkCurrentRow as in the file grids.
        dir->onRowChanged =
            kvguard::Guarded([this, n](int64_t o, int64_t r) { dirs_->DirRowChanged(n, o, r); });
        dir->onDblClickCell =
            kvguard::Guarded([this, n](int c, int64_t r) { dirs_->DirDblClickCell(n, c, r); });
        dir->onTopLeftChanged = kvguard::Guarded([dirPartner](int64_t o, int64_t r) {
            const EngineState& e = Engine();
            CoupleTopRows(dirPartner, e.Dir.DirLoaded[Pane::One], e.Dir.DirLoaded[Pane::Two], o, r);
        });
    }

    // The list handles F9 itself, under the same busy test as the window's key handler.
    lstMsgF->onKeyDown = kvguard::Guarded([this](QKeyEvent* key) {
        if (key->key() == Qt::Key_F9 && Main().StatusState != 0) files_->RepeatFileComparison();
    });
    // a double click on a difference message opens the inline editor
    lstMsgF->onDblClick = kvguard::Guarded([this] {
        if (Main().StatusState != 0) files_->lstMsgFDblClick();
    });
    // the user's own moves of the selection only; the program's changes of the list are no click
    connect(lstMsgF, &QAbstractItemView::clicked, this, kvguard::Guarded([this] { lstMsgFClick(); }));
    lstMsgF->onSelectionKeyMove = kvguard::Guarded([this] { lstMsgFClick(); });
    lstMsgD->onKeyDown = kvguard::Guarded([this](QKeyEvent* k) { dirs_->lstMsgDKeyDown(k); });
    // The model asks this for an item's text to decide whether it is drawn bold.
    lstMsgD->Model().isBold = [](const std::string& item) { return DirPage::IsDirHeading(item); };
}

// ---- start-up and shutdown ---------------------------------------------------------------------------

void TfmTrelitm::FormCreate(const StartupConfig& config) {
    // Brings the freshly built form into its starting state. Order counts: the program directory
    // leads to the settings, the settings hold the layout and colours that the grid resets read,
    // and the page is chosen at the end.
    EngineState& e = Engine();
    MainWindowState& m = Main();
    // Installed before anything else, so that an error in the rest of the start-up already reaches
    // the handler.
    kvguard::SetFatalErrorHandler([this](const std::string& message) { FatalErrorHandler(message); });
    kvsplash::Wait(config.splashSeconds);
    // Called once by hand; the timer's first tick comes a second later and the clock would stay
    // blank until then.
    Timer1Timer();
    Timer1->start();
    e.ProgramDir = config.programDir;
    m.HelpFile = e.ProgramDir + "kv.html";
    // Must precede the grid resets and SetMessageListColours, which read the stacking, toolbar and
    // colour options.
    TFunctionBox::LoadSettings(e.ProgramDir);
    ResetGridRows(GridKind::File);
    ResetGridRows(GridKind::Dir);
    ResetGrid(grdFile1, GridKind::File);
    ResetGrid(grdFile2, GridKind::File);
    TFunctionBox::ResetFileState();
    lblFile1->SetCaption(mwtext::NoFile);
    lblFile2->SetCaption(mwtext::NoFile);
    ResetGrid(grdDir1, GridKind::Dir);
    ResetGrid(grdDir2, GridKind::Dir);
    TFunctionBox::ResetDirState();
    lblDir1->SetCaption(mwtext::NoDirs);
    lblDir2->SetCaption(mwtext::NoDirs);
    SetMessageListColours();
    // the engine reaches the window from here on
    e.Window = this;
    // Choosing the directory page emits the tab signal and runs tsDirShow. The file page is
    // current already and emits nothing; the first showEvent makes up for that.
    pcMain->setCurrentWidget(e.Opt.ActiveTag != 0 ? tsDir : tsFile);
    m.InlEditActive = 0;
    e.FilesCompared = 0;
    e.DirsCompared = 0;
    ShowStatus(StatusState::Ready, StatusCode::Ready);
    m.StartupDone = 0;
}

// Reports a command-line name that could not be opened on the error stream, without a message box.
// An access value of 2 is worded as unreadable, other values as not found.
void TfmTrelitm::ReportUnloadableParameter(const std::string& name, int access) {
    // a directory to list ends in "/"; that is no file that failed
    if (!name.empty() && name.back() == '/' && fileaccess::IsDirectory(name)) return;
    // Control characters are replaced so that a name cannot break the line or steer the terminal.
    // The cast matters: where char is signed, the bytes of an umlaut in UTF-8 are negative and
    // would be replaced as well.
    std::string shown = fileaccess::DisplayName(name);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    std::fprintf(stderr, "kv41: %s: %s\n", shown.c_str(),
                 access == 2 ? "Datei kann nicht gelesen werden" : "Datei nicht gefunden");
    std::fflush(stderr);
}

// Loads up to two files named on the command line, then hands all parameters to the directory
// page. A name that fails is reported and skipped, and the second file still goes into pane two.
void TfmTrelitm::OpenCommandLine(const std::vector<std::string>& params) {
    // With two files the second is read while the first one loads, as a batch run reads both.
    std::optional<TextFileReadAhead> second;
    // Read-ahead is started only for a second name that passed the access check. The object lives
    // until the end of the function, so the pointer given to LoadFileIntoGrid holds throughout the
    // load.
    if (params.size() >= 2 && TFunctionBox::CheckFileAccess(params[1]) == 0) second.emplace(params[1]);
    for (int pane = 1; pane <= 2; ++pane) {
        if (params.size() < static_cast<size_t>(pane)) break;
        const std::string& name = params[static_cast<size_t>(pane - 1)];
        if (const int access = TFunctionBox::CheckFileAccess(name); access != 0) {
            ReportUnloadableParameter(name, access);
            continue;
        }
        pcMain->setCurrentWidget(tsFile);
        files_->LoadFileIntoGrid(pane == 1 ? grdFile1 : grdFile2, pane == 1 ? lblFile1 : lblFile2, pane, name,
                                 pane == 2 && second ? &*second : nullptr);
    }
    // Set after the files and before the directories, so the listing below already runs with
    // start-up marked as done.
    Main().StartupDone = 1;
    dirs_->OpenCommandLineDirectories(params);
}

// Shows an unexpected error once and then asks the window to close. The flags keep errors that
// follow from the first one from stacking further boxes; those go to the error stream.
void TfmTrelitm::FatalErrorHandler(const std::string& message) {
    // an error while the box is up, or in the close that follows it, is not shown again
    if (fatalActive_ || closingAfterFatal_) {
        std::fprintf(stderr, "kv41: Programmabbruch wegen unerwartetem Fehler: %s\n", message.c_str());
        return;
    }
    // Raised before the box, because the box runs an event loop in which another handler may fail.
    fatalActive_ = true;
    kvui::Ui().Message(
        std::string("Programmabbruch wegen unerwartetem Fehler. \n\rBitte kontaktieren Sie uns unter ") +
            SupportAddress() + " \n\rError: " + message,
        kvui::Icon::Exclamation, kvui::Buttons::Ok);
    // the close that follows may be vetoed; the window must then be usable again
    ShowStatus(StatusState::Ready, StatusCode::Ready);
    fatalActive_ = false;
    // The close waits for the event loop, so it does not run inside the handler that failed. The
    // timer is bound to this window and lapses if the window is gone. closingAfterFatal_ is set
    // around close() and tells closeEvent to accept even when its questions fail.
    QTimer::singleShot(0, this, [this] {
        closingAfterFatal_ = true;
        close();
        closingAfterFatal_ = false;
    });
}

// CloseFiles may refuse, and then nothing is written. A default settings file is created only when
// the window really may close and none exists; an existing one is left alone.
bool TfmTrelitm::FormCloseQuery() {
    const bool canClose = files_->CloseFiles(true);
    if (canClose && TFunctionBox::NoSettingsFile()) TFunctionBox::WriteDefaultIni(TFunctionBox::IniPath());
    return canClose;
}

void TfmTrelitm::closeEvent(QCloseEvent* event) {
    // Open cell editors are ended first, so that CloseFormQuery sees the text typed last.
    EndCellEdits();
    bool canClose = true;
    try {
        // If this throws during the close after a fatal error, canClose keeps its starting value
        // of true and the window closes. In an ordinary close the error is reported and the window
        // stays open.
        canClose = FormCloseQuery();
    } catch (const std::exception& ex) {
        // a close that cannot ask its questions must not keep the user in a broken window
        if (!closingAfterFatal_) {
            kvguard::ReportFatal(ex.what());
            event->ignore();
            return;
        }
        std::fprintf(stderr, "kv41: %s\n", ex.what());
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Reached only by an accepted close, and only where quitOnClose_ is set does it end the event
    // loop.
    if (quitOnClose_) QCoreApplication::quit();
}

void TfmTrelitm::Timer1Timer() {
    stsPanels[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TfmTrelitm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Guarded because an exception must not leave a Qt event handler. Every resize places both
    // pages anew.
    kvguard::Run([this] { ArrangeControls(); });
}

void TfmTrelitm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs the page's show routine at the first showing only; a window that is hidden and shown
    // again keeps its status text and its find window.
    if (firstShowDone_) return;
    firstShowDone_ = true;
    kvguard::Run([this] {
        if (pcMain->currentWidget() == tsDir)
            tsDirShow();
        else
            tsFileShow();
    });
}

void TfmTrelitm::keyPressEvent(QKeyEvent* event) {
    // F9 is consumed here even while busy, so it does not travel on to the base class; it just has
    // no effect then.
    if (event->key() == Qt::Key_F9) {
        kvguard::Run([this, event] {
            if (Main().StatusState != 0) FormKeyDown(event);
        });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- status line ---------------------------------------------------------------------------------------

void TfmTrelitm::ShowStatus(StatusState state, StatusCode code) {
    // Switches the whole window between busy, ready and waiting: cursor, enabled controls, focus,
    // status text and icon. Work runs between a call with Busy and one with another state; if the
    // second call were left out, menus and pages would stay disabled.
    EngineState& e = Engine();
    MainWindowState& m = Main();
    // as a number the state picks the icon and is what the window state keeps
    const int s = static_cast<int>(state);
    const bool busy = state == StatusState::Busy;
    // busyCursor_ remembers that an override is in place, so several busy calls in a row are
    // undone by one return. The focus widget is noted on the first of them, before the pages are
    // disabled below and lose it.
    if (busy && !busyCursor_) {
        // one override per busy state: override cursors stack
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
        savedFocus_ = focusWidget();
    } else if (!busy && busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    // Must be read before setEnabled changes the answer. It is true when the pages are enabled and
    // the window turns busy, or disabled and it turns ready, and false when nothing changes.
    const bool switching = pcMain->isEnabled() == busy;
    for (QMenu* menu : {mnuHelp, mnuAct, mnuDir, mnuView, mnuEdit, mnuFile})
        menu->menuAction()->setEnabled(!busy);
    pnlTools->setEnabled(!busy);
    pcMain->setEnabled(!busy);
    // disabling the pages takes the focus away from the grid that a command like save as asks about
    if (!busy && savedFocus_) {
        // A widget that is still disabled is passed over. The pointer is cleared either way, so an
        // old widget is not focused after a later operation.
        if (savedFocus_->isEnabled() && focusWidget() != savedFocus_)
            savedFocus_->setFocus(Qt::OtherFocusReason);
        savedFocus_ = nullptr;
    }

    // The flags describe what is loaded and compared on both pages; with them EffectiveCode
    // settles which text fits the state and code asked for.
    status::PageFlags f;
    f.dirPageActive = e.DirPageActive;
    f.fileLoaded1 = e.FileLoaded[Pane::One];
    f.fileLoaded2 = e.FileLoaded[Pane::Two];
    f.filesCompareCurrent = e.FilesCompareCurrent;
    f.filesCompared = e.FilesCompared;
    f.dirLoaded1 = e.Dir.DirLoaded[Pane::One];
    f.dirLoaded2 = e.Dir.DirLoaded[Pane::Two];
    f.dirsCompareCurrent = e.DirsCompareCurrent;
    f.dirsCompared = e.DirsCompared;
    const status::Names names{lblFile1->Shown(), lblFile2->Shown(), lblDir1->Shown(), lblDir2->Shown(),
                              fileaccess::DisplayName(m.FileOpName)};
    const std::string text = status::Text(status::EffectiveCode(state, code, f), names);
    // Stored as a number because the key and mouse handlers test it against 0 for busy, and the
    // same number picks the icon.
    m.StatusState = s;
    stsPanels[1]->setText(QString::fromUtf8(text));
    stsPanels[0]->setPixmap(stateIcons_[static_cast<size_t>(s)]);
    // Messages collected so far reach the views together with the status, without waiting for the
    // delayed publish.
    lstMsgF->Model().Publish();
    lstMsgD->Model().Publish();
    // Before the window is shown there is nothing to paint, but state, text and icon are already
    // set.
    if (!isVisible()) return;
    // painted now, before the operation that follows: the text and icon, and the controls whose
    // enabled state changed (the pages' contents look the same either way)
    stsSts->repaint();
    if (switching) {
        menuBar()->repaint();
        pnlTools->repaint();
        pcMain->tabBar()->repaint();
    }
}

// ---- page switch -----------------------------------------------------------------------------------------

void TfmTrelitm::tsFileShow() {
    // Set before ShowStatus, which words its text for the active page.
    Engine().DirPageActive = 0;
    ShowStatus(StatusState::Ready, StatusCode::Ready);
    // The find window works on one page, so it is closed when the page changes.
    CloseFindWindow();
    // The toolbar is shared by both pages; its buttons take their enabled state from this page's
    // menu commands.
    SetOn(Tool5, IsOn(m111));
    SetOn(Tool6, IsOn(m112));
    SetOn(Tool11, IsOn(m107));
    SetOn(Tool9, IsOn(m309));
    SetOn(Tool10, IsOn(m223));
}

void TfmTrelitm::tsDirShow() {
    // As in tsFileShow, the flag comes first, so that the status text speaks of the directories.
    Engine().DirPageActive = 1;
    ShowStatus(StatusState::Ready, StatusCode::Ready);
    CloseFindWindow();
    SetOn(Tool5, IsOn(m811));
    SetOn(Tool6, IsOn(m812));
    SetOn(Tool11, IsOn(m807));
    SetOn(Tool9, IsOn(m809));
}

// ---- window services -------------------------------------------------------------------------------------

kvgrid::GridView* TfmTrelitm::GridOf(GridId grid) const {
    // Dir2 leaves the switch and shares the return below it, so every path yields a grid.
    switch (grid) {
    case GridId::File1:
        return grdFile1;
    case GridId::File2:
        return grdFile2;
    case GridId::Dir1:
        return grdDir1;
    case GridId::Dir2:
        break;
    }
    return grdDir2;
}

RowContainer& TfmTrelitm::Grid(GridId grid) {
    // Works only while rows_ is filled in the order of GridIndex.
    return *rows_[static_cast<size_t>(GridIndex(GridOf(grid)))];
}

void TfmTrelitm::SetGridColour(GridId grid, int col, int64_t row, ColourMode mode, ColourKind kind) {
    SetGridColour(GridOf(grid), col, row, mode, kind);
}

// Clears the marks of the rows and the highlight of the cells. The current row itself stays set,
// so it is left without a highlight until MarkCurrentRow runs again.
void TfmTrelitm::ResetGridStyles(GridId grid) {
    kvgrid::GridView* g = GridOf(grid);
    g->State().ResetRowStyles();
    g->State().ResetCellStyles();
    g->viewport()->update();
}

void TfmTrelitm::SizeGrid(GridId grid, bool fitRows) {
    SizeGrid(GridOf(grid), fitRows);
}

void TfmTrelitm::SetTopRow(GridId grid, int64_t row) {
    GridOf(grid)->SetTopRow(row);
}

void TfmTrelitm::RepaintGrid(GridId grid) {
    GridOf(grid)->viewport()->update();
}

MessageListView* TfmTrelitm::ListOf(MessageList list) const {
    return list == MessageList::Files ? lstMsgF : lstMsgD;
}

void TfmTrelitm::ClearMessages(MessageList list) {
    ListOf(list)->Model().Clear();
}

// The text enters the model at once, but the view is told later; a comparison can add many lines
// without a view update for each.
void TfmTrelitm::AppendMessage(MessageList list, const std::string& text) {
    ListOf(list)->Model().Append(text);
    PublishLater(list);
}

// Hands over the kind and the two rows instead of a finished text, and is published like any other
// message.
void TfmTrelitm::AppendDifference(MessageList list, MessageStore::Kind kind, int64_t row1, int64_t row2) {
    ListOf(list)->Model().AppendDifference(kind, row1, row2);
    PublishLater(list);
}

void TfmTrelitm::PublishLater(MessageList list) {
    // the view learns of the new texts in one step once control returns to the event loop, unless a
    // status change tells it earlier
    const MessageListModel& model = ListOf(list)->Model();
    // True only for the first entry after the last publish. With 40 rows published, the 41st entry
    // starts the timer and the 42nd does not, so a long run of messages sets up a single one.
    if (model.Items().Size() == static_cast<size_t>(model.rowCount()) + 1)
        QTimer::singleShot(0, this, [this, list] { ListOf(list)->Model().Publish(); });
}

// Concerns the menu commands for saving and printing differences; the switch names every command
// handled here and ignores other values.
void TfmTrelitm::EnableCommand(DiffCommand command, bool enabled) {
    switch (command) {
    case DiffCommand::SaveFileDiffs:
        SetOn(m108, enabled);
        break;
    case DiffCommand::PrintFileDiffs:
        SetOn(m113, enabled);
        break;
    case DiffCommand::SaveDirDiffs:
        SetOn(m808, enabled);
        break;
    case DiffCommand::PrintDirDiffs:
        SetOn(m813, enabled);
        break;
    }
}

void TfmTrelitm::ShowMessage(const std::string& text, MessageIcon icon) {
    kvui::Ui().Message(text, ToUiIcon(icon), kvui::Buttons::Ok);
}

void TfmTrelitm::ProcessPendingMessages() {
    // Painting and timers go on during a long operation, while key presses and mouse clicks stay
    // queued, so no second command starts inside the first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

const PaneLabel& TfmTrelitm::FileLabelOf(Pane pane) const {
    return pane == Pane::One ? *lblFile1 : *lblFile2;
}

const kvgrid::GridView& TfmTrelitm::FileGridOf(Pane pane) const {
    return *FileGridView(pane);
}

// This and FileGridView translate a pane into its grid; a value other than Pane::One gives the
// second grid.
kvgrid::GridView* TfmTrelitm::DirGridView(Pane pane) const {
    return pane == Pane::One ? grdDir1 : grdDir2;
}

kvgrid::GridView* TfmTrelitm::FileGridView(Pane pane) const {
    return pane == Pane::One ? grdFile1 : grdFile2;
}

// Goes through the interface of kvui::Ui(), as the message boxes do, and returns its result
// unchanged to the caller.
bool TfmTrelitm::MoveToTrash(const std::string& path) {
    return kvui::Ui().MoveToTrash(path);
}

bool TfmTrelitm::OpenTarget(const std::string& target) {
    return kvui::Ui().OpenTarget(target);
}
