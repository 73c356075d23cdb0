#pragma once

#include "servis/veri/ServisVeri.h"

#include <QRect>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPainter;
class QPushButton;

// "Açık Çağrılar": how many calls are open in each state and how many are late, with a
// small painted bar chart. A bar opens the call list filtered to its state; the late bar
// (drawn last, in red) the late calls. The header, the chart and "Yenile" are laid out
// one under the other, so the chart starts below the header whatever its size.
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
    // Paints the bars (the chart's child paints them in its own rectangle).
    void cubuklariCiz(QPainter &p) const;

    QLabel *lblOzet;
    QWidget *pnlGrafik;
    QPushButton *btnYenile;

Q_SIGNALS:
    void durumSecildi(const QVariant &durumId);
    void gecikenlerSecildi();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int satirYuksekligi() const;

    Servis::Ozet m_ozet;
};
