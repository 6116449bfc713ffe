// The help: the document the build puts beside the program, and the two help commands of the menu
// "Hilfe", by menu and by key, with the document there and missing.
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include "WindowFixture.h"

namespace {

using Record = kvui::ScriptedUserInteraction::Record;

// What the document holds: the language, every id, the links of the contents, every link within it
// and each section's heading (by the section's id).
struct HelpDocument {
    // Empty means the document was read to its end without a parse error. After a failed open this
    // is the only field that is filled.
    QString error, lang, charset;
    // Document order with repeats kept: a set would hide an id used twice, which the test finds by
    // counting.
    QStringList ids;
    // Targets are stored without the leading "#", so they compare directly with ids.
    QSet<QString> contentsLinks, allLinks;
    // A section gets an entry only once text turns up inside its h2, so a section without a
    // heading is absent here.
    QMap<QString, QString> headings;
};

// Strict parsing: the document is written to be well-formed, so that any unclosed element or stray
// character shows here.
HelpDocument Parse(const QString& path) {
    HelpDocument d;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d.error = QStringLiteral("cannot read ") + path;
        return d;
    }
    QXmlStreamReader xml(&file);
    // Each start tag pushes one entry, an empty string where the element has no id, so that the
    // one pop per end tag keeps the two in step.
    QStringList open; // ids of the elements enclosing the current one
    QString section;  // the innermost section with an id
    bool inHeading = false;
    // atEnd() is also true once the reader has met an error, so a malformed document ends the loop
    // instead of spinning in it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString id = a.value(QStringLiteral("id")).toString();
            open.push_back(id);
            if (!id.isEmpty()) d.ids.push_back(id);
            if (xml.name() == QStringLiteral("html")) d.lang = a.value(QStringLiteral("lang")).toString();
            if (xml.name() == QStringLiteral("meta") && a.hasAttribute(QStringLiteral("charset")))
                d.charset = a.value(QStringLiteral("charset")).toString();
            if (xml.name() == QStringLiteral("section")) section = id;
            // An h2 outside a section with an id is passed over, since its text would have no key
            // to be filed under.
            if (xml.name() == QStringLiteral("h2") && !section.isEmpty()) inHeading = true;
            if (xml.name() == QStringLiteral("a")) {
                const QString href = a.value(QStringLiteral("href")).toString();
                // Links to other documents are ignored. "#13" is stored as "13".
                if (href.startsWith(u'#')) {
                    d.allLinks.insert(href.mid(1));
                    // The stack holds all enclosing elements, so a link counts as part of the
                    // contents at any depth below the element "inhalt".
                    if (open.contains(QStringLiteral("inhalt"))) d.contentsLinks.insert(href.mid(1));
                }
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QStringLiteral("h2")) inHeading = false;
            if (xml.name() == QStringLiteral("section")) section.clear();
            open.pop_back();
        } else if (xml.isCharacters() && inHeading) {
            // Appended, because the reader delivers a heading with inner markup in pieces: "A
            // <em>B</em>" arrives as "A " and "B" and ends up as "A B".
            d.headings[section] += xml.text().toString();
        }
    }
    if (xml.hasError()) d.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return d;
}

} // namespace

