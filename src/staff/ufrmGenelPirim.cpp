// The general form's bonus calculator: a what-if tool, nothing is written to the database.
#include "ufrmGenel.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/data/MemoryTable.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MemoryGrid.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "data/uDmKod.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString AlanlarDoluOlmali = QStringLiteral("Hesaplama için Bütün Alanlar Dolu Olmalıdır.");
const QString PuanTuruBulunamadi = QStringLiteral("Puan Türü bulunamadığından hesaplama yapılamıyor");
// Totals of an empty list: there are no sums to read, so nothing on the page changes.
const QString ToplanacakPirimYok =
    QStringLiteral("Toplanacak pirim yok. Önce \"Pirim Ekle ve Hesapla\" ile en az bir pirim ekleyin.");
const QString FormulMetni = QStringLiteral("İşlem Formülü = Hedef Yakalama Puanı+Anket Puanı+(Pirim Tür Puanı X "
                                           "İş Sayısı(Gelir Tutarı / 1000) X Katsayı)");

// The general float-to-text conversion: up to 15 significant digits, no grouping,
// the user's decimal separator.
QString sayiMetni(double value)
{
    QLocale locale;
    // Grouping is dropped so a value reads as 1234.5 rather than with thousands marks. The 'g'
    // format with 15 digits drops trailing zeros, so 2.50 shows as 2.5.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// ",0;-,0": grouped, no decimals.
QString tamSayiMetni(double value)
{
    // The value is rounded before formatting so the text does not depend on how the locale rounds.
    // std::round goes away from zero, so 3.5 shows as 4 and -2.5 as -3.
    return QLocale().toString(std::round(value), 'f', 0);
}

// ",0.00;-,0.00": grouped, two decimals.
QString ikiOndalikMetni(double value)
{
    return QLocale().toString(value, 'f', 2);
}

// A cell's number; the list keeps its money fields as Currency.
double sayi(const QVariant &value)
{
    return value.typeId() == qMetaTypeId<Currency>() ? value.value<Currency>().toDouble() : value.toDouble();
}

QString sayiMetni(const QVariant &value)
{
    // Null or invalid cells show as empty text rather than 0, so a grid cell with no value stays
    // blank.
    return value.isNull() || !value.isValid() ? QString() : sayiMetni(sayi(value));
}

QString tamSayiMetni(std::optional<double> value)
{
    // A footer with no sum (nullopt, as for an empty list) shows as blank text instead of a
    // number.
    return value ? tamSayiMetni(*value) : QString();
}

QString ikiOndalikMetni(std::optional<double> value)
{
    return value ? ikiOndalikMetni(*value) : QString();
}

// The number a settings column holds as typed, 0 while it is empty.
double ayar(const char *column)
{
    // Settings are read through the main form. Without it every coefficient and the target points
    // are 0, which zeroes the coefficient-weighted quantity term and any earned target points.
    return frmAna ? sayi(frmAna->ayarDegeri(QLatin1String(column))) : 0.0;
}

// Result labels start at "0" and can be selected with the mouse so a value can be copied.
// AdvGlowButton3Click puts this same "0" back.
QLabel *sonuc(const char *name, QWidget *parent)
{
    auto *label = yeni<QLabel>(name, parent);
    label->setText(QStringLiteral("0"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Builds the bonus page in syfPirim: editors and result boxes inside lytPirim, then the in-memory
// list vtPirim with its grid, then the signal links. Every widget and table the handlers below use
// is created here, so this must run before any of them.
void TfrmGenel::pirimKur()
{
    lytPirim = yeni<QWidget>("lytPirim", syfPirim);

    edtPirimTuru = yeni<LookupComboBox>("edtPirimTuru", lytPirim);
    edtPuanTuru1 = yeni<LookupComboBox>("edtPuanTuru1", lytPirim);
    if (DmKod) {
        // The group list and the point-type list come from two datasets of the code module.
        // Without it both lookups stay empty. The point-type list is later narrowed to one group
        // by edtPirimTuruPropertiesCloseUp.
        edtPirimTuru->setListSource(&DmKod->qryPuanTuruGr);
        edtPuanTuru1->setListSource(&DmKod->qryPuanTuru);
    }
    edtPirimTuru->setKeyField(QStringLiteral("ID"));
    edtPirimTuru->setListFields({QStringLiteral("AD")});
    edtPuanTuru1->setKeyField(QStringLiteral("ID"));
    edtPuanTuru1->setListColumns({{QStringLiteral("AD"), QStringLiteral("Puan Türü")},
                                  {QStringLiteral("PUAN"), QStringLiteral("Puan")}});

    rgbHedefTuru = yeni<RadioGroup>("rgbHedefTuru", lytPirim);
    rgbHedefTuru->setItems({QStringLiteral("İş Sayısı"), QStringLiteral("Kâr Tutarı")});
    rgbHedefTuru->setColumns(2);
    // No kind is chosen at the start, so btnEkleClick refuses to compute until the user picks one.
    rgbHedefTuru->setItemIndex(-1);

    edtIsSayisi = yeni<SpinEdit>("edtIsSayisi", lytPirim);
    // The upper bound is the largest 32-bit int, so the narrowing to std::int32_t in btnEkleClick
    // keeps the value unchanged.
    edtIsSayisi->setRange(0, 2147483647);
    edtGelirTutari = yeni<CurrencyEdit>("edtGelirTutari", lytPirim);
    edtAnketPuani = yeni<CurrencyEdit>("edtAnketPuani", lytPirim);
    edtAnketPuani->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    edtKota = yeni<SpinEdit>("edtKota", lytPirim);
    edtKota->setRange(0, 2147483647);

    // Editors stand directly in lytPirim, so SetAlanTemizle reaches them all.
    m_pirimGirisleri = formDuzeni(nullptr);
    // The form is kept as a member so rgbHedefTuruPropertiesChange can show or hide the job-count
    // and revenue rows by their editors.
    m_pirimGirisleri->addRow(QStringLiteral("Pirim Türü"), edtPirimTuru);
    m_pirimGirisleri->addRow(QStringLiteral("Puan Türü"), edtPuanTuru1);
    m_pirimGirisleri->addRow(QStringLiteral("Hesplama Türü"), rgbHedefTuru);
    m_pirimGirisleri->addRow(QStringLiteral("Tah. Aylık İş Sayısı"), edtIsSayisi);
    m_pirimGirisleri->addRow(QStringLiteral("Tahmini Aylık Kârı"), edtGelirTutari);
    m_pirimGirisleri->addRow(QStringLiteral("Tah.Anket Puanı"), edtAnketPuani);
    m_pirimGirisleri->addRow(QStringLiteral("Kota"), edtKota);
    auto *girisler = new QVBoxLayout;
    girisler->addLayout(m_pirimGirisleri);
    girisler->addStretch(1);

    auto *bilgi = new QGroupBox(QStringLiteral("Bilgi"), lytPirim);
    auto *bilgiDuzeni = new QFormLayout(bilgi);
    lblPuan = sonuc("lblPuan", bilgi);
    lblKatsayi = sonuc("lblKatsayi", bilgi);
    lblHedefIs = sonuc("lblHedefIs", bilgi);
    lblHedefGelir = sonuc("lblHedefGelir", bilgi);
    lblHedefTutturma = sonuc("lblHedefTutturma", bilgi);
    lblHedef = sonuc("lblHedef", bilgi);
    bilgiDuzeni->addRow(QStringLiteral("Puan: "), lblPuan);
    bilgiDuzeni->addRow(QStringLiteral("Katsayı: "), lblKatsayi);
    bilgiDuzeni->addRow(QStringLiteral("Aylık Hdf. İş Sayısı:"), lblHedefIs);
    bilgiDuzeni->addRow(QStringLiteral("Aylık Hdf. Kâr Miktarı: "), lblHedefGelir);
    bilgiDuzeni->addRow(QStringLiteral("Hedef Yakalama Puanı: "), lblHedefTutturma);
    bilgiDuzeni->addRow(QStringLiteral("Hedef Yakalandı mı?"), lblHedef);

    auto *sonucKutusu = new QGroupBox(QStringLiteral("Sonuç"), lytPirim);
    auto *sonucDuzeni = new QFormLayout(sonucKutusu);
    lblKazanilan = sonuc("lblKazanilan", sonucKutusu);
    lblKota = sonuc("lblKota", sonucKutusu);
    lblOdenecek = sonuc("lblOdenecek", sonucKutusu);
    // Only the payable amount is bold, since it is the figure the page is meant to give.
    QFont kalin = lblOdenecek->font();
    kalin.setBold(true);
    lblOdenecek->setFont(kalin);
    sonucDuzeni->addRow(QStringLiteral("Kazanılan Pirim"), lblKazanilan);
    sonucDuzeni->addRow(QStringLiteral("Kota"), lblKota);
    sonucDuzeni->addRow(QStringLiteral("Ödenecek Tutar"), lblOdenecek);

    lblFormul = yeni<QLabel>("lblFormul", lytPirim);
    lblFormul->setText(FormulMetni);
    lblFormul->setWordWrap(true);

    btnEkle = dugme(lytPirim, "btnEkle", QStringLiteral("Pirim Ekle ve Hesapla"), QStyle::SP_ArrowDown);
    btnHesapla = dugme(lytPirim, "btnHesapla", QStringLiteral("Tüm Pirimleri Hesapla"), QStyle::SP_DialogApplyButton);
    AdvGlowButton3 = dugme(lytPirim, "AdvGlowButton3", QStringLiteral("Yeni Pirim Hesapla"), QStyle::SP_FileIcon);

    auto *sonuclar = new QVBoxLayout;
    sonuclar->addWidget(bilgi);
    sonuclar->addWidget(sonucKutusu);
    sonuclar->addStretch(1);

    auto *ust = new QHBoxLayout;
    ust->addLayout(girisler, 3);
    ust->addLayout(sonuclar, 2);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(btnEkle);
    dugmeler->addWidget(btnHesapla);
    dugmeler->addWidget(AdvGlowButton3);
    dugmeler->addStretch(1);
    auto *giris = new QVBoxLayout(lytPirim);
    giris->setContentsMargins(6, 6, 6, 6);
    giris->addLayout(ust);
    giris->addWidget(lblFormul);
    giris->addLayout(dugmeler);

    using FT = MemoryTable::FieldType;
    // vtPirim holds one row per added bonus. Its field names are the keys btnEkleClick appends
    // under and btnHesaplaClick reads back, so a renamed field has to change in both.
    vtPirim = new MemoryTable(this);
    vtPirim->setObjectName(QStringLiteral("vtPirim"));
    vtPirim->addField(QStringLiteral("Id"), FT::Integer);
    // This field receives the target kind (0 job count, 1 revenue) from btnEkleClick, and both the
    // grid text and the totals loop read it that way.
    vtPirim->addField(QStringLiteral("Puan_Tur_Id"), FT::Integer);
    vtPirim->addField(QStringLiteral("Puan"), FT::Integer);
    vtPirim->addField(QStringLiteral("is_Sayisi"), FT::Integer);
    vtPirim->addField(QStringLiteral("Gelir_Tutari"), FT::Currency);
    vtPirim->addField(QStringLiteral("Anket_Puani"), FT::Float);
    vtPirim->addField(QStringLiteral("Kota"), FT::Float);
    vtPirim->addField(QStringLiteral("Hedef_Tutturma"), FT::SmallInt);
    vtPirim->addField(QStringLiteral("Hedef_Puani"), FT::Float);
    vtPirim->addField(QStringLiteral("Hedef_Is_Sayisi"), FT::Integer);
    vtPirim->addField(QStringLiteral("Hedef_Gelir_Tutari"), FT::Currency);
    vtPirim->addField(QStringLiteral("Katsayi"), FT::Float);
    vtPirim->addField(QStringLiteral("Tutar_Kazanilan"), FT::Currency);
    vtPirim->addField(QStringLiteral("Tutar_Odenecek"), FT::Currency);
    vtPirim->addField(QStringLiteral("Pirim_Turu"), FT::String, 100);
    vtPirim->addField(QStringLiteral("Grup"), FT::Integer);

    // Money columns show blank for an empty cell, otherwise the program's money format of the
    // number.
    const auto para = [](const QVariant &v) { return v.isNull() ? QString() : GetParaFormat(sayi(v)); };
    vPirim = yeni<MemoryGrid>("vPirim", syfPirim);
    vPirim->setTable(vtPirim);
    vPirim->setColumns({
        {QStringLiteral("Pirim_Turu"), QStringLiteral("Pirim Türü"), {}, false},
        {QStringLiteral("Puan_Tur_Id"), QStringLiteral("Puan Türü"), &TfrmGenel::vPirimPuan_Tur_IdGetDisplayText, false},
        {QStringLiteral("Puan"), QStringLiteral("Pirim Tür Puanı"), {}, false},
        {QStringLiteral("is_Sayisi"), QStringLiteral("Tahmini Aylık İş Sayısı"), {}, false},
        {QStringLiteral("Gelir_Tutari"), QStringLiteral("Tahmini Aylık Kâr Miktarı"), para, false, Qt::AlignRight},
        {QStringLiteral("Anket_Puani"), QStringLiteral("Anket Puanı"), [](const QVariant &v) { return sayiMetni(v); },
         false, Qt::AlignRight},
        {QStringLiteral("Kota"), QStringLiteral("Kota"), para, true, Qt::AlignRight},
        {QStringLiteral("Hedef_Tutturma"), QStringLiteral("Hedef Yakalandı mı?"),
         &TfrmGenel::vPirimHedef_TutturmaGetDisplayText, false},
        {QStringLiteral("Hedef_Puani"), QStringLiteral("Hedeften Kazanılan  Puan"),
         [](const QVariant &v) { return sayiMetni(v); }, false,
         Qt::AlignRight},
        {QStringLiteral("Hedef_Is_Sayisi"), QStringLiteral("Hedeflenen İş Sayısı"), {}, false},
        {QStringLiteral("Hedef_Gelir_Tutari"), QStringLiteral("Hedeflenen Kâr Miktarı"), para, false, Qt::AlignRight},
        {QStringLiteral("Katsayi"), QStringLiteral("Puan/TL Katsayısı"), [](const QVariant &v) { return sayiMetni(v); },
         false, Qt::AlignRight},
        {QStringLiteral("Tutar_Kazanilan"), QStringLiteral("Kazanılan Pirim"), para, false, Qt::AlignRight},
        {QStringLiteral("Tutar_Odenecek"), QStringLiteral("Ödenecek Pirim"), para, false, Qt::AlignRight},
    });
    // In this order the three sums the totals command reads; the payable column has a cell
    // with its format but no sum.
    vPirim->setFooter({
        {QStringLiteral("Anket_Puani"), true, [](std::optional<double> v) { return tamSayiMetni(v); }},
        {QStringLiteral("Hedef_Puani"), true, [](std::optional<double> v) { return tamSayiMetni(v); }},
        {QStringLiteral("Tutar_Kazanilan"), true, [](std::optional<double> v) { return ikiOndalikMetni(v); }},
        {QStringLiteral("Tutar_Odenecek"), false, [](std::optional<double> v) { return ikiOndalikMetni(v); }},
    });
    vPirim->setMinimumSize(1040, 200);

    auto *sayfa = new QVBoxLayout(syfPirim);
    sayfa->addWidget(lytPirim);
    sayfa->addWidget(vPirim, 1);

    // Picking a group from the open list reloads the point types for that group.
    connect(edtPirimTuru, &LookupComboBox::closeUp, this, &TfrmGenel::edtPirimTuruPropertiesCloseUp);
    // A group picked by typing, without opening the list, loads its point types too.
    connect(edtPirimTuru, &LookupComboBox::editValueEdited, this, [this](const QVariant &key) {
        const DataSet *puanTuru = DmKod ? &DmKod->qryPuanTuru : nullptr;
        // The reload is skipped when the point-type list is already open on this same group, so
        // typing that lands on the current group keeps the chosen point type.
        if (puanTuru && !(puanTuru->isActive() && puanTuru->param(QStringLiteral("Parent_id")) == key.toString()))
            edtPirimTuruPropertiesCloseUp();
    });
    connect(rgbHedefTuru, &RadioGroup::itemIndexChanged, this, &TfrmGenel::rgbHedefTuruPropertiesChange);
    connect(btnEkle, &QPushButton::clicked, this, &TfrmGenel::btnEkleClick);
    connect(btnHesapla, &QPushButton::clicked, this, &TfrmGenel::btnHesaplaClick);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmGenel::AdvGlowButton3Click);
}

// 0 is the job-count kind. Any other value, including an empty cell whose text is not "0", reads
// as revenue.
QString TfrmGenel::vPirimPuan_Tur_IdGetDisplayText(const QVariant &value)
{
    return value.toString() == QLatin1String("0") ? QStringLiteral("İş Sayısı") : QStringLiteral("Kâr Tutarı");
}

QString TfrmGenel::vPirimHedef_TutturmaGetDisplayText(const QVariant &value)
{
    // Only 0 reads as not reached; 1 and any other value show as reached.
    return value.toString() == QLatin1String("0") ? QStringLiteral("Hayır") : QStringLiteral("Evet");
}

// Clears the working values between adds. The value -1 for the kind and for the reached flag marks
// them as not yet decided, while the other fields take their defaults.
void TfrmGenel::PirimDegerleriniSifirla()
{
    m_pirim = PirimDegerleri{};
    m_pirim.HedefTuru = -1;
    m_pirim.HedefTutturma = -1;
}

void TfrmGenel::edtPirimTuruPropertiesCloseUp()
{
    // Does nothing unless the typed or picked key matches a listed group and the code module
    // exists.
    if (edtPirimTuru->rowOfKey(edtPirimTuru->editValue()) < 0 || !DmKod)
        return;
    DataSet &puanTuru = DmKod->qryPuanTuru;
    // The dataset is closed before its Parent_id parameter changes and reopened after, so
    // edtPuanTuru1's list shows only that group's point types. A point type chosen before may no
    // longer be listed.
    puanTuru.close();
    puanTuru.setParam(QStringLiteral("Parent_id"), edtPirimTuru->editValue().toString());
    puanTuru.open();
}

void TfrmGenel::rgbHedefTuruPropertiesChange()
{
    // -1 (nothing chosen) hides both rows; 0 shows only the job count, 1 only the revenue.
    const int secim = rgbHedefTuru->itemIndex();
    m_pirimGirisleri->setRowVisible(edtIsSayisi, secim == 0);
    m_pirimGirisleri->setRowVisible(edtGelirTutari, secim == 1);
}

void TfrmGenel::btnEkleClick()
{
    const int hedefTuru = rgbHedefTuru->itemIndex();
    // Empty editors count as zero, so the checks below treat them as missing.
    const qint64 isSayisi = edtIsSayisi->value().value_or(0);
    const Currency gelir = edtGelirTutari->currency().value_or(Currency());
    const Currency anket = edtAnketPuani->currency().value_or(Currency());
    const qint64 kota = edtKota->value().value_or(0);
    const bool secili = edtPirimTuru->rowOfKey(edtPirimTuru->editValue()) >= 0 &&
                        edtPuanTuru1->rowOfKey(edtPuanTuru1->editValue()) >= 0;
    // A positive value in either amount passes here. The chosen kind decides below which of the
    // two the sum uses.
    if (hedefTuru < 0 || !secili || anket <= Currency() || kota <= 0 || (isSayisi <= 0 && gelir <= Currency())) {
        MessageBox::show(AlanlarDoluOlmali, this);
        return;
    }

    Currency miktar;
    m_pirim.HedefTuru = static_cast<std::int8_t>(hedefTuru);

    DataSet &puanTuru = DmKod->qryPuanTuru;
    // locate moves the point-type dataset to the chosen row. The five values read below all come
    // from that current row.
    if (!puanTuru.isActive() || !puanTuru.locate(QStringLiteral("ID"), edtPuanTuru1->editValue())) {
        MessageBox::show(PuanTuruBulunamadi, this);
        return;
    }
    m_pirim.PuanDegeri = puanTuru.fieldByName(QStringLiteral("PUAN")).asFloat();
    m_pirim.HedefSayi = puanTuru.fieldByName(QStringLiteral("HEDEF_SAYI")).asInteger();
    m_pirim.HedefTutar = puanTuru.fieldByName(QStringLiteral("HEDEF_TUTAR")).asCurrency();
    m_pirim.PirimTuruAdi = puanTuru.fieldByName(QStringLiteral("AD")).asString();
    m_pirim.GrupCarpani = static_cast<std::int8_t>(puanTuru.fieldByName(QStringLiteral("GRUP")).asInteger());

    // Only the field of the chosen kind is stored, with the coefficient setting for that kind. The
    // other field keeps its reset default, and that default is what the list row then shows.
    if (hedefTuru == 0) {
        m_pirim.IsSayisi = static_cast<std::int32_t>(isSayisi);
        m_pirim.KatsayiDegeri = ayar("KATSAYI_IS");
    } else {
        m_pirim.GelirTutari = gelir;
        m_pirim.KatsayiDegeri = ayar("KATSAYI_GELIR");
    }
    // The quota is in whole money: 500 becomes 500 times UnitsPerOne units, that is 500.00.
    m_pirim.KotaTutari = Currency::fromUnits(kota * Currency::UnitsPerOne);
    m_pirim.AnketPuani = anket.toDouble();

    lblPuan->setText(sayiMetni(m_pirim.PuanDegeri));
    lblHedefIs->setText(QString::number(m_pirim.HedefSayi));
    lblKatsayi->setText(sayiMetni(m_pirim.KatsayiDegeri));
    lblHedefGelir->setText(GetParaFormat(m_pirim.HedefTutar.toDouble()));
    lblKota->setText(GetParaFormat(m_pirim.KotaTutari.toDouble()));

    // For group 1 the quantity is either the job count as whole units or the revenue in thousands
    // (250000 becomes 250.00). The target counts as reached when the entered value meets the point
    // type's target count or amount.
    if (m_pirim.GrupCarpani == 1) {
        bool yakalandi;
        if (hedefTuru == 0) {
            miktar = Currency::fromUnits(isSayisi * Currency::UnitsPerOne);
            yakalandi = isSayisi >= m_pirim.HedefSayi;
        } else {
            miktar = Currency::fromDouble(gelir.toDouble() / 1000.0);
            yakalandi = gelir >= m_pirim.HedefTutar;
        }
        if (yakalandi) {
            lblHedef->setText(QStringLiteral("Evet"));
            m_pirim.HedefTutturma = 1;
            // A reached target earns the HEDEF_PUAN setting as target points.
            m_pirim.HedefPuani = ayar("HEDEF_PUAN");
            lblHedefTutturma->setText(sayiMetni(m_pirim.HedefPuani));
        } else {
            lblHedef->setText(QStringLiteral("Hayır"));
            m_pirim.HedefTutturma = 0;
            m_pirim.HedefPuani = 0;
            lblHedefTutturma->setText(QStringLiteral("0"));
        }
    } else if (m_pirim.GrupCarpani == -1) {
        lblHedef->clear();
        m_pirim.HedefTutturma = 0;
        m_pirim.HedefPuani = 0;
        lblHedefTutturma->setText(QStringLiteral("0"));
    }

    // Only the quantity term carries the coefficient; formed in extended precision over
    // ten-thousandths as the currency arithmetic does.
    const long double toplam =
        ((static_cast<long double>(m_pirim.HedefPuani) + m_pirim.AnketPuani) * Currency::UnitsPerOne +
         static_cast<long double>(m_pirim.PuanDegeri) * static_cast<long double>(miktar.units()) *
             m_pirim.KatsayiDegeri) *
        m_pirim.GrupCarpani / Currency::UnitsPerOne;
    m_pirim.Kazanilan = static_cast<double>(toplam);

    const double kotaTutari = m_pirim.KotaTutari.toDouble();
    // Payable is the smaller of the earned amount and the quota, and 0 when earned is negative.
    // Earned 105 with quota 100 pays 100; earned -20 pays 0.
    m_pirim.Odenecek = kotaTutari > m_pirim.Kazanilan ? m_pirim.Kazanilan : kotaTutari;
    if (m_pirim.Kazanilan < 0)
        m_pirim.Odenecek = 0;

    lblKazanilan->setText(GetParaFormat(m_pirim.Kazanilan));
    lblOdenecek->setText(GetParaFormat(m_pirim.Odenecek));

    // Every field except Id is written. The returned row index is then selected so the new bonus
    // is in view.
    const int satir = vtPirim->append({
        {QStringLiteral("Puan_Tur_Id"), int(m_pirim.HedefTuru)},
        {QStringLiteral("Puan"), m_pirim.PuanDegeri},
        {QStringLiteral("is_Sayisi"), m_pirim.IsSayisi},
        {QStringLiteral("Gelir_Tutari"), QVariant::fromValue(m_pirim.GelirTutari)},
        {QStringLiteral("Anket_Puani"), m_pirim.AnketPuani},
        {QStringLiteral("Kota"), m_pirim.KotaTutari.toDouble()},
        {QStringLiteral("Hedef_Tutturma"), int(m_pirim.HedefTutturma)},
        {QStringLiteral("Hedef_Puani"), m_pirim.HedefPuani},
        {QStringLiteral("Hedef_Is_Sayisi"), m_pirim.HedefSayi},
        {QStringLiteral("Hedef_Gelir_Tutari"), QVariant::fromValue(m_pirim.HedefTutar)},
        {QStringLiteral("Katsayi"), m_pirim.KatsayiDegeri},
        {QStringLiteral("Tutar_Kazanilan"), QVariant::fromValue(Currency::fromDouble(m_pirim.Kazanilan))},
        {QStringLiteral("Tutar_Odenecek"), QVariant::fromValue(Currency::fromDouble(m_pirim.Odenecek))},
        {QStringLiteral("Pirim_Turu"), m_pirim.PirimTuruAdi},
        {QStringLiteral("Grup"), int(m_pirim.GrupCarpani)},
    });
    vPirim->setCurrentRow(satir);

    // Resetting after the append stops a job count or revenue from this add from carrying into a
    // later row of the other kind.
    PirimDegerleriniSifirla();
}

void TfrmGenel::btnHesaplaClick()
{
    // Footer sums are fetched by position in setFooter's order: survey points, target points,
    // earned amount.
    const std::optional<double> anketToplami = vPirim->footerValue(0);
    const std::optional<double> hedefToplami = vPirim->footerValue(1);
    const std::optional<double> kazanilanToplami = vPirim->footerValue(2);
    if (!anketToplami || !hedefToplami || !kazanilanToplami) {
        MessageBox::show(ToplanacakPirimYok, this);
        return;
    }

    // The editors are cleared and the working values reset, since the page now shows totals rather
    // than one bonus.
    SetAlanTemizle(lytPirim);
    PirimDegerleriniSifirla();

    double puanToplami = 0;
    int yakalanan = 0;
    const int satirlar = vtPirim->recordCount();
    // Each row adds its point value times its quantity: job rows use the job count, revenue rows
    // the full Gelir_Tutari, and rows of any other kind add nothing. Rows flagged 1 are counted as
    // reached.
    for (int satir = 0; satir < satirlar; ++satir) {
        const int tur = vtPirim->value(satir, QStringLiteral("Puan_Tur_Id")).toInt();
        const double puan = vtPirim->value(satir, QStringLiteral("Puan")).toDouble();
        if (tur == 0)
            puanToplami += puan * vtPirim->value(satir, QStringLiteral("is_Sayisi")).toDouble();
        else if (tur == 1)
            puanToplami += puan * vtPirim->value(satir, QStringLiteral("Gelir_Tutari")).value<Currency>().toDouble();
        if (vtPirim->value(satir, QStringLiteral("Hedef_Tutturma")).toInt() == 1)
            ++yakalanan;
    }
    // The last row is selected, and its quota serves as the quota for the totals.
    const int son = satirlar - 1;
    vPirim->setCurrentRow(son);
    const double sonKota = vtPirim->value(son, QStringLiteral("Kota")).toDouble();

    // Total points are the survey and target sums plus the point-quantity sum from the loop, shown
    // rounded with no decimals.
    lblPuan->setText(tamSayiMetni(*anketToplami + *hedefToplami + puanToplami));
    lblHedefIs->clear();
    // Shown as reached over all rows, e.g. 2/3 when two of three rows met their target.
    lblHedef->setText(QStringLiteral("%1/%2").arg(yakalanan).arg(satirlar));
    lblKatsayi->clear();
    lblHedefGelir->clear();
    lblHedefTutturma->setText(sayiMetni(*hedefToplami));
    lblKazanilan->setText(GetParaFormat(*kazanilanToplami));
    lblKota->setText(GetParaFormat(sonKota));

    // Same payable rule as a single add: the smaller of the earned total and the last quota, and 0
    // when the total is negative.
    double odenecek = sonKota > *kazanilanToplami ? *kazanilanToplami : sonKota;
    if (*kazanilanToplami < 0)
        odenecek = 0;
    lblOdenecek->setText(GetParaFormat(odenecek));
}

// Starts over: the list table is closed, the editors cleared, every result label set back to "0",
// the reached label emptied and the working values reset.
void TfrmGenel::AdvGlowButton3Click()
{
    vtPirim->close();
    SetAlanTemizle(lytPirim);
    for (QLabel *label : {lblPuan, lblHedefIs, lblKatsayi, lblHedefGelir, lblHedefTutturma, lblKazanilan, lblKota,
                          lblOdenecek})
        label->setText(QStringLiteral("0"));
    lblHedef->clear();
    PirimDegerleriniSifirla();
}
