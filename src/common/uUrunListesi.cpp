/*
 * Display helpers and filtering for the grid of products in stock. UrunAktifMetni and
 * ParaBirimiMetni turn stored codes into display text, and StoktakiUrunSutunlariniKur gives a grid
 * its titles, check columns, those mappers and its look-ups. StoktakiUrunSecimi, owned by the view
 * widget, keeps two filter parts: one from the group chosen in a look-up, one from the name
 * button. uygula combines them into the filter of DmGenel->qryUrunStokta and applies it again
 * whenever the view is shown.
 */
#include "uUrunListesi.h"

#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSetModel.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

namespace {

const QString Aktif = QStringLiteral("Aktif");
const QString Pasif = QStringLiteral("Pasif");
const QStringList ParaBirimleri = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")};
const QString GrupFiltresi = QStringLiteral("URUN_GRUP_ID = ");
// A sub-group's products: those stored under it, and older ones that hold it as their group.
const QString AltGrupFiltresi = QStringLiteral("(URUN_ALT_GRUP_ID = %1) OR (URUN_GRUP_ID = %1)");
const QString AdBenzer = QStringLiteral("URUN_ADI LIKE ");
// Makes the backslash that likeDeseni inserts the escape character of the LIKE pattern.
const QString KacisKarakteri = QStringLiteral(" ESCAPE '\\'");

// A typed text searched for literally: LIKE's own characters are escaped.
QString likeDeseni(QString text)
{
    // The backslash is doubled first so the backslashes added before % and _ are not doubled
    // again: 50%_a\b becomes 50\%\_a\\b, then SqlMetni quotes %50\%\_a\\b%.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return SqlMetni(QLatin1Char('%') + text + QLatin1Char('%'));
}

} // namespace

QString UrunAktifMetni(const QVariant &value)
{
    // Only a value whose text is exactly "1" is Aktif; null, invalid, "0" and any other text show
    // Pasif.
    return value.isValid() && !value.isNull() && value.toString() == QLatin1String("1") ? Aktif : Pasif;
}

QString ParaBirimiMetni(const QVariant &value)
{
    if (value.isValid() && !value.isNull()) {
        bool sayi = false;
        // Codes 1 to 3 name TL, USD and EUR in that order, so " 2 " shows USD; 0, 4 or a
        // non-number falls through to the model's ordinary display text.
        const qlonglong kod = value.toString().trimmed().toLongLong(&sayi);
        if (sayi && kod >= 1 && kod <= ParaBirimleri.size())
            return ParaBirimleri.at(int(kod - 1));
    }
    return DataSetModel::displayText(value);
}

