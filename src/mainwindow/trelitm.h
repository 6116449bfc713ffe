#pragma once
// The main window: two pages, "Dateien" and "Verzeichnisse", each with two grids, their labels and a
// message list, above them the toolbar, below the status line. It is the engine's window: the
// comparisons colour its grids, fill its message lists and switch its commands through the
// WindowServices it implements.
//
// The routines are split by concern: trelitm.cpp builds the form and runs start-up, shutdown, the
// status line and the page switch; GridPresentation.cpp colours and sizes the grids; FilePanes.cpp
// loads, edits, saves and closes the files; Commands.cpp holds the menus, the toolbar and their
// handlers.
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DirTable.h"
#include "engine/KpFlMstr.h"
#include "engine/Options.h"
#include "engine/WindowServices.h"
#include "platform/qt/GridView.h"

class PaneLabel;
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

class TfmTrelitm final : public QMainWindow, public WindowServices {
    Q_OBJECT
public:
    // Builds the form and runs FormCreate.
    explicit TfmTrelitm(const StartupConfig& config);
    ~TfmTrelitm() override;

    // One line on standard error for a file named on the command line that cannot be loaded.
    static void ReportUnloadableParameter(const std::string& name, int access);
    // Opens the first two command-line parameters (absolute paths) in the file panes, or with no file
    // loaded, the directories among them in the directory panes.
    void OpenCommandLine(const std::vector<std::string>& params);
    // Names the old contents that a save which did not finish left in the cache folder.
    void NameLeftOldVersions();
    // The process ends when the window has closed.
    void SetQuitOnClose(bool on) { quitOnClose_ = on; }

    // ---- window services ------------------------------------------------------------------------------
    void ShowStatus(StatusState state, int code) override;
    RowContainer& Grid(GridId grid) override;
    void SetGridColour(GridId grid, int col, int64_t row, int mode, int kind) override;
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
    bool FormCloseQuery();
    void Timer1Timer();

    // ---- grid presentation ----------------------------------------------------------------------------
    void SetGridColour(kvgrid::GridView* grid, int col, int64_t row, int mode, int kind);
    void MarkCurrentRow(kvgrid::GridView* grid, int64_t oldRow, int64_t newRow, int enabled);
    void ResetGrid(kvgrid::GridView* grid, char kind);
    void ResetGridRows(char kind);
    void SizeGrid(kvgrid::GridView* grid, bool fitRows);
    void SetMessageListColours();
    bool grdFile1CellLoaded(int col, int64_t row, QString& value) {
        return FileCellLoaded(1, col, row, value);
    }
    bool grdFile2CellLoaded(int col, int64_t row, QString& value) {
        return FileCellLoaded(2, col, row, value);
    }
    bool grdDir1CellLoaded(int col, int64_t row, QString& value) { return DirCellLoaded(1, col, row, value); }
    bool grdDir2CellLoaded(int col, int64_t row, QString& value) { return DirCellLoaded(2, col, row, value); }
    void ArrangeControls();

    // ---- file panes -----------------------------------------------------------------------------------
    // readAhead: the file, already being read in another thread (two files from the command line).
    void LoadFileIntoGrid(kvgrid::GridView* grid, PaneLabel* label, int pane, const std::string& fileName,
                          TextFileReadAhead* readAhead = nullptr);
    bool SaveFile(const std::string& fileName, int pane, int confirmOverwrite, int askFirst);
    bool CloseFiles(bool quiet);
    void SaveFileDiscrepancies(const std::string& title);
    void grdFile1StartCellEdit(int, int64_t row, bool&) { FileStartCellEdit(1, row); }
    void grdFile2StartCellEdit(int, int64_t row, bool&) { FileStartCellEdit(2, row); }
    void grdFile1CellEdit(int, int64_t row, bool) { FileCellEdit(1, row); }
    void grdFile2CellEdit(int, int64_t row, bool) { FileCellEdit(2, row); }
    void grdFile1UndoCellEdit(int, int64_t row, bool, bool&) { FileUndoCellEdit(1, row); }
    void grdFile2UndoCellEdit(int, int64_t row, bool, bool&) { FileUndoCellEdit(2, row); }

    // ---- commands -------------------------------------------------------------------------------------
    void m101Click();
    void m102Click();
    void m104Click();
    void m105Click();
    void m106Click();
    void m107Click();
    void m108Click();
    void m199Click();
    void m403Click();
    void m612Click();
    void Tool1Click();
    void Tool2Click();
    void Tool9Click();
    void Tool11Click();
    void tsFileShow();
    void tsDirShow();

