/*
 * Builds a side panel that is either pinned at a fixed width, maximized to take whatever width the
 * parent layout gives, or auto-hidden as a narrow vertical caption strip. The panel's horizontal
 * layout holds the strip and a body made of a caption bar (title, maximize and pin buttons) above
 * the content, and only one of the two is visible at a time. setAutoHide and setMaximized exclude
 * each other and both end in applyWidth. Clicking the strip calls showPopup, which moves the body
 * into a popup frame, and eventFilter moves it back when the popup hides.
 */
#include "DockPanel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <functional>

namespace {

// The caption of an auto-hidden panel, read bottom to top; a click opens the panel.
class VerticalCaption : public QWidget
{
public:
    VerticalCaption(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
    {
        setCursor(Qt::PointingHandCursor);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::ButtonText));
        // Moving the origin to the bottom-left corner and turning -90 degrees makes the text run
        // upward; in the turned frame the box is height() long and width() tall, so a 27 by 400
        // strip gives the text 384 pixels with 8 at each end.
        painter.translate(0, height());
        painter.rotate(-90);
        painter.drawText(QRect(8, 0, height() - 16, width()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && clicked)
            clicked();
    }

private:
    QString m_text;
};

} // namespace

DockPanel::DockPanel(const QString &caption, QWidget *content, QWidget *parent)
    : QFrame(parent), m_content(content)
{
    setFrameShape(QFrame::StyledPanel);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("dockBody"));
    auto *captionBar = new QFrame(m_body);
    captionBar->setObjectName(QStringLiteral("dockCaption"));
    captionBar->setAutoFillBackground(true);
    captionBar->setBackgroundRole(QPalette::Button);
    auto *title = new QLabel(caption, captionBar);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_maximize = new QToolButton(captionBar);
    m_maximize->setObjectName(QStringLiteral("dockMaximize"));
    m_maximize->setAutoRaise(true);
    m_maximize->setCheckable(true);
    m_maximize->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_maximize->setToolTip(QStringLiteral("Büyüt"));
    m_pin = new QToolButton(captionBar);
    m_pin->setObjectName(QStringLiteral("dockAutoHide"));
    m_pin->setAutoRaise(true);
    m_pin->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    m_pin->setToolTip(QStringLiteral("Otomatik Gizle"));
    auto *captionLayout = new QHBoxLayout(captionBar);
    captionLayout->setContentsMargins(6, 2, 2, 2);
    captionLayout->addWidget(title, 1);
    captionLayout->addWidget(m_maximize);
    captionLayout->addWidget(m_pin);

    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(captionBar);
    // Reparenting the content under the body lets it travel with the body into the popup and back.
    content->setParent(m_body);
    bodyLayout->addWidget(content, 1);

    auto *strip = new VerticalCaption(caption, this);
    strip->setObjectName(QStringLiteral("dockStrip"));
    strip->clicked = [this] { showPopup(); };
    m_strip = strip;
    // The strip starts hidden because the panel starts pinned; setAutoHide swaps the two.
    m_strip->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_body);

    connect(m_pin, &QToolButton::clicked, this, [this] {
        // In the opened-over-the-form state the pin puts the panel back in its place.
        if (m_popup && m_popup->isVisible()) {
            // Hiding the popup first runs eventFilter, which returns the body to the panel still
            // hidden; setAutoHide(false) then shows it and widens the panel.
            m_popup->hide();
            setAutoHide(false);
            return;
        }
        setAutoHide(!m_autoHide);
    });
    connect(m_maximize, &QToolButton::toggled, this, &DockPanel::setMaximized);
    applyWidth();
}

void DockPanel::setPanelWidth(int width)
{
    m_width = width;
    applyWidth();
}

void DockPanel::applyWidth()
{
    // Dropping the fixed width lets the parent layout stretch the panel; otherwise it is
    // StripWidth wide when auto-hidden or m_width when pinned, 320 unless setPanelWidth changed
    // it.
    if (m_maximized) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(m_autoHide ? StripWidth : m_width);
    }
}

void DockPanel::setAutoHide(bool on)
{
    if (on == m_autoHide)
        return;
    // Auto-hide and maximize exclude each other, so the other state is turned off first and sends
    // its own signal.
    if (on && m_maximized)
        setMaximized(false);
    m_autoHide = on;
    m_body->setVisible(!on);
    m_strip->setVisible(on);
    applyWidth();
    Q_EMIT autoHideChanged(on);
}

void DockPanel::setMaximized(bool on)
{
    if (on == m_maximized)
        return;
    if (on && m_autoHide)
        setAutoHide(false);
    m_maximized = on;
    {
        // The blocker keeps setChecked from sending toggled back into this slot, so the button
        // follows the state whether the change came from the button or from code.
        const QSignalBlocker blocker(m_maximize);
        m_maximize->setChecked(on);
    }
    m_maximize->setIcon(
        style()->standardIcon(on ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    applyWidth();
    Q_EMIT maximizedChanged(on);
}

void DockPanel::showPopup()
{
    if (!m_autoHide)
        return;
    if (!m_popup) {
        // Qt::Popup makes the frame a top-level window that closes when the user clicks outside
        // it; it is created once and reused.
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("dockPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_popup->installEventFilter(this);
    }
    // The panel's body opens beside the strip, over the form, and comes back when it closes.
    m_popup->layout()->addWidget(m_body);
    m_body->show();
    m_popup->resize(m_width, height());
    // The popup is as tall as the panel and m_width wide, with its right edge on the panel's left
    // edge, so it opens to the left of the strip.
    m_popup->move(mapToGlobal(QPoint(-m_width, 0)));
    m_popup->show();
}

bool DockPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // Adding the body after the strip puts it back in its pinned place; it stays hidden while
        // auto-hide is still on.
        static_cast<QBoxLayout *>(layout())->addWidget(m_body);
        m_body->setVisible(!m_autoHide);
    }
    return QFrame::eventFilter(watched, event);
}
