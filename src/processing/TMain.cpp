/*
 * Runs the processing program's main window. It reads the settings into a fresh Project, builds
 * the File and Tools menus and three tab pages, and routes the project commands; each page has a
 * toolbar with Save and Print Report buttons. Leaving a project goes through AskToLeaveProject,
 * and its Discard answer is carried out only once the next project is really taken. Opening reads
 * the chosen project into a separate Project before the open one is cleared. Every change of
 * project, page or limits is passed to the page contents through ForEachTab or TabContent.
 * SetModified keeps the Save menu item and every Save button in step with the project's Modified
 * flag.
 */
#include "TMain.h"

#include "Clock.h"
#include "Dialogs.h"
#include "ProcessingSettings.h"
#include "ProjectFiles.h"
#include "ProjectTab.h"
#include "TConfigFrm.h"
#include "TNewProjectFrm.h"
#include "TOpenProjectFrm.h"
#include "TProgressFrm.h"
#include "TProjectFrm.h"
#include "TSaveProjectAsFrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown alone without a project; UpdateCaption appends " - Project: " and the name otherwise.
const QString MainCaption = QStringLiteral("ORVI Calc");

// Gives the action an object name so it can be found by name with findChild.
QAction* addMenuItem(QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

TMain::TMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), PageControl1(new QTabWidget(this)) {
    setObjectName(QStringLiteral("Main"));
    setMinimumSize(800, 569);
    // The settings are read before the project is built, because the Project takes its array
    // limits from them.
    const ProcessingSettings settings = ReadSettings(programFolder + ::SettingsFileName);
    project_ = Project(programFolder, settings.Limits);
    graphsFolder_ = settings.GraphsFolder;

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    NewProject1 = addMenuItem(file, "NewProject1", QStringLiteral("New Project"));
    OpenProject1 = addMenuItem(file, "OpenProject1", QStringLiteral("Open Project"));
    SaveProject = addMenuItem(file, "SaveProject", QStringLiteral("Save Project"));
    SaveProjectAs1 = addMenuItem(file, "SaveProjectAs1", QStringLiteral("Save Project As"));
    file->addSeparator();
    Exit1 = addMenuItem(file, "Exit1", QStringLiteral("Exit"));
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    Configuration1 = addMenuItem(tools, "Configuration1", QStringLiteral("Settings"));
    LocateGraphs = addMenuItem(tools, "LocateGraphs", QStringLiteral("Locate Graphs Directory"));
    connect(NewProject1, &QAction::triggered, this, &TMain::NewProject1Click);
    connect(OpenProject1, &QAction::triggered, this, &TMain::OpenProject1Click);
    connect(SaveProject, &QAction::triggered, this, &TMain::SaveProjectClick);
    connect(SaveProjectAs1, &QAction::triggered, this, &TMain::SaveProjectAs1Click);
    connect(Exit1, &QAction::triggered, this, &TMain::Exit1Click);
    connect(Configuration1, &QAction::triggered, this, &TMain::Configuration1Click);
    connect(LocateGraphs, &QAction::triggered, this, &TMain::LocateGraphsClick);

    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The prefix names each page's toolbar and buttons: "s_" gives "s_ToolBar", "s_TBtnSave" and
    // "s_TBtnPrint".
    s_ToolBar = AddTabPage(TabStandards, QStringLiteral("TabStandards"),
                           QStringLiteral("Calibration Standards"), QStringLiteral("s_"));
    c_ToolBar = AddTabPage(TabCalibration, QStringLiteral("TabCalibration"),
                           QStringLiteral("Calibration"), QStringLiteral("c_"));
    a_ToolBar = AddTabPage(TabSamples, QStringLiteral("TabSamples"), QStringLiteral("Analysis"),
                           QStringLiteral("a_"));
    // currentChanged is connected only after the pages are added, so the tab changes made while
    // building reach no content. The first TabShown is sent from showEvent instead.
    PageControl1->setCurrentWidget(TabStandards);
    setCentralWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMain::PageControl1Change);

    UpdateCaption();
    // Disables the Save menu item and all three Save buttons until something changes.
    SetModified(false);
}

