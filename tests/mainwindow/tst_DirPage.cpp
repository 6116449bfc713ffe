// The directory page of the main window: listing and closing the panes, the file operations of the
// popup menu, the keys, saving the differences and opening listed files, on trees the tests build.
#include <QAbstractItemModel>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/Dirdlg.h"
#include "dialogs/TgtDirDlg.h"
#include "engine/ScrollGuard.h"
#include "mainwindow/WindowFixture.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/DirPage.h"
#include "support/UserTexts.h"

namespace {

using kvui::Answer;

// The box text a listing shows when its mask matches nothing. The tests compare it character for
// character, so a change to the wording in the program has to be made here too.
const char* kNoEntries = "Keine Dateien in diesem Verzeichnis entsprechen den angegebenen Such-Kriterien";
// Stands between an entry's name and the folder that holds it, as in "a.txt" + kOnly + t1 + "/"
// for a file the other side lacks.
const std::string kOnly = usertext::OnlyIn;

// Adds the directory page's own helpers to the window fixture: building trees, answering the
// selection and target dialogs, and finding rows by name. Panes are numbered 1 and 2 here, and
// PaneOf turns that number into the engine's index.
struct DirFixture : WindowFixture {
    // Runs before a test calls Start, so the redirected data folder is already in the environment
    // when the window comes up. The delete test later looks for its file under xdg/Trash/files.
    DirFixture() {
        // the trash of this test only
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
        // Makes the data folder up front, since setting the variable alone creates nothing on
        // disk.
        QDir().mkpath(dir.filePath(QStringLiteral("xdg")));
    }

    // Makes the folder with its missing parents and returns its full path as Path gives it. An
    // existing folder is no error for mkpath, so a test may name the same folder twice. A test
    // adds the final slash itself where a label or a message shows one.
    std::string Dir(const std::string& rel) const {
        QDir().mkpath(QString::fromStdString(Path(rel)));
        return Path(rel);
    }
    // Writes a file, making its folders first.
    std::string Put(const std::string& rel, const std::string& bytes) const {
        // QFileInfo::path() cuts off the last part, so "T1/sub/s.txt" makes T1/sub and a bare
        // "file.txt" needs nothing beyond the root of the tree.
        QDir().mkpath(QFileInfo(QString::fromStdString(Path(rel))).path());
        return Write(rel, bytes);
    }
    // A file with a fixed time, so that only what a test changes differs.
    std::string File(const std::string& rel, const std::string& bytes = "x",
                     int64_t mtime = 1600000000) const {
        // With the default content and time, two files of the same name in different trees compare
        // as equal. A test that wants a difference changes the bytes, the length or the time on
        // one side.
        const std::string p = Put(rel, bytes);
        // The first entry is the access time and the second the modification time, both on a whole
        // second. Without this, files written moments apart would carry different times and could
        // turn up as differences.
        struct timespec ts[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), ts, 0);
        return p;
    }
    // Lists pane through its menu command and the selection dialog, choosing dir.
    void ListVia(int pane, const std::string& d, const char* mask = nullptr) {
        // The step is queued before the command is clicked, because the command runs the dialog
        // itself and comes back only when the dialog has closed. A null mask leaves the dialog's
        // own mask in place. The casts rely on the selection dialog being the next modal form, so
        // no other dialog may open in between.
        ui.NextModal([d, mask](kvui::FormBase& f) {
            auto& sel = static_cast<TfmDirSel&>(f);
            QVERIFY(sel.DirectoryListBox->SetDirectory(d));
            if (mask) sel.edtMask->setText(QString::fromUtf8(mask));
            sel.OkBitBtn->click();
        });
        // With both panes listed, this route also runs the comparison, so the message list is
        // filled when the helper returns. ListPath does not compare.
        if (pane == 1)
            w->Dirs().m801Click();
        else
            w->Dirs().m802Click();
    }
    // Lists d into pane as the file operations and the command line do, by its path.
    void ListPath(int pane, const std::string& d) {
        // The path is stored in the engine first and then handed to ListDirectory with the grid,
        // label and handler of the same pane. These must match: a mix of pane 1's grid and pane
        // 2's handler would list into the wrong side. No dialog is opened, so no modal record is
        // added.
        Engine().DirPath[PaneOf(pane)] = d;
        if (pane == 1)
            w->Dirs().ListDirectory(Probe(*w).grdDir1, Probe(*w).lblDir1, 1, d, w->Dirs().fcHandler1);
        else
            w->Dirs().ListDirectory(Probe(*w).grdDir2, Probe(*w).lblDir2, 2, d, w->Dirs().fcHandler2);
    }
    // The target dialog's next answer: OK on d.
    void Target(const std::string& d) {
        // Has to be queued before the move or copy command, which opens this dialog while it runs.
        // If an overwrite question follows, its answer is queued separately through ui.Answers.
        ui.NextModal([d](kvui::FormBase& f) {
            auto& tgt = static_cast<TfmTgtDir&>(f);
            QVERIFY(tgt.dirLB->SetDirectory(d));
            tgt.cmdOK->click();
        });
    }
    // Anything but 1 means pane 2.
    kvgrid::GridView* Grid(int pane) const { return pane == 1 ? Probe(*w).grdDir1 : Probe(*w).grdDir2; }
    // Focuses the pane's grid on the row (1-based) that holds name.
    void Pick(int pane, const std::string& name) {
        // Stops the helper with the name in the failure text if the row is missing. The focus
        // matters as much as the row: the popup entries go by the focused grid, as the popup test
        // shows. With coupled scrolling on, selecting a row may move the other pane too.
        const int64_t row = Row(pane, name);
        QVERIFY2(row > 0, name.c_str());
        Grid(pane)->setFocus();
        Grid(pane)->SelectRow(row);
    }
    // Gives the grid row of the first entry with this name, or 0 if there is none. The engine
    // counts entries from 0 and the grid counts rows from 1, so entry 0, the head row of the
    // listing, is grid row 1. Folder heads can be looked up the same way, by "/sub" or by the root
    // path with its slash.
    int64_t Row(int pane, const std::string& name) const {
        const DirState& d = Engine().Dir;
        // LastDirRowIndex is inclusive and is -1 for an emptied pane, in which case the loop never
        // runs. The second bound keeps the index inside the stored rows.
        for (int64_t i = 0; i <= d.LastDirRowIndex[PaneOf(pane)] && i < d.DirData.Rows(); ++i)
            if (d.DirData.Name(PaneOf(pane), i) == name) return i + 1;
        return 0;
    }
    bool Listed(int pane, const std::string& name) const { return Row(pane, name) > 0; }
    std::vector<std::string> DirMessages() const { return Probe(*w).lstMsgD->Items().Texts(); }
    // lstat looks at the entry itself and does not follow a symbolic link, so a link to nothing
    // still counts as existing. Any error, not just a missing file, gives false.
    static bool Exists(const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0;
    }
};

// The enabled state of the directory page's commands, in this order.
std::vector<bool> DirCommands(const TfmTrelitm& w) {
    // The tests compare the whole vector, so positions matter: 0 to 3 are m807, Tool11, m811 and
    // Tool5, 4 to 7 are m812, Tool6, m809 and Tool9, and 8 to 10 are m207, m211 and Tool8.
    // Inserting a command shifts all the expected vectors below.
    std::vector<bool> on;
    // Menu actions and tool buttons have no common type closer than QObject, so each is cast to
    // let them stand in one initializer list. IsOn then reads the state of either kind.
    for (const QObject* item :
         {static_cast<const QObject*>(Probe(w).m807), static_cast<const QObject*>(Probe(w).Tool11),
          static_cast<const QObject*>(Probe(w).m811), static_cast<const QObject*>(Probe(w).Tool5),
          static_cast<const QObject*>(Probe(w).m812), static_cast<const QObject*>(Probe(w).Tool6),
          static_cast<const QObject*>(Probe(w).m809), static_cast<const QObject*>(Probe(w).Tool9),
          static_cast<const QObject*>(Probe(w).m207), static_cast<const QObject*>(Probe(w).m211),
          static_cast<const QObject*>(Probe(w).Tool8)})
        on.push_back(TfmTrelitm::IsOn(item));
    return on;
}

} // namespace

