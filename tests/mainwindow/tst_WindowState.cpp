// The window as a user meets it: where the grids stand after a load, a reset or a close, the cursor
// over boxes and dialogs while the window is busy, the grid headings while it is busy, and the names
// a screen reader gives the toolbar buttons.
#include <QAccessible>
#include <QScrollBar>
#include <QToolButton>

#include "WindowFixture.h"
#include "mainwindow/FilePage.h"
#include "platform/qt/FormBase.h"

namespace {

// Each slot builds its own WindowFixture, once per row where there is a table, so no window, file
// or setting carries over. The slots reach the widgets through Probe, act on them with keys,
// loads, closes or status changes, and then read grid state, the override cursor, grabbed pixels
// or accessible names. The cursor tests record its shape inside callbacks given to the scripted
// user interface f.ui, because what counts is the shape while a box is open, not after the call
// returns.
std::string Lines(int count, const std::string& text) {
    std::string out;
    // The 2 is for the line ending: 8 lines of "klein" reserve 8 * (5 + 2) = 56 bytes.
    out.reserve(static_cast<size_t>(count) * (text.size() + 2));
    for (int i = 0; i < count; ++i)
        out += text + "\r\n";
    return out;
}

// The override cursor's shape, -1 when there is none.
int CursorShape() {
    // Qt returns null when no override is set. -1 cannot be mistaken for a shape, since
    // ArrowCursor is 0.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : -1;
}

// Rows count from 1, so top is 1 at the start of a grid; a current of 0 means that no row is
// current.
struct Position {
    int64_t top, current;
    bool operator==(const Position&) const = default;
};

Position At(const kvgrid::GridView* g) {
    return {g->State().TopRow(), g->State().CurrentDataRow()};
}

// QCOMPARE finds this overload through the namespace of Position, so it has to stay beside the
// type. The caller frees the returned text.
char* toString(const Position& p) {
    return QTest::toString(QStringLiteral("top %1, current %2").arg(p.top).arg(p.current));
}

} // namespace

