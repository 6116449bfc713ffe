// The memory overview (its texts from the six counts, the form as the command fills it) and the
// about box with its mail link.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "../mainwindow/WindowFixture.h"
#include "dialogs/MemForm.h"
#include "dialogs/about.h"

namespace {

// Checks two dialogs through the main window's own commands, and the number formatting behind the
// first one. Each dialog test starts a window, queues a callback for the next modal form and only
// then triggers the command. The callback works inside the open form and has to end it, and what
// it leaves in local variables is compared once the command has returned. The fixture's records
// tell which form, message or link target came up.
constexpr uint64_t KB = 1024, GiB = uint64_t{1} << 30;

// Hands out the counts the test has set, so the expected texts do not depend on the machine's
// memory. Read never reports a failure.
struct FixedReader final : memstatus::MemoryReader {
    memstatus::MemoryCounts counts;
    bool Read(memstatus::MemoryCounts& c) override {
        c = counts;
        return true;
    }
};

using Texts = std::array<std::string, 3>;

// Sets only the physical pair and keeps the first three texts: total, available, share.
Texts Physical(uint64_t totalBytes, uint64_t availBytes) {
    memstatus::MemoryCounts c;
    c.totalPhys = totalBytes;
    c.availPhys = availBytes;
    const auto t = MemoryValueTexts(c);
    return {t[0], t[1], t[2]};
}

} // namespace

class TestSmallForms : public QObject {
    Q_OBJECT
private slots:
    void memoryTexts() {
        // The expected texts follow from whole-number steps: bytes are cut to KB, and the share is
        // available KB divided by (total KB / 100). For 2097151 KB that is 1048575 / 20971 = 50.
        // For 199 KB the divisor is 199 / 100 = 1, hence 199 %. Below 100 KB the divisor would be
        // 0, and the share shows as 0.
        const struct {
            uint64_t total, avail;
            Texts expected;
        } cases[] = {
            {1048576 * KB, 524288 * KB, {"1048576 KB", "524288 KB", "50  %"}},
            // the share against the total cut to whole hundreds of KB
            {2097151 * KB, 1048575 * KB, {"2097151 KB", "1048575 KB", "50  %"}},
            {199 * KB, 199 * KB, {"199 KB", "199 KB", "199  %"}},
            {99 * KB, 99 * KB, {"99 KB", "99 KB", "0  %"}},
            {0, 0, {"0 KB", "0 KB", "0  %"}},
            {1023, 1023, {"0 KB", "0 KB", "0  %"}},
            {2047, 1024, {"1 KB", "1 KB", "0  %"}},
            // counts beyond 32 bits
            {16 * GiB, 8 * GiB, {"16777216 KB", "8388608 KB", "50  %"}},
            {uint64_t{1} << 47, uint64_t{1} << 46, {"137438953472 KB", "68719476736 KB", "50  %"}},
        };
        for (const auto& c : cases)
            QCOMPARE(Physical(c.total, c.avail), c.expected);
    }

    void theCommandFillsTheTableInItsOrder() {
        WindowFixture f;
        f.Start();
        FixedReader reader;
        // Physical, page, virtual, each with the total first. The three totals differ, so mixed-up
        // groups would show in the texts although every share is 50 %.
        reader.counts = {16 * GiB, 8 * GiB, 18 * GiB, 9 * GiB, uint64_t{1} << 47, uint64_t{1} << 46};
        // Only the address is handed over, so the reader has to live until the command below has
        // returned.
        f.w->memoryReader = &reader;
        std::vector<std::string> shown, captions;
        f.ui.NextModal([&](kvui::FormBase& form) {
            auto& m = static_cast<TfmMemForm&>(form);
            for (QLabel* l : m.ValueLabels())
                shown.push_back(l->text().toStdString());
            for (QLabel* l : {m.lblTotPhy, m.lblAvailPhy, m.lblTotPage, m.lblAvailPage, m.lblTotVirtual,
                              m.lblAvailVirtual})
                captions.push_back(l->text().toStdString());
            m.btnOK->click();
        });
        Probe(*f.w).m604->trigger();
        QCOMPARE(f.ui.Records().back().text, std::string("fmMemForm"));
        QCOMPARE(shown,
                 (std::vector<std::string>{"16777216 KB", "8388608 KB", "50  %", "18874368 KB", "9437184 KB",
                                           "50  %", "137438953472 KB", "68719476736 KB", "50  %"}));
        QCOMPARE(captions, (std::vector<std::string>{
                               "Gesamt Speicher...................", "Verfügbarer Speicher..............",
                               "Gesamt Platten-Speicher...........", "Verfügbarer Platten Speicher......",
                               "Gesamt Virtueller Speicher........", "Verfügbarer Virtueller Speicher..."}));
        // Measured as a QString because the ü takes two bytes in UTF-8: std::string::size() would
        // give 35 for the captions that contain it.
        for (const std::string& c : captions)
            QCOMPARE(QString::fromStdString(c).size(), qsizetype{34});
        QVERIFY(!f.ui.AnyUnexpected());
    }

