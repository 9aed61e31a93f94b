#include "TProgressFrm.h"

#include "Dialogs.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Hides the progress window around every dialog the service shows, so that the dialog is not
// covered by it, and shows it again afterwards.
class StepAsideDialogs : public orvi::Dialogs {
    TProgressFrm& progress_;
    orvi::Dialogs& dialogs_;

    template <typename Show> auto aside(Show&& show) {
        progress_.hide();
        const auto result = show();
        progress_.show();
        progress_.raise();
        return result;
    }

public:
    StepAsideDialogs(TProgressFrm& progress, orvi::Dialogs& dialogs)
        : progress_(progress), dialogs_(dialogs) {}

    orvi::ModalResult message(orvi::MsgKind kind, const QString& text, orvi::MsgButtons buttons,
                              const QString& caption) override {
        return aside([&] { return dialogs_.message(kind, text, buttons, caption); });
    }
    std::optional<QString> openFile(const orvi::FileDialogOptions& options) override {
        return aside([&] { return dialogs_.openFile(options); });
    }
    std::optional<QStringList> openFiles(const orvi::FileDialogOptions& options) override {
        return aside([&] { return dialogs_.openFiles(options); });
    }
    std::optional<QString> saveFile(const orvi::FileDialogOptions& options) override {
        return aside([&] { return dialogs_.saveFile(options); });
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& initialDir) override {
        return aside([&] { return dialogs_.chooseFolder(title, initialDir); });
    }
    std::optional<QColor> chooseColour(const QColor& initial) override {
        return aside([&] { return dialogs_.chooseColour(initial); });
    }
    bool print(QPrinter& printer) override {
        return aside([&] { return dialogs_.print(printer); });
    }
    void printPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        aside([&] {
            dialogs_.printPreview(printer, paint);
            return true;
        });
    }
    bool defaultPrinter(QPrinter& printer) override { return dialogs_.defaultPrinter(printer); }
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override {
        return aside([&] { return dialogs_.inputQuery(caption, prompt, value); });
    }
};

TProgressFrm::TProgressFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), ProgressBar1(new QProgressBar(this)),
      btnCancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("ProgressFrm"));
    setWindowTitle(QStringLiteral("Loading..."));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnCancel, &QPushButton::clicked, this, &TProgressFrm::reject);
}

TProgressFrm::~TProgressFrm() {
    Finish();
}

void TProgressFrm::Start(int items) {
    step_ = items > 0 ? 100 / items : 100;
    cancelled_ = false;
    ProgressBar1->setValue(0);
    sincePaint_.invalidate();
    if (!outerDialogs_) {
        orvi::Dialogs& dialogs = orvi::Dialogs::instance();
        outerDialogs_ = orvi::Dialogs::install(std::make_unique<StepAsideDialogs>(*this, dialogs));
    }
    comeBack();
}

void TProgressFrm::Step() {
    // The loops that step the bar run without the event loop, so the bar paints itself within
    // setValue. Painting it for every item cost more than a quick item itself; no one sees
    // more than about 25 changes a second. A value not painted at once is painted by the event
    // loop when it next runs (updates enabled again ask for it), unless Finish hides the bar
    // first, as it does at once after most loops.
    const int value = std::min(ProgressBar1->value() + step_, 100);
    const bool paint = !sincePaint_.isValid() || sincePaint_.elapsed() >= 40;
    ProgressBar1->setUpdatesEnabled(paint);
    ProgressBar1->setValue(value);
    ProgressBar1->setUpdatesEnabled(true);
    if (paint)
        sincePaint_.restart();
}

void TProgressFrm::Finish() {
    if (outerDialogs_)
        orvi::Dialogs::install(std::move(outerDialogs_));
    hide();
}

void TProgressFrm::comeBack() {
    show();
    raise();
}

void TProgressFrm::reject() {
    cancelled_ = true;
    QDialog::reject();
}
