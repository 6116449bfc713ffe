/*
 * Copies the main window's widget, action and form pointers into public members of the same names,
 * so that a test can reach them through one small object. The constructor does all the work in its
 * initializer list, and a free function wraps it for use within an expression. The copies are not
 * refreshed afterwards: a pointer the window sets later shows up only in a new probe.
 */
#pragma once
// What the window tests see of the main window: its widgets, actions and dialog forms, by the names
// the form gives them, read when the probe is made. Tests reach the window's parts only through it,
// so that the window is free to keep them as it likes.
#include <QPointer>
#include <array>

#include "mainwindow/MainWindow.h"

// Declarations are enough here because the probe only stores pointers to these classes; a test
// that calls into one of the forms needs its full definition.
class TfmPref;
class TfmF5;
class TFndRpl;

// The probe owns nothing and deletes nothing. Apart from the one QPointer, its pointers do not
// notice when their object is destroyed, so they must not be used after that.
class WindowProbe {
public:
    // Each member needs an entry here as well as a declaration below: a raw pointer left out of
    // the list would hold an indeterminate value. The list follows the declaration order, which is
    // the order in which members are really initialized. The window is taken as const, but the
    // copied pointers lead to non-const objects, so tests can still operate the widgets.
    explicit WindowProbe(const TfmTrelitm& w)
        : pnlTools(w.pnlTools), pcMain(w.pcMain), tsFile(w.tsFile), tsDir(w.tsDir), grdFile1(w.grdFile1),
          grdFile2(w.grdFile2), grdDir1(w.grdDir1), grdDir2(w.grdDir2), lblFile1(w.lblFile1),
          lblFile2(w.lblFile2), lblDir1(w.lblDir1), lblDir2(w.lblDir2), lblMsgF(w.lblMsgF),
          lblMsgD(w.lblMsgD), lstMsgF(w.lstMsgF), lstMsgD(w.lstMsgD), stsSts(w.stsSts),
          stsPanels(w.stsPanels), Timer1(w.Timer1), mnuFile(w.mnuFile), mnuEdit(w.mnuEdit),
          mnuView(w.mnuView), mnuDir(w.mnuDir), mnuAct(w.mnuAct), mnuHelp(w.mnuHelp), mnuPopup(w.mnuPopup),
          m101(w.m101), m102(w.m102), m104(w.m104), m105(w.m105), m106(w.m106), m107(w.m107), m108(w.m108),
          m111(w.m111), m112(w.m112), m113(w.m113), m199(w.m199), m207(w.m207), m208(w.m208), m211(w.m211),
          m221(w.m221), m222(w.m222), m223(w.m223), m402(w.m402), m403(w.m403), m801(w.m801), m802(w.m802),
          m807(w.m807), m808(w.m808), m811(w.m811), m812(w.m812), m813(w.m813), m301(w.m301), m302(w.m302),
          m309(w.m309), m809(w.m809), m171(w.m171), m401(w.m401), m601(w.m601), m602(w.m602), m603(w.m603),
          m604(w.m604), m612(w.m612), Tool1(w.Tool1), Tool2(w.Tool2), Tool3(w.Tool3), Tool4(w.Tool4),
          Tool5(w.Tool5), Tool6(w.Tool6), Tool6A(w.Tool6A), ToolN1(w.ToolN1), ToolN2(w.ToolN2),
          Tool7(w.Tool7), Tool8(w.Tool8), Tool9(w.Tool9), Tool9A(w.Tool9A), Tool10(w.Tool10),
          Tool11(w.Tool11), Tool12(w.Tool12), fmBinForm(w.fmBinForm), mp0(w.mp0), mp1(w.mp1), mp2(w.mp2),
          mp3(w.mp3), mp4(w.mp4), smp1(w.smp1), smp2(w.smp2), smp3(w.smp3), fmPref(w.fmPref),
          InlEditForm(w.InlEditForm), fmInsDelWindow(w.fmInsDelWindow), fmMerge(w.fmMerge), fmF5(w.fmF5),
          FndRpl(w.FndRpl), fmAbout(w.fmAbout), fmMemForm(w.fmMemForm) {}

    QWidget* pnlTools;
    QTabWidget* pcMain;
    QWidget* tsFile;
    QWidget* tsDir;
    kvgrid::GridView* grdFile1;
    kvgrid::GridView* grdFile2;
    kvgrid::GridView* grdDir1;
    kvgrid::GridView* grdDir2;
    PaneLabel* lblFile1;
    PaneLabel* lblFile2;
    PaneLabel* lblDir1;
    PaneLabel* lblDir2;
    QLabel* lblMsgF;
    QLabel* lblMsgD;
    MessageListView* lstMsgF;
    MessageListView* lstMsgD;
    QStatusBar* stsSts;
    // The array is copied element by element, so replacing a label pointer in the window later
    // does not change this copy.
    std::array<QLabel*, 3> stsPanels;
    QTimer* Timer1;
    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuView;
    QMenu* mnuDir;
    QMenu* mnuAct;
    QMenu* mnuHelp;
    QMenu* mnuPopup;
    QAction* m101;
    QAction* m102;
    QAction* m104;
    QAction* m105;
    QAction* m106;
    QAction* m107;
    QAction* m108;
    QAction* m111;
    QAction* m112;
    QAction* m113;
    QAction* m199;
    QAction* m207;
    QAction* m208;
    QAction* m211;
    QAction* m221;
    QAction* m222;
    QAction* m223;
    QAction* m402;
    QAction* m403;
    QAction* m801;
    QAction* m802;
    QAction* m807;
    QAction* m808;
    QAction* m811;
    QAction* m812;
    QAction* m813;
    QAction* m301;
    QAction* m302;
    QAction* m309;
    QAction* m809;
    QAction* m171;
    QAction* m401;
    QAction* m601;
    QAction* m602;
    QAction* m603;
    QAction* m604;
    QAction* m612;
    QToolButton* Tool1;
    QToolButton* Tool2;
    QToolButton* Tool3;
    QToolButton* Tool4;
    QToolButton* Tool5;
    QToolButton* Tool6;
    QToolButton* Tool6A;
    QToolButton* ToolN1;
    QToolButton* ToolN2;
    QToolButton* Tool7;
    QToolButton* Tool8;
    QToolButton* Tool9;
    QToolButton* Tool9A;
    QToolButton* Tool10;
    QToolButton* Tool11;
    QToolButton* Tool12;
    // Unlike the raw pointers, this one becomes null by itself when the widget is destroyed, so a
    // test can check whether the form still exists, even with a probe made earlier.
    QPointer<QWidget> fmBinForm;
    QMenu* mp0;
    QAction* mp1;
    QAction* mp2;
    QAction* mp3;
    QAction* mp4;
    QAction* smp1;
    QAction* smp2;
    QAction* smp3;
    TfmPref* fmPref;
    TInlEditForm* InlEditForm;
    TfmInsDelWindow* fmInsDelWindow;
    TfmMerge* fmMerge;
    TfmF5* fmF5;
    TFndRpl* FndRpl;
    TfmAbout* fmAbout;
    TfmMemForm* fmMemForm;
};

// The probe of a window: Probe(w).grdFile1.
inline WindowProbe Probe(const TfmTrelitm& w) {
    // The result is a temporary that lives until the end of the full expression; a pointer copied
    // out of it stays usable as long as the object it points to.
    return WindowProbe(w);
}
