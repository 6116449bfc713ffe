// The grid on the screen: which cells it asks for, the styles in force while it paints, and the
// in-place edit with its events.
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <set>

#include "platform/qt/GridView.h"

using namespace kvgrid;

namespace {

// Each test builds its own grid, fills it through two hooks and then drives it from outside. The
// hooks capture this, so a Fixture must stay where it was built; copied or moved, they would still
// write into the old object.
struct Fixture {
    GridView view;
    std::set<int64_t> rowsAsked;
    std::vector<std::string> events;

    explicit Fixture(int64_t rows) {
        GridState& st = view.State();
        // The widths add up to 400 of the 420 pixels of the view. Columns 1 and 2 are read-only,
        // so column 3 is where an edit can open.
        st.SetCols(3);
        st.Col(1).width = 50;
        st.Col(2).width = 50;
        st.Col(3).width = 300;
        st.Col(1).readOnly = st.Col(2).readOnly = true;
        st.SetRows(rows);
        // 164 pixels in all. The height decides how many rows fit, so changing it also moves the
        // limit of 12 rows in asksOnlyForVisibleRows.
        view.resize(420, 4 + 20 + 10 * 14);
        view.onCellLoaded = [this](int col, int64_t row, QString& v) {
            // A set keeps a row once however many of its columns are asked for, so its size counts
            // rows, not calls.
            rowsAsked.insert(row);
            // The text names its own cell as row:column, "2:3" for row 2 of column 3. The edit
            // tests read from it which cell the editor was opened on.
            v = QString::number(row) + QLatin1Char(':') + QString::number(col);
            return true;
        };
        // The settings above went straight into the state object; the view is told once, when all
        // of them are in place.
        view.StateChanged();
    }
    // Rendering into a pixmap runs the paint code at once, with no window shown and no event loop;
    // the picture itself is not needed.
    void Paint() { (void)view.grab(); }
    // Writes the edit hooks into events as short strings, so that one comparison checks their
    // kind, number and order. "edit" and "end" read the text back from the view inside the hook,
    // which also shows that the editor's text is still there when the end is reported. The bool
    // references are left alone, so nothing is cancelled.
    void Record() {
        view.onStartCellEdit = [this](int, int64_t row, bool&) {
            events.push_back("start " + std::to_string(row));
        };
        view.onCellEdit = [this](int, int64_t, bool) {
            events.push_back("edit " + view.EditValue().toStdString());
        };
        view.onUndoCellEdit = [this](int, int64_t, bool, bool&) { events.push_back("undo"); };
        view.onEndCellEdit = [this](int, int64_t, bool&) {
            events.push_back("end " + view.EditValue().toStdString());
        };
    }
};

} // namespace

// The tests come in two kinds: some call the view directly and grab its picture, the others send
// real key presses. The second kind first shows the view and waits until it is exposed. QVERIFY
// and QCOMPARE leave the test function on failure, so later steps can rely on the earlier ones.
class TestGridView : public QObject {
    Q_OBJECT
private slots:
    void asksOnlyForVisibleRows_data() {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("top");
        QTest::newRow("short grid") << qint64{100} << qint64{1};
        QTest::newRow("ten million, first page") << qint64{10'000'000} << qint64{1};
        QTest::newRow("ten million, last row on top") << qint64{10'000'000} << qint64{10'000'000};
    }
    void asksOnlyForVisibleRows() {
        QFETCH(qint64, rows);
        QFETCH(qint64, top);
        Fixture f(rows);
        f.view.SetTopRow(top);
        f.Paint();
        // Must come first: begin and rbegin below may not be dereferenced on an empty set.
        QVERIFY(!f.rowsAsked.empty());
        QCOMPARE(*f.rowsAsked.begin(), int64_t{top});
        // The set is sorted, so rbegin is the highest row asked for. From top to top + 11 there
        // are 12 rows; with the last of ten million rows on top, the limit is that row alone.
        QVERIFY(*f.rowsAsked.rbegin() <= std::min<int64_t>(rows, top + 11));
        QVERIFY(f.rowsAsked.size() <= 12);
    }