    void aboutBoxFromMenuAndToolbar() {
        WindowFixture f;
        f.Start();
        for (int i = 0; i < 2; ++i) {
            // Neither Accepted nor Rejected, so the check after the command also fails if the
            // callback never ran or a QCOMPARE returned from it early.
            int result = -1;
            f.ui.NextModal([&](kvui::FormBase& form) {
                auto& about = static_cast<TfmAbout&>(form);
                QCOMPARE(about.lblFullOrder->text(), QStringLiteral("Kontakt Info für Support"));
                QCOMPARE(about.lblOnline->text(), QStringLiteral("online:"));
                QCOMPARE(about.lblWebsite->text(), QString::fromUtf8(SupportAddress()));
                QCOMPARE(about.lblWebsite->cursor().shape(), Qt::PointingHandCursor);
                about.btnOK->click();
                result = about.result();
            });
            if (i == 0)
                Probe(*f.w).m603->trigger();
            else
                Probe(*f.w).ToolN1->click();
            QCOMPARE(f.ui.Records().back().text, std::string("fmAbout"));
            QCOMPARE(result, int(QDialog::Accepted));
        }
        // Both queued callbacks were used up, one by the menu and one by the toolbar button.
        QVERIFY(f.ui.PendingAnswers() == 0);
    }

    void theMailLinkStartsAMailAndCloses_data() {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("a mail program answers") << true << 0;
        QTest::newRow("none does") << false << 0;
        QTest::newRow("Tab to the link, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("Tab to the link, Space") << true << int(Qt::Key_Space);
    }
    void theMailLinkStartsAMailAndCloses() {
        QFETCH(bool, opens);
        QFETCH(int, key);
        WindowFixture f;
        f.Start();
        f.ui.openTargetResult = opens;
        // Starts as true so that a callback that never runs fails the test instead of passing it.
        bool stillOpen = true;
        f.ui.NextModal([&](kvui::FormBase& form) {
            auto& about = static_cast<TfmAbout&>(form);
            if (key == 0) {
                QTest::mouseClick(about.lblWebsite, Qt::LeftButton);
            } else {
                // the keyboard alone gets there: from the OK button Tab goes round to the link
                about.btnOK->setFocus(Qt::OtherFocusReason);
                // Each key goes to the widget that has the focus at that moment. The limit of four
                // keeps a broken tab order from looping for ever; the comparison below then fails.
                for (int i = 0; i < 4 && about.focusWidget() != about.lblWebsite; ++i)
                    QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
                QCOMPARE(about.focusWidget(), about.lblWebsite);
                QTest::keyClick(about.lblWebsite, static_cast<Qt::Key>(key));
            }
            stillOpen = about.isVisible();
        });
        Probe(*f.w).m603->trigger();
        const std::string target = std::string("mailto:") + SupportAddress();
        QVERIFY(!stillOpen);
        std::vector<std::string> targets;
        // The records also hold the form itself, so they are filtered by kind. Exactly one target
        // must remain: a single click or key press may not start two mails.
        for (const auto& r : f.ui.Records())
            if (r.kind == kvui::ScriptedUserInteraction::Record::OpenTarget) targets.push_back(r.text);
        QCOMPARE(targets, std::vector<std::string>{target});
        // The box closes in either case; only a failed start adds a message, which names the
        // target with its "mailto:".
        if (opens)
            QVERIFY(f.ui.MessageTexts().empty());
        else
            QCOMPARE(f.ui.MessageTexts(),
                     std::vector<std::string>{"Verbindung zu " + target + " konnte nicht erstellt werden"});
    }
};

QTEST_MAIN(TestSmallForms)
#include "support/WindowProbe.h"
#include "tst_SmallForms.moc"
