#include "uServisKancalari.h"

#include "controls/widgets/PageControl.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads the list again each time it comes into sight, for whoever is current then.
class GorununceOku : public QObject
{
public:
    GorununceOku(TCagriListesi *liste, std::function<void(TCagriListesi *)> oku)
        : QObject(liste), m_liste(liste), m_oku(std::move(oku))
    {
        liste->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_liste && event->type() == QEvent::Show)
            m_oku(m_liste);
        return QObject::eventFilter(watched, event);
    }

private:
    TCagriListesi *m_liste;
    std::function<void(TCagriListesi *)> m_oku;
};

void cagriyiAc(int servisId)
{
    ServisGorunumunuGoster();
    if (TfrmServis *servis = ServisGorunumu())
        servis->cagriGoster(servisId);
}

} // namespace

TabSheet *MusteriCagriSayfasiEkle(PageControl *sayfalar, std::function<QVariant()> musteriId)
{
    auto *sayfa = new TabSheet(QStringLiteral("syfServisCagrilari"), QStringLiteral("Servis Çağrıları"));
    auto *liste = new TCagriListesi(sayfa);
    liste->setObjectName(QStringLiteral("MusteriCagrilari"));
    (new QVBoxLayout(sayfa))->addWidget(liste);
    new GorununceOku(liste, [musteriId](TCagriListesi *l) {
        const QVariant id = musteriId();
        // A customer not saved yet has no calls: nothing is asked of the server.
        l->setSabitMusteri(id.isValid() && !id.isNull() ? id : QVariant(-1));
        l->yenile();
    });
    QObject::connect(liste, &TCagriListesi::cagriSecildi, liste, &cagriyiAc);
    sayfalar->addSheet(sayfa);
    return sayfa;
}

TCagriListesi *TeknisyenAcikCagrilari(QWidget *parent, std::function<QVariant()> personelId)
{
    auto *liste = new TCagriListesi(parent);
    liste->setObjectName(QStringLiteral("TeknisyenAcikCagrilari"));
    liste->btnAcik->setChecked(true);
    new GorununceOku(liste, [personelId](TCagriListesi *l) {
        const QVariant id = personelId();
        l->setSabitTeknisyen(id.isValid() && !id.isNull() ? id : QVariant(-1));
        l->yenile();
    });
    QObject::connect(liste, &TCagriListesi::cagriSecildi, liste, &cagriyiAc);
    return liste;
}
