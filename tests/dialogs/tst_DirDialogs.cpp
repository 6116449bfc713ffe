// The directory selection and target directory dialogs on their own, worked through the scripted
// user-interaction service on the real forms.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/Dirdlg.h"
#include "dialogs/TgtDirDlg.h"
#include "engine/FuncBox.h"
#include "dialogs/MainWindowState.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

// Creates the directory with its missing parents and returns its full path. One that exists
// already is no error, so calls may share a parent, as "data/T2" and "data/T3" do.
std::string Make(const QTemporaryDir& t, const char* rel) {
    const QString p = t.filePath(QString::fromUtf8(rel));
    QDir().mkpath(p);
    return p.toStdString();
}

// The full paths in the order of the list, not the texts shown, so a test can check content and
// order in one comparison.
std::vector<std::string> Items(const kvdirs::DirectoryList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(kvdirs::DirectoryList::PathOf(list.item(i)));
    return out;
}

// Null when the list has no such entry.
QListWidgetItem* ItemOf(const kvdirs::DirectoryList& list, const std::string& path) {
    for (int i = 0; i < list.count(); ++i)
        if (kvdirs::DirectoryList::PathOf(list.item(i)) == path) return list.item(i);
    return nullptr;
}

// A click (or a double click) on the list's entry for path, as the user gives it.
void ClickEntry(kvdirs::DirectoryList& list, const std::string& path, bool twice) {
    QListWidgetItem* item = ItemOf(list, path);
    // Names the missing path in the report. It leaves this helper but not the calling test.
    QVERIFY2(item, path.c_str());
    // The list lays out its entries late, so the rectangle asked for below could be out of date
    // right after a change of directory.
    list.doItemsLayout();
    // The click goes to a point of the viewport, so the entry must be scrolled into view before
    // its position is taken.
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    // a double click is a click and then the second press that the system reports as double
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Takes the zero-width spaces out of a copy of the label's text, so that the path can be compared;
// the label keeps them.
QString Unwrapped(const QLabel* l) {
    return l->text().remove(QChar(0x200B));
}

} // namespace

