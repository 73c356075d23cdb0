#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// "When a modal dialog appears, do X": watches for the next modal widget that opens
// after construction and runs the action on it once, inside the dialog's own loop.
// A dialog the action leaves open, or one that never appears, fails the test and is
// closed, so a broken test does not hang.
class ModalHelper
{
public:
    using Action = std::function<void(QWidget *modal)>;

    explicit ModalHelper(Action action, int timeoutMs = 5000);
    ~ModalHelper();
    ModalHelper(const ModalHelper &) = delete;
    ModalHelper &operator=(const ModalHelper &) = delete;

    // The action has run.
    bool done() const { return m_done; }
    // The modal widget the action ran on (null once it is deleted).
    QWidget *modal() const { return m_modal; }

    // Rejects a QDialog, closes any other widget.
    static void closeModal(QWidget *modal);
    // Visible top-level widgets once pending deletions ran; a test must leave none.
    static QList<QWidget *> openTopLevels();

private:
    void poll();

    Action m_action;
    int m_timeoutMs;
    int m_waitedMs = 0;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_modal;
    QTimer m_timer;
    bool m_done = false;
};
