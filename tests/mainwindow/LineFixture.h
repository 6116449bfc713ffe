#pragma once
// Files of numbered lines and a compact view of the panes, for the line commands and their dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "WindowFixture.h"
#include "dialogs/DelInsWindow.h"
#include "dialogs/InlineEditor.h"
#include "dialogs/MergeWindow.h"

// "P1\r\n" ... "Pn\r\n".
inline std::string Numbered(const std::string& prefix, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += prefix + std::to_string(i) + "\r\n";
    return s;
}

// The lines of a pane joined by ","; a placeholder line shows as "§".
inline std::string PaneText(int pane) {
    const EngineState& e = Engine();
    const FilePane& fp = e.FileData[PaneOf(pane)];
    std::string s;
    for (int64_t i = 0; i <= e.LastLineIndex[PaneOf(pane)] && i < fp.Count(); ++i) {
        if (i > 0) s += ",";
        s += fp.Placeholder(i) && fp.Text(i).empty() ? std::string("§") : std::string(fp.Text(i));
    }
    return s;
}

// Starts the window on two files of numbered lines, L1.. in file 1 and M1.. in file 2 (0: no file).
inline void StartNumbered(WindowFixture& f, int lines1, int lines2, const std::string& prefix2 = "M") {
    std::vector<std::string> params;
    params.push_back(lines1 > 0 ? f.Write("one.txt", Numbered("L", lines1)) : f.Path("none1.txt"));
    if (lines2 > 0) params.push_back(f.Write("two.txt", Numbered(prefix2, lines2)));
    f.Start(params);
}

// The insert and delete dialog, filled and confirmed as the user would.
struct InsDelEntry {
    int pane;
    int row;   // 1 first row, 2 second
    int count; // 1..128
};
inline kvui::ScriptedUserInteraction::ModalStep InsDel(std::vector<InsDelEntry> entries, bool scan = false) {
    return [entries, scan](kvui::FormBase& form) {
        auto& d = static_cast<TfmInsDelWindow&>(form);
        for (const InsDelEntry& x : entries) {
            const Pane n = PaneOf(x.pane);
            (x.row == 1 ? d.chkLine1 : d.chkLine2)[n]->setChecked(true);
            (x.row == 1 ? d.cmbLine1 : d.cmbLine2)[n]->setCurrentIndex(x.count - 1);
        }
        (scan ? d.cmdActionScan : d.cmdAction)->click();
    };
}

// The block dialog with the source side's fields and boxes.
struct MergeEntry {
    int source;
    std::string from, to, target;
    bool overwrite = false;
    bool move = false;
};
inline void FillMerge(TfmMerge& d, const MergeEntry& x) {
    if (x.source == 2) d.rb2->click();
    const bool one = x.source == 1;
    (one ? d.txtFrom1 : d.txtFrom2)->setText(QString::fromStdString(x.from));
    (one ? d.txtTo1 : d.txtTo2)->setText(QString::fromStdString(x.to));
    (one ? d.txtTarget1 : d.txtTarget2)->setText(QString::fromStdString(x.target));
    (one ? d.chkOv1 : d.chkOv2)->setChecked(x.overwrite);
    (one ? d.chkDel1 : d.chkDel2)->setChecked(x.move);
}
inline kvui::ScriptedUserInteraction::ModalStep Merge(MergeEntry x, bool scan = false) {
    return [x, scan](kvui::FormBase& form) {
        auto& d = static_cast<TfmMerge&>(form);
        FillMerge(d, x);
        (scan ? d.cmdActionScan : d.cmdAction)->click();
    };
}