// The tests share the engine's and the main window's state, which the dialogs read and write.
// Every test builds its own forms.
class tst_DirDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test. Without it a path or mask stored by one test would be
    // found by the next.
    void init() {
        ResetEngineState();
        ResetMainState();
        // Gives masks and flags their starting values, which tests such as the one on the captions
        // rely on ("*.*").
        TFunctionBox::SetDirCompareDefaults();
    }

    void paneTwoStartsFromPaneOnesChangedMaskAndOkStoresItForPaneTwo() {
        kvui::ScriptedUserInteraction ui;
        QTemporaryDir t;
        const std::string d1 = Make(t, "one"), d2 = Make(t, "two");
        TfmDirSel form(nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("Korvane DateienVergleich Version 4.1"));
        EngineState& e = Engine();
        e.DirDialogPane = 1;
        // Queued before ShowModal, which runs it in place of the user. The click on a button at
        // its end closes the dialog with a result.
        ui.NextModal([&](kvui::FormBase&) {
            QVERIFY(form.DirectoryListBox->SetDirectory(d1));
            form.edtMask->setText(QStringLiteral("*.txt"));
            form.chkHidden->setChecked(false);
            form.OkBitBtn->click();
        });
        QCOMPARE(form.ShowModal(), int(QDialog::Accepted));
        // The dialog writes to the pane set in DirDialogPane, here the first.
        QCOMPARE(e.DirPath[Pane::One], d1);
        QCOMPARE(e.Opt.DirMask[Pane::One], std::string("*.txt"));
        QCOMPARE(int(e.Opt.IncludeHidden[Pane::One]), 0);

        e.DirDialogPane = 2;
        e.Opt.IncludeSystem[Pane::Two] = 0; // pane 2's own flags are not what the dialog shows
        // The same form opened again for the second pane shows the mask and the unticked box just
        // stored for the first.
        ui.NextModal([&](kvui::FormBase&) {
            QCOMPARE(form.edtMask->text(), QStringLiteral("*.txt"));
            QVERIFY(!form.chkHidden->isChecked());
            // Still ticked although pane two's flag was set to 0 above, so the value comes from
            // pane one.
            QVERIFY(form.chkSysFiles->isChecked());
            QCOMPARE(form.lblShowDir->text().toStdString(), d1); // the directory last chosen here
            QVERIFY(form.DirectoryListBox->SetDirectory(d2));
            QCOMPARE(form.lblShowDir->text().toStdString(), d2);
            form.OkBitBtn->click();
        });
        QCOMPARE(form.ShowModal(), int(QDialog::Accepted));
        QCOMPARE(e.DirPath[Pane::Two], d2);
        QCOMPARE(e.Opt.DirMask[Pane::Two], std::string("*.txt"));
        QCOMPARE(int(e.Opt.IncludeHidden[Pane::Two]), 0);
        // OK has replaced the 0 set above with what the dialog showed.
        QCOMPARE(int(e.Opt.IncludeSystem[Pane::Two]), 1);
        // Storing for the second pane leaves the first pane's directory alone.
        QCOMPARE(e.DirPath[Pane::One], d1);
        // Nothing was asked of the service that the test had not prepared.
        QVERIFY(!ui.AnyUnexpected());
    }

    void aMaskThatIsNoUtf8SurvivesOkWhenLeftAsShown() {
        kvui::ScriptedUserInteraction ui;
        TfmDirSel form(nullptr);
        EngineState& e = Engine();
        e.DirDialogPane = 2;
        // The mask is set for pane one though the dialog works for pane two, because the dialog
        // starts from pane one's mask.
        e.Opt.DirMask[Pane::One] = "caf\xE9*.txt";
        ui.NextModal([&](kvui::FormBase&) {
            QVERIFY(form.DirectoryListBox->SetDirectory("/"));
            form.OkBitBtn->click();
        });
        QCOMPARE(form.ShowModal(), int(QDialog::Accepted));
        // The field can show the byte E9 just as a replacement character, yet an untouched field
        // stores the original bytes.
        QCOMPARE(e.Opt.DirMask[Pane::Two], std::string("caf\xE9*.txt"));
        // an edited field gives its text
        ui.NextModal([&](kvui::FormBase&) {
            form.edtMask->setText(form.edtMask->text() + QStringLiteral("x"));
            form.OkBitBtn->click();
        });
        QCOMPARE(form.ShowModal(), int(QDialog::Accepted));
        // EF BF BD is the replacement character in UTF-8. Once the text is edited, what the field
        // shows is stored and the original byte is gone.
        QCOMPARE(e.Opt.DirMask[Pane::Two], std::string("caf\xEF\xBF\xBD*.txtx"));
    }

    void cancelWritesNothing() {
        kvui::ScriptedUserInteraction ui;
        TfmDirSel sel(nullptr);
        TfmTgtDir tgt(nullptr);
        EngineState& e = Engine();
        e.DirDialogPane = 2;
        // A copy to compare with after both dialogs were cancelled.
        const Options before = e.Opt;
        // Mask, tick box and directory are all changed before the cancel, so a value written too
        // early would be noticed.
        ui.NextModal([&](kvui::FormBase&) {
            sel.edtMask->setText(QStringLiteral("x*"));
            sel.chkSubDir->setChecked(false);
            QVERIFY(sel.DirectoryListBox->SetDirectory("/"));
            sel.CancelBitBtn->click();
        });
        QCOMPARE(sel.ShowModal(), int(QDialog::Rejected));
        ui.NextModal([&](kvui::FormBase&) {
            QVERIFY(tgt.dirLB->SetDirectory("/"));
            tgt.cmdCancel->click();
        });
        QCOMPARE(tgt.ShowModal(), int(QDialog::Rejected));
        // The paths were empty after init and must still be.
        QVERIFY(e.DirPath[Pane::Two].empty());
        QVERIFY(e.TargetDir[Pane::Two].empty());
        QCOMPARE(e.Opt.DirMask[Pane::Two], before.DirMask[Pane::Two]);
        QCOMPARE(int(e.Opt.IncludeSubfolders[Pane::Two]), int(before.IncludeSubfolders[Pane::Two]));
    }

    void okTakesTheHighlightedDirectoryShownWithItsWholePath() {
        QTemporaryDir t;
        const std::string root = t.path().toStdString();
        Make(t, "data/T2");
        Make(t, "data/T3");
        EngineState& e = Engine();
        TfmTgtDir tgt(nullptr);
        e.DirDialogPane = 2;
        tgt.show();
        QVERIFY(tgt.dirLB->SetDirectory(root));
        // The double click enters "data"; the single click further down just highlights "T2"
        // inside it.
        ClickEntry(*tgt.dirLB, root + "/data", true);
        QCOMPARE(tgt.dirLB->Directory(), root + "/data");
        ClickEntry(*tgt.dirLB, root + "/data/T2", false);
        QVERIFY(tgt.TgtDirLabel->isVisible());
        QCOMPARE(Unwrapped(tgt.TgtDirLabel), QString::fromStdString(root + "/data/T2"));
        // The tool tip is compared as it is, since it carries the path without the zero-width
        // spaces of the label.
        QCOMPARE(tgt.TgtDirLabel->toolTip(), QString::fromStdString(root + "/data/T2"));
        tgt.cmdOK->click();
        QCOMPARE(e.TargetDir[Pane::Two], root + "/data/T2");
        // OK also closes the window when it was opened with show and not modally.
        QVERIFY(!tgt.isVisible());
        // opened again: the same folder chosen and shown
        e.DirDialogPane = 1;
        // The scripted service is needed from here on, because ShowModal asks it to run the
        // dialog; the part above used show.
        kvui::ScriptedUserInteraction ui;
        ui.NextModal([&](kvui::FormBase&) {
            QCOMPARE(Unwrapped(tgt.TgtDirLabel), QString::fromStdString(root + "/data/T2"));
            tgt.cmdOK->click();
        });
        QCOMPARE(tgt.ShowModal(), int(QDialog::Accepted));
        // The folder chosen for pane two was offered again and is now stored for pane one.
        QCOMPARE(e.TargetDir[Pane::One], root + "/data/T2");
        // an ancestor highlighted is the target too
        tgt.show();
        // The upper entries of the list are the ancestors of the directory, and one of them can be
        // chosen with a single click.
        ClickEntry(*tgt.dirLB, root, false);
        QCOMPARE(Unwrapped(tgt.TgtDirLabel), QString::fromStdString(root));
        tgt.cmdOK->click();
        QCOMPARE(e.TargetDir[Pane::One], root);
    }

    void theRootStaysARootAndALongPathIsKeptWhole() {
        kvui::ScriptedUserInteraction ui;
        QTemporaryDir t;
        std::string deep = t.path().toStdString();
        // Twelve nested names of more than 40 characters add over 500 characters to the temporary
        // path, so a shortened path would be noticed.
        for (int i = 0; i < 12; ++i)
            deep += "/ein-ziemlich-langer-Verzeichnisname-Nummer-" + std::to_string(i);
        QVERIFY(QDir().mkpath(QString::fromStdString(deep)));
        TfmTgtDir tgt(nullptr);
        EngineState& e = Engine();
        for (const std::string& dir : {std::string("/"), deep}) {
            e.DirDialogPane = 1;
            ui.NextModal([&](kvui::FormBase&) {
                // The long path is given with a slash at its end, which must not be stored. The
                // root is its own slash and must keep it.
                QVERIFY(tgt.dirLB->SetDirectory(dir + (dir == "/" ? "" : "/")));
                tgt.cmdOK->click();
            });
            QCOMPARE(tgt.ShowModal(), int(QDialog::Accepted));
            QCOMPARE(e.TargetDir[Pane::One], dir);
        }
    }

    void aWorkingDirectoryThatIsGoneStartsTheListsAtTheRoot() {
        const QString home = QDir::currentPath();
        {
            // The inner block ends the life of the temporary directory while the process still
            // stands in it.
            QTemporaryDir t;
            QVERIFY(QDir::setCurrent(t.path()));
        } // removed while it is the working directory
        // Both forms are built while the working directory does not exist, because that is when
        // their lists choose where to start.
        TfmTgtDir tgt(nullptr);
        TfmDirSel sel(nullptr);
        // Back to a real directory before the checks, since a failing one would leave the
        // following tests without a working directory.
        QVERIFY(QDir::setCurrent(home));
        QCOMPARE(tgt.dirLB->Directory(), std::string("/"));
        QCOMPARE(sel.DirectoryListBox->Directory(), std::string("/"));
    }

    void theDirectoryListShowsTheAncestorsThenTheSubDirectoriesInNameOrder() {
        QTemporaryDir t;
        const std::string root = t.path().toStdString();
        // The names tell the sort orders apart. By byte values "Beta" would come before "_under"
        // and "alpha"; the expected order ignores case and puts it last.
        Make(t, "d/Beta");
        Make(t, "d/alpha");
        Make(t, "d/.hidden");
        Make(t, "d/_under");
        // A plain file, which the list must leave out and SetDirectory must refuse.
        QFile f(t.filePath(QStringLiteral("d/afile")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        kvdirs::DirectoryList list;
        QVERIFY(list.SetDirectory(root + "/d"));
        // The chain from the root down to the directory itself, both included.
        std::vector<std::string> expected = kvdirs::Ancestors(root + "/d");
        QCOMPARE(expected.front(), std::string("/"));
        QCOMPARE(expected.back(), root + "/d");
        for (const char* s : {"/.hidden", "/_under", "/alpha", "/Beta"})
            expected.push_back(root + "/d" + s);
        QCOMPARE(Items(list), expected);
        // The entry of the directory itself is highlighted, not its first sub-directory.
        QCOMPARE(kvdirs::DirectoryList::PathOf(list.currentItem()), root + "/d");

        // Enter on a sub-directory enters it; double click on an ancestor goes up
        list.setCurrentRow(list.count() - 1);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.Directory(), root + "/d/Beta");
        // The chain for "Beta" ends with root, root/d and root/d/Beta. With n entries the last has
        // index n - 1, so root has n - 3.
        const int parent = static_cast<int>(kvdirs::Ancestors(root + "/d/Beta").size()) - 3;
        // The signal is sent directly, without a mouse, so the row does not have to be visible.
        emit list.itemDoubleClicked(list.item(parent));
        QCOMPARE(list.Directory(), root);
        // A file and a relative path are both refused with false.
        QVERIFY(!list.SetDirectory(root + "/d/afile"));
        QVERIFY(!list.SetDirectory("relative"));
    }

    void aVolumeThatCannotBeOpenedRevertsSilently() {
        kvui::ScriptedUserInteraction ui;
        QTemporaryDir t;
        const std::string vol = Make(t, "vol");
        TfmDirSel form(nullptr);
        // The third volume is a directory that was not created, so it cannot be opened.
        form.DriveComboBox->SetVolumes({"/", vol, t.filePath(QStringLiteral("gone")).toStdString()});
        QVERIFY(form.DirectoryListBox->SetDirectory(vol));
        // Choosing a directory moves the drive box to the volume that holds it.
        QCOMPARE(form.DriveComboBox->currentIndex(), 1);
        const std::string shown = form.DirectoryListBox->Directory();

        // Opening the drop-down stores the current index, 1, in the engine's state. The handlers
        // are called by hand here, as the box would do for a user.
        form.DriveComboBoxDropDown();
        QCOMPARE(Engine().DirSelDriveIndex, 1);
        form.DriveComboBox->setCurrentIndex(2);
        form.DriveComboBoxChange();
        // The box is back on the index stored before, and the list still shows the old directory.
        QCOMPARE(form.DriveComboBox->currentIndex(), 1);
        QCOMPARE(form.DirectoryListBox->Directory(), shown);

        // A volume that can be opened moves the list to its root.
        form.DriveComboBox->setCurrentIndex(0);
        form.DriveComboBoxChange();
        QCOMPARE(form.DirectoryListBox->Directory(), std::string("/"));
        // The failed change brought up no message.
        QVERIFY(ui.Records().empty());
    }

    void theVolumeShownIsTheOneHoldingTheDirectory() {
        const std::vector<std::string> roots{"/", "/mnt", "/mnt/usb", "/media"};
        QCOMPARE(kvdirs::VolumeOf(roots, "/"), 0);
        // "/", "/mnt" and "/mnt/usb" all hold this path; the longest one wins, which is index 2.
        QCOMPARE(kvdirs::VolumeOf(roots, "/mnt/usb/x"), 2);
        // Whole path components count. "/mnt/usbstick" begins with the letters of "/mnt/usb" but
        // lies beside it, so "/mnt" at index 1 holds it.
        QCOMPARE(kvdirs::VolumeOf(roots, "/mnt/usbstick"), 1);
        QCOMPARE(kvdirs::VolumeOf(roots, "/mediathek"), 0);
        // A volume's own root belongs to that volume.
        QCOMPARE(kvdirs::VolumeOf(roots, "/media"), 3);
        // The volumes of the running system, of which the test can expect just that "/" comes
        // first.
        const std::vector<std::string> mounted = kvdirs::MountedVolumes();
        QVERIFY(!mounted.empty());
        QCOMPARE(mounted.front(), std::string("/"));
    }

    void helpOpensContextSevenOrSaysItIsMissing() {
        kvui::ScriptedUserInteraction ui;
        QTemporaryDir t;
        TfmDirSel form(nullptr);
        // A path in the temporary directory where no file exists yet, so the first click has to
        // end in the message.
        Main().HelpFile = t.filePath(QStringLiteral("kv.html")).toStdString();
        form.HelpBitBtn->click();
        QCOMPARE(ui.MessageTexts(),
                 std::vector<std::string>{Main().HelpFile + " ist zur Zeit nicht verfügbar"});
        // An empty file is enough, since the button asks for a document that exists and not for
        // its content.
        QFile doc(QString::fromStdString(Main().HelpFile));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        // Drops the message of the first click, so that the count below is for the second click
        // alone.
        ui.Clear();
        form.HelpBitBtn->click();
        QCOMPARE(ui.Records().size(), size_t(1));
        QCOMPARE(ui.Records()[0].kind, kvui::ScriptedUserInteraction::Record::Help);
        // A help record keeps the context number in typeIndex.
        QCOMPARE(ui.Records()[0].typeIndex, 7);
    }

    void everyCaptionAsTheFormHasIt() {
        TfmDirSel s(nullptr);
        const std::vector<std::pair<QWidget*, const char*>> texts = {
            {s.lblSrchMask, "Such-Maske"},        {s.lblSrchCrit, "Such-Kriterien"},
            {s.chkSubDir, "Unterverzeichnissen"}, {s.chkReadOnly, "Schreibgeschützten Dateien"},
            {s.chkHidden, "Versteckten Dateien"}, {s.chkSysFiles, "System-Dateien"},
            {s.DrivesLabel, "Laufwerk"},          {s.DirectoriesLabel, "Verzeichnisse"},
            {s.Label1, "Anzeigen von:"},          {s.OkBitBtn, "&OK"},
            {s.CancelBitBtn, "&Abbruch"},         {s.HelpBitBtn, "&Hilfe"},
        };
        for (const auto& [w, text] : texts) {
            // Labels and buttons have no common base class with a text, so both casts are tried. A
            // widget that is neither gives an empty string and fails the comparison.
            const QString shown = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                  : qobject_cast<QAbstractButton*>(w)
                                      ? qobject_cast<QAbstractButton*>(w)->text()
                                      : QString();
            // The captions are UTF-8 in the source, as "Schreibgeschützten" shows.
            QCOMPARE(shown, QString::fromUtf8(text));
        }
        QCOMPARE(s.edtMask->text(), QStringLiteral("*.*"));
        QVERIFY(s.OkBitBtn->isDefault());
        // The form is not shown here, so isVisible would be false for any of its widgets.
        // isVisibleTo tells whether the label would appear together with the form.
        QVERIFY(!s.DirLabel->isVisibleTo(&s));
        TfmTgtDir g(nullptr);
        QCOMPARE(g.windowTitle(), QStringLiteral("Korvane DateienVergleich Version 4.1"));
        QCOMPARE(g.cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(g.cmdCancel->text(), QStringLiteral("&Abbruch"));
        QVERIFY(g.cmdOK->isDefault());
        // The target dialog does show its label, unlike the directory label of the other dialog.
        QVERIFY(g.TgtDirLabel->isVisibleTo(&g));
    }
};

// Supplies main with a QApplication, which the forms need before the first of them is built.
QTEST_MAIN(tst_DirDialogs)
#include "tst_DirDialogs.moc"
