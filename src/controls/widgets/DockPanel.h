#pragma once

#include <QFrame>

class QToolButton;

// A side panel docked at the form's edge. Its caption offers "maximize" (the panel takes
// the whole form) and "auto-hide": hidden, it shrinks to a strip of StripWidth pixels that
// shows the panel over the form while clicked open.
class DockPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int StripWidth = 27;

    DockPanel(const QString &caption, QWidget *content, QWidget *parent = nullptr);

    // Width while pinned.
    int panelWidth() const { return m_width; }
    void setPanelWidth(int width);

    bool autoHide() const { return m_autoHide; }
    void setAutoHide(bool on);
    bool isMaximized() const { return m_maximized; }
    void setMaximized(bool on);
    // Opens the auto-hidden panel over the form until the user clicks elsewhere.
    void showPopup();

    QToolButton *pinButton() const { return m_pin; }
    QToolButton *maximizeButton() const { return m_maximize; }
    QWidget *content() const { return m_content; }

Q_SIGNALS:
    void autoHideChanged(bool autoHide);
    void maximizedChanged(bool maximized);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWidth();

    QWidget *m_body;
    QWidget *m_strip;
    QWidget *m_content;
    QToolButton *m_pin;
    QToolButton *m_maximize;
    QFrame *m_popup = nullptr;
    int m_width = 320;
    bool m_autoHide = false;
    bool m_maximized = false;
};
