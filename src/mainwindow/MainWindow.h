#pragma once
// The main window: two pages, "Dateien" and "Verzeichnisse", each with two grids, their labels and a
// message list, above them the toolbar, below the status line. It is the engine's window: the
// comparisons colour its grids, fill its message lists and switch its commands through the
// WindowServices it implements.
//
// The window holds the widgets, the layout and the command set; each page has a controller that owns
// the state of its operations: FilePage (FilePage.cpp, FilePageLines.cpp), DirPage (DirPage.cpp,
// DirPageFileOps.cpp, DirPageOpen.cpp) and the printing, PagePrinter. The dialogs see the window
// only as their DialogHost. MainWindow.cpp builds the form and runs start-up, shutdown, the status
// line and the page switch; GridPresentation.cpp colours and sizes the grids; Commands.cpp holds the
// table of the menus' and the toolbar's commands.
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/DialogHost.h"
#include "dialogs/PrefPurpose.h"
#include "engine/DirTable.h"
#include "engine/KpFlMstr.h"
#include "engine/Options.h"
#include "engine/WindowServices.h"
#include "mainwindow/GridKind.h"
#include "platform/qt/GridView.h"

class PaneLabel;
class PagePrinter;
class DirPage;
class FilePage;
class MessageListView;
class TextFileReadAhead;
namespace kvprint {
class PrintSink;
}
class TfmAbout;
class TfmMemForm;
namespace memstatus {
class MemoryReader;
}
class TInlEditForm;
class TfmInsDelWindow;
class TfmMerge;
class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;

struct StartupConfig {
    std::string programDir; // with a final "/"
    // How long the splash stays up while the window is created; tests set 0.
    int splashSeconds = 3;
};

class TfmTrelitm final : public QMainWindow, public WindowServices, public DialogHost {
    Q_OBJECT
    // the page controllers are parts of the window
    friend class DirPage;
    friend class FilePage;
    friend class PagePrinter;

public:
    // Builds the form and runs FormCreate.
    explicit TfmTrelitm(const StartupConfig& config);
    ~TfmTrelitm() override;

    // Opens the first two command-line parameters (absolute paths) in the file panes, or with no file
    // loaded, the directories among them in the directory panes.
    void OpenCommandLine(const std::vector<std::string>& params);
    // The process ends when the window has closed.
    void SetQuitOnClose(bool on) { quitOnClose_ = on; }

    // ---- window services ------------------------------------------------------------------------------
    void ShowStatus(StatusState state, StatusCode code) override;
    RowContainer& Grid(GridId grid) override;
    void SetGridColour(GridId grid, int col, int64_t row, ColourMode mode, ColourKind kind) override;
    void ResetGridStyles(GridId grid) override;
    void SizeGrid(GridId grid, bool fitRows) override;
    void SetTopRow(GridId grid, int64_t row) override;
    void RepaintGrid(GridId grid) override;
    void ClearMessages(MessageList list) override;
    void AppendMessage(MessageList list, const std::string& text) override;
    void AppendDifference(MessageList list, MessageStore::Kind kind, int64_t row1, int64_t row2) override;
    void EnableCommand(DiffCommand command, bool enabled) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ProcessPendingMessages() override;
    bool MoveToTrash(const std::string& path) override;
    bool OpenTarget(const std::string& target) override;

    // ---- start-up and shutdown ------------------------------------------------------------------------
    void FatalErrorHandler(const std::string& message);

    // ---- grid presentation ----------------------------------------------------------------------------
    void SetGridColour(kvgrid::GridView* grid, int col, int64_t row, ColourMode mode, ColourKind kind);
    void MarkCurrentRow(kvgrid::GridView* grid, int64_t oldRow, int64_t newRow, bool enabled);
    void ResetGrid(kvgrid::GridView* grid, GridKind kind);
    void ResetGridRows(GridKind kind);
    // both grids of a page emptied after its panes were closed: styles, rows, columns
    void ResetPageGrids(GridKind kind);
    void SizeGrid(kvgrid::GridView* grid, bool fitRows);
    void SetMessageListColours() override;

    // ---- commands -------------------------------------------------------------------------------------
    void Tool1Click();
    void Tool2Click();
    void Tool9Click();
    void Tool11Click();

    // ---- directory page (DirPage.cpp, DirPageFileOps.cpp, DirPageOpen.cpp) ---------------------
    DirPage& Dirs() { return *dirs_; }