    void lastRowCanBeOnTop() {
        Fixture f(1000);
        f.view.SetTopRow(1000);
        QCOMPARE(f.view.State().TopRow(), int64_t{1000});
        // The scroll bar counts from 0 and the rows from 1, so row 1000 is value 999, and value 10
        // below is row 11.
        QCOMPARE(f.view.verticalScrollBar()->value(), 999);
        // the user scrolls back with the scroll bar, and the grid follows
        int64_t reportedOld = 0, reportedNew = 0;
        // Hooked up only after SetTopRow, so the values recorded here come from the scroll bar's
        // move.
        f.view.onTopLeftChanged = [&](int64_t o, int64_t n) {
            reportedOld = o;
            reportedNew = n;
        };
        f.view.verticalScrollBar()->setValue(10);
        QCOMPARE(f.view.State().TopRow(), int64_t{11});
        QCOMPARE(reportedOld, int64_t{1000});
        QCOMPARE(reportedNew, int64_t{11});
    }

    void styleSetWhileLoadingHoldsForItsRow() {
        // what the cell-loaded answer decides for the content column must colour that row's cell
        Fixture f(20);
        GridState& st = f.view.State();
        f.view.onCellLoaded = [&](int col, int64_t row, QString& v) {
            v = QStringLiteral("x");
            if (col == 1) {
                Style s;
                s.color = row % 2 == 0 ? 0x0000FF : 0x00FF00; // red on even rows, green on odd
                // The style is changed while column 1 is being loaded but belongs to column 3 of
                // the whole grid, not to one row. The colours come out right only if each row is
                // painted with the style its own loading left behind, before the next row
                // overwrites it.
                st.ColStyleRef(3) = s;
            }
            return true;
        };
        const QImage img = f.view.grab().toImage();
        // 100 pixels for columns 1 and 2, then 200 into the 300 of column 3. The picture includes
        // the frame while CellRect counts from inside it, so the frame width is added in both
        // directions.
        const int x = f.view.frameWidth() + st.rowBarWidth + 100 + 200;
        auto colourAt = [&](int64_t row) {
            const QRect r = f.view.CellRect(3, row);
            return img.pixelColor(x, f.view.frameWidth() + r.center().y());
        };
        QCOMPARE(colourAt(2), QColor(255, 0, 0));
        QCOMPARE(colourAt(3), QColor(0, 255, 0));
    }

    void editOpensOnlyInEditModeOnTheEditableColumn() {
        Fixture f(5);
        // Each call fails for one reason, and the reasons are removed one after the other: the
        // mode, the column, the row, then the hook's veto. The last call differs from the vetoed
        // one only in the hook, so its success shows that the veto alone had stopped it.
        QVERIFY(!f.view.StartEdit(3, 2)); // browse mode
        f.view.State().SetMode(GridMode::Edit);
        QVERIFY(!f.view.StartEdit(1, 2)); // read-only column
        QVERIFY(!f.view.StartEdit(3, 6)); // beyond the rows
        f.view.onStartCellEdit = [](int, int64_t, bool& cancel) { cancel = true; };
        QVERIFY(!f.view.StartEdit(3, 2));
        f.view.onStartCellEdit = nullptr;
        QVERIFY(f.view.StartEdit(3, 2));
        // With no hook supplying a separate edit text, the editor takes the text the cell was
        // loaded with.
        QCOMPARE(f.view.EditValue(), QStringLiteral("2:3"));
    }

    void editEvents_data() {
        QTest::addColumn<int>("finish");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Enter ends the edit")
            << int(Qt::Key_Return) << QStringList{"start 2", "edit 2:3a", "edit 2:3ab", "end 2:3ab"};
        QTest::newRow("Esc undoes it, no end")
            << int(Qt::Key_Escape) << QStringList{"start 2", "edit 2:3a", "edit 2:3ab", "undo"};
    }
    void editEvents() {
        QFETCH(int, finish);
        QFETCH(QStringList, expected);
        Fixture f(5);
        f.view.State().SetMode(GridMode::Edit);
        f.Record();
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QVERIFY(f.view.StartEdit(3, 2));
        // The edit opens with the cursor behind the text, so "2:3" grows to "2:3a" and "2:3ab",
        // with one event for each key.
        QTest::keyClicks(f.view.Editor(), QStringLiteral("ab"));
        QTest::keyClick(f.view.Editor(), static_cast<Qt::Key>(finish));
        QStringList got;
        for (const std::string& e : f.events)
            got << QString::fromStdString(e);
        QCOMPARE(got, expected);
        QVERIFY(!f.view.IsEditing());
    }