TMain::~TMain() = default;

QToolBar* TMain::AddTabPage(QWidget*& page, const QString& name, const QString& caption,
                            const QString& prefix) {
    // The page is a plain widget with a vertical layout; the toolbar comes first, and
    // SetTabContent appends the content below it later.
    page = new QWidget(PageControl1);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(page);
    toolBar->setObjectName(prefix + QStringLiteral("ToolBar"));
    layout->addWidget(toolBar);

    auto* save = new QToolButton(toolBar);
    save->setObjectName(prefix + QStringLiteral("TBtnSave"));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(QStringLiteral("Save Project"));
    connect(save, &QToolButton::clicked, this, &TMain::SaveProjectClick);
    toolBar->addWidget(save);
    saveButtons_ << save;

    auto* print = new QToolButton(toolBar);
    print->setObjectName(prefix + QStringLiteral("TBtnPrint"));
    print->setText(QStringLiteral("Print Report"));
    print->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // With MenuButtonPopup, clicking the button prints the selected item, while its arrow opens
    // the menu offering Print Selected and Print All.
    print->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(print);
    connect(menu->addAction(QStringLiteral("Print Selected")), &QAction::triggered, this,
            [this] { PrintSelectedClick(false); });
    connect(menu->addAction(QStringLiteral("Print All")), &QAction::triggered, this,
            [this] { PrintSelectedClick(true); });
    print->setMenu(menu);
    connect(print, &QToolButton::clicked, this, [this] { PrintSelectedClick(false); });
    // Starts disabled; showEvent enables every print button on the first show if OnPrintReport is
    // set by then.
    print->setEnabled(false);
    toolBar->addWidget(print);
    printButtons_ << print;

    PageControl1->addTab(page, caption);
    return toolBar;
}

QString TMain::SettingsFileName() const {
    return ProgramFolder() + ::SettingsFileName;
}

void TMain::SetTabContent(QWidget* page, ProjectTab* content) {
    content->setParent(page);
    page->layout()->addWidget(content);
    // The toolbar was created as the page's first direct child, so findChild returns it rather
    // than anything inside the content.
    content->AddToolButtons(*page->findChild<QToolBar*>());
}

ProjectTab* TMain::TabContent(QWidget* page) const {
    // Only direct children are searched, so nothing nested in the content is taken. The result is
    // null for a page without content, which ForEachTab and PageControl1Change skip.
    return page->findChild<ProjectTab*>(QString(), Qt::FindDirectChildrenOnly);
}

void TMain::ForEachTab(const std::function<void(ProjectTab&)>& call) {
    for (QWidget* page : {TabStandards, TabCalibration, TabSamples})
        if (ProjectTab* content = TabContent(page))
            call(*content);
}

bool TMain::RunStartupDialog() {
    TProjectFrm dialog(ProgramFolder(), this);
    // Loops until a project is created or opened; a failed open shows its messages and reopens the
    // dialog, and closing the dialog returns false.
    while (dialog.exec() == QDialog::Accepted) {
        if (dialog.choice() == TProjectFrm::Choice::Create) {
            StartNewProject(dialog.ProjectName(), dialog.Method());
            return true;
        }
        // A project that cannot be opened leaves the choice open.
        if (OpenNamedProject(dialog.SelectedProject(), LeaveChoice::Proceed))
            return true;
    }
    return false;
}

void TMain::UpdateCaption() {
    setWindowTitle(project_.ProjectName.isEmpty()
                       ? MainCaption
                       : MainCaption + QStringLiteral(" - Project: ") + project_.ProjectName);
}

void TMain::SetModified(bool modified) {
    project_.Modified = modified;
    for (QToolButton* button : saveButtons_)
        button->setEnabled(modified);
    SaveProject->setEnabled(modified);
}

void TMain::ShowMessages(const QStringList& messages) {
    for (const QString& message : messages)
        orvi::showError(message);
}