class TestWindowState : public QObject {
    Q_OBJECT
private slots:
    // top1 and current1 describe the first grid after the action. pane2Kept tells whether the
    // second grid must stand where it was or be back at {1, 0}.
    void gridsStartAtTheTop_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("top1");
        QTest::addColumn<qint64>("current1");
        QTest::addColumn<bool>("pane2Kept");
        QTest::newRow("a short file loaded into the scrolled pane")
            << "load" << qint64{1} << qint64{1} << true;
        QTest::newRow("both files closed") << "close" << qint64{1} << qint64{0} << false;
        // The second pane is not kept here: closing resets both, and the load that follows fills
        // the first one alone.
        QTest::newRow("closed, then a short file loaded") << "close+load" << qint64{1} << qint64{1} << false;
        QTest::newRow("an empty file loaded into the scrolled pane")
            << "empty" << qint64{1} << qint64{0} << true;
    }
    void gridsStartAtTheTop() {
        QFETCH(QString, action);
        QFETCH(qint64, top1);
        QFETCH(qint64, current1);
        QFETCH(bool, pane2Kept);
        WindowFixture f;
        f.Settings("[Settings]\r\nCompTrigger=1\r\n");
        const std::string big = f.Write("big.txt", Lines(200000, "x"));
        const std::string small = f.Write("small.txt", Lines(8, "klein"));
        const std::string empty = f.Write("empty.txt", "");
        f.Start({big, big});
        TfmTrelitm& w = *f.w;
        // Both grids are first moved to their last row; otherwise the checks below would also pass
        // for a grid that had never left the top. The bound of 199900 leaves room for the rows
        // visible above the last one.
        for (kvgrid::GridView* g : {Probe(w).grdFile1, Probe(w).grdFile2}) {
            g->setFocus();
            QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(g->State().CurrentDataRow(), int64_t{200000});
            QVERIFY(g->State().TopRow() > 199900);
        }
        // Taken before the action, as the reference for the rows that keep the second pane.
        const Position pane2 = At(Probe(w).grdFile2);
        // The action is matched by its start and its end, so "close+load" runs both steps, close
        // first, while "load" and "close" run one each and "empty" neither.
        if (action.startsWith(QLatin1String("close"))) QVERIFY(w.Files().CloseFiles(false));
        if (action.endsWith(QLatin1String("load")))
            w.Files().LoadFileIntoGrid(Probe(w).grdFile1, Probe(w).lblFile1, 1, small);
        if (action == QLatin1String("empty"))
            w.Files().LoadFileIntoGrid(Probe(w).grdFile1, Probe(w).lblFile1, 1, empty);

        QCOMPARE(At(Probe(w).grdFile1), (Position{top1, current1}));
        QCOMPARE(At(Probe(w).grdFile2), (pane2Kept ? pane2 : Position{1, 0}));
        // the highlight is on the current row, or on none
        const kvgrid::GridState& st = Probe(w).grdFile1->State();
        // One styled cell in all means that the highlight left on row 200000 is gone, not merely
        // joined by a new one on row 1.
        QCOMPARE(st.StyledCellCount(), size_t(current1 == 1 ? 1 : 0));
        if (current1 == 1) QVERIFY(st.CellStyle(3, 1) != nullptr);
    }

    void directoryGridsStartAtTheTopAfterAReset() {
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        // The scrolled state is written straight into the grid, so no directory has to be listed.
        for (kvgrid::GridView* g : {Probe(w).grdDir1, Probe(w).grdDir2}) {
            kvgrid::GridState& st = g->State();
            st.SetRows(200000);
            st.SetTopRow(199990);
            st.SetCurrentDataRow(200000);
            st.CellStyleRef(3, 200000).color = 0x00FF00;
            w.ResetGrid(g, GridKind::Dir);
            QCOMPARE(At(g), (Position{1, 0}));
            QCOMPARE(st.StyledCellCount(), size_t{0});
            // The scroll bar holds a value of its own and could lag behind the state; its 0
            // belongs to top row 1.
            QCOMPARE(g->verticalScrollBar()->value(), 0);
        }
    }

    void theNormalCursorShowsOverBoxesAndDialogsWhileBusy() {
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        std::vector<int> during;
        f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
            during.push_back(CursorShape());
        };
        w.ShowStatus(StatusState::Busy, StatusCode::ComparingFiles);
        QCOMPARE(CursorShape(), int{Qt::WaitCursor});
        w.ShowMessage("Meldung", MessageIcon::Exclamation);
        QCOMPARE(CursorShape(), int{Qt::WaitCursor}); // busy again after the box

        kvui::FormBase form(&w, "fmProbe");
        // The callback is queued before ShowModal, so that it is in place when the form opens.
        f.ui.NextModal([&](kvui::FormBase&) { during.push_back(CursorShape()); });
        form.ShowModal();
        QCOMPARE(CursorShape(), int{Qt::WaitCursor});
        w.ShowStatus(StatusState::Ready, StatusCode::Ready);
        QCOMPARE(CursorShape(), -1);
        // a box while the window is ready takes no cursor of its own
        w.ShowMessage("Meldung", MessageIcon::Exclamation);
        // In order: the box while busy, the form while busy, the box while ready. The first two
        // find an arrow laid over the wait cursor, the third finds no override at all.
        QCOMPARE(during, (std::vector<int>{Qt::ArrowCursor, Qt::ArrowCursor, -1}));
        QCOMPARE(CursorShape(), -1);
    }

    void aFailedSaveIsToldUnderTheNormalCursor() {
        WindowFixture f;
        // The file gets a folder of its own so that the whole folder can be removed. With just the
        // file gone, the save could create it anew and would not fail.
        QDir(f.dir.path()).mkdir(QStringLiteral("weg"));
        const std::string a = f.Write("weg/a.txt", "eins\r\n");
        f.Start({a});
        QVERIFY(QDir(f.dir.filePath(QStringLiteral("weg"))).removeRecursively());
        std::vector<int> during;
        f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
            during.push_back(CursorShape());
        };
        // saving the removed file anyway is asked for first
        f.ui.Answers({kvui::Answer::Yes});
        Probe(*f.w).m104->trigger();
        QCOMPARE(f.ui.MessageTexts(),
                 (std::vector<std::string>{mwtext::ChangedOnDisk, a + " ist zur Zeit nicht verfügbar"}));
        // The question comes before the window is busy, so there is no override; the error comes
        // during the save and needs the arrow. The check after it shows that the failed save
        // leaves no cursor behind.
        QCOMPARE(during, (std::vector<int>{-1, Qt::ArrowCursor}));
        QCOMPARE(CursorShape(), -1);
    }

    void headingsKeepTheirColoursWhileBusy() {
        WindowFixture f;
        f.Start({f.Write("a.txt", "eins\r\n")});
        TfmTrelitm& w = *f.w;
        for (kvgrid::GridView* g : {Probe(w).grdFile1, Probe(w).grdDir1}) {
            // The strip covers the heading alone, so data rows may look different while busy.
            const QRect heading(0, 0, g->viewport()->width(), g->State().headingHeight);
            const QImage ready = g->viewport()->grab(heading).toImage();
            w.ShowStatus(StatusState::Busy, StatusCode::ComparingFiles);
            // Without this the images could match merely because the grid had never been disabled.
            QVERIFY(!g->isEnabled());
            const QImage busy = g->viewport()->grab(heading).toImage();
            w.ShowStatus(StatusState::Ready, StatusCode::Ready);
            QVERIFY(ready == busy);
        }
    }

    void toolbarButtonsAreNamedByTheirHints() {
        WindowFixture f;
        f.Start();
        const QList<QToolButton*> buttons = Probe(*f.w).pnlTools->findChildren<QToolButton*>();
        // With no buttons found, the loop below would pass without checking anything.
        QVERIFY(!buttons.isEmpty());
        for (QToolButton* b : buttons) {
            // Qt keeps ownership of the interface, so it is not deleted here.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
            QVERIFY(a);
            // Two empty texts would compare equal, so an empty hint has to fail first, with the
            // name of its button.
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
            QCOMPARE(a->text(QAccessible::Name), b->toolTip());
        }
    }
};

// Widgets and cursors need the full application object, unlike a test without a GUI.
QTEST_MAIN(TestWindowState)
#include "support/WindowProbe.h"
#include "tst_WindowState.moc"