    // ---- preferences (PrefCommands.cpp) ---------------------------------------------------------
    // The openers of the preferences form: m401, m402 and Tool7 edit the settings, m309 compares the
    // files, m809 the directories.
    void m401Click();
    void m309Click();
    void m809Click();
    // Runs the preferences form for a purpose (PrefMode); then, however it was closed, lays the
    // window out again and repaints each loaded grid.
    void ShowPreferences(PrefPurpose purpose);
    // The comparison that the preferences form starts: shows the page, then compares its two files
    // through the toolbar's step (FileComparisonStep) or its two listings.
    void ComparePage(MessageList page) override;

    // ---- file page (FilePage.cpp, FilePageLines.cpp) ---------------------------------------------
    FilePage& Files() { return *files_; }

    // ---- navigation and find (Navigation.cpp, FindCommands.cpp) ---------------------------------
    // A click (or a key move) on a message of the file comparison puts its lines at the top.
    void lstMsgFClick();
    void m211Click();
    void m207Click();
    // What a find step needs of a grid (window services).
    void SetCurrentCell(GridId grid, int col, int64_t row) override;
    void SelectCellText(GridId grid, int64_t start, int64_t length) override;
    void FocusGrid(GridId grid) override;
    // Runs a step of another window as a command of this one (busy check, open edits ended first,
    // errors caught).
    std::function<void(const std::function<void()>&)> RunAsCommand;

private:
    static void CoupleTopRows(kvgrid::GridView* partner, int loaded1, int loaded2, int64_t oldRow,
                              int64_t newRow);
    // The grid of a pane on the page shown.
    kvgrid::GridView* PageGrid(int pane) const;
    void CreateGoToLine();
    void CreateFindWindow();

public:
    // ---- printing (PagePrinter.cpp) and small windows (SmallWindows.cpp) ------------------------
    PagePrinter& Printer() { return *printer_; }
    // The memory counts of the memory overview; the /proc reader unless a test put another here.
    memstatus::MemoryReader* memoryReader = nullptr;

    // ---- help (HelpCommands.cpp) -----------------------------------------------------------------
    // The anchor of the help's section on using the help itself.
    static constexpr int HelpOnHelpContext = 1;

    // An item's enabled state as the program's logic left it, whatever a busy window shows.
    static bool IsOn(const QObject* item);
    static void SetOn(QObject* item, bool on);

private:
    // ---- what the dialogs see (DialogHost), and the panes' widgets for the page controllers ----------
    QWidget* HostWidget() override { return this; }
    const PaneLabel& FileLabelOf(Pane pane) const override;
    const kvgrid::GridView& FileGridOf(Pane pane) const override;
    kvgrid::GridView* FileGridView(Pane pane) const;
    kvgrid::GridView* DirGridView(Pane pane) const;
    PaneLabel* DirLabel(Pane pane) const { return pane == Pane::One ? lblDir1 : lblDir2; }