TMain::LeaveChoice TMain::AskToLeaveProject() {
    // A project that has been saved and not changed since needs no question.
    if (!project_.Modified && !project_.ProjectIsNew)
        return LeaveChoice::Proceed;
    switch (orvi::showConfirmation(QStringLiteral("Do you want to save changes to the project?"),
                                   orvi::mbYes | orvi::mbNo | orvi::mbCancel)) {
    case orvi::ModalResult::Yes:
        SaveProjectClick();
        // A project that could not be saved is not left: its changes would be lost.
        return project_.Modified || project_.ProjectIsNew ? LeaveChoice::Stay
                                                          : LeaveChoice::Proceed;
    case orvi::ModalResult::No:
        // No is only reported here; the caller carries out the discard when the project is really
        // left.
        return LeaveChoice::Discard;
    default:
        return LeaveChoice::Stay;
    }
}

void TMain::DiscardChanges() {
    ShowMessages(DiscardProjectChanges(project_).messages);
}

bool TMain::ConfirmSaveChanges() {
    const LeaveChoice choice = AskToLeaveProject();
    if (choice == LeaveChoice::Discard)
        DiscardChanges();
    return choice != LeaveChoice::Stay;
}

void TMain::ClearProject() {
    project_.ClearProject();
    // The pages are told after the model is emptied, so they show an empty project.
    ForEachTab([](ProjectTab& tab) { tab.ProjectCleared(); });
    setWindowTitle(MainCaption);
}

void TMain::CreateProjectFolders(const QString& name) {
    // A folder that cannot be made shows up when the first file is copied into it.
    ::CreateProjectFolders(ProgramFolder(), name);
}

void TMain::PauseMilliseconds(int ms) {
    orvi::pauseMs(ms);
}

TProgressFrm& TMain::ProgressFrm() {
    if (!progressFrm_)
        progressFrm_ = new TProgressFrm(this);
    return *progressFrm_;
}

void TMain::StartNewProject(const QString& name, TProjectMethod method) {
    ClearProject();
    project_.ProjectName = CutProjectName(name);
    project_.ProjectMethod = method;
    CreateProjectFolders(project_.ProjectName);
    UpdateCaption();
    // Marked as never saved, so leaving it asks the question even when nothing was modified.
    project_.ProjectIsNew = true;
    SetModified(false);
}

bool TMain::OpenNamedProject(const QString& name, LeaveChoice leaving) {
    // Read first: a project that cannot be opened leaves the open one as it was.
    Project loaded(ProgramFolder(), project_.Limits);
    ProjectFileResult result = LoadProject(loaded, name);
    if (!result.ok) {
        ShowMessages(result.messages);
        return false;
    }
    if (leaving == LeaveChoice::Discard) {
        // Compared before discarding. For example, when modified project "A" is answered No and
        // "A" is chosen again, the first read saw its files before the discard restored them, so
        // it is read again.
        const bool reopening = project_.ProjectName == loaded.ProjectName;
        DiscardChanges();
        // Discarding restored the files of the same project: read them as saved.
        if (reopening) {
            loaded = Project(ProgramFolder(), project_.Limits);
            result = LoadProject(loaded, name);
        }
    }
    // The old project is cleared and the pages told before the move; the pages then get
    // ProjectLoaded for the new one.
    ClearProject();
    project_ = std::move(loaded);
    ForEachTab([](ProjectTab& tab) { tab.ProjectLoaded(); });
    UpdateCaption();
    SetModified(false);
    // Messages from a successful load are shown after the window already displays the project.
    ShowMessages(result.messages);
    return result.ok;
}

void TMain::NewProject1Click() {
    // The question is asked only when standards or samples are open; a project with neither is
    // left without asking and without a discard.
    const bool anythingOpen = project_.StandardCount > 0 || project_.SampleCount > 0;
    const LeaveChoice leaving = anythingOpen ? AskToLeaveProject() : LeaveChoice::Proceed;
    if (leaving == LeaveChoice::Stay)
        return;
    TNewProjectFrm dialog(ProgramFolder(), this);
    // Returning here before the discard keeps the open project's changes when New is cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (leaving == LeaveChoice::Discard)
        DiscardChanges();
    StartNewProject(dialog.ProjectName(), dialog.Method());
}

