#pragma once

#include "servis/veri/ServisVeri.h"

#include <QRect>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;

// "Açık Çağrılar": how many calls are open in each state and how many are late, with a
// small painted bar chart. A bar opens the call list filtered to its state; the late bar
// (drawn last, in red) the late calls.
class TAcikCagrilar : public QWidget
{
    Q_OBJECT

public:
    explicit TAcikCagrilar(QWidget *parent = nullptr);

    // Reads the counts again; says so quietly when the calls cannot be read.
    void yenile();
    const Servis::Ozet &ozet() const { return m_ozet; }

    // The bar of each state in order, then the late bar; in this widget's coordinates.
    int cubukSayisi() const;
    QRect cubukAlani(int cubuk) const;

    QLabel *lblOzet;
    QPushButton *btnYenile;

Q_SIGNALS:
    void durumSecildi(const QVariant &durumId);
    void gecikenlerSecildi();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect grafikAlani() const;

    Servis::Ozet m_ozet;
};
