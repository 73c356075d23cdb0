/*
 * Adds service-call views to other screens: a customer page, a technician's open-call list, and
 * look-up columns for the form-book grids. Each call list gets a KayitIzleyici. When the list is
 * shown, and when the screen's data set scrolls while the list is visible, the watcher pins the
 * list to the current row's ID and refreshes it. Choosing a call in either list opens that call in
 * the service view. ServisFormDefteriniBagla builds two helper data sets on the grids' own
 * connections and reads them again after those grids' data sets open.
 */
#include "uServisKancalari.h"

#include "controls/data/DataSet.h"
#include "controls/widgets/DataGrid.h"
#include "common/uHata.h"
#include "controls/widgets/PageControl.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The list shows the calls of the current saved row of the screen's list.
class KayitIzleyici : public QObject
{
public:
    // Parented to the list, so it is deleted with it. The filter is installed so the list's Show
    // events reach eventFilter.
    KayitIzleyici(TCagriListesi *liste, std::function<DataSet *()> kayitlar, bool teknisyen)
        : QObject(liste), m_liste(liste), m_kayitlar(std::move(kayitlar)), m_teknisyen(teknisyen)
    {
        liste->installEventFilter(this);
    }

    void oku()
    {
        // The data set is fetched anew on every read. A missing function or a null result leaves
        // the ID at -1 below.
        DataSet *kayitlar = m_kayitlar ? m_kayitlar() : nullptr;
        // afterScroll is connected once per data set. Without this check, each Show would add a
        // connection and refresh the list several times per scroll.
        if (kayitlar && kayitlar != m_izlenen) {
            m_izlenen = kayitlar;
            connect(kayitlar, &DataSet::afterScroll, this, [this] {
                // Scrolls while the list is hidden are skipped; the next Show reads the row
                // instead.
                if (m_liste->isVisible())
                    oku();
            });
        }
        QVariant id;
        // An inactive data set, an empty one, or one inserting a new row yields no ID.
        if (kayitlar && kayitlar->isActive() && !kayitlar->isEmpty() && kayitlar->state() != DataSetState::Insert)
            id = kayitlar->value(QStringLiteral("ID"));
        // A record not saved yet has no calls: nothing is asked of the server.
        if (!id.isValid() || id.isNull())
            id = -1;
        // m_teknisyen chooses which column the list is pinned by; yenile then queries the list
        // again.
        if (m_teknisyen)
            m_liste->setSabitTeknisyen(id);
        else
            m_liste->setSabitMusteri(id);
        m_liste->yenile();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_liste && event->type() == QEvent::Show)
            oku();
        // The event is passed on, never consumed, so the list still handles its own Show.
        return QObject::eventFilter(watched, event);
    }

private:
    TCagriListesi *m_liste;
    std::function<DataSet *()> m_kayitlar;
    bool m_teknisyen;
    // Becomes null if the data set is deleted, so the next oku connects to a new one.
    QPointer<DataSet> m_izlenen;
};

// Brings the service view to the front first, building it if needed. Before registration
// ServisGorunumu is null, and nothing opens.
void cagriyiAc(int servisId)
{
    ServisGorunumunuGoster();
    if (TfrmServis *servis = ServisGorunumu())
        servis->cagriGoster(servisId);
}

} // namespace

TabSheet *MusteriCagriSayfasiEkle(PageControl *sayfalar, std::function<DataSet *()> kayitlar)
{
    auto *sayfa = new TabSheet(QStringLiteral("syfServisCagrilari"), QStringLiteral("Servis Çağrıları"));
    auto *liste = new TCagriListesi(sayfa);
    liste->setObjectName(QStringLiteral("MusteriCagrilari"));
    // Pinned to -1, as for an unsaved row, until the watcher reads the real row on the first Show.
    liste->setSabitMusteri(-1);
    (new QVBoxLayout(sayfa))->addWidget(liste);
    new KayitIzleyici(liste, std::move(kayitlar), false);
    // The list is the context object, so the connection ends with the list.
    QObject::connect(liste, &TCagriListesi::cagriSecildi, liste, &cagriyiAc);
    sayfalar->addSheet(sayfa);
    return sayfa;
}