// Each test slot builds its own DirFixture, with its own temporary tree and window. A slot whose
// name ends in _data fills the table for the slot of the same name, which then runs once per row.
// Options a test needs are set on Engine() after Start or just before the listing they concern.
class tst_DirPage : public QObject {
    Q_OBJECT
private slots:
    // Walks through the page's whole cycle: one pane listed, both listed and compared, closed
    // while a file is loaded, and closed with nothing loaded. The command states are checked at
    // each stage.
    void listingBothPanesComparesAndCloseSwitchesTheCommandsOff() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        f.File("T1/a.txt");
        // Five bytes here against six in T2 give the size difference expected below; the times are
        // the same.
        f.File("T1/b.txt", "short");
        f.File("T2/b.txt", "longer");
        f.File("T2/c.txt");
        // The same file in both sub-folders, so the comparison of /sub contributes its heading and
        // no difference line.
        f.File("T1/sub/s.txt");
        f.File("T2/sub/s.txt");
        f.ListVia(1, t1);
        QCOMPARE(Probe(*f.w).lblDir1->Caption(), t1 + "/*.*");
        QCOMPARE(Engine().Dir.DirLoaded[Pane::One], Flag(1));
        // One listed pane switches on the first four and the last three commands. The four in the
        // middle, which need pane 2 or both panes, stay off, and no comparison is made.
        QCOMPARE(DirCommands(*f.w), (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1}));
        QVERIFY(f.DirMessages().empty());
        QCOMPARE(Probe(*f.w).pcMain->currentWidget(), Probe(*f.w).tsDir);

        f.ListVia(2, t2);
        QCOMPARE(Probe(*f.w).lblDir2->Caption(), t2 + "/*.*");
        QCOMPARE(DirCommands(*f.w), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        // The order is part of the check: the heading of the two roots, the differences of the top
        // level by name, an empty line, then the heading of the sub-folder pair.
        const std::vector<std::string> expected = {"Vergleiche " + t1 + "/ mit " + t2 + "/",
                                                   "a.txt" + kOnly + t1 + "/",
                                                   "Größe ist ungleich: b.txt",
                                                   "c.txt" + kOnly + t2 + "/",
                                                   "",
                                                   "Vergleiche /sub mit /sub"};
        QCOMPARE(f.DirMessages(), expected);
        QAbstractItemModel& model = Probe(*f.w).lstMsgD->Model();
        for (int i = 0; i < model.rowCount(); ++i) {
            const bool bold = model.data(model.index(i, 0), Qt::FontRole).value<QFont>().bold();
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // headings are bold; the differences and the empty line are not.
            QCOMPARE(bold, expected[static_cast<size_t>(i)].rfind("Vergleiche ", 0) == 0);
        }
        // A file found on one side only is marked in the grid that lists it.
        QVERIFY(Probe(*f.w).grdDir1->State().RowStyle(f.Row(1, "a.txt")) != nullptr);
        QVERIFY(Probe(*f.w).grdDir2->State().RowStyle(f.Row(2, "c.txt")) != nullptr);
        QVERIFY(f.On(Probe(*f.w).m808));
        QCOMPARE(f.Status(), std::string("Bereit"));
        QVERIFY(!f.ui.AnyUnexpected());

        // closing with a file on the file page keeps the toolbar's shared buttons and the find items
        const std::string file = f.Write("file.txt", kFileA);
        f.w->Files().LoadFileIntoGrid(Probe(*f.w).grdFile1, Probe(*f.w).lblFile1, 1, file);
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir);
        f.w->Dirs().CloseDirectories();
        // Compared with two listed panes, m807, m811 and the four middle commands go off. Tool11,
        // Tool5, m207, m211 and Tool8 stay on because they also serve the loaded file.
        QCOMPARE(DirCommands(*f.w), (std::vector<bool>{0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1}));
        QCOMPARE(Probe(*f.w).lblDir1->Caption(), usertext::NoDirs);
        QCOMPARE(Probe(*f.w).lblDir2->Caption(), usertext::NoDirs);
        QVERIFY(f.DirMessages().empty());
        QVERIFY(!f.On(Probe(*f.w).m808));
        // The row marks have to go with the listing; left behind, they would colour whatever rows
        // a later listing puts in the same places.
        QCOMPARE(Probe(*f.w).grdDir1->State().StyledRowCount(), size_t(0));

        // and without one everything goes
        f.w->Files().CloseFiles(false);
        // Lists a pane again first, so that closing really has commands to switch off. With no
        // file loaded, the shared ones go as well.
        f.ListVia(1, t1);
        f.w->Dirs().CloseDirectories();
        QCOMPARE(DirCommands(*f.w), (std::vector<bool>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    void cancelChangesNothing() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        f.File("T1/a.txt");
        f.ListVia(1, t1);
        // Opens the dialog on a pane that already has a listing and leaves it with Cancel; the old
        // caption and rows must survive.
        f.ui.NextModal([](kvui::FormBase& form) { static_cast<TfmDirSel&>(form).CancelBitBtn->click(); });
        f.w->Dirs().m801Click();
        QCOMPARE(Probe(*f.w).lblDir1->Caption(), t1 + "/*.*");
        QVERIFY(f.Listed(1, "a.txt"));
        f.w->Dirs().m802Click(); // no step: cancelled as well
        QCOMPARE(Probe(*f.w).lblDir2->Caption(), usertext::NoDirs);
        QCOMPARE(Engine().Dir.DirLoaded[Pane::Two], Flag(0));
    }

    // Pane 2 first holds a good listing and is then listed again with a mask that matches nothing.
    // Its old rows must not stay, while pane 1 keeps its own.
    void aListingWithoutEntriesEmptiesOnlyItsPaneAndSwitchesItsCommandsOff() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        f.File("T1/a.txt");
        f.File("T2/a.txt");
        f.ListVia(1, t1);
        f.ListVia(2, t2);
        QVERIFY(f.On(Probe(*f.w).m809));
        f.ListVia(2, t2, "*.none");
        QCOMPARE(f.ui.MessageTexts().back(), std::string(kNoEntries));
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Stop);
        // -1 is the mark of an empty pane. Row relies on it, since its loop then finds nothing.
        QCOMPARE(Engine().Dir.LastDirRowIndex[Pane::Two], int64_t(-1));
        QCOMPARE(Engine().Dir.DirLoaded[Pane::Two], Flag(0));
        QCOMPARE(Probe(*f.w).lblDir2->Caption(), usertext::NoDirs);
        QVERIFY(f.Listed(1, "a.txt"));
        QCOMPARE(Probe(*f.w).lblDir1->Caption(), t1 + "/*.*");
        // The same vector as after listing pane 1 alone, so an emptied pane counts as one never
        // listed.
        QCOMPARE(DirCommands(*f.w), (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1}));
        // F9 and the compare button have nothing to compare
        Engine().DirsCompareCurrent = 0;
        // The flag was set to stale just before. If it still said the comparison was current, F9
        // would do nothing for that reason and the test would not show that the missing pane holds
        // it back.
        QTest::keyClick(Probe(*f.w).lstMsgD, Qt::Key_F9);
        f.w->Tool9Click();
        QVERIFY(f.DirMessages().empty());
    }

    // Two of three sub-folders refuse to be read. The listing must go on with the third and report
    // the two in a single box that gives the count and the first folder.
    void foldersThatCannotBeReadAreNamedInOneBoxAfterTheListing() {
        DirFixture f;
        f.Start();
        const std::string t = f.Dir("T");
        f.File("T/a/x");
        f.File("T/b/y");
        f.File("T/c/z");
        // Opens the path down to T/c to other users. A temporary folder is normally private to its
        // owner, so after the change of user below even T could not be reached.
        for (const std::string& d : {f.dir.path().toStdString(), t, f.Path("T/c")})
            QCOMPARE(::chmod(d.c_str(), 0755), 0);
        // 0311 takes the read bit from the owner and from others but leaves the execute bit. The
        // folder can be passed through, but its entries cannot be listed, whichever user runs the
        // test.
        for (const char* d : {"T/a", "T/b"})
            QCOMPARE(::chmod(f.Path(d).c_str(), 0311), 0);
        // an ordinary user's rights, which hold for root too, for the time of the listing
        const bool root = ::geteuid() == 0;
        // Root passes permission checks regardless of the mode bits, so the folders would be read
        // after all. Changing just the effective user lets the test change back afterwards.
        if (root) QCOMPARE(::seteuid(65534), 0);
        {
            // The guard gives the rights back when the block ends, also on an early return. It has
            // to happen before the modes are restored below, because the other user does not own
            // these folders.
            const auto back = qScopeGuard([root] {
                if (root) QCOMPARE(::seteuid(0), 0);
            });
            f.ListPath(1, t);
        }
        // Makes the folders readable again, or the temporary tree could not be cleared away by an
        // ordinary user.
        for (const char* d : {"T/a", "T/b"})
            QCOMPARE(::chmod(f.Path(d).c_str(), 0755), 0);
        const std::vector<std::string> texts = f.ui.MessageTexts();
        // The number is that of the unreadable folders, here a and b, and the path named is the
        // first of them.
        QCOMPARE(std::count(texts.begin(), texts.end(),
                            "2 Verzeichnisse konnten nicht gelesen werden: " + t + "/a/"),
                 1);
        QCOMPARE(texts.size(), size_t(1));
        // z lies in T/c, behind the two folders that failed, so its row shows that the walk went
        // on.
        QVERIFY(f.Listed(1, "z"));
        QVERIFY(!f.Listed(1, "x"));
    }

    // Both trees hold the same two names and the panes differ only in the flag, so a listing that
    // took the other pane's flag would show or hide the wrong .hidden.
    void eachPaneListsWithItsOwnFlags() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        f.File("T1/.hidden");
        f.File("T1/plain");
        f.File("T2/.hidden");
        f.File("T2/plain");
        Engine().Opt.IncludeHidden[Pane::One] = 0;
        Engine().Opt.IncludeHidden[Pane::Two] = 1;
        f.ListPath(1, t1);
        f.ListPath(2, t2);
        QVERIFY(!f.Listed(1, ".hidden"));
        QVERIFY(f.Listed(2, ".hidden"));
        QVERIFY(f.Listed(1, "plain"));
        // a listing given a path compares nothing
        QVERIFY(f.DirMessages().empty());
    }

    // Each row gives two arguments and says which panes end up listed and whether a comparison
    // ran. A final slash is what makes an argument count as a directory.
    void theCommandLineListsAndComparesDirectoriesOnly_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("listed1");
        QTest::addColumn<bool>("listed2");
        QTest::addColumn<bool>("compared");
        QTest::newRow("two directories") << "T1/"
                                         << "T2/" << true << true << true;
        // "T1" is an existing folder but lacks the slash, so pane 1 stays empty while "T2/" is
        // still listed. With one pane listed there is nothing to compare.
        QTest::newRow("without final slash") << "T1"
                                             << "T2/" << false << true << false;
        // A file paired with a directory lists neither side, and the next row shows the same for
        // the reverse order.
        QTest::newRow("file and directory") << "file.txt"
                                            << "T2/" << false << false << false;
        QTest::newRow("directory and file") << "T1/"
                                            << "file.txt" << false << false << false;
    }
    void theCommandLineListsAndComparesDirectoriesOnly() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, listed1);
        QFETCH(bool, listed2);
        QFETCH(bool, compared);
        DirFixture f;
        f.Dir("T1");
        f.Dir("T2");
        f.File("T1/a");
        f.File("T2/b");
        f.Write("file.txt", kFileA);
        // The tree is complete before this call, because the arguments are worked through during
        // the start.
        f.Start({f.Path(first.toStdString()), f.Path(second.toStdString())});
        QCOMPARE(Engine().Dir.DirLoaded[Pane::One] == 1, listed1);
        QCOMPARE(Engine().Dir.DirLoaded[Pane::Two] == 1, listed2);
        QCOMPARE(!f.DirMessages().empty(), compared);
        // The request must be used up whether or not a comparison ran; left set, it could start
        // one at a later listing.
        QCOMPARE(Main().AutoCompareDirsRequest, Flag(0));
        if (compared) {
            QCOMPARE(f.DirMessages().front(), "Vergleiche " + f.Path("T1/") + " mit " + f.Path("T2/"));
            QCOMPARE(Probe(*f.w).pcMain->currentWidget(), Probe(*f.w).tsDir);
        }
    }

    // Goes through the refusals, a trash that fails, and a delete that works, all on the same
    // file, so each stage also shows that the one before left the file alone.
    void deleteAsksAndMovesTheFileToTheTrash() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        const std::string a = f.File("T1/a.txt");
        f.File("T1/b.txt");
        f.ListVia(1, t1);
        const std::string status = f.Status();
        // No and Cancel must both leave the file and the status line as they were. The row is
        // picked anew in each round because the key acts on the focused grid.
        for (Answer no : {Answer::No, Answer::Cancel}) {
            f.Pick(1, "a.txt");
            f.ui.Answers({no});
            QTest::keyClick(Probe(*f.w).grdDir1, Qt::Key_Delete);
            QVERIFY(DirFixture::Exists(a));
            QCOMPARE(f.Status(), status);
        }
        QCOMPARE(f.ui.MessageTexts().back(), "Datei löschen?\r\n" + a);
        QCOMPARE(f.ui.Records().back().buttons, kvui::Buttons::YesNoCancel);

        // Lets the scripted trash report a failure after the user agreed. The failure is told, and
        // both the file and its row remain.
        f.ui.trashResult = false;
        f.ui.Answers({Answer::Yes});
        f.w->Dirs().mp3Click();
        QCOMPARE(f.ui.MessageTexts().back(), std::string("Löschen konnte nicht durchgeführt werden"));
        QVERIFY(DirFixture::Exists(a));
        QVERIFY(f.Listed(1, "a.txt"));

        f.ui.trashResult = true;
        f.ui.Answers({Answer::Yes});
        f.w->Dirs().mp3Click();
        QVERIFY(!DirFixture::Exists(a));
        // The file has been moved, not erased: it appears in the trash below the data folder set
        // by the fixture's constructor.
        QVERIFY(DirFixture::Exists(f.Path("xdg/Trash/files/a.txt")));
        QVERIFY(!f.Listed(1, "a.txt"));
        QVERIFY(f.Listed(1, "b.txt"));
        // 0 means the comparison no longer matches the disk, which is what lets F9 compare again.
        QCOMPARE(Engine().DirsCompareCurrent, Flag(0));
        QCOMPARE(f.Status(), std::string("Bereit"));

        // the head and total rows are never deleted
        Probe(*f.w).grdDir1->SelectRow(1);
        // Row 1 is the head row. No answer is queued at this point, so the two checks that follow
        // show that the key asked nothing.
        QTest::keyClick(Probe(*f.w).grdDir1, Qt::Key_Delete);
        QCOMPARE(f.ui.PendingAnswers(), size_t(0));
        QVERIFY(!f.ui.AnyUnexpected());
    }

    // The answer travels through the table as an int and is cast back to Answer in the test.
    void moveAndCopyOntoAnExistingFile_data() {
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("answer");
        QTest::newRow("move yes") << true << int(Answer::Yes);
        QTest::newRow("move no") << true << int(Answer::No);
        QTest::newRow("copy yes") << false << int(Answer::Yes);
        QTest::newRow("copy cancel") << false << int(Answer::Cancel);
    }
    void moveAndCopyOntoAnExistingFile() {
        QFETCH(bool, move);
        QFETCH(int, answer);
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), out = f.Dir("out");
        const std::string src = f.File("T1/a.txt", "new");
        // Same name, other content: what the target holds afterwards tells whether it was
        // overwritten.
        const std::string dst = f.File("out/a.txt", "old");
        f.File("T1/stays.txt");
        f.ListVia(1, t1);
        f.Pick(1, "a.txt");
        // The dialog's step and the answer to the overwrite question are both queued in advance;
        // the command uses the first for the target and the second for the question that follows.
        f.Target(out);
        f.ui.Answers({Answer(answer)});
        move ? f.w->Dirs().mp1Click() : f.w->Dirs().mp2Click();
        QCOMPARE(f.ui.MessageTexts().back(), "Datei besteht schon. Überschreiben?\n\r" + dst);
        // Move with Yes leaves "new" in the target and takes away source and row. Copy with Yes
        // also leaves "new" but keeps the source. With No or Cancel the target stays "old" and the
        // comparison flag stays at 1, since nothing on disk changed.
        const bool yes = Answer(answer) == Answer::Yes;
        QCOMPARE(DirFixture::Read(dst), std::string(yes ? "new" : "old"));
        QCOMPARE(DirFixture::Exists(src), !(yes && move));
        QCOMPARE(f.Listed(1, "a.txt"), !(yes && move));
        QCOMPARE(f.Status(), std::string("Bereit"));
        QCOMPARE(Engine().DirsCompareCurrent, Flag(yes ? 0 : 1));
    }

    // Source and target are the same file here, once by the same path and once through a symbolic
    // link. Treating that as an ordinary overwrite could destroy the file's only copy.
    void moveOrCopyOntoItselfFailsBeforeAnyQuestion() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        const std::string a = f.File("T1/a.txt", "keep");
        // The link's path differs from T1 as text but leads to the same folder, so comparing the
        // two paths as strings would not notice it.
        QVERIFY(::symlink(t1.c_str(), f.Path("link").c_str()) == 0);
        f.ListVia(1, t1);
        for (bool move : {true, false}) {
            for (const std::string& target : {t1, f.Path("link")}) {
                f.Pick(1, "a.txt");
                f.Target(target);
                move ? f.w->Dirs().mp1Click() : f.w->Dirs().mp2Click();
                // The last box is the failure itself and not the overwrite question, although a
                // file of that name exists in the target.
                QCOMPARE(f.ui.MessageTexts().back(),
                         std::string(move ? "Versetzung konnte nicht durchgeführt werden"
                                          : "Kopieren konnte nicht durchgeführt werden"));
                QCOMPARE(DirFixture::Read(a), std::string("keep"));
            }
        }
        QCOMPARE(f.ui.PendingAnswers(), size_t(0));
    }

    // Covers two failures that come after the user has agreed to overwrite: a target that is a
    // folder, and a source that cannot be copied.
    void aTargetThatCannotBeReplacedOrACopyThatFailsKeepsEverything() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), out = f.Dir("out");
        f.File("T1/a.txt", "new");
        f.Dir("out/a.txt"); // a folder of that name
        // Opening a FIFO for reading normally blocks until someone writes to it, so a copy that
        // opened this one would hang the test.
        QVERIFY(::mkfifo(f.Path("T1/pipe").c_str(), 0644) == 0);
        const std::string oldPipe = f.File("out/pipe", "old");
        f.ListVia(1, t1);

        f.Pick(1, "a.txt");
        f.Target(out);
        f.ui.Answers({Answer::Yes});
        f.w->Dirs().mp1Click();
        QCOMPARE(f.ui.MessageTexts().back(),
                 std::string("Datei ist aktiv oder geschützt und kann nicht ersetzt werden"));
        QVERIFY(DirFixture::Exists(f.Path("T1/a.txt")));
        QCOMPARE(f.Status(), std::string("Bereit"));

        // a FIFO is never opened: the copy fails at once and the old target stays
        f.Pick(1, "pipe");
        f.Target(out);
        f.ui.Answers({Answer::Yes});
        f.w->Dirs().mp2Click();
        QCOMPARE(f.ui.MessageTexts().back(), std::string("Kopieren konnte nicht durchgeführt werden"));
        QCOMPARE(DirFixture::Read(oldPipe), std::string("old"));
        // Neither attempt changed anything on disk, so the comparison still counts as current.
        QCOMPARE(Engine().DirsCompareCurrent, Flag(1));
    }

    // Copies a file into the other listed folder and compares again. A copy stamped with the
    // current time would be reported as a difference at once.
    void aCopyKeepsTimeAndModeSoTheNextComparisonIsClean() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        // A time other than the default of File and far from the present, so the copy can match it
        // only if the time was carried over.
        const std::string a = f.File("T1/a.txt", "abc", 1500000001);
        ::chmod(a.c_str(), 0444);
        f.File("T1/b.txt");
        f.File("T2/b.txt");
        f.ListVia(1, t1);
        f.ListVia(2, t2);
        f.Pick(1, "a.txt");
        f.Target(t2);
        f.w->Dirs().mp2Click();
        // The target is the folder pane 2 lists, so the pane was listed again without being asked.
        QVERIFY(f.Listed(2, "a.txt"));
        QCOMPARE(Engine().DirsCompareCurrent, Flag(0));
        // The key goes to the window itself here; other tests send it to a grid or to the message
        // list.
        QTest::keyClick(f.w.get(), Qt::Key_F9);
        QCOMPARE(f.DirMessages(),
                 (std::vector<std::string>{"Vergleiche " + t1 + "/ mit " + t2 + "/", usertext::NoDifferences}));
        QCOMPARE(Engine().DirsCompareCurrent, Flag(1));
    }

    // Which panes a file operation lists again: each pane holds a file "late" written after its
    // listing, which only a new listing shows.
    void theRelistingMatrix_data() {
        // relist1 and relist2 say whether each pane should show its late file afterwards. A
        // delete, move or rename renews pane 1, where the file was; a copy renews just the panes
        // that list its target.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("pane1");
        QTest::addColumn<QString>("pane2"); // "" or "-": pane 2 listed, then emptied
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("relist1");
        QTest::addColumn<bool>("relist2");
        QTest::newRow("delete, unrelated") << "delete"
                                           << "A"
                                           << "B"
                                           << "" << true << false;
        // The deleted file lies in A and pane 2 lists A/in. One path lying inside the other is
        // enough for the second pane to be listed again.
        QTest::newRow("delete, overlapping") << "delete"
                                             << "A"
                                             << "A/in"
                                             << "" << true << true;
        QTest::newRow("move, unrelated") << "move"
                                         << "A"
                                         << "B"
                                         << "C" << true << false;
        // The target B/deep is below the listed folder B, not equal to it, and pane 2 is still
        // renewed.
        QTest::newRow("move into the other") << "move"
                                             << "A"
                                             << "B"
                                             << "B/deep" << true << true;
        // A copy leaves the source folder as it was and C is shown nowhere, so neither pane is
        // listed again.
        QTest::newRow("copy outside both") << "copy"
                                           << "A"
                                           << "B"
                                           << "C" << false << false;
        QTest::newRow("copy into the other") << "copy"
                                             << "A"
                                             << "B"
                                             << "B" << false << true;
        QTest::newRow("copy into its own") << "copy"
                                           << "A"
                                           << "B"
                                           << "A/in" << true << false;
        // Pane 2 still remembers B although it shows nothing. Going by the remembered path alone
        // would bring back a listing the user no longer has.
        QTest::newRow("copy, emptied pane's old path") << "copy"
                                                       << "A"
                                                       << ""
                                                       << "B" << false << false;
        QTest::newRow("move, closed pane's old path") << "move"
                                                      << "A"
                                                      << "-"
                                                      << "B" << true << false;
        // The overlap the other way round: pane 2 lists the parent of the folder in which the file
        // is renamed.
        QTest::newRow("rename, overlapping") << "rename"
                                             << "A/in"
                                             << "A"
                                             << "" << true << true;
    }
    // pane2 "" is emptied by a listing that found nothing, "-" by closing both panes and listing pane
    // 1 again; either keeps its old path "B"
    void theRelistingMatrix() {
        QFETCH(QString, op);
        QFETCH(QString, pane1);
        QFETCH(QString, pane2);
        QFETCH(QString, target);
        QFETCH(bool, relist1);
        QFETCH(bool, relist2);
        DirFixture f;
        f.Start();
        // The folders exist for all rows of the table, including those an operation does not
        // touch, so the rows differ in paths alone.
        for (const char* d : {"A/in", "B/deep", "C"})
            f.Dir(d);
        const std::string d1 = f.Path(pane1.toStdString());
        f.File(pane1.toStdString() + "/f.txt");
        f.File("B/b.txt");
        f.File("A/a.txt");
        f.File("A/in/i.txt");
        // Without sub-folders each pane shows just its own folder. Whether the panes overlap then
        // follows from their paths and not from rows they have in common.
        Engine().Opt.IncludeSubfolders[Pane::One] = Engine().Opt.IncludeSubfolders[Pane::Two] = 0;
        f.ListPath(1, d1);
        const bool gone = pane2.isEmpty() || pane2 == "-";
        // For an emptied pane the path is B in both variants, the same folder the operation later
        // uses as its target.
        const std::string d2 = f.Path(gone ? "B" : pane2.toStdString());
        f.ListPath(2, d2);
        if (pane2.isEmpty()) {
            // pane 2 emptied by a listing that found nothing keeps its old path
            Engine().Opt.DirMask[Pane::Two] = "*.none";
            f.ListPath(2, d2);
            Engine().Opt.DirMask[Pane::Two] = "*.*";
            QCOMPARE(Engine().Dir.DirLoaded[Pane::Two], Flag(0));
        } else if (pane2 == "-") {
            // Closing empties both panes, so pane 1 has to be listed once more before there is a
            // file to work on.
            f.w->Dirs().CloseDirectories();
            f.ListPath(1, d1);
        }
        // Written after the last listing, so the name can be in the grid only if the operation
        // listed that folder again.
        f.File(pane1.toStdString() + "/late1");
        f.File((gone ? std::string("B") : pane2.toStdString()) + "/late2");
        f.Pick(1, "f.txt");
        if (op == "delete") {
            f.ui.Answers({Answer::Yes});
            f.w->Dirs().mp3Click();
        } else if (op == "rename") {
            f.w->Dirs().mp4Click();
            // Column 3 holds the name. The edit starts only because mp4Click has just armed the
            // rename.
            QVERIFY(Probe(*f.w).grdDir1->StartEdit(3, Probe(*f.w).grdDir1->State().CurrentDataRow()));
            Probe(*f.w).grdDir1->Editor()->setText(QStringLiteral("g.txt"));
            Probe(*f.w).grdDir1->CommitEdit();
        } else {
            f.Target(f.Path(target.toStdString()));
            op == "move" ? f.w->Dirs().mp1Click() : f.w->Dirs().mp2Click();
        }
        // All the operations make the comparison stale, also the copy to C that renews no pane.
        QCOMPARE(Engine().DirsCompareCurrent, Flag(0));
        QCOMPARE(f.Listed(1, "late1"), relist1);
        QCOMPARE(f.Listed(2, "late2"), relist2);
        // A pane that was empty before the operation must not count as loaded afterwards.
        if (gone) QCOMPARE(Engine().Dir.DirLoaded[Pane::Two], Flag(0));
        QVERIFY(!f.ui.AnyUnexpected());
    }

    // A pane not listed again stays where the user left it, also with coupled scrolling; a pane listed
    // again shows no marks of the comparison whose rows it no longer has.
    void afterAFileOperationTheOtherPaneStaysAndTheRelistedOneLosesItsMarks() {
        DirFixture f;
        f.Start();
        // 150 rows are meant to be more than a pane shows at once, so the scroll position can be
        // checked. Every third file, from f000.txt on, has five bytes in B against one in A and is
        // therefore marked.
        for (int i = 0; i < 150; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%03d.txt", i);
            f.File(std::string("A/") + name);
            f.File(std::string("B/") + name, i % 3 == 0 ? "other" : "x");
        }
        f.Dir("C");
        Engine().Opt.Autoscroll = 1;
        f.ListVia(1, f.Path("A"));
        f.ListVia(2, f.Path("B"));
        QCOMPARE(Engine().DirsCompareCurrent, Flag(1));
        // 3 is divisible by 3, so f003.txt differs in size and carries a mark after the
        // comparison.
        const int64_t marked = f.Row(1, "f003.txt");
        QVERIFY(Probe(*f.w).grdDir1->State().RowStyle(marked) != nullptr);
        Probe(*f.w).grdDir2->SelectRow(f.Row(2, "f040.txt"));
        {
            // Uncouples the panes for the length of this block, so that moving pane 2 does not
            // drag pane 1 along.
            const AutoscrollOff still;
            Probe(*f.w).grdDir2->SetTopRow(30);
        }
        struct Case {
            const char* what;
            bool move;
            bool relist1;
        };
        // The order matters. The copy comes first because it expects pane 1's marks to be there
        // still; the move lists pane 1 again and takes them away.
        const Case cases[] = {{"copy outside both listings", false, false},
                              {"move out of pane 1", true, true}};
        for (const Case& c : cases) {
            f.Pick(1, c.move ? "f060.txt" : "f061.txt");
            // Noted after the pick and before the operation, so a later difference can come only
            // from the operation.
            const int64_t top1 = Probe(*f.w).grdDir1->State().TopRow();
            const int64_t current1 = Probe(*f.w).grdDir1->State().CurrentDataRow();
            const int64_t top2 = Probe(*f.w).grdDir2->State().TopRow(); // the pick scrolled both
            f.Target(f.Path("C"));
            c.move ? f.w->Dirs().mp1Click() : f.w->Dirs().mp2Click();
            QVERIFY2(Probe(*f.w).grdDir2->State().TopRow() == top2, c.what);
            QVERIFY2(Probe(*f.w).grdDir2->State().CurrentDataRow() == f.Row(2, "f040.txt"), c.what);
            // Pane 2 keeps its rows in both cases, and with them the marks of the last comparison.
            QVERIFY2(Probe(*f.w).grdDir2->State().RowStyle(f.Row(2, "f003.txt")) != nullptr, c.what);
            if (!c.relist1) {
                QVERIFY2(Probe(*f.w).grdDir1->State().TopRow() == top1, c.what);
                QVERIFY2(Probe(*f.w).grdDir1->State().CurrentDataRow() == current1, c.what);
                QVERIFY2(Probe(*f.w).grdDir1->State().RowStyle(marked) != nullptr, c.what);
            } else {
                QVERIFY2(!f.Listed(1, "f060.txt"), c.what);
                // Checks all rows, since after the move the rows below f060.txt have moved up by
                // one and an old mark would sit on the wrong file.
                for (int64_t r = 1; r <= Probe(*f.w).grdDir1->State().Rows(); ++r)
                    QVERIFY2(Probe(*f.w).grdDir1->State().RowStyle(r) == nullptr, c.what);
            }
            // The status line tells the user that the marks are out of date and that F9 renews
            // them.
            QVERIFY2(f.Status() == "Bereit - mit F9 den Vergleich aktualisieren", f.Status().c_str());
        }
        QVERIFY(DirFixture::Exists(f.Path("C/f060.txt")) && DirFixture::Exists(f.Path("C/f061.txt")));
        QVERIFY(!f.ui.AnyUnexpected());
    }

    // The target dialog worked as the user does: into a folder, then a single click on a sub-folder.
    void aMoveGoesToTheHighlightedFolderAndItsListingIsRenewed() {
        DirFixture f;
        f.Start();
        f.File("A/f.txt");
        f.File("data/T2/t.txt");
        Engine().Opt.IncludeSubfolders[Pane::One] = Engine().Opt.IncludeSubfolders[Pane::Two] = 0;
        f.ListPath(1, f.Path("A"));
        f.ListPath(2, f.Path("data/T2"));
        f.Pick(1, "f.txt");
        const std::string root = f.Path("");
        f.ui.NextModal([&](kvui::FormBase& form) {
            auto& tgt = static_cast<TfmTgtDir&>(form);
            QVERIFY(tgt.dirLB->SetDirectory(f.Path("data")));
            // The dialog is shown and its list laid out now because the click needs real item
            // positions; before that, the rectangles would not be dependable.
            tgt.show();
            tgt.dirLB->doItemsLayout();
            for (int i = 0; i < tgt.dirLB->count(); ++i) {
                QListWidgetItem* item = tgt.dirLB->item(i);
                // Finds the entry by its path and not by its position, as the list also holds
                // other entries.
                if (kvdirs::DirectoryList::PathOf(item) != f.Path("data/T2")) continue;
                // visualItemRect is given in the coordinates of the viewport, so the click goes to
                // the viewport. A single click highlights the folder without entering it.
                QTest::mouseClick(tgt.dirLB->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  tgt.dirLB->visualItemRect(item).center());
            }
            tgt.cmdOK->click();
        });
        f.w->Dirs().mp1Click();
        QVERIFY(DirFixture::Exists(f.Path("data/T2/f.txt")));
        // The open folder was data and the highlighted one data/T2. The highlighted one counts as
        // the target.
        QVERIFY(!DirFixture::Exists(f.Path("data/f.txt")));
        QVERIFY(!f.Listed(1, "f.txt"));
        // Pane 2 lists the highlighted folder, so it shows the new file without a further command.
        QVERIFY(f.Listed(2, "f.txt"));
        QVERIFY(!f.ui.AnyUnexpected());
    }

    // "failure" tells whether a box appears. An unchanged name is neither a rename nor a failure,
    // so both flags are false there.
    void renameTakesTheEditedNameOrShowsTheOldOneAgain_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("failure");
        QTest::newRow("new name") << "neu.txt" << true << false;
        QTest::newRow("existing name") << "b.txt" << false << true;
        QTest::newRow("with a slash") << "a/b" << false << true;
        QTest::newRow("dot dot") << ".." << false << true;
        QTest::newRow("dot") << "." << false << true;
        QTest::newRow("empty") << "" << false << true;
        QTest::newRow("unchanged") << "a.txt" << false << false;
    }
    void renameTakesTheEditedNameOrShowsTheOldOneAgain() {
        QFETCH(QString, typed);
        QFETCH(bool, renamed);
        QFETCH(bool, failure);
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        const std::string a = f.File("T1/a.txt", "A");
        f.File("T1/b.txt", "B");
        f.ListVia(1, t1);
        f.Pick(1, "a.txt");
        f.w->Dirs().mp4Click();
        // The menu command only arms the rename; the edit itself starts with StartEdit on the name
        // column.
        QCOMPARE(Main().RenameMode, Flag(1));
        kvgrid::GridView* g = Probe(*f.w).grdDir1;
        const int64_t row = g->State().CurrentDataRow();
        QVERIFY(g->StartEdit(3, row));
        g->Editor()->setText(typed);
        // QLineEdit sends textEdited for typing but not for setText, so the test sends it by hand.
        // The engine's row then follows the text, as the next check shows.
        emit g->Editor()->textEdited(typed);
        QCOMPARE(QString::fromStdString(std::string(Engine().Dir.DirData.Name(Pane::One, row - 1))), typed);
        QTest::keyClick(g->Editor(), Qt::Key_Return);
        QVERIFY(!g->IsEditing());
        QCOMPARE(Main().RenameMode, Flag(0));
        QCOMPARE(DirFixture::Exists(a), !renamed);
        // With "b.txt" typed, a plain rename would replace the other file without a word. Its
        // content shows that this did not happen.
        QCOMPARE(DirFixture::Read(f.Path("T1/b.txt")), std::string("B"));
        if (renamed) QCOMPARE(DirFixture::Read(f.Path("T1/neu.txt")), std::string("A"));
        // After a refusal the listing shows the old name again, although the row held the typed
        // text during the edit.
        QCOMPARE(f.Listed(1, "a.txt"), !renamed);
        QCOMPARE(f.ui.MessageTexts().empty(), !failure);
        if (failure)
            QCOMPARE(f.ui.MessageTexts().back(), std::string("Umbenennung konnte nicht durchgeführt werden"));
        // Only a rename that took place changes the folder, so the flag goes to 0 for "neu.txt"
        // and stays at 1 in the other rows.
        QCOMPARE(Engine().DirsCompareCurrent, Flag(renamed ? 0 : 1));
    }

    void renameIsOnlyArmedAndEndsWithEscOrAnotherRow() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        const std::string a = f.File("T1/a.txt");
        f.File("T1/b.txt");
        f.ListVia(1, t1);
        kvgrid::GridView* g = Probe(*f.w).grdDir1;
        f.Pick(1, "a.txt");
        const int64_t row = g->State().CurrentDataRow();
        QVERIFY(!g->StartEdit(3, row)); // no edit before the rename is armed

        // Delete while editing edits the name and deletes no file; Esc gives the old name back
        f.w->Dirs().mp4Click();
        QVERIFY(g->StartEdit(3, row));
        g->Editor()->setCursorPosition(0);
        // With the cursor at the start, the key takes the "a" off and leaves ".txt". The page's
        // own Delete command must not see the key while the editor is open.
        QTest::keyClick(g->Editor(), Qt::Key_Delete);
        QCOMPARE(std::string(Engine().Dir.DirData.Name(Pane::One, row - 1)), std::string(".txt"));
        QTest::keyClick(g->Editor(), Qt::Key_Escape);
        QCOMPARE(std::string(Engine().Dir.DirData.Name(Pane::One, row - 1)), std::string("a.txt"));
        QCOMPARE(Main().RenameMode, Flag(0));
        QVERIFY(DirFixture::Exists(a));
        QCOMPARE(f.ui.Records().size(), size_t(1)); // the listing's dialog only

        f.w->Dirs().mp4Click();
        // Moving to another row disarms the rename, so it cannot later catch a file the user did
        // not choose it for.
        g->SelectRow(f.Row(1, "b.txt"));
        QCOMPARE(Main().RenameMode, Flag(0));
        QVERIFY(!g->StartEdit(3, g->State().CurrentDataRow()));
    }

    void aNameThatIsNoUtf8IsKeptUnlessChangedAndThenRefused_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("left as shown") << false;
        QTest::newRow("changed") << true;
    }
    void aNameThatIsNoUtf8IsKeptUnlessChangedAndThenRefused() {
        QFETCH(bool, edited);
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        const std::string raw = "caf\xE9.txt"; // Latin-1, no valid UTF-8
        // Written with its raw bytes. A way through QString would replace the byte that is no
        // UTF-8 and create another name.
        std::ofstream(t1 + "/" + raw, std::ios::binary) << "A";
        // the temporary folder cannot remove a name that is no valid text
        const auto removeRaw = qScopeGuard([&] { ::unlink((t1 + "/" + raw).c_str()); });
        f.ListVia(1, t1);
        f.Pick(1, raw);
        f.w->Dirs().mp4Click();
        kvgrid::GridView* g = Probe(*f.w).grdDir1;
        const int64_t row = g->State().CurrentDataRow();
        QVERIFY(g->StartEdit(3, row));
        if (edited) {
            // The editor's text is the decoded form, in which the bad byte has become the
            // replacement character. Adding an "x" makes it a real edit of that form.
            const QString typed = g->Editor()->text() + QStringLiteral("x");
            g->Editor()->setText(typed);
            emit g->Editor()->textEdited(typed);
        }
        QTest::keyClick(g->Editor(), Qt::Key_Return);
        QVERIFY(!g->IsEditing());
        QCOMPARE(Main().RenameMode, Flag(0));
        QCOMPARE(DirFixture::Read(t1 + "/" + raw), std::string("A"));
        // EF BF BD is the replacement character in UTF-8. Neither the decoded name nor the edited
        // one may appear on disk, as that would mean the original byte was lost.
        for (const char* decoded : {"caf\xEF\xBF\xBD.txt", "caf\xEF\xBF\xBD.txtx"})
            QVERIFY2(!DirFixture::Exists(t1 + "/" + decoded), decoded);
        // The row keeps the raw bytes after the edit, so later commands still find the file.
        QCOMPARE(std::string(Engine().Dir.DirData.Name(Pane::One, row - 1)), raw);
        if (edited)
            QCOMPARE(f.ui.MessageTexts(),
                     std::vector<std::string>{"Umbenennung konnte nicht durchgeführt werden"});
        else
            QVERIFY(f.ui.MessageTexts().empty());
    }

    void aRenameArmedInOnePaneIsNoRenameInTheOther() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        const std::string a1 = f.File("T1/a.txt", "1"), a2 = f.File("T2/a.txt", "2");
        f.ListVia(1, t1);
        f.ListVia(2, t2);
        // Picks a row in pane 2 first and then one in pane 1, so both grids have a current file
        // while pane 1 has the focus.
        f.Pick(2, "a.txt");
        f.Pick(1, "a.txt");
        f.w->Dirs().mp4Click();
        QCOMPARE(Main().RenameMode, Flag(1));
        kvgrid::GridView* g2 = Probe(*f.w).grdDir2;
        const int64_t row2 = g2->State().CurrentDataRow();
        // Tried directly on the other grid. If the edit did start, the block below carries it
        // through to Return, and the check on started follows after that.
        const bool started = g2->StartEdit(3, row2);
        if (started) {
            g2->Editor()->setText(QStringLiteral("neu.txt"));
            emit g2->Editor()->textEdited(QStringLiteral("neu.txt"));
            QTest::keyClick(g2->Editor(), Qt::Key_Return);
        }
        QVERIFY(!started);
        // The attempt in the other pane also ends the rename armed in pane 1.
        QCOMPARE(Main().RenameMode, Flag(0));
        QCOMPARE(DirFixture::Read(a1), std::string("1"));
        QCOMPARE(DirFixture::Read(a2), std::string("2"));
        QVERIFY(!DirFixture::Exists(f.Path("T1/neu.txt")) && !DirFixture::Exists(f.Path("T2/neu.txt")));
        // the rename armed on pane 1 is gone too
        QVERIFY(!Probe(*f.w).grdDir1->StartEdit(3, Probe(*f.w).grdDir1->State().CurrentDataRow()));
    }

    void thePopupActsOnTheGridAndRowItWasOpenedOn() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        f.File("T1/a.txt");
        f.File("T2/sub/b.txt");
        f.ListVia(1, t1);
        f.ListVia(2, t2);
        // Reads the five entries in a fixed order, the submenu mp0 first. They go on or off
        // together, so the results are compared with an all-true or an all-false vector.
        auto items = [&] {
            std::vector<bool> on;
            for (const QAction* a : {Probe(*f.w).mp0->menuAction(), Probe(*f.w).mp1, Probe(*f.w).mp2,
                                     Probe(*f.w).mp3, Probe(*f.w).mp4})
                on.push_back(a->isEnabled());
            return on;
        };
        const std::vector<bool> all(5, true), none(5, false);
        // nothing focused
        Probe(*f.w).lstMsgD->setFocus();
        f.w->Dirs().mnuPopupPopup();
        QCOMPARE(items(), none);
        // a right click on grid 2 while grid 1 has the focus: grid 2 and the row pointed at
        f.Pick(1, "a.txt");
        kvgrid::GridView* g2 = Probe(*f.w).grdDir2;
        struct Case {
            std::string name; // the row's name; "" for the total row
            bool on;
        };
        // A file row switches the entries on; the head of a sub-folder and the head of the listing
        // are found by name too but are no files, so the entries stay off.
        for (const Case& c : {Case{"b.txt", true}, Case{"/sub", false}, Case{t2 + "/", false}}) {
            const int64_t row = f.Row(2, c.name);
            QVERIFY(row > 0);
            // Scrolls to the top so that the cell has a place on the screen; the point of the
            // click is taken from its rectangle.
            g2->SetTopRow(1);
            f.w->Dirs().DirPopupRequested(g2, g2->CellRect(3, row).center());
            // The right click brings focus and current row along with it. The entries then act on
            // grid 2 although grid 1 had the focus before.
            QCOMPARE(f.w->focusWidget(), static_cast<QWidget*>(g2));
            QCOMPARE(g2->State().CurrentDataRow(), row);
            QCOMPARE(items(), c.on ? all : none);
            Probe(*f.w).mnuPopup->hide();
        }
        // The last entry counted from 0, plus 1, is the grid row of the total.
        const int64_t total = Engine().Dir.LastDirRowIndex[Pane::Two] + 1;
        f.w->Dirs().DirPopupRequested(g2, g2->CellRect(3, total).center());
        QCOMPARE(items(), none);
        Probe(*f.w).mnuPopup->hide();
        QCOMPARE(g2->State().CurrentDataRow(), total);
    }

    void theToolbarActsOnThePageShown() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        f.File("T1/a.txt");
        using R = kvui::ScriptedUserInteraction::Record;
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir);
        f.ui.NextModal([&](kvui::FormBase& form) {
            auto& sel = static_cast<TfmDirSel&>(form);
            QVERIFY(sel.DirectoryListBox->SetDirectory(t1));
            sel.OkBitBtn->click();
        });
        // On the directory page the button opens the folder selection. At the end of the test the
        // same button opens a file dialog, because the file page is in front.
        f.w->Tool1Click();
        QCOMPARE(f.ui.Records().back().text, std::string("fmDirSel"));
        QVERIFY(f.Listed(1, "a.txt"));
        f.w->Tool2Click(); // cancelled: no step
        QCOMPARE(f.ui.Records().back().text, std::string("fmDirSel"));
        QCOMPARE(Engine().DirPageActive, Flag(1));
        f.w->Tool11Click();
        QCOMPARE(Engine().Dir.DirLoaded[Pane::One], Flag(0));
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsFile);
        f.w->Tool1Click();
        QCOMPARE(f.ui.Records().back().kind, R::OpenDialog);
    }

    // Saves the message list through the menu and compares it byte for byte with the report a
    // batch run writes for the same two folders.
    void savingTheDifferencesWritesTheBatchReport() {
        DirFixture f;
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        f.File("T1/a.txt");
        f.File("T2/b.txt");
        f.File("T1/sub/c");
        const std::string batch = f.Path("batch.txt");
        // The folders go in as arguments with final slashes, so they are listed and compared
        // during the start and there are differences to save.
        f.Start({t1 + "/", t2 + "/"});
        QVERIFY(f.On(Probe(*f.w).m808));
        // The answer gives the name without an extension; the report is then found under the same
        // name with ".txt".
        f.ui.NextFile(f.Path("Directory-Discrepancies"), 3);
        f.w->Dirs().m808Click();
        QCOMPARE(f.ui.Records().back().text, std::string("Directory-Discrepancies.txt"));
        QCOMPARE(f.ui.Records().back().typeIndex, 1);
        const std::string written = f.Path("Directory-Discrepancies.txt");
        QVERIFY(TFunctionBox::RunBatch(t1 + "/", t2 + "/", batch));
        QCOMPARE(DirFixture::Read(written), DirFixture::Read(batch));

        // a declined overwrite leaves the file and the status line at ready
        f.Write("Directory-Discrepancies.txt", "kept");
        // The file now exists, so saving asks first. The answer No must leave the content as it
        // is.
        f.ui.NextFile(written, 1);
        f.ui.Answers({Answer::No});
        f.w->Dirs().m808Click();
        QCOMPARE(f.ui.MessageTexts().back(), "Datei besteht schon. Überschreiben?\n\r" + written);
        QCOMPARE(DirFixture::Read(written), std::string("kept"));
        QCOMPARE(f.Status(), std::string("Bereit"));
    }

    void f9ComparesOnlyAStaleComparisonOfTwoListedPanes() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        f.File("T1/a.txt");
        f.File("T1/x.txt");
        f.File("T2/a.txt");
        // at start: nothing stale, nothing listed
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir);
        QTest::keyClick(f.w.get(), Qt::Key_F9);
        QVERIFY(f.DirMessages().empty());
        // one pane listed and a stale flag: still nothing to compare
        f.ListVia(1, t1);
        Engine().DirsCompareCurrent = 0;
        QTest::keyClick(Probe(*f.w).grdDir1, Qt::Key_F9);
        QTest::keyClick(Probe(*f.w).lstMsgD, Qt::Key_F9);
        QVERIFY(f.DirMessages().empty());
        f.ListVia(2, t2);
        const std::vector<std::string> before = f.DirMessages();
        // The heading and one line for x.txt, which exists in T1 only.
        QCOMPARE(before.size(), size_t(2));
        // after a delete the comparison is stale until F9
        f.Pick(1, "x.txt");
        f.ui.Answers({Answer::Yes});
        f.w->Dirs().mp3Click();
        QCOMPARE(f.DirMessages(), before); // the marks stay until F9
        QTest::keyClick(Probe(*f.w).lstMsgD, Qt::Key_F9);
        // With x.txt gone the two folders agree, so the heading stays and the difference gives way
        // to the line that says there are none.
        QCOMPARE(f.DirMessages(), (std::vector<std::string>{before[0], usertext::NoDifferences}));
        // a current comparison is not repeated
        Probe(*f.w).lstMsgD->Model().Clear();
        // The list was emptied by hand just before. A repeated comparison would have filled it
        // again.
        QTest::keyClick(Probe(*f.w).grdDir1, Qt::Key_F9);
        QVERIFY(f.DirMessages().empty());
    }

    // A listing lets pending events run while it walks, so a click can reach the page in the
    // middle of it. The commands called here must neither change a pane nor open a dialog.
    void commandsReachingAWalkDoNothing() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1"), t2 = f.Dir("T2");
        for (int i = 0; i < 5; ++i)
            f.File("T1/d" + std::to_string(i) + "/f");
        f.File("T2/a");
        f.ListVia(2, t2);
        f.Pick(2, "a");
        bool ran = false;
        // a timer that fires while the walk lets pending messages run
        QTimer::singleShot(0, f.w.get(), [&] {
            // Proves later that the timer did fire. The check on DirListingRuns then confirms that
            // it fired during the walk and not after it.
            ran = true;
            QVERIFY(DirPage::DirListingRuns());
            f.w->Dirs().CloseDirectories();
            f.w->Dirs().m802Click();
            f.w->Dirs().mp3Click();
            f.w->Dirs().mp1Click();
            f.w->Dirs().mp4Click();
            f.w->Tool9Click();
            f.w->Dirs().m808Click();
            f.w->Dirs().smp2Click();
            // A second listing is started from within the first one. Pane 2 must keep its row "a"
            // and its caption.
            f.ListPath(2, t1);
        });
        f.ListPath(1, t1);
        QVERIFY(ran);
        QVERIFY(!DirPage::DirListingRuns());
        QVERIFY(f.Listed(1, "f"));
        QVERIFY(f.Listed(2, "a"));
        QCOMPARE(Probe(*f.w).lblDir2->Caption(), t2 + "/*.*");
        QCOMPARE(Main().RenameMode, Flag(0));
        // The one record is the selection dialog of ListVia at the beginning, so none of the
        // commands sent during the walk asked or opened anything.
        QVERIFY(f.ui.Records().size() == 1 &&
                f.ui.Records()[0].kind == kvui::ScriptedUserInteraction::Record::Modal);
    }

    // On the name column, actions 0 to 3 load, edit, open and ask, while 4 and 5 do nothing. On
    // the size column, a folder head, the listing's head and the total row, nothing happens for
    // actions 0 to 4.
    void doubleClickActsByFileAction_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("row");    // "file", "size", "dir", "head", "total"
        QTest::addColumn<QString>("expect"); // "load", "editor", "open", "ask", ""
        for (int a = 0; a <= 5; ++a) {
            const char* what[] = {"load", "editor", "open", "ask", "", ""};
            QTest::addRow("action %d on the name", a) << a << "file" << what[a];
        }
        for (int a = 0; a <= 4; ++a)
            for (const char* r : {"size", "dir", "head", "total"})
                QTest::addRow("action %d on %s", a, r) << a << r << "";
    }
    void doubleClickActsByFileAction() {
        QFETCH(int, action);
        QFETCH(QString, row);
        QFETCH(QString, expect);
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        // The file lies one folder below the listed one, so its full path has to be put together
        // from its folder head and its name.
        const std::string deep = f.Put("T1/sub/deep.txt", kFileA);
        f.ListVia(1, t1);
        Engine().Opt.FileAction = static_cast<int16_t>(action);
        const int64_t fileRow = f.Row(1, "deep.txt");
        // "size" uses the file's row with another column. The head is always grid row 1, and the
        // total is the last entry, counted from 1.
        const int64_t r = row == "file" || row == "size" ? fileRow
                          : row == "dir"                 ? f.Row(1, "/sub")
                          : row == "head"                ? 1
                                                         : Engine().Dir.LastDirRowIndex[Pane::One] + 1;
        // Needed for action 3, which asks before loading. The other actions leave the answer
        // unused.
        f.ui.Answers({Answer::Yes});
        Probe(*f.w).grdDir1->onDblClickCell(row == "size" ? 2 : 3, r);
        using R = kvui::ScriptedUserInteraction::Record;
        const std::vector<R>& rec = f.ui.Records();
        if (expect == "load" || expect == "ask") {
            QCOMPARE(Probe(*f.w).lblFile1->Caption(), deep);
            QCOMPARE(Engine().FileLoaded[Pane::One], Flag(1));
            if (expect == "ask") {
                QCOMPARE(rec.back().text, std::string("deep.txt : Laden für Vergleich?"));
                QCOMPARE(rec.back().buttons, kvui::Buttons::YesNo);
            }
        } else if (expect == "editor") {
            QCOMPARE(rec.back().kind, R::Editor);
            QCOMPARE(rec.back().text, deep);
        } else if (expect == "open") {
            QCOMPARE(rec.back().kind, R::OpenTarget);
            QCOMPARE(rec.back().text, deep); // from its own folder, not the listed one
        } else {
            QCOMPARE(rec.back().kind, R::Modal); // only the listing's dialog
            QCOMPARE(Engine().FileLoaded[Pane::One], Flag(0));
        }
    }

    // Runs the three entries of the popup's submenu on one file, then removes the file behind the
    // listing's back and tries to open it again.
    void thePopupOpensTheFileAndAVanishedOneIsTold() {
        DirFixture f;
        f.Start();
        const std::string t2 = f.Dir("T2");
        const std::string b = f.Write("T2/b.txt", kFileB);
        f.ListVia(2, t2);
        using R = kvui::ScriptedUserInteraction::Record;
        f.Pick(2, "b.txt");
        f.w->Dirs().smp2Click();
        QCOMPARE(f.ui.Records().back().kind, R::Editor);
        f.w->Dirs().smp3Click();
        QCOMPARE(f.ui.Records().back().kind, R::OpenTarget);
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir);
        f.Pick(2, "b.txt");
        f.w->Dirs().smp1Click();
        QCOMPARE(Probe(*f.w).lblFile2->Caption(), b);
        // the desktop is not asked about a file that is gone
        ::unlink(b.c_str());
        // Loading the file can bring the file page to the front. The directory page is shown again
        // so that the grid can take the focus.
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir);
        f.Pick(2, "b.txt");
        const size_t before = f.ui.Records().size();
        f.w->Dirs().smp3Click();
        // Exactly one more record, and it is the message box, so no request to open the file was
        // recorded.
        QCOMPARE(f.ui.Records().size(), before + 1);
        QCOMPARE(f.ui.MessageTexts().back(),
                 std::string("Gewählte Datei konnte nicht mit ihrer Mutter-Applikation geöffnet werden"));
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Exclamation);
    }

    void aNameWithShellCharactersReachesTheEditorAsOneArgument() {
        DirFixture f;
        f.Start();
        const std::string t1 = f.Dir("T1");
        // Holds a space, a semicolon and a command substitution. A shell given this name unquoted
        // would split it and run the touch.
        const std::string name = "a b;$(touch X).txt";
        const std::string file = f.Write("T1/" + name, "x");
        f.ListVia(1, t1);
        f.Pick(1, name);
        f.w->Dirs().smp2Click();
        QCOMPARE(f.ui.Records().back().text, file);
        // the real launcher with a stub editor that writes down what it got
        const std::string stub = f.Write("stub.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out\"\n");
        ::chmod(stub.c_str(), 0755);
        // Names the stub as the editor for the real launcher. The stub writes the number of its
        // arguments and the first one to its own path plus ".out".
        qputenv("KV_EDITOR", QByteArray::fromStdString(stub));
        QVERIFY(kvui::QtUserInteraction().StartEditor(f.ui.Records().back().text));
        // The editor runs as a process of its own, so the result may come a little after
        // StartEditor has returned.
        QTRY_VERIFY_WITH_TIMEOUT(DirFixture::Exists(stub + ".out"), 5000);
        // The shell creates the output file before printf fills it, so the content is waited for
        // as well. "1|" at the front shows that the name arrived as a single argument.
        QTRY_COMPARE_WITH_TIMEOUT(DirFixture::Read(stub + ".out"), "1|" + file, 5000);
        // Takes the setting back so that later tests in the same process do not start the stub.
        qunsetenv("KV_EDITOR");
        // The touch would have left an X either beside the file or in the working folder, so both
        // places are checked.
        QVERIFY(!DirFixture::Exists(f.Path("T1/X")));
        QVERIFY(!DirFixture::Exists("X"));
    }

    void editingTheLoadedFileFollowsFileAction() {
        DirFixture f;
        const std::string a = f.Put("sub dir/a.txt", kFileA);
        f.Start({a});
        using R = kvui::ScriptedUserInteraction::Record;
        // Only action 2 hands the file to the desktop; 0, 1, 3 and 4 open the editor. The path
        // with a space must arrive unchanged in both cases.
        for (int action : {0, 1, 3, 4, 2}) {
            Engine().Opt.FileAction = static_cast<int16_t>(action);
            f.w->Dirs().m301Click();
            QCOMPARE(f.ui.Records().back().kind, action == 2 ? R::OpenTarget : R::Editor);
            QCOMPARE(f.ui.Records().back().text, a);
        }
        const size_t before = f.ui.Records().size();
        f.w->Dirs().m302Click(); // pane 2 holds no file
        QCOMPARE(f.ui.Records().size(), before);
    }
};

// Supplies main() with an application object and runs the slots of the class. The moc file is
// included below because a class with Q_OBJECT that is declared in a source file needs its
// generated code in the same file.
QTEST_MAIN(tst_DirPage)
#include "support/WindowProbe.h"
#include "tst_DirPage.moc"