void TMain::OpenProject1Click() {
    const bool anythingOpen = project_.StandardCount > 0 || project_.SampleCount > 0;
    const LeaveChoice leaving = anythingOpen ? AskToLeaveProject() : LeaveChoice::Proceed;
    if (leaving == LeaveChoice::Stay)
        return;
    TOpenProjectFrm dialog(ProgramFolder(), this);
    // The leave choice is passed on, so a Discard is carried out only after the chosen project has
    // been read successfully.
    if (dialog.exec() == QDialog::Accepted)
        OpenNamedProject(dialog.SelectedProject(), leaving);
}

void TMain::SaveProjectClick() {
    const ProjectFileResult result = ::SaveProject(project_);
    ShowMessages(result.messages);
    // A failed save leaves Modified set, which AskToLeaveProject uses to stay on the project.
    if (result.ok)
        SetModified(false);
}

void TMain::SaveProjectAs1Click() {
    TSaveProjectAsFrm dialog(ProgramFolder(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ProjectFileResult result = ::SaveProjectAs(project_, dialog.ProjectName());
    ShowMessages(result.messages);
    UpdateCaption();
    if (result.ok)
        SetModified(false);
}

void TMain::Exit1Click() {
    close();
}

void TMain::closeEvent(QCloseEvent* event) {
    // A restart has already reverted the project, so the window closes without asking.
    if (restarting_ || ConfirmSaveChanges())
        event->accept();
    else
        event->ignore();
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs only on the first show. The print buttons follow whatever OnPrintReport holds then, and
    // the front page gets its first TabShown.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    for (QToolButton* button : printButtons_)
        button->setEnabled(bool(OnPrintReport));
    PageControl1Change(PageControl1->currentIndex());
}

void TMain::PageControl1Change(int index) {
    if (ProjectTab* content = TabContent(PageControl1->widget(index)))
        content->TabShown();
}

void TMain::PrintSelectedClick(bool all) {
    DoPrintReport(all);
}

void TMain::DoPrintReport(bool all) {
    // Without a handler, printing does nothing.
    if (OnPrintReport)
        OnPrintReport(all);
}

void TMain::Configuration1Click() {
    TConfigFrm dialog(project_.Limits, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ProjectLimits limits = dialog.Limits();
    // The requested limits are written to the settings file and kept in project_.Limits even when
    // ChangeLimits refuses some of them. The arrays take change.arraySizes, and the pages are told
    // before any restart question.
    WriteSettings(SettingsFileName(), limits);
    const LimitsChange change = ChangeLimits(project_, limits);
    project_.Resize(change.arraySizes);
    project_.Limits = limits;
    ForEachTab([](ProjectTab& tab) { tab.LimitsChanged(); });
    if (change.refused.isEmpty())
        return;
    if (orvi::showInformation(RestartQuestion(change.refused), orvi::mbYes | orvi::mbNo) ==
        orvi::ModalResult::Yes)
        RestartProgram();
}

void TMain::RestartProgram() {
    // Unsaved changes are given up as the question said; the saved project stays whole.
    if (!project_.ProjectName.isEmpty())
        ShowMessages(RevertProject(project_).messages);
    // Set before the restart so closeEvent accepts without the save question.
    restarting_ = true;
    DoRestartProgram();
}

void TMain::DoRestartProgram() {
    // Starts an independent process of the same executable with no arguments, then leaves this
    // instance's event loop with code 0.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    QCoreApplication::exit(0);
}

void TMain::LocateGraphsClick() {
    const std::optional<QString> folder = orvi::Dialogs::instance().chooseFolder(
        QStringLiteral("Locate the ORVI Graphs folder"), graphsFolder_);
    // A cancelled folder choice keeps the current folder.
    if (!folder)
        return;
    // Written to the settings file first, then kept for the next Open Chromatogram dialogs.
    WriteGraphsFolder(SettingsFileName(), *folder);
    graphsFolder_ = *folder;
}
