#pragma once

#include <QWidget>

class QToolBar;
class TMain;

// The contents of one tab page of the processing main window. TMain owns the project, the
// page and its toolbar (save and print buttons); the contents show and edit the project
// through TMain::project() and call TMain::SetModified after a change.
//
// Tables that hold one row per entry of the project's arrays (species, results and
// calibration tables) take their row counts from the arrays' sizes whenever ProjectCleared
// or LimitsChanged is called: raised maximums take effect at once.
class ProjectTab : public QWidget {
    Q_OBJECT
public:
    explicit ProjectTab(TMain& main, QWidget* parent = nullptr) : QWidget(parent), main_(main) {}

    // The project was emptied (new project, before a load): empty every list, chart, table
    // and label and disable the controls. The arrays may have been resized.
    virtual void ProjectCleared() = 0;
    // A project was read: show what it holds (the lists, the displayed standard or sample).
    virtual void ProjectLoaded() = 0;
    // The page was brought to the front, or the window shown with this page in front.
    virtual void TabShown() = 0;
    // The maximums were raised or lowered and the arrays resized (those not in use beyond
    // the new maximum): tables follow the new sizes.
    virtual void LimitsChanged() = 0;
    // Buttons of this page placed on its toolbar after the save and print buttons.
    virtual void AddToolButtons(QToolBar& toolBar) { (void)toolBar; }

protected:
    TMain& main_;
};