    // ---- directory page (DirPanes.cpp, FileOps.cpp, OpenFiles.cpp) ------------------------------
    // Lists path into the pane, or the directory chosen in the selection dialog when path is "*NONE".
    void ListDirectory(kvgrid::GridView* grid, PaneLabel* label, int pane, const std::string& path,
                       TKpFileMaster& walker);
    void CloseDirectories();
    // The directory half of the command line: with no file loaded, the directory parameters.
    void OpenCommandLineDirectories(const std::vector<std::string>& params);
    void m801Click();
    void m802Click();
    void m807Click();
    void m808Click();
    void fcHandler1FileFound(TKpFileMaster& sender, const TKpFileInfoPack& fip, ListingList& fcrList);
    void fcHandler2FileFound(TKpFileMaster& sender, const TKpFileInfoPack& fip, ListingList& fcrList);
    void fcHandler1BeforeList(TKpFileMaster& sender, ListingList& fcrList);
    void fcHandler2BeforeList(TKpFileMaster& sender, ListingList& fcrList);
    // True while a listing runs: every command that lists, closes, changes or compares the panes
    // then does nothing.
    static bool DirListingRuns();
    // The directory comparison again when the one shown is stale (F9).
    void CompareDirsIfStale();

    // The popup on a directory grid: the grid takes the focus and the row pointed at becomes current.
    void DirPopupRequested(kvgrid::GridView* grid, const QPoint& pos);
    void mnuPopupPopup();
    void mp1Click();
    void mp2Click();
    void mp3Click();
    void mp4Click();
    void DeleteFromDirGrid(kvgrid::GridView* grid, int key, int pane);
    void DeleteFileAfterConfirm(kvgrid::GridView* grid, int pane, int64_t rowIndex, const std::string& path);
    void grdDir1KeyDown(QKeyEvent* key) { DirKeyDown(1, key); }
    void grdDir2KeyDown(QKeyEvent* key) { DirKeyDown(2, key); }
    void grdDir1StartCellEdit(int, int64_t row, bool& cancel) { DirStartCellEdit(1, row, cancel); }
    void grdDir2StartCellEdit(int, int64_t row, bool& cancel) { DirStartCellEdit(2, row, cancel); }
    void grdDir1CellEdit(int, int64_t row, bool) { DirCellEdit(1, row); }
    void grdDir2CellEdit(int, int64_t row, bool) { DirCellEdit(2, row); }
    void grdDir1UndoCellEdit(int, int64_t row, bool, bool&) { DirUndoCellEdit(1, row); }
    void grdDir2UndoCellEdit(int, int64_t row, bool, bool&) { DirUndoCellEdit(2, row); }
    void grdDir1EndCellEdit(int, int64_t row, bool&) { DirEndCellEdit(1, row); }
    void grdDir2EndCellEdit(int, int64_t row, bool&) { DirEndCellEdit(2, row); }
    void grdDir1RowChanged(int64_t oldRow, int64_t newRow) { DirRowChanged(1, oldRow, newRow); }
    void grdDir2RowChanged(int64_t oldRow, int64_t newRow) { DirRowChanged(2, oldRow, newRow); }
    void lstMsgDKeyDown(QKeyEvent* key);
    // The items of lstMsgD drawn bold: the headings of the directory pairs.
    static bool IsDirHeading(const std::string& item);

    // Starts the desktop's plain text editor (fileName "notepad.exe") with the file params.
    void ExecuteFile(const std::string& fileName, const std::string& params);
    void grdDir1DblClickCell(int col, int64_t row) { DirDblClickCell(1, col, row); }
    void grdDir2DblClickCell(int col, int64_t row) { DirDblClickCell(2, col, row); }
    void smp1Click();
    void smp2Click();
    void smp3Click();
    void m301Click();
    void m302Click();

