/*
 * Shows notices that do not block as frameless, always-on-top tool windows stacked upward from the
 * bottom-right corner of the owner's screen, or of the primary screen when the owner has none.
 * show() records the caption and text in the history, builds a window from two plain-text labels,
 * appends it to m_alerts and restacks, then arms a timer that fades the window out and dismisses
 * it. dismiss() is the common exit for a click, the fade's end and closeAll(). m_alerts holds
 * guarded pointers, so a window its owner destroys drops out of the list through its destroyed
 * signal.
 */
#include "controls/widgets/AlertManager.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Gap to the screen edge and between stacked alerts.
constexpr int Margin = 8;

class AlertWindow : public QFrame
{
public:
    // As a frameless tool window it stays above other windows, and it never takes keyboard focus,
    // so typing stays in the window the user was working in.
    explicit AlertWindow(QWidget *parent)
        : QFrame(parent,
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    {
    }

    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Any press on the alert dismisses it, and accepting the press keeps it from reaching a
        // parent.
        event->accept();
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

QFont alertFont(qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel *alertLabel(const QString &name, const QString &text, const QFont &font, int maxWidth, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Sized to the text; only a line wider than the allowed width wraps.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Example: maxWidth 400 and lines measuring 150 and 450 pixels give widest 450, so the label
    // wraps at a fixed 400 pixels; with widest 300 it keeps its natural width.
    if (widest > maxWidth) {
        label->setWordWrap(true);
        label->setFixedWidth(maxWidth);
    }
    return label;
}

} // namespace

AlertManager::AlertManager(QWidget *owner) : QObject(owner), m_owner(owner)
{
}

AlertManager::~AlertManager()
{
    closeAll();
}

void AlertManager::show(const QString &caption, const QString &text)
{
    m_history.append({caption, text});

    QScreen *target = screen();
    const QRect area = target ? target->availableGeometry() : QRect(0, 0, 800, 600);
    // Example: a 1920-pixel-wide area allows 640 pixels, while the 800-pixel fallback gives 266
    // and anything narrower than 720 pixels is raised to the 240 minimum.
    const int maxWidth = std::max(240, area.width() / 3);

    auto *alert = new AlertWindow(m_owner);
    // Clicking again during the fade is harmless, because dismiss() ignores an alert that is no
    // longer listed.
    alert->setOnClick([this, alert] { dismiss(alert); });
    alert->setObjectName(QStringLiteral("alert"));
    alert->setAttribute(Qt::WA_ShowWithoutActivating);
    alert->setFocusPolicy(Qt::NoFocus);
    alert->setFrameShape(QFrame::Box);
    alert->setForegroundRole(QPalette::WindowText);
    alert->setBackgroundRole(QPalette::Window);
    alert->setAutoFillBackground(true);
    if (target)
        alert->setScreen(target);

    auto *layout = new QVBoxLayout(alert);
    // The fixed size constraint makes the window take the layout's size hint, so adjustSize() fits
    // it to the labels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(
        alertLabel(QStringLiteral("captionLabel"), caption, alertFont(10, true), maxWidth, alert));
    QLabel *textLabel = alertLabel(QStringLiteral("textLabel"), text, alertFont(8, false), maxWidth, alert);
    // An empty text keeps its label but hides it, so only the caption shows.
    textLabel->setVisible(!text.isEmpty());
    layout->addWidget(textLabel);
    // The final size must be known before restack(), because the stacking reads each frame's
    // height.
    alert->adjustSize();

    m_alerts.append(alert);
    // An owner that goes away takes its alerts along.
    connect(alert, &QObject::destroyed, this, [this, alert] {
        // Any other null pointer is cleared as well.
        m_alerts.removeIf([alert](const QPointer<QWidget> &p) { return p.isNull() || p.data() == alert; });
        restack();
    });
    restack();
    alert->show();

    // The alert is the timer's context, so the timer never fires after the alert has been deleted.
    QTimer::singleShot(m_displayTime, alert, [self = QPointer<AlertManager>(this), alert] {
        // A dismissed alert may still be waiting for its deletion; its manager may be gone.
        if (!self || !self->m_alerts.contains(alert))
            return;
        // The animation is the alert's child and dies with it, and it fades the whole top-level
        // window.
        auto *fade = new QPropertyAnimation(alert, "windowOpacity", alert);
        fade->setDuration(self->m_fadeTime);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, self, [self, alert] { self->dismiss(alert); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

int AlertManager::visibleCount() const
{
    return int(visibleAlerts().size());
}

QList<QWidget *> AlertManager::visibleAlerts() const
{
    QList<QWidget *> open;
    for (const QPointer<QWidget> &alert : m_alerts) {
        if (alert && alert->isVisible())
            open.append(alert);
    }
    return open;
}

void AlertManager::closeAll()
{
    // The loop works on a copy because dismiss() removes entries from m_alerts.
    const QList<QPointer<QWidget>> alerts = m_alerts;
    for (const QPointer<QWidget> &alert : alerts) {
        if (alert)
            dismiss(alert);
    }
}

void AlertManager::dismiss(QWidget *alert)
{
    // removeAll returns zero for an alert already dismissed, so a second dismiss from a click, the
    // fade or closeAll() does nothing.
    if (!m_alerts.removeAll(alert))
        return;
    alert->close();
    // Deletion is deferred because dismiss() can run inside the alert's own mouse handler or its
    // animation's finished signal.
    alert->deleteLater();
    restack();
    Q_EMIT alertClosed();
}

void AlertManager::restack()
{
    QScreen *target = screen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    // Example: an available bottom of 1039 gives 1031; a 100-pixel alert lands at y 932 and covers
    // 932 to 1031, and the next one ends at 923. The +1 terms are there because QRect's right()
    // and bottom() are inclusive.
    int bottom = area.bottom() - Margin;
    for (const QPointer<QWidget> &alert : std::as_const(m_alerts)) {
        if (!alert)
            continue;
        // frameGeometry includes any window frame, so alerts never overlap.
        const QSize size = alert->frameGeometry().size();
        alert->move(area.right() - Margin - size.width() + 1, bottom - size.height() + 1);
        bottom -= size.height() + Margin;
    }
}

QScreen *AlertManager::screen() const
{
    if (m_owner && m_owner->screen())
        return m_owner->screen();
    return QGuiApplication::primaryScreen();
}
