/*
 * An application-wide event filter, one per window, that turns Return and Enter inside that window
 * into Tab moves. install() creates the filter as a direct child of the window, which marks the
 * window as done and ties the filter's life to it. eventFilter screens the key, its modifiers and
 * its target; it leaves item views alone, clicks a focused button on plain Enter, and otherwise
 * calls moveFocus. moveFocus sends a synthetic Tab to the window.
 */
#include "FocusNavigation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

FocusNavigation::FocusNavigation(QWidget *window) : QObject(window), m_window(window)
{
}

void FocusNavigation::install(QWidget *window)
{
    if (!window || window->findChild<FocusNavigation *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // On the application, so the key is seen before the focused control gets it.
    qApp->installEventFilter(new FocusNavigation(window));
}

bool FocusNavigation::moveFocus(QWidget *widget, bool forward)
{
    if (!widget)
        return false;
    QWidget *window = widget->window();
    QWidget *before = window->focusWidget();
    // The window's own Tab handling knows the tab order, focus proxies and hidden controls.
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &tab);
    // The result compares the focus before and after the synthetic Tab, so a window with nothing
    // to move to reports false.
    return window->focusWidget() != before;
}

bool FocusNavigation::eventFilter(QObject *watched, QEvent *event)
{
    // m_window is a QPointer: once the window is gone the filter lets every event through.
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // An application filter sees events for every object; only targets inside this window are
    // handled.
    if (!widget || (widget != m_window && !m_window->isAncestorOf(widget)))
        return false;

    // The keypad flag is dropped so keypad Enter counts as Enter. Other modifiers (Alt, Meta)
    // leave the key alone.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    bool forward = true;
    if (modifiers == Qt::ShiftModifier)
        forward = false;
    else if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;

    for (QWidget *w = widget; w && w != m_window; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w))
            return false; // a grid, or an editor inside one
    }
    if ((qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget)) &&
        modifiers == Qt::NoModifier) {
        static_cast<QAbstractButton *>(widget)->click();
        return true;
    }
    moveFocus(widget, forward);
    // The key is consumed even when the focus cannot move, so it never reaches the control.
    return true;
}