    TKpFileMaster fcHandler1, fcHandler2;
    class TfmDirSel* fmDirSel = nullptr;
    class TfmTgtDir* fmTgtDir = nullptr;
    QMenu* mp0 = nullptr;
    QAction *mp1 = nullptr, *mp2 = nullptr, *mp3 = nullptr, *mp4 = nullptr, *smp1 = nullptr, *smp2 = nullptr,
            *smp3 = nullptr;

private:
    kvgrid::GridView* DirGridOf(int pane) const;
    PaneLabel* DirLabelOf(int pane) const;
    void ListPane(int pane, const std::string& path);
    void DisableDirCommands(bool pane1Empty, bool pane2Empty);
    void CreateDirDialogs();
    // The pane whose directory grid has the focus, 0 when none has.
    int FocusedDirPane() const;
    // The table index of the pane's current row when it is a file row of a listed pane, else -1.
    int64_t CurrentFileRowIndex(int pane) const;
    std::string RowPath(int pane, int64_t rowIndex) const;
    bool ListedPathsOverlap() const;
    // Lists the changed pane again when own (its top row then topRow), then the other pane while it
    // is listed and either otherByTarget or the two listed paths overlap. A pane listed again loses
    // the marks of the last comparison; a pane not listed again keeps its top row and current row.
    void RelistAfterChange(int pane, bool own, bool otherByTarget, int64_t topRow);
    void TransferFile(bool move);
    void DirKeyDown(int pane, QKeyEvent* key);
    void DirStartCellEdit(int pane, int64_t row, bool& cancel);
    void DirCellEdit(int pane, int64_t row);
    void DirUndoCellEdit(int pane, int64_t row);
    void DirEndCellEdit(int pane, int64_t row);
    void DirRowChanged(int pane, int64_t oldRow, int64_t newRow);
    void DirDblClickCell(int pane, int col, int64_t row);
    // Opens a listed file: 0 into the file pane of its side, 1 in the editor, 2 with its application.
    void OpenListedFile(int pane, int64_t rowIndex, int how);
    void OpenFocusedFile(int how);
    void OpenWithAssociated(const std::string& file, const std::string& dir);
    void EditLoadedFile(int pane);
    // The panes the command line listed, whose listings the comparison that follows may trust.
    std::array<Flag, 3> listedAtStartup_{};

public:
    // ---- preferences (PrefCommands.cpp) ---------------------------------------------------------
    class TfmPref* fmPref = nullptr;
    // The openers of the preferences form: m401, m402 and Tool7 edit the settings, m309 compares the
    // files, m809 the directories.
    void m401Click();
    void m309Click();
    void m809Click();
    // Runs the preferences form for a purpose (PrefMode); then, however it was closed, lays the
    // window out again and repaints each loaded grid.
    void ShowPreferences(uint16_t mode);
    // The comparison that the preferences form starts: shows the page, then compares its two files
    // through the toolbar's step (FileComparisonStep) or its two listings.
    void ComparePage(MessageList page);