    void typedKeyStartsAnEditThatKeepsTheText() {
        Fixture f(5);
        f.view.State().SetMode(GridMode::Edit);
        f.view.State().SetCurrentDataRow(4);
        f.Record();
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.view.setFocus();
        QTest::keyClick(&f.view, Qt::Key_Z);
        QVERIFY(f.view.IsEditing());
        // The key that opens the edit is also typed into it, once and behind the existing text:
        // "4:3" becomes "4:3z". The start is reported before that first change.
        QCOMPARE(f.view.EditValue(), QStringLiteral("4:3z"));
        QCOMPARE(f.events, (std::vector<std::string>{"start 4", "edit 4:3z"}));
    }

    void editorStartsFromRawTextAndKeepsEveryCharacter() {
        Fixture f(3);
        f.view.State().SetMode(GridMode::Edit);
        // tabs, control characters and a very long line reach the editor and come back unchanged
        const QString raw =
            QStringLiteral("a\tb") + QChar(1) + QChar(27) + QChar(0x81) + QString(40000, QLatin1Char('x'));
        // This hook takes precedence over the loaded text, which would be "1:3" for this cell.
        f.view.onCellEditText = [&](int, int64_t) { return raw; };
        QVERIFY(f.view.StartEdit(3, 1));
        QCOMPARE(f.view.EditValue(), raw);
        // Moves the cursor to the end without selecting, so that the next key is appended and
        // replaces nothing.
        f.view.Editor()->end(false);
        QTest::keyClick(f.view.Editor(), Qt::Key_Y);
        QCOMPARE(f.view.EditValue(), raw + QLatin1Char('y'));
    }

    void keyOnTheGridEndsAnOpenEditFirst() {
        // a command started by a key must find the edit finished, not shift lines under it
        Fixture f(5);
        f.view.State().SetMode(GridMode::Edit);
        f.Record();
        f.view.onKeyDown = [&](QKeyEvent* k) {
            // The handler notes whether the edit is still open when the key reaches it. Other keys
            // are not logged and so cannot disturb the expected list.
            if (k->key() == Qt::Key_F9) f.events.push_back(f.view.IsEditing() ? "F9 while editing" : "F9");
        };
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QVERIFY(f.view.StartEdit(3, 3));
        // a capital letter is typed with Shift: the bare Shift press the editor passes on is no such key
        QTest::keyClick(f.view.Editor(), 'A', Qt::ShiftModifier);
        QVERIFY(f.view.IsEditing());
        QTest::keyClick(f.view.Editor(), Qt::Key_F9);
        QCOMPARE(f.events, (std::vector<std::string>{"start 3", "edit 3:3A", "end 3:3A", "F9"}));
    }

