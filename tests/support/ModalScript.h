#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Answers the program's own modal dialogs (forms shown with exec()) the way a user would: each
// expected dialog, in order, gets a step that fills in its controls and presses a button. A
// modal dialog nobody expected fails the test and is closed.
class ModalScript {
public:
    ModalScript() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~ModalScript() {
        for (const std::string& name : names_)
            ADD_FAILURE() << "dialog never shown: " << name;
    }

    template <class D> void expect(std::function<void(D&)> act) {
        names_.push_back(D::staticMetaObject.className());
        steps_.push_back([act](QWidget* w) {
            auto* dialog = qobject_cast<D*>(w);
            if (!dialog)
                return false;
            act(*dialog);
            return true;
        });
    }

    int shown() const { return shown_; }
    bool done() const { return steps_.empty(); }

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == last_)
            return;
        last_ = w;
        ++shown_;
        auto* dialog = qobject_cast<QDialog*>(w);
        // A dialog shown again (a name asked once more) counts as a new one.
        if (dialog)
            QObject::connect(
                dialog, &QDialog::finished, dialog, [this] { last_ = nullptr; },
                Qt::SingleShotConnection);
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << w->metaObject()->className() << " \""
                          << w->windowTitle().toStdString() << "\"";
            if (dialog)
                dialog->reject();
            return;
        }
        const auto step = steps_.front();
        const std::string name = names_.front();
        steps_.pop_front();
        names_.pop_front();
        if (!step(w)) {
            ADD_FAILURE() << "expected " << name << ", shown: " << w->metaObject()->className();
            if (dialog)
                dialog->reject();
        }
    }

    QTimer timer_;
    std::deque<std::function<bool(QWidget*)>> steps_;
    std::deque<std::string> names_;
    QPointer<QWidget> last_;
    int shown_ = 0;
};
