#include "uUrunListesi.h"

#include "controls/data/DataSetModel.h"
#include "controls/widgets/DataGrid.h"
#include "data/uDmKod.h"

#include <QStringList>

namespace {

const QString Aktif = QStringLiteral("Aktif");
const QString Pasif = QStringLiteral("Pasif");
const QStringList ParaBirimleri = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")};

} // namespace

QString UrunAktifMetni(const QVariant &value)
{
    return value.isValid() && !value.isNull() && value.toString() == QLatin1String("1") ? Aktif : Pasif;
}

QString ParaBirimiMetni(const QVariant &value)
{
    if (value.isValid() && !value.isNull()) {
        bool sayi = false;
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
    grid->setLookupColumn(QStringLiteral("URUN_GRUP_ID"), gruplar, id, ad);
    // Sub-groups are named from the list of every group, whichever list the screen offers.
    grid->setLookupColumn(QStringLiteral("URUN_ALT_GRUP_ID"), &DmKod->qryUrunGrubuTum, id, ad);
    grid->setLookupColumn(QStringLiteral("MARKA_ID"), &DmKod->qryMarkaModel, id, ad);
    grid->setLookupColumn(QStringLiteral("MODEL_ID"), &DmKod->qryMarkaModel, id, ad);
    grid->setLookupColumn(QStringLiteral("BAYI_ID"), &DmKod->qryTedarikciFirma, id, ad);
}
