#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;

// A status bar of text panels side by side (user, database, state), addressed by index.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Returns the new panel's index; a panel never gets narrower than minimumWidth.
    int addTextPanel(int minimumWidth = 0);
    int panelCount() const { return int(m_panels.size()); }
    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;
    QLabel *panel(int index) const;

private:
    QList<QLabel *> m_panels;
};