    void rowChangesReportOldAndNew() {
        Fixture f(30);
        std::vector<std::pair<int64_t, int64_t>> changes;
        f.view.onRowChanged = [&](int64_t o, int64_t n) { changes.emplace_back(o, n); };
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.view.setFocus();
        QTest::keyClick(&f.view, Qt::Key_Down);
        QTest::keyClick(&f.view, Qt::Key_End, Qt::ControlModifier);
        // 0 stands for no current row yet: the first Down goes from 0 to row 1, and Ctrl+End from
        // there to row 30.
        QCOMPARE(changes, (std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {1, 30}}));
        // the new current row was scrolled into view
        QVERIFY(f.view.State().TopRow() + f.view.WholeVisibleRows() > 30);
    }

    void aCellMadeCurrentEndsTheEditAndTheEditorSelectsWithinIt() {
        Fixture f(30);
        f.view.State().SetMode(GridMode::Edit);
        f.Record();
        std::vector<std::pair<int64_t, int64_t>> changes;
        f.view.onRowChanged = [&](int64_t o, int64_t n) { changes.emplace_back(o, n); };
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // Set on the state directly, this does not reach onRowChanged; the expected list holds
        // only the later move from 2 to 25.
        f.view.State().SetCurrentDataRow(2);
        QVERIFY(f.view.StartEdit(3, 2));
        f.view.SetCurrentCell(3, 25);
        QVERIFY(!f.view.IsEditing());
        QCOMPARE(changes, (std::vector<std::pair<int64_t, int64_t>>{{2, 25}}));
        QVERIFY(f.view.State().TopRow() + f.view.WholeVisibleRows() > 25);
        // the editor opens on the current cell with the characters selected; beyond its text it clamps
        f.view.SelectEditorText(2, 2);
        QVERIFY(f.view.IsEditing());
        QCOMPARE(f.view.EditRow(), int64_t{25});
        QCOMPARE(f.view.Editor()->selectedText(), QStringLiteral(":3"));
        f.view.SelectEditorText(3, 9);
        QCOMPARE(f.view.Editor()->selectedText(), QStringLiteral("3"));
        // While an edit is open the focus belongs to the editor, not to the grid around it.
        f.view.TakeFocus();
        QVERIFY(f.view.Editor()->hasFocus());
        // A single "start 25": the second SelectEditorText found the edit open and did not start
        // it again.
        QCOMPARE(f.events, (std::vector<std::string>{"start 2", "end 2:3", "start 25"}));
        // making the same cell current again keeps the edit
        f.view.SetCurrentCell(3, 25);
        QVERIFY(f.view.IsEditing());
    }

    void theEditorOpensOnAVeryLongCellWithTheHitSelectedAndInView() {
        Fixture f(3);
        f.view.State().SetMode(GridMode::Edit);
        QString line;
        for (int i = 0; i < 100000; ++i)
            line += QStringLiteral("ab und ");
        f.view.onCellEditText = [&line](int, int64_t) { return line; };
        f.view.State().Col(3).width = 1000; // wider than the grid: the editor ends at the grid's edge
        f.view.StateChanged();
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.view.SetCurrentCell(3, 2);
        // Each "ab und " has 7 characters, so the last one begins at 99,999 * 7 = 699,993 and its
        // "und" 3 further on.
        f.view.SelectEditorText(699996, 3);
        QVERIFY(f.view.IsEditing());
        QCOMPARE(f.view.Editor()->selectedText(), QStringLiteral("und"));
        QCOMPARE(f.view.EditValue(), line);
        const QRect cursor = f.view.Editor()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The cursor rectangle is relative to the editor, so it is moved by the editor's position
        // before being compared with the viewport.
        QVERIFY(f.view.viewport()->rect().contains(cursor.translated(f.view.Editor()->pos())));
        // typing replaces the hit; Esc ends the edit
        QTest::keyClicks(f.view.Editor(), QStringLiteral("x"));
        QCOMPARE(f.view.EditValue(), line.left(699996) + QStringLiteral("x "));
        QTest::keyClick(f.view.Editor(), Qt::Key_Escape);
        QVERIFY(!f.view.IsEditing());
    }

    void anEditFromBytesDecodesEveryCharacterOfTheLine() {
        Fixture f(3);
        f.view.State().SetMode(GridMode::Edit);
        // Windows-1252: 0x80 is the euro sign, 0x81 has no character and stays one, 0xE4 is ä
        std::string bytes = "a\tb\x80\x81\xE4\x1b";
        for (int i = 0; i < 100000; ++i)
            bytes += "ab und ";
        f.view.onCellEditBytes = [&bytes](int, int64_t row) {
            // Hands out a view into bytes, not a copy, so bytes must outlive the edit; the Return
            // at the end closes it in time.
            return row == 2 ? std::string_view(bytes) : "";
        };
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.view.SetCurrentCell(3, 2);
        f.view.SelectEditorText(2, 4);
        // One byte becomes one character, so positions are the same in both: 2 to 5 are b, the
        // euro sign, 0x81 and ä.
        QCOMPARE(f.view.Editor()->selectedText(), QStringLiteral("b\x20AC\x0081\x00E4"));
        // The first 7 bytes are spelled out as characters. The rest is plain ASCII, for which
        // Latin-1 gives the same result.
        QCOMPARE(f.view.EditValue(), QString::fromLatin1("a\tb") + QChar(0x20AC) + QChar(0x81) + QChar(0xE4) +
                                         QChar(0x1b) + QString::fromLatin1(bytes.substr(7)));
        QTest::keyClick(f.view.Editor(), Qt::Key_Return);
        QVERIFY(!f.view.IsEditing());
    }

    void aGridThatCannotEditSelectsNothing() {
        Fixture f(5);
        f.view.SetCurrentCell(3, 4);
        f.view.SelectEditorText(0, 2);
        // The grid is still in browse mode. The request to select is dropped without opening an
        // editor, and the current row stays where it was put.
        QVERIFY(!f.view.IsEditing());
        QCOMPARE(f.view.State().CurrentDataRow(), int64_t{4});
    }
};

// Creates the application object that widgets need before the test class exists. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestGridView)
#include "tst_GridView.moc"
