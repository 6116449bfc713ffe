#pragma once
// What a dialog may use of the window that owns it: the file panes' labels and grids, the status
// line, a comparison of a page and the repaint of a grid. The main window implements it; a dialog
// knows nothing else of the main window.
#include "engine/Pane.h"
#include "engine/WindowServices.h"

class QWidget;
class PaneLabel;
namespace kvgrid {
class GridView;
}

class DialogHost {
public:
    // The window itself, parent of the dialogs.
    virtual QWidget* HostWidget() = 0;
    virtual const PaneLabel& FileLabelOf(Pane pane) const = 0;
    virtual const kvgrid::GridView& FileGridOf(Pane pane) const = 0;
    virtual void ShowStatus(StatusState state, StatusCode code) = 0;
    virtual void RepaintGrid(GridId grid) = 0;
    // Shows the page and compares its two files or its two listings.
    virtual void ComparePage(MessageList page) = 0;
    // The message lists in the colours the options give them.
    virtual void SetMessageListColours() = 0;

protected:
    ~DialogHost() = default;
};
