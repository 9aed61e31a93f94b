#pragma once

#include "ProjectModel.h"

#include <QMainWindow>
#include <functional>

class ProjectTab;
class TProgressFrm;
class QAction;
class QTabWidget;
class QToolBar;
class QToolButton;

// The processing program's main window: the open project, its menu, the three tab pages
// with their toolbars, and the project commands. The pages' contents plug in through
// SetTabContent; the window calls them when the project is emptied or read, when a page is
// shown and when the maximums change.
class TMain : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: folder of the executable, ending in '/'; it holds "ORVI.ini" and the
    // "Projects" folder. Reads the settings and sizes the project's arrays.
    explicit TMain(const QString& programFolder, QWidget* parent = nullptr);
    ~TMain() override;

    // The start-up project dialog. True when a project was created or opened; false when the
    // dialog was closed, and the program should end without showing the window.
    bool RunStartupDialog();

    Project& project() { return project_; }
    const Project& project() const { return project_; }
    const QString& ProgramFolder() const { return project_.ProgramFolder; }
    // The acquisition program's chromatogram folder: where Open Chromatogram dialogs start.
    const QString& GraphsFolder() const { return graphsFolder_; }
    QString SettingsFileName() const; // ProgramFolder + "ORVI.ini"

    // Puts the contents of a page (TabStandards, TabCalibration or TabSamples) below its
    // toolbar; the page takes ownership.
    void SetTabContent(QWidget* page, ProjectTab* content);
    ProjectTab* TabContent(QWidget* page) const;

    void SetModified(bool modified);
    // Asks whether to save a modified or never-saved project: Yes saves, No discards the
    // changes (deleting a never-saved project). False when the user cancelled.
    bool ConfirmSaveChanges();
    void ClearProject();
    void CreateProjectFolders(const QString& name);
    // Waits while window messages are processed, so the window repaints during long loops.
    void PauseMilliseconds(int ms);
    // The "Loading..." window of long loops.
    TProgressFrm& ProgressFrm();
    // Shows the project name in the caption, or "ORVI Calc" without a project.
    void UpdateCaption();

    // Menu and toolbar handlers.
    void NewProject1Click();
    void OpenProject1Click();
    void SaveProjectClick();
    void SaveProjectAs1Click();
    void Exit1Click();
    void Configuration1Click();
    void LocateGraphsClick();
    void PrintSelectedClick(bool all);
    void PageControl1Change(int index);

    // Starts the program anew and ends this instance without asking to save. The project
    // folder is first put back to its last saved state, so that nothing saved is lost.
    void RestartProgram();

    // Reports: printing the selected item of the page in front, or all. The "Print Report"
    // buttons are enabled when the window is shown with a handler set.
    std::function<void(bool all)> OnPrintReport;

    // Menu.
    QAction* NewProject1;
    QAction* OpenProject1;
    QAction* SaveProject;
    QAction* SaveProjectAs1;
    QAction* Exit1;
    QAction* Configuration1;
    QAction* LocateGraphs;

    QTabWidget* PageControl1;
    QWidget* TabStandards;
    QWidget* TabCalibration;
    QWidget* TabSamples;

    // One toolbar per page, in the order of the pages.
    QToolBar* s_ToolBar;
    QToolBar* c_ToolBar;
    QToolBar* a_ToolBar;

protected:
    // FormCloseQuery: the window closes only when ConfirmSaveChanges proceeds.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    virtual void DoPrintReport(bool all);
    // Starts the executable again and leaves the event loop.
    virtual void DoRestartProgram();

private:
    enum class LeaveChoice { Proceed, Discard, Stay };
    // The question before a project is left; Discard is carried out by the caller once the
    // project is really left, so that a cancelled New or Open loses nothing.
    LeaveChoice AskToLeaveProject();
    void DiscardChanges();
    void ShowMessages(const QStringList& messages);
    // Replaces the open project by the named one; false (and nothing changed) when refused.
    bool OpenNamedProject(const QString& name, LeaveChoice leaving);
    void StartNewProject(const QString& name, TProjectMethod method);
    QToolBar* AddTabPage(QWidget*& page, const QString& name, const QString& caption,
                         const QString& prefix);
    void ForEachTab(const std::function<void(ProjectTab&)>& call);

    Project project_;
    QString graphsFolder_;
    TProgressFrm* progressFrm_ = nullptr;
    QList<QToolButton*> saveButtons_;
    QList<QToolButton*> printButtons_;
    bool shownOnce_ = false;
    bool restarting_ = false;
};