void StoktakiUrunSutunlariniKur(DataGrid *grid, DataSet *gruplar)
{
    grid->setColumns({{QStringLiteral("URUN_ADI"), QStringLiteral("Ürün Adı")},
                      {QStringLiteral("URUN_GRUP_ID"), QStringLiteral("Ürün Grubu")},
                      {QStringLiteral("URUN_ALT_GRUP_ID"), QStringLiteral("Ürün Alt Grubu")},
                      {QStringLiteral("URUN_KODU"), QStringLiteral("Ürün Kodu")},
                      {QStringLiteral("MARKA_ID"), QStringLiteral("Markası")},
                      {QStringLiteral("MODEL_ID"), QStringLiteral("Modeli")},
                      {QStringLiteral("BAYI_ID"), QStringLiteral("Firma")},
                      {QStringLiteral("TEDARIKCI_KODU"), QStringLiteral("Tedarikçi Firma Kodu")},
                      {QStringLiteral("ALIS_TARIHI"), QStringLiteral("Alış Tarihi")},
                      {QStringLiteral("SERI_NO"), QStringLiteral("Seri No")},
                      {QStringLiteral("BARKOD"), QStringLiteral("Barkod No")},
                      {QStringLiteral("PARA_BIRIMI"), QStringLiteral("Ürün Alış Para Birimi")},
                      {QStringLiteral("FIYAT_ALIS"), QStringLiteral("Alış Fiyatı")},
                      {QStringLiteral("FIYAT_SATIS"), QStringLiteral("Stış  Fiyatı")},
                      {QStringLiteral("FIYAT_BAKIM"), QStringLiteral("Bakım  Fiyatı")},
                      {QStringLiteral("MUADILLI"), QStringLiteral("Muadil Olabilir")},
                      {QStringLiteral("BAKIM_BEDELI"), QStringLiteral("Bakım Bedeli Var")},
                      {QStringLiteral("GARANTI"), QStringLiteral("Garantisi Var")},
                      {QStringLiteral("GARANTI_BASLANGIC"), QStringLiteral("Garanti Başlangıç Tarihi")},
                      {QStringLiteral("GARANTI_SURESI"), QStringLiteral("Garanti Süresi (Yıl)")},
                      {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                      {QStringLiteral("AKTIF"), QStringLiteral("Aktif")}});
    grid->setCheckColumn(QStringLiteral("MUADILLI"));
    grid->setCheckColumn(QStringLiteral("BAKIM_BEDELI"));
    grid->setCheckColumn(QStringLiteral("GARANTI"));
    grid->setDisplayMapper(QStringLiteral("AKTIF"), &UrunAktifMetni);
    grid->setDisplayMapper(QStringLiteral("PARA_BIRIMI"), &ParaBirimiMetni);
    const QString id = QStringLiteral("ID");
    const QString ad = QStringLiteral("AD");
    // The group column is named from the caller's list, so it shows only the groups that list
    // holds.
    grid->setLookupColumn(QStringLiteral("URUN_GRUP_ID"), gruplar, id, ad);
    // Sub-groups are named from the list of every group, whichever list the screen offers.
    grid->setLookupColumn(QStringLiteral("URUN_ALT_GRUP_ID"), &DmKod->qryUrunGrubuTum, id, ad);
    grid->setLookupColumn(QStringLiteral("MARKA_ID"), &DmKod->qryMarkaModel, id, ad);
    // Brand and model IDs are both named from the same qryMarkaModel list.
    grid->setLookupColumn(QStringLiteral("MODEL_ID"), &DmKod->qryMarkaModel, id, ad);
    grid->setLookupColumn(QStringLiteral("BAYI_ID"), &DmKod->qryTedarikciFirma, id, ad);
}

// Parented to the view, so it is deleted with it; the view's event filter lets the filter be
// applied when the view appears.
StoktakiUrunSecimi::StoktakiUrunSecimi(QWidget *gorunum, ButtonEdit *ad, LookupComboBox *grup)
    : QObject(gorunum), m_gorunum(gorunum), m_ad(ad), m_grup(grup)
{
    connect(m_grup, &LookupComboBox::closeUp, this, &StoktakiUrunSecimi::grupSecildi);
    connect(m_ad, &ButtonEdit::buttonClicked, this, &StoktakiUrunSecimi::adDugmesi);
    m_gorunum->installEventFilter(this);
}

void StoktakiUrunSecimi::grupSecildi()
{
    DataSet *gruplar = m_grup->listSource();
    // With no list, or a closed one, the current filter is left as it is.
    if (!gruplar || !gruplar->isActive())
        return;
    // The row is found by the text shown in the look-up; a typed text that names no row changes
    // nothing.
    const int satir = gruplar->find(QStringLiteral("AD"), m_grup->text());
    if (satir < 0)
        return;
    const QString id = gruplar->valueAt(satir, gruplar->fieldIndex(QStringLiteral("ID"))).toString();
    const bool ustGrup =
        gruplar->valueAt(satir, gruplar->fieldIndex(QStringLiteral("PARENT_ID"))).toInt() == -1;
    m_grupFiltresi = ustGrup ? GrupFiltresi + id : AltGrupFiltresi.arg(id);
    uygula();
}

void StoktakiUrunSecimi::adDugmesi(int dugme)
{
    // Button 0 clears the name, the group choice and both filter parts; any other button searches
    // for the text, and an empty text drops only the name part while the group part stays.
    if (dugme == 0) {
        m_ad->clear();
        m_grup->clearEntry();
        m_grupFiltresi.clear();
        m_adFiltresi.clear();
    } else {
        const QString aranan = m_ad->text();
        m_adFiltresi = aranan.isEmpty() ? QString() : AdBenzer + likeDeseni(aranan) + KacisKarakteri;
    }
    uygula();
}

void StoktakiUrunSecimi::uygula()
{
    // Before the data module exists there is nothing to filter; the next show of the view runs
    // this again.
    if (!DmGenel)
        return;
    DataSet &urunler = DmGenel->qryUrunStokta;
    QString filtre = m_grupFiltresi;
    if (!m_adFiltresi.isEmpty())
        filtre = filtre.isEmpty() ? m_adFiltresi
                                  : QLatin1Char('(') + filtre + QStringLiteral(") AND (") + m_adFiltresi +
                                        QLatin1Char(')');
    try {
        // An unchanged filter returns early, so showing the view again with the same choice does
        // not filter again.
        if (urunler.filter() == filtre && urunler.isFiltered() == !filtre.isEmpty())
            return;
        // A name is searched for in any letter case; the group filter compares numbers only.
        FilterOptions secenekler = urunler.filterOptions();
        // The case option is set before the filter text is applied.
        secenekler.caseInsensitive = true;
        urunler.setFilterOptions(secenekler);
        urunler.setFilter(filtre);
        // An empty filter turns filtering off, so every product in stock is listed.
        urunler.setFiltered(!filtre.isEmpty());
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
}

bool StoktakiUrunSecimi::eventFilter(QObject *watched, QEvent *event)
{
    // Shown by its command (also before the main window itself is on screen).
    if (watched == m_gorunum && event->type() == QEvent::ShowToParent)
        uygula();
    // The event is passed on and never consumed, so the view still handles its own show.
    return QObject::eventFilter(watched, event);
}