// Qt Test runs the private slots as tests and feeds helpCommands() one row at a time from the slot
// of the same name ending in _data.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void theBuiltDocumentHoldsEveryContextTheProgramOpens() {
        // The macro has to expand to a string literal, as QStringLiteral takes nothing else.
        const HelpDocument d = Parse(QStringLiteral(KV41_BUILT_HELP));
        // A failed check leaves the test at once, so an unreadable or malformed document is
        // reported as such and not as a missing id further down.
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.lang, QStringLiteral("de"));
        QCOMPARE(d.charset.toLower(), QStringLiteral("utf-8"));
        QVERIFY(d.ids.contains(QStringLiteral("inhalt")));
        QVERIFY(d.ids.contains(QStringLiteral("index")));
        // the preferences pages (4, 7, 13), the directory selection (7) and the help on help
        struct Context {
            int number;
            // Each of these has to occur somewhere in the heading; the rest of its wording is
            // free.
            QStringList headingHolds;
        };
        const Context contexts[] = {
            {4, {QStringLiteral("Dateien vergleichen")}},
            {7, {QStringLiteral("Verzeichnisse vergleichen")}},
            {13, {QStringLiteral("Einstellungen"), QStringLiteral("Farben")}},
            {TfmTrelitm::HelpOnHelpContext, {QStringLiteral("Hilfe")}},
        };
        // Context 13, for example, needs an element with the id "13", a link "#13" in the
        // contents, and a heading with both "Einstellungen" and "Farben".
        for (const Context& c : contexts) {
            const QString id = QString::number(c.number);
            QVERIFY2(d.ids.contains(id), qPrintable(id));
            QVERIFY2(d.contentsLinks.contains(id), qPrintable(id + " is not in the contents"));
            for (const QString& words : c.headingHolds)
                QVERIFY2(d.headings.value(id).contains(words), qPrintable(id + ": " + d.headings.value(id)));
        }
        for (const QString& id : d.ids)
            QVERIFY2(d.ids.count(id) == 1, qPrintable("id twice: " + id));
        // A bare "#" is stored as an empty string and fails here too, because empty ids are never
        // collected.
        for (const QString& link : d.allLinks)
            QVERIFY2(d.ids.contains(link), qPrintable("link to nowhere: #" + link));
        // every section is one click away from the top, for desktops that drop the anchor
        for (auto it = d.headings.cbegin(); it != d.headings.cend(); ++it)
            QVERIFY2(d.contentsLinks.contains(it.key()), qPrintable(it.key() + " is not in the contents"));
    }

    // Only m601 reports trouble: without the document or without a browser it shows a message,
    // where m602 stays silent. While the window is busy m601 does nothing, although the document
    // is there.
    void helpCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("documentThere");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("context"); // -1: no help opened
        QTest::addColumn<bool>("missingMessage");
        QTest::addColumn<bool>("browser"); // the desktop starts a browser
        // An int, because a streamed value must have the type its column was declared with.
        const int onHelp = TfmTrelitm::HelpOnHelpContext;
        QTest::newRow("m601 by menu") << "m601" << false << true << false << 0 << false << true;
        QTest::newRow("F1") << "m601" << true << true << false << 0 << false << true;
        QTest::newRow("m601, no document") << "m601" << false << false << false << -1 << true << true;
        QTest::newRow("F1, no document") << "m601" << true << false << false << -1 << true << true;
        QTest::newRow("m601 while busy") << "m601" << false << true << true << -1 << false << true;
        QTest::newRow("m602 by menu") << "m602" << false << true << false << onHelp << false << true;
        QTest::newRow("Shift+F1") << "m602" << true << true << false << onHelp << false << true;
        QTest::newRow("m602, no document: nothing said") << "m602" << false << false << false << -1 << false << true;
        QTest::newRow("Shift+F1, no document") << "m602" << true << false << false << -1 << false << true;
        QTest::newRow("F1, no browser") << "m601" << true << true << false << 0 << false << false;
        QTest::newRow("m602, no browser: nothing said") << "m602" << false << true << false << onHelp << false
                                                        << false;
    }
    void helpCommands() {
        QFETCH(QString, command);
        QFETCH(bool, byKey);
        QFETCH(bool, documentThere);
        QFETCH(bool, busy);
        QFETCH(int, context);
        QFETCH(bool, missingMessage);
        QFETCH(bool, browser);
        WindowFixture f;
        // The scripted answer to the request to open the help; false stands for a desktop that
        // starts no browser.
        f.ui.helpResult = browser;
        const std::string document = f.ProgramDir() + "kv.html";
        if (documentThere) f.Write("prog/kv.html", "<!DOCTYPE html><html lang=\"de\"></html>");
        f.Start();
        TfmTrelitm& w = *f.w;
        // Checked in the rows without a document as well: the path is set whether or not the file
        // exists.
        QCOMPARE(Main().HelpFile, document);
        QAction* item = command == QStringLiteral("m601") ? Probe(w).m601 : Probe(w).m602;
        QVERIFY(item->isEnabled());
        if (busy) w.ShowStatus(StatusState::Busy, StatusCode::Ready);
        if (byKey) {
            // Shortcuts are matched only in the active window, so the key has to wait for the
            // activation.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // from inside a grid: a menu shortcut holds in the whole window
            Probe(w).grdFile1->setFocus();
            QTest::keyClick(Probe(w).grdFile1, Qt::Key_F1,
                            command == QStringLiteral("m602") ? Qt::ShiftModifier : Qt::NoModifier);
        } else {
            item->trigger();
        }
        // The order matters. "F1, no browser" expects the help request with context 0 first and
        // then the message about the failed connection.
        std::vector<Record> expected;
        if (context >= 0)
            expected.push_back({Record::Help, document, kvui::Icon::None, kvui::Buttons::Ok, context});
        if (missingMessage)
            expected.push_back({Record::Message, document + " ist zur Zeit nicht verfügbar",
                                kvui::Icon::Exclamation, kvui::Buttons::Ok, 0});
        if (!browser && command == QStringLiteral("m601"))
            expected.push_back({Record::Message, "Verbindung zu " + document + " konnte nicht erstellt werden",
                                kvui::Icon::Exclamation, kvui::Buttons::Ok, 0});
        const std::vector<Record>& got = f.ui.Records();
        // Comparing the sizes first catches surplus records and keeps the index below within both
        // vectors.
        QCOMPARE(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].kind, expected[i].kind);
            QCOMPARE(got[i].text, expected[i].text);
            QCOMPARE(got[i].icon, expected[i].icon);
            // For a help request this field carries the context number; for messages it is left
            // out of the comparison.
            if (got[i].kind == Record::Help) QCOMPARE(got[i].typeIndex, expected[i].typeIndex);
        }
    }
};

QTEST_MAIN(TestHelp)
#include "support/WindowProbe.h"
#include "tst_Help.moc"