TCagriListesi *TeknisyenAcikCagrilari(QWidget *parent, std::function<DataSet *()> kayitlar)
{
    auto *liste = new TCagriListesi(parent);
    liste->setObjectName(QStringLiteral("TeknisyenAcikCagrilari"));
    liste->setSabitTeknisyen(-1);
    liste->pnlFiltre->setVisible(false);
    new KayitIzleyici(liste, std::move(kayitlar), true);
    QObject::connect(liste, &TCagriListesi::cagriSecildi, liste, &cagriyiAc);
    return liste;
}

void ServisFormDefteriniBagla(DataGrid *defterler, DataSet *defterListesi, DataGrid *formlar, DataSet *formListesi)
{
    // Owned by the lists they follow, which outlive the grids.
    auto *kalan = new DataSet(defterListesi);
    kalan->setConnection(defterListesi->connection());
    // Each book's remaining forms are BIT_SAY - BAS_SAY + 1 less its movements. For example, a
    // book numbered 101 to 150 with 12 movements gives 50 - 12 = 38, shown as "38 form kaldı";
    // zero or less gives 'Tümü kullanıldı'. Because of the LEFT JOIN, a book without movements
    // counts COUNT(H.ID) = 0.
    kalan->setSql(QStringLiteral(
        "SELECT D.ID, IIF(D.BIT_SAY - D.BAS_SAY + 1 - COUNT(H.ID) <= 0, 'Tümü kullanıldı',\n"
        "  (D.BIT_SAY - D.BAS_SAY + 1 - COUNT(H.ID)) || ' form kaldı') AS KALAN\n"
        "FROM SF_DEFTERI D LEFT JOIN SF_DEFTER_HAREKET H ON H.DEFTER_ID = D.ID\n"
        "GROUP BY D.ID, D.BAS_SAY, D.BIT_SAY"));
    auto *cagrilar = new DataSet(formListesi);
    cagrilar->setConnection(formListesi->connection());
    // The dash and name drop out when the customer is missing, because concatenating with NULL
    // gives NULL.
    cagrilar->setSql(QStringLiteral(
        "SELECT S.ID, S.CAGRI_NO || COALESCE(' — ' || M.MUSTERI_AD, '') AS CAGRI\n"
        "FROM SERVIS S LEFT JOIN MUSTERI M ON M.ID = S.MUSTERI_ID\n"
        "WHERE S.ID IN (SELECT SERVIS_ID FROM SF_DEFTER_HAREKET)"));
    // Errors are shown here rather than thrown out of the signal handlers that call this.
    const auto oku = [](DataSet *liste) {
        try {
            if (liste->isActive())
                liste->refresh();
            else
                liste->open();
        } catch (const std::exception &hata) {
            SetHataGoster(hata, QStringLiteral("Servis Formları Okunamadı!"));
        }
    };
    QList<DataSetModel::Column> sutunlar = defterler->columns();
    // The added column is keyed on the book's ID and filled from kalan's KALAN.
    sutunlar.append({QStringLiteral("ID"), QStringLiteral("Kalan Form")});
    defterler->setColumns(sutunlar);
    defterler->setLookupColumn(QStringLiteral("ID"), kalan, QStringLiteral("ID"), QStringLiteral("KALAN"));
    formlar->setLookupColumn(QStringLiteral("SERVIS_ID"), cagrilar, QStringLiteral("ID"), QStringLiteral("CAGRI"));
    QObject::connect(defterListesi, &DataSet::afterOpen, kalan, [oku, kalan] { oku(kalan); });
    QObject::connect(formListesi, &DataSet::afterOpen, cagrilar, [oku, cagrilar] { oku(cagrilar); });
    // A list that is already open raises no afterOpen until its next open, so the look-up is read
    // now.
    if (defterListesi->isActive())
        oku(kalan);
    if (formListesi->isActive())
        oku(cagrilar);
}
