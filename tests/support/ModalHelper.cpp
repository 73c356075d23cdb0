/*
 * Watches for a modal widget by polling QApplication::activeModalWidget every PollMs. The polling
 * is started by a zero-delay single shot, so the first look comes once an event loop, usually the
 * dialog's own, runs. In its first phase the watcher waits for a visible modal other than the one
 * active at construction and runs the action on it once. In its second phase it waits for that
 * modal to close, failing the test and forcing it shut after the timeout. The destructor stops the
 * timer.
 */
#include "ModalHelper.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

constexpr int PollMs = 10;

} // namespace

ModalHelper::ModalHelper(Action action, int timeoutMs)
    : m_action(std::move(action)), m_timeoutMs(timeoutMs), m_before(QApplication::activeModalWidget())
{
    m_timer.setInterval(PollMs);
    m_timer.callOnTimeout([this] { poll(); });
    // The first look comes as soon as the dialog's own event loop runs.
    QTimer::singleShot(0, &m_timer, [this] {
        m_timer.start();
        poll();
    });
}

ModalHelper::~ModalHelper()
{
    m_timer.stop();
}

void ModalHelper::poll()
{
    m_waitedMs += PollMs;
    if (!m_done) {
        QWidget *modal = QApplication::activeModalWidget();
        // m_before excludes a modal that was already active when the helper was built.
        if (modal && modal != m_before && modal->isVisible()) {
            m_done = true;
            m_modal = modal;
            // The count restarts, so the closing phase gets the full timeout again.
            m_waitedMs = 0;
            m_action(modal);
        } else if (m_waitedMs >= m_timeoutMs) {
            m_timer.stop();
            ADD_FAILURE() << "no modal dialog appeared within " << m_timeoutMs << " ms";
        }
        return;
    }
    if (!m_modal || !m_modal->isVisible()) {
        m_timer.stop();
    } else if (m_waitedMs >= m_timeoutMs) {
        m_timer.stop();
        ADD_FAILURE() << "the modal dialog was still open " << m_timeoutMs << " ms after the action";
        closeModal(m_modal);
        // A form that asks before it closes may stay: the test has failed, the dialog ends anyway.
        if (auto *dialog = qobject_cast<QDialog *>(m_modal.data()); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
}

void ModalHelper::closeModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
}

QList<QWidget *> ModalHelper::openTopLevels()
{
    // Pending deleteLater calls run first, so widgets already scheduled for deletion are no longer
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QWidget *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            open.append(widget);
    }
    return open;
}
