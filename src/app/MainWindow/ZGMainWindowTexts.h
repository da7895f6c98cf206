#pragma once

class ZGSegmentedControl;

namespace Ui {
class MainWindow;
}

// The main window's words and pictures: menu, toolbar and button titles, tooltips
// (with each action's shortcut), toolbar icons, the frame order control's icons and
// the start view's look. Set once when the window is made.
class ZGMainWindowTexts
{
public:
    static void apply(Ui::MainWindow &ui, ZGSegmentedControl &sequence);
};