    // ---- line editing (LineCommands.cpp) --------------------------------------------------------
    void m221Click();
    void m222Click();
    void m223Click();
    void Tool10Click();
    void TransferLineBlock();
    void grdFile1KeyDown(int key, Qt::KeyboardModifiers shift) { FileGridKeyDown(1, key, shift); }
    void grdFile2KeyDown(int key, Qt::KeyboardModifiers shift) { FileGridKeyDown(2, key, shift); }
    void grdFile1DblClickCell(int, int64_t row) { FileGridDblClickCell(1, row); }
    void grdFile2DblClickCell(int, int64_t row) { FileGridDblClickCell(2, row); }
    void lstMsgFDblClick();
    // Every interactive file comparison and every removal of the file marks passes here: both may
    // insert or remove placeholder lines, so the inline editor, which holds its lines by number, is
    // closed first. marksOnly: remove the marks and placeholder lines, compare nothing.
    void FileComparisonStep(bool marksOnly = false);
    TInlEditForm* InlEditForm = nullptr;
    TfmInsDelWindow* fmInsDelWindow = nullptr;
    TfmMerge* fmMerge = nullptr;

private:
    void InsertOrDeleteLines(char mode);
    void FileGridKeyDown(int pane, int key, Qt::KeyboardModifiers shift);
    void FileGridDblClickCell(int pane, int64_t row);

public:
    // ---- navigation and find (Navigation.cpp, FindCommands.cpp) ---------------------------------
    // Synchronised scrolling: each grid's top-row change moves its partner by as many rows.
    void grdFile1TopLeftChanged(int64_t oldRow, int64_t newRow);
    void grdFile2TopLeftChanged(int64_t oldRow, int64_t newRow);
    void grdDir1TopLeftChanged(int64_t oldRow, int64_t newRow);
    void grdDir2TopLeftChanged(int64_t oldRow, int64_t newRow);
    // A click (or a key move) on a message of the file comparison puts its lines at the top.
    void lstMsgFClick();
    void m211Click();
    void Tool8Click();
    void m207Click();
    void m208Click();
    void Tool6AClick();
    // Repeats the last step of the find window, or opens it for a fresh search.
    void FindNext();
    // What a find step needs of a grid (window services).
    void SetCurrentCell(GridId grid, int col, int64_t row) override;
    void SelectCellText(GridId grid, int64_t start, int64_t length) override;
    void FocusGrid(GridId grid) override;
    class TfmF5* fmF5 = nullptr;
    class TFndRpl* FndRpl = nullptr;
    // Runs a step of another window as a command of this one (busy check, open edits ended first,
    // errors caught).
    std::function<void(const std::function<void()>&)> RunAsCommand;

private:
    void CoupleTopRows(kvgrid::GridView* partner, int loaded1, int loaded2, int64_t oldRow, int64_t newRow);
    // The grid of a pane on the page shown.
    kvgrid::GridView* PageGrid(int pane) const;
    void CreateGoToLine();
    void CreateFindWindow();

public:
    // ---- printing and small windows (Printing.cpp, SmallWindows.cpp) ----------------------------
    // Prints a document (What: 1, 2 a file, 3, 4 a listing, 5 the file differences, 6 the directory
    // differences) on the printer the last print dialog chose. Every printer failure ends the job
    // with one message; the window stays usable.
    void PrintDocument(const std::string& title, int what);
    void PrintFileLines(const std::string& title, int what, int64_t& pageNo, int64_t linesPerPage,
                        int64_t charsPerLine, Flag& pageOpen);
    void PrintDirectoryLines(const std::string& title, int what, int64_t& pageNo, int64_t linesPerPage,
                             int64_t charsPerLine, Flag& pageOpen);
    void PrintFileDifferences(const std::string& title, int what, int64_t& pageNo, int64_t linesPerPage,
                              int64_t charsPerLine, Flag& pageOpen);
    void PrintDirectoryDifferences(const std::string& title, int what, int64_t& pageNo, int64_t linesPerPage,
                                   int64_t charsPerLine, Flag& pageOpen);
    void PrintFileTitle(const std::string& title);
    void PrintDirHeader(const std::string& title, int64_t charsPerLine, int kind);
    void PrintCutLine(const std::string& text, Flag& pageOpen);
    void PrintPageFooter(int64_t charsPerLine, int64_t& pageNo, bool last);
    void PrintDirLine(const std::string& name, const std::string& size, const std::string& date,
                      const std::string& attributes);
    void m111Click();
    void m112Click();
    void m113Click();
    void m811Click();
    void m812Click();
    void m813Click();
    void Tool5Click();
    void Tool6Click();
    void m171Click();
    void m603Click();
    void m604Click();
    void ToolN1Click() { m603Click(); }
    TfmAbout* fmAbout = nullptr;
    TfmMemForm* fmMemForm = nullptr;
    // The memory counts of the memory overview; the /proc reader unless a test put another here.
    memstatus::MemoryReader* memoryReader = nullptr;

private:
    // The job's printer while a job runs.
    kvprint::PrintSink* printSink_ = nullptr;
    // Set while a directory line is built and written: a failure there is a printer overflow.
    bool inDirLine_ = false;
    void PrintOut(std::string_view text);
    void PrintBold(bool on);
    void PrintFiller(int64_t lines);
    // Ends a page of the file-line, listing or directory-difference worker whose next free slot is w:
    // the footer of a full page, or the filler of the last one.
    void PrintPageEnd(int64_t w, int64_t linesPerPage, int64_t charsPerLine, int64_t& pageNo, Flag& pageOpen);
    void PrintWhenConfirmed(const std::string& title, int what);
    void PrintWithoutDialog(int pane);
    std::string DirPrintTitle(int pane) const;

public:
    // ---- command set and help (CommandSet.cpp) --------------------------------------------------
    // The anchor of the help's section on using the help itself.
    static constexpr int HelpOnHelpContext = 1;
    void m601Click();
    void m602Click();
    // F9 outside the grids and message lists (the window's own key handler): repeats the stale
    // comparison of the page shown.
    void FormKeyDown(QKeyEvent* key);
    // F9 repeats a comparison that an edit has made stale, and only while both files are loaded.
    void RepeatFileComparison();

    // An item's enabled state as the program's logic left it, whatever a busy window shows.
    static bool IsOn(const QObject* item);
    static void SetOn(QObject* item, bool on);

    // ---- components -----------------------------------------------------------------------------------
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
    void BuildMenus();
    void BuildToolbar();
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
    std::string_view FileCellEditBytes(int pane, int64_t row) const;
    void FileStartCellEdit(int pane, int64_t row);
    void FileCellEdit(int pane, int64_t row);
    void FileUndoCellEdit(int pane, int64_t row);
    void EnableFileCommands(int pane);
    void DisableFileCommands(bool pane1Empty, bool pane2Empty);
    void ShowBinaryComparison();
    void CloseInlineEditor();
    void CloseFindWindow();
    MessageListView* ListOf(MessageList list) const;
    // Has the message list's view learn of its new items once control returns to the event loop.
    void PublishLater(MessageList list);

    std::array<GridRows*, 4> rows_{};
    std::array<QPixmap, 3> stateIcons_;
    std::string dlgFileName_; // the open dialog's working name
    int dlgFileType_ = 1;
    bool busyCursor_ = false;
    QPointer<QWidget> savedFocus_;
    bool fatalActive_ = false;
    bool closingAfterFatal_ = false;
    bool quitOnClose_ = false;
    bool firstShowDone_ = false;
    bool arranging_ = false;
};
