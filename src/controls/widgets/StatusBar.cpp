/*
 * A status bar that adds plain-text label panels one at a time, each after the first set off by a
 * 1 px vertical line, and reaches them by index, where an out-of-range index is ignored when
 * setting and reads as empty text.
 */
#include "controls/widgets/StatusBar.h"

#include <QLabel>

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int StatusBar::addTextPanel(int minimumWidth)
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("panel%1").arg(m_panels.size()));
    label->setMinimumWidth(minimumWidth);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(6, 0, 6, 0);
    label->setFrameShape(QFrame::NoFrame);
    // Only second and later panels get a separator, so n panels have n − 1 lines.
    if (!m_panels.isEmpty()) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        line->setForegroundRole(QPalette::Mid);
        line->setFixedWidth(1);
        addWidget(line);
    }
    addWidget(label);
    m_panels.append(label);
    // The index is the position in m_panels: 0 for the first panel.
    return int(m_panels.size()) - 1;
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *label = panel(index))
        label->setText(text);
}

QString StatusBar::panelText(int index) const
{
    const QLabel *label = panel(index);
    return label ? label->text() : QString();
}

QLabel *StatusBar::panel(int index) const
{
    // This range check is what makes setPanelText ignore, and panelText return empty for, any bad
    // index.
    return index >= 0 && index < m_panels.size() ? m_panels.at(index) : nullptr;
}