    // ---- the routines the command table and the window's own events call --------------------------
    // One line on standard error for a file named on the command line that cannot be loaded.
    static void ReportUnloadableParameter(const std::string& name, int access);
    bool FormCloseQuery();
    void Timer1Timer();
    void ArrangeControls();
    void m199Click();
    void m612Click();
    void tsFileShow();
    void tsDirShow();
    // Repeats the last step of the find window, or opens it for a fresh search.
    void FindNext();
    void m171Click();
    void m603Click();
    void m604Click();
    void m601Click();
    void m602Click();
    // F9 outside the grids and message lists (the window's own key handler): repeats the stale
    // comparison of the page shown.
    void FormKeyDown(QKeyEvent* key);

private:
    // ---- components -----------------------------------------------------------------------------------
    // The widgets, the actions and the dialog forms, by the names the form gives them. The page
    // controllers use them; tests reach them through their probe.
    friend class WindowProbe;
    QWidget* pnlTools = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsFile = nullptr;
    QWidget* tsDir = nullptr;
    kvgrid::GridView* grdFile1 = nullptr;
    kvgrid::GridView* grdFile2 = nullptr;
    kvgrid::GridView* grdDir1 = nullptr;
    kvgrid::GridView* grdDir2 = nullptr;
    PaneLabel* lblFile1 = nullptr;
    PaneLabel* lblFile2 = nullptr;
    PaneLabel* lblDir1 = nullptr;
    PaneLabel* lblDir2 = nullptr;
    QLabel* lblMsgF = nullptr;
    QLabel* lblMsgD = nullptr;
    MessageListView* lstMsgF = nullptr;
    MessageListView* lstMsgD = nullptr;
    QStatusBar* stsSts = nullptr;
    std::array<QLabel*, 3> stsPanels{};
    QTimer* Timer1 = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuDir = nullptr;
    QMenu* mnuAct = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction *m101 = nullptr, *m102 = nullptr, *m104 = nullptr, *m105 = nullptr, *m106 = nullptr,
            *m107 = nullptr, *m108 = nullptr, *m111 = nullptr, *m112 = nullptr, *m113 = nullptr,
            *m199 = nullptr;
    QAction *m207 = nullptr, *m208 = nullptr, *m211 = nullptr, *m221 = nullptr, *m222 = nullptr,
            *m223 = nullptr;
    QAction *m402 = nullptr, *m403 = nullptr;
    QAction *m801 = nullptr, *m802 = nullptr, *m807 = nullptr, *m808 = nullptr, *m811 = nullptr,
            *m812 = nullptr, *m813 = nullptr;
    QAction *m301 = nullptr, *m302 = nullptr, *m309 = nullptr, *m809 = nullptr, *m171 = nullptr,
            *m401 = nullptr;
    QAction *m601 = nullptr, *m602 = nullptr, *m603 = nullptr, *m604 = nullptr, *m612 = nullptr;
    QToolButton *Tool1 = nullptr, *Tool2 = nullptr, *Tool3 = nullptr, *Tool4 = nullptr, *Tool5 = nullptr,
                *Tool6 = nullptr, *Tool6A = nullptr, *ToolN1 = nullptr, *ToolN2 = nullptr, *Tool7 = nullptr,
                *Tool8 = nullptr, *Tool9 = nullptr, *Tool9A = nullptr, *Tool10 = nullptr, *Tool11 = nullptr,
                *Tool12 = nullptr;
    // The binary comparison window, once it exists; a file refused as not text is handed to it.
    QPointer<QWidget> fmBinForm;
    // The popup of the directory grids and its "Öffnen mit..." submenu.
    QMenu* mp0 = nullptr;
    QAction *mp1 = nullptr, *mp2 = nullptr, *mp3 = nullptr, *mp4 = nullptr, *smp1 = nullptr, *smp2 = nullptr,
            *smp3 = nullptr;
    // The dialog forms, created once with the window.
    class TfmPref* fmPref = nullptr;
    TInlEditForm* InlEditForm = nullptr;
    TfmInsDelWindow* fmInsDelWindow = nullptr;
    TfmMerge* fmMerge = nullptr;
    class TfmF5* fmF5 = nullptr;
    class TFndRpl* FndRpl = nullptr;
    TfmAbout* fmAbout = nullptr;
    TfmMemForm* fmMemForm = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class GridRows;

    void BuildForm();
    void BuildPage(QWidget* page, kvgrid::GridView*& grid1, kvgrid::GridView*& grid2, PaneLabel*& label1,
                   PaneLabel*& label2, QLabel*& msgLabel, MessageListView*& msgList, const char* names[6]);
    // The menus, the directory popup and the toolbar, from the one table of commands (Commands.cpp).
    struct CommandRow;
    void BuildCommands();
    void AddToolButton(const CommandRow& row);
    void BuildStatusBar();
    void ConnectGrids();
    void FormCreate(const StartupConfig& config);
    // Creates the dialog forms, once, in the order of start-up (DialogForms.cpp).
    void CreateDialogForms();
    void ArrangeToolbar();

    // Wraps a command: it runs only while the window is not busy, after any open cell edit has ended,
    // and whatever it throws goes to the fatal-error handler.
    template <class F> auto Command(F body);
    void EndCellEdits();

    kvgrid::GridView* GridOf(GridId grid) const;
    int GridIndex(const kvgrid::GridView* grid) const;
    bool IsContentRow(const kvgrid::GridView* grid, int64_t row) const;
    bool FileCellLoaded(int pane, int col, int64_t row, QString& value);
    bool DirCellLoaded(int pane, int col, int64_t row, QString& value);
    // The words a screen reader gives for a row's mark.
    QString FileRowMark(int pane, int64_t row) const;
    QString DirRowMark(int pane, int64_t row) const;
    void ShowBinaryComparison();
    void CloseFindWindow();
    MessageListView* ListOf(MessageList list) const;
    // Has the message list's view learn of its new items once control returns to the event loop.
    void PublishLater(MessageList list);

    std::array<GridRows*, 4> rows_{};
    std::unique_ptr<PagePrinter> printer_;
    std::unique_ptr<DirPage> dirs_;
    std::unique_ptr<FilePage> files_;
    std::array<QPixmap, 3> stateIcons_;
    bool busyCursor_ = false;
    QPointer<QWidget> savedFocus_;
    bool fatalActive_ = false;
    bool closingAfterFatal_ = false;
    bool quitOnClose_ = false;
    bool firstShowDone_ = false;
    bool arranging_ = false;
};
