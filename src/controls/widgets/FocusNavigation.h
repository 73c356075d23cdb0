#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Enter moves the focus through a window's controls as Tab does: Enter, Return and
// Ctrl+Enter forward, Shift+Enter back. The key never reaches the focused control, so a
// multi-line editor gets no line break from it. Popups (a dropped-down list, a calendar)
// are windows of their own and keep their Enter; grids keep theirs; a focused push button
// is pressed. A dialog that wants Enter for its default button does not install this.
class FocusNavigation : public QObject
{
    Q_OBJECT

public:
    // Watches every control inside `window` (once, however often it is called).
    static void install(QWidget *window);
    // Moves the focus on from the focused control of `widget`'s window, as Enter does;
    // false when nothing takes it.
    static bool moveFocus(QWidget *widget, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusNavigation(QWidget *window);

    QPointer<QWidget> m_window;
};
