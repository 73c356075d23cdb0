#include "uFrmSistem.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uUrunListesi.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/OfficePager.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Statement heads, as the program's text resources hold them. The installation's own rows
// are written in one block, so a refused part leaves nothing half stored.
const QString SistemBlokBasi = QStringLiteral("EXECUTE BLOCK AS\r\nBEGIN\r\n");
const QString SistemBlokSonu = QStringLiteral("END");
const QString SistemEkleSql = QStringLiteral(
    "INSERT INTO SISTEM(ID, KURUM_ID, TESLIM_ALAN_ID, TESLIM_EDEN_ID, BAS_TARIH, BIT_TARIH,\r\n"
    "FATURA_VAR, SURE, CAGRI_SAYISI, ACIKLAMA, AKTIF) VALUES (");
const QString SistemlerEkleSql = QStringLiteral("INSERT INTO SISTEMLER(SISTEM_ID, KOD_SISTEM_ID) VALUES (");
const QString GarantiEkleSql =
    QStringLiteral("INSERT INTO GARANTI(SISTEM_ID, GARANTI_BAS_TARIH, GARANTI_BIT_TARIH, GARANTI_SURESI,\r\n"
                   "ACIKLAMA) VALUES (");
const QString SistemSilSql = QStringLiteral("DELETE FROM SISTEM WHERE ID =");
// The installation's own rows go with it; an invoice of it is refused before (it is the firm's record).
const QStringList SistemBagliSilSql = {QStringLiteral("DELETE FROM SISTEMLER WHERE SISTEM_ID ="),
                                       QStringLiteral("DELETE FROM GARANTI WHERE SISTEM_ID ="),
                                       QStringLiteral("DELETE FROM DOSYALAR WHERE SISTEM_ID =")};
const QString KurumSistemSql =
    QStringLiteral("SELECT S.ID, K.AD, S.BAS_TARIH, S.BIT_TARIH, S.CAGRI_SAYISI, S.FATURA_VAR,\r\n"
                   "  (SELECT LIST(KS.AD, ', ') FROM SISTEMLER SL\r\n"
                   "     INNER JOIN KOD_SISTEM KS ON (SL.KOD_SISTEM_ID = KS.ID)\r\n"
                   "   WHERE SL.SISTEM_ID = S.ID) AS SISTEMLER,\r\n"
                   "  K.AD || ' - ' || COALESCE((SELECT CAST(LIST(KS.AD, ', ') AS VARCHAR(2000)) FROM SISTEMLER SL\r\n"
                   "     INNER JOIN KOD_SISTEM KS ON (SL.KOD_SISTEM_ID = KS.ID)\r\n"
                   "   WHERE SL.SISTEM_ID = S.ID), '') ||\r\n"
                   "  COALESCE(' (' || LPAD(EXTRACT(DAY FROM S.BAS_TARIH), 2, '0') || '.' ||\r\n"
                   "    LPAD(EXTRACT(MONTH FROM S.BAS_TARIH), 2, '0') || '.' || EXTRACT(YEAR FROM S.BAS_TARIH) || ')', '')\r\n"
                   "    AS TANIM\r\n"
                   "FROM SISTEM S\r\n"
                   "  INNER JOIN KURUM K ON (S.KURUM_ID = K.ID)\r\n"
                   "WHERE (S.AKTIF = 1) AND (S.KURUM_ID = :KURUM_ID)\r\n"
                   "ORDER BY S.BAS_TARIH DESC, S.ID DESC");
const char *const SistemUretecAdi = "SISTEM_ID_GEN";

const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString SistemEksikMesaji =
    QStringLiteral("Kurum, Sistemler ve Kurum Tarih Saati Alanları Dolu Olmalıdır.");
const QString GarantiEksikMesaji = QStringLiteral(
    "Garantisi var İşaretliyken\r\nGaranti Başlangıç Tarihi ve Garanti Süresi\r\nAlanları Dolu Olmalıdır.");
const QString TarihSirasiMesaji = QStringLiteral("Bitiş Tarih Saati, Kurum Tarih Saatinden Önce Olamaz.");
const QString GecersizTarihMesaji = QStringLiteral("Geçerli Bir Tarih Giriniz.");
const QString SilinecekYokMesaji = QStringLiteral("Silinecek Kayıt Bulunamadı!");
const QString SistemKayitBasligi = QStringLiteral("Sistem Kayıt İşlemi");
const QString SistemKaydedildi = QStringLiteral(" Sistem Bilgisi Kaydedildi");
const QString NotMetni = QStringLiteral("Ürün,Fatura ve Garanti\nBilgilerini Kaydeder");
const QString NavigatorBilgisi = QStringLiteral("[RecordIndex] / [RecordCount]");
const QChar Tirnak = QLatin1Char('"');
const QString Virgul = QStringLiteral(", ");
const QString Null = QStringLiteral("Null");

QString metinDegeri(const MemoEdit *memo)
{
    const QString text = memo->toPlainText();
    return dolu(text) ? SqlMetni(text) : Null;
}

QString sayiDegeri(const SpinEdit *spin)
{
    return spin->value() ? QString::number(*spin->value()) : Null;
}

QPushButton *notluDugme(const char *name, const QString &caption, QStyle::StandardPixmap icon,
                        QWidget *parent)
{
    auto *button = yeni<QPushButton>(name, parent);
    button->setText(caption + QLatin1Char('\n') + NotMetni);
    button->setToolTip(NotMetni);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setMinimumHeight(56);
    return button;
}

} // namespace

TfrmSistem::TfrmSistem(QWidget *parent) : QWidget(parent), m_kurumSistem(new DataSet(this))
{
    setObjectName(QStringLiteral("frmSistemKayit"));
    m_kurumSistem->setObjectName(QStringLiteral("qryKurumSistem"));
    m_kurumSistem->setSql(KurumSistemSql);
    m_kurumSistemKaynagi = new DataSource(m_kurumSistem, this);

    SayfaSistem = yeni<OfficePager>("SayfaSistem", this);
    syfSistemKayit =
        new PagerPage(QStringLiteral("syfSistemKayit"), QStringLiteral("Sistem Kurulum Montaj Kayıt"));
    syfSistemSonlandirma = new PagerPage(QStringLiteral("syfSistemSonlandirma"),
                                         QStringLiteral("Sistem Kurulum Montaj Sonlandırma"));
    syfSistemEksik =
        new PagerPage(QStringLiteral("syfSistemEksik"), QStringLiteral("Tamamlanmayan Eksik Kalan İşlemler"));
    auto *kayitDuzeni = new QVBoxLayout(syfSistemKayit);
    kayitDuzeni->setContentsMargins(0, 0, 0, 0);
    kayitDuzeni->addWidget(kayitSayfasiKur());
    auto *sonDuzeni = new QVBoxLayout(syfSistemSonlandirma);
    sonDuzeni->setContentsMargins(0, 0, 0, 0);
    sonDuzeni->addWidget(sonlandirmaSayfasiKur());
    SayfaSistem->addPage(syfSistemKayit);
    SayfaSistem->addPage(syfSistemSonlandirma);
    SayfaSistem->addPage(syfSistemEksik);

    auto *bolme = yeni<QSplitter>("splSistem", this);
    bolme->setOrientation(Qt::Vertical);
    bolme->setChildrenCollapsible(false);
    bolme->addWidget(SayfaSistem);
    bolme->addWidget(urunTarayicisiKur());
    bolme->setStretchFactor(0, 1);
    bolme->setStretchFactor(1, 1);
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(bolme);

    connect(btnKaydetUrun, &QPushButton::clicked, this, &TfrmSistem::btnKaydetUrunClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmSistem::AdvGlowButton1Click);
    connect(grUrunAra, &DataGrid::pressed, this,
            [this](const QPoint &pos) { vUrunAraMouseDown(grUrunAra, pos); });
    connect(grOzellik, &DataGrid::pressed, this,
            [this](const QPoint &pos) { vUrunAraMouseDown(grOzellik, pos); });
}

QWidget *TfrmSistem::kayitSayfasiKur()
{
    auto *sayfa = new QWidget;
    auto *izgara = new QGridLayout(sayfa);
    izgara->setContentsMargins(6, 6, 6, 6);

    auto *kurum = yeni<QGroupBox>("grpSisKurum", sayfa);
    kurum->setTitle(QStringLiteral("Kurum"));
    auto *kurumDuzeni = new QVBoxLayout(kurum);
    tvSisKurumAltKurum = yeni<DataTree>("tvSisKurumAltKurum", kurum);
    kurumDuzeni->addWidget(tvSisKurumAltKurum, 3);
    grSisKurumSistem = yeni<DataGrid>("grSisKurumSistem", kurum);
    grSisKurumSistem->setNavigatorVisible(true);
    grSisKurumSistem->navigator()->setTextFormat(NavigatorBilgisi);
    kurumDuzeni->addWidget(new QLabel(QStringLiteral("Kurumun Sistemleri"), kurum));
    kurumDuzeni->addWidget(grSisKurumSistem, 2);

    auto *sistemler = yeni<QGroupBox>("grpSisSistemler", sayfa);
    sistemler->setTitle(QStringLiteral("Sistemler"));
    auto *sistemDuzeni = new QVBoxLayout(sistemler);
    clbKodSistem = yeni<QListWidget>("clbKodSistem", sistemler);
    sistemDuzeni->addWidget(clbKodSistem);

    auto *tarihler = yeni<QGroupBox>("grpSisTarihler", sayfa);
    tarihler->setTitle(QStringLiteral("Sistem Kurulum Tarihleri"));
    auto *tarihDuzeni = formDuzeni(tarihler);
    edtSisBasTarSa = yeni<DateEdit>("edtSisBasTarSa", tarihler);
    edtSisCagriSayisi = yeni<SpinEdit>("edtSisCagriSayisi", tarihler);
    edtSisCagriSayisi->setRange(0, 9999);
    edtSisCagriSayisi->setValue(3);
    edtSisAciklama = yeni<MemoEdit>("edtSisAciklama", tarihler);
    tarihDuzeni->addRow(QStringLiteral("Kurum Tarih Saati"), edtSisBasTarSa);
    tarihDuzeni->addRow(QStringLiteral("Çağrı Sayısı"), edtSisCagriSayisi);
    tarihDuzeni->addRow(QStringLiteral("Açıklama"), edtSisAciklama);

    gbGaranti = yeni<CheckGroupBox>("gbGaranti", sayfa);
    gbGaranti->setTitle(QStringLiteral("Garantisi var"));
    gbGaranti->setChecked(false);
    auto *garantiDuzeni = formDuzeni(gbGaranti);
    edtGarantiBasTar = yeni<DateEdit>("edtGarantiBasTar", gbGaranti);
    edtGarantiSuresi = yeni<SpinEdit>("edtGarantiSuresi", gbGaranti);
    edtGarantiSuresi->setRange(0, 99);
    edtGarantiSuresi->setValue(2);
    // Room for two digits and the spin buttons; the form would otherwise squeeze it to a sliver.
    edtGarantiSuresi->setMinimumWidth(80);
    auto *sure = new QWidget(gbGaranti);
    auto *sureDuzeni = new QHBoxLayout(sure);
    sureDuzeni->setContentsMargins(0, 0, 0, 0);
    sureDuzeni->addWidget(edtGarantiSuresi);
    sureDuzeni->addWidget(new QLabel(QStringLiteral("Yıl"), sure));
    sureDuzeni->addStretch();
    edtGarantiAciklama = yeni<MemoEdit>("edtGarantiAciklama", gbGaranti);
    garantiDuzeni->addRow(QStringLiteral("Garanti Başlangıç Traihi"), edtGarantiBasTar);
    garantiDuzeni->addRow(QStringLiteral("Garanti Süresi"), sure);
    garantiDuzeni->addRow(QStringLiteral("Açıklama"), edtGarantiAciklama);

    btnKaydetUrun =
        notluDugme("btnKaydetUrun", QStringLiteral("Sistem Kayıt"), QStyle::SP_DialogSaveButton, sayfa);
    AdvGlowButton1 = notluDugme("AdvGlowButton1", QStringLiteral("Sistem Sil"), QStyle::SP_TrashIcon, sayfa);
    auto *dugmeler = new QVBoxLayout;
    dugmeler->addWidget(btnKaydetUrun);
    dugmeler->addWidget(AdvGlowButton1);
    dugmeler->addStretch();

    izgara->addWidget(kurum, 0, 0, 2, 1);
    izgara->addWidget(sistemler, 0, 1, 2, 1);
    izgara->addWidget(tarihler, 0, 2);
    izgara->addWidget(gbGaranti, 1, 2);
    izgara->addLayout(dugmeler, 0, 3, 2, 1);
    // The institution's column carries the systems grid too: wide enough to read its rows.
    izgara->setColumnStretch(0, 3);
    izgara->setColumnStretch(1, 2);
    izgara->setColumnStretch(2, 3);
    return sayfa;
}

QWidget *TfrmSistem::sonlandirmaSayfasiKur()
{
    auto *sayfa = new QWidget;
    auto *form = formDuzeni(sayfa);
    lcTeslimEden = yeni<LookupComboBox>("lcTeslimEden", sayfa);
    lcTeslimAlan = yeni<LookupComboBox>("lcTeslimAlan", sayfa);
    cbMuadil = yeni<CheckBox>("cbMuadil", sayfa);
    cbMuadil->setText(QStringLiteral("Firma Tabelası Takıldı"));
    cxDateEdit1 = yeni<DateEdit>("cxDateEdit1", sayfa);
    form->addRow(QStringLiteral("Teslim Eden"), lcTeslimEden);
    form->addRow(QStringLiteral("Teslim Alan"), lcTeslimAlan);
    form->addRow(QString(), cbMuadil);
    form->addRow(QStringLiteral("Bitiş Tarih Saati"), cxDateEdit1);
    return sayfa;
}

QWidget *TfrmSistem::urunTarayicisiKur()
{
    auto *alan = new QWidget;
    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);

    auto *ust = new QHBoxLayout;
    edtUrunGrubu = yeni<ButtonEdit>("edtUrunGrubu", alan);
    edtUrunGrubu->addButton(QStringLiteral("Sil"), {}, Qt::AlignLeft);
    edtUrunGrubu->setDefaultButton(edtUrunGrubu->addButton(QStringLiteral("Ara")));
    tvUrunGrubu = yeni<LookupComboBox>("tvUrunGrubu", alan);
    tvUrunGrubu->setPlaceholderText(QStringLiteral("Kamera Güvenlik Sistemi"));
    tvUrunGrubu->setMaxVisibleItems(12);
    ust->addWidget(new QLabel(QStringLiteral("Ürün Adı"), alan));
    ust->addWidget(edtUrunGrubu, 2);
    ust->addWidget(new QLabel(QStringLiteral("Ürün Grubu"), alan));
    ust->addWidget(tvUrunGrubu, 1);
    duzen->addLayout(ust);

    auto *izgaralar = yeni<QSplitter>("splSistemUrun", alan);
    grUrunAra = yeni<DataGrid>("grUrunAra", izgaralar);
    grOzellik = yeni<DataGrid>("grOzellik", izgaralar);
    for (DataGrid *grid : {grUrunAra, grOzellik}) {
        grid->setIncrementalSearch(true);
        grid->setNavigatorVisible(true);
        grid->navigator()->setTextFormat(NavigatorBilgisi);
    }
    izgaralar->addWidget(grUrunAra);
    izgaralar->addWidget(grOzellik);
    izgaralar->setStretchFactor(0, 3);
    izgaralar->setStretchFactor(1, 1);
    duzen->addWidget(izgaralar, 1);
    return alan;
}

void TfrmSistem::VeriModulleriniBagla()
{
    tvSisKurumAltKurum->setDataSource(&DmKod->dsKurumAltKurum);
    tvSisKurumAltKurum->setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"),
                                      QStringLiteral("Kurum"));
    tvSisKurumAltKurum->setSorted(true);

    m_kurumSistem->setConnection(&DmGenel->con);
    grSisKurumSistem->setDataSource(m_kurumSistemKaynagi);
    grSisKurumSistem->setColumns({{QStringLiteral("SISTEMLER"), QStringLiteral("Sistemler")},
                                  {QStringLiteral("BAS_TARIH"), QStringLiteral("Kurulum Tarihi")},
                                  {QStringLiteral("BIT_TARIH"), QStringLiteral("Bitiş Tarihi")},
                                  {QStringLiteral("CAGRI_SAYISI"), QStringLiteral("Çağrı Sayısı")},
                                  {QStringLiteral("FATURA_VAR"), QStringLiteral("Faturası Var")}});
    grSisKurumSistem->setCheckColumn(QStringLiteral("FATURA_VAR"));
    // The list follows the institution chosen in the tree.
    QObject::disconnect(m_kurumOdagi);
    m_kurumOdagi = connect(&DmKod->qryKurumAltKurum, &DataSet::afterScroll, this, [this] {
        if (!isHidden())
            kurumSistemleriniYukle();
    });

    for (LookupComboBox *lookup : {lcTeslimEden, lcTeslimAlan}) {
        lookup->setKeyField(QStringLiteral("ID"));
        lookup->setListColumns({{QStringLiteral("AD_SOYAD"), QStringLiteral("Adı Soyadı")}});
        lookup->setListSource(&DmGenel->qryPersonel);
    }
    tvUrunGrubu->setKeyField(QStringLiteral("ID"));
    tvUrunGrubu->setListFields({QStringLiteral("AD")});
    tvUrunGrubu->setListSource(&DmKod->qryUrunGrubu);

    grUrunAra->setDataSource(&DmGenel->dsUrunStokta);
    StoktakiUrunSutunlariniKur(grUrunAra, &DmKod->qryUrunGrubu);

    grOzellik->setDataSource(&DmGenel->dsUrunOzellik);
    grOzellik->setColumns({{QStringLiteral("PARENT_ID"), QStringLiteral("Özellik Başlığı")},
                           {QStringLiteral("AD"), QStringLiteral("Ürün Özelliği")}});
    grOzellik->setLookupColumn(QStringLiteral("PARENT_ID"), &DmKod->qryKodOzellik, QStringLiteral("ID"),
                               QStringLiteral("AD"));

    // The product list is shared with the product search: only this view's own focus loads features here.
    QObject::disconnect(m_urunOdagi);
    m_urunOdagi = connect(&DmGenel->qryUrunStokta, &DataSet::afterScroll, this, [this] {
        if (!isHidden())
            urunOdagiDegisti();
    });
}

void TfrmSistem::SistemListesiDoldur()
{
    DataSet &sistemler = DmKod->qryKodSistem;
    SetSorguAc(&sistemler, true);
    if (sistemler.recordCount() == clbKodSistem->count())
        return;
    clbKodSistem->clear();
    for (int row = 0; row < sistemler.recordCount(); ++row) {
        sistemler.moveTo(row);
        auto *item =
            new QListWidgetItem(sistemler.fieldByName(QStringLiteral("AD")).asString(), clbKodSistem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The key goes with the text: the save records the types by ID.
        item->setData(Qt::UserRole, sistemler.fieldByName(QStringLiteral("ID")).value());
    }
    if (!sistemler.isEmpty())
        sistemler.first();
}

void TfrmSistem::vUrunAraFocusedRecordChanged()
{
    DataSet &urunler = DmGenel->qryUrunStokta;
    if (!urunler.isActive() || urunler.recordIndex() < 0)
        return;
    DataSet &ozellikler = DmGenel->qryUrunOzellik;
    ozellikler.close();
    ozellikler.setParam(QStringLiteral("ID"), urunler.fieldByName(QStringLiteral("ID")).asString());
    ozellikler.open();
}

void TfrmSistem::urunOdagiDegisti()
{
    try {
        vUrunAraFocusedRecordChanged();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Ürün Özellikleri Okunamadı!"));
    }
}

void TfrmSistem::vUrunAraMouseDown(DataGrid *grid, const QPoint &pos)
{
    SetGridTiklama(grid, pos.x(), pos.y());
}

qint32 TfrmSistem::seciliKurumId(QString *ad) const
{
    DataSet *kurumlar = tvSisKurumAltKurum->dataSet();
    if (!kurumlar || !kurumlar->isActive() || tvSisKurumAltKurum->currentDataSetRow() < 0)
        return 0;
    if (ad)
        *ad = kurumlar->fieldByName(QStringLiteral("AD")).asString();
    return kurumlar->fieldByName(QStringLiteral("ID")).asInteger();
}

QString TfrmSistem::kayitEksigi() const
{
    bool sistemVar = false;
    for (int i = 0; i < clbKodSistem->count(); ++i)
        sistemVar = sistemVar || clbKodSistem->item(i)->checkState() == Qt::Checked;
    if (seciliKurumId() == 0 || !sistemVar || edtSisBasTarSa->isEmpty())
        return SistemEksikMesaji;
    if (gbGaranti->isChecked() &&
        (edtGarantiBasTar->isEmpty() || !edtGarantiSuresi->value() || *edtGarantiSuresi->value() <= 0))
        return GarantiEksikMesaji;
    const QDate bas = DateEdit::parse(edtSisBasTarSa->text());
    const QDate bit = DateEdit::parse(cxDateEdit1->text());
    if (bas.isValid() && bit.isValid() && bit < bas)
        return TarihSirasiMesaji;
    return {};
}

QString TfrmSistem::sistemKaydiSql(qint32 sistemId) const
{
    const QString id = QString::number(sistemId);
    const QString basTarih = GetSqlDegeri(edtSisBasTarSa);
    const QString bitTarih = GetSqlDegeri(cxDateEdit1);
    // The installation's length in days, once both of its dates are known.
    const QDate bas = edtSisBasTarSa->date();
    const QDate bit = cxDateEdit1->date();
    const QString sure = bas.isValid() && bit.isValid() ? QString::number(bas.daysTo(bit)) : Null;

    QString sql = SistemBlokBasi + SistemEkleSql + id + Virgul + QString::number(seciliKurumId()) + Virgul +
                  GetSqlDegeri(lcTeslimAlan) + Virgul + GetSqlDegeri(lcTeslimEden) + Virgul + basTarih +
                  Virgul + bitTarih + Virgul + QStringLiteral("0") + Virgul + sure + Virgul +
                  sayiDegeri(edtSisCagriSayisi) + Virgul + metinDegeri(edtSisAciklama) + Virgul +
                  QStringLiteral("1") + QStringLiteral(");\r\n");
    for (int i = 0; i < clbKodSistem->count(); ++i) {
        const QListWidgetItem *item = clbKodSistem->item(i);
        if (item->checkState() == Qt::Checked)
            sql += SistemlerEkleSql + id + Virgul + SqlTamSayi(item->data(Qt::UserRole)) +
                   QStringLiteral(");\r\n");
    }
    if (gbGaranti->isChecked()) {
        const QString garantiBas = GetSqlDegeri(edtGarantiBasTar);
        const qint64 yil = edtGarantiSuresi->value().value_or(0);
        const QDate bitis = edtGarantiBasTar->date().addYears(int(yil));
        sql += GarantiEkleSql + id + Virgul + garantiBas + Virgul + SqlMetni(DateEdit::format(bitis)) +
               Virgul + QString::number(yil) + Virgul + metinDegeri(edtGarantiAciklama) +
               QStringLiteral(");\r\n");
    }
    return sql + SistemBlokSonu;
}

void TfrmSistem::btnKaydetUrunClick()
{
    // Dates typed but not yet taken are taken now; one that is no date says so where it stands.
    for (DateEdit *tarih : {edtSisBasTarSa, cxDateEdit1, edtGarantiBasTar}) {
        // The guarantee's date counts only with the guarantee.
        if (tarih == edtGarantiBasTar && !gbGaranti->isChecked())
            continue;
        if (!tarih->text().trimmed().isEmpty() && !tarih->commitText()) {
            SetMesajGoster(GecersizTarihMesaji);
            return;
        }
    }
    const QString eksik = kayitEksigi();
    if (!eksik.isEmpty()) {
        SetMesajGoster(eksik);
        return;
    }
    QString kurumAdi;
    seciliKurumId(&kurumAdi);
    qint32 sistemId = 0;
    const bool kaydedildi = GetKayitEkle(
        [&] {
            sistemId = qint32(DmGenel->con.nextGeneratorValue(QLatin1String(SistemUretecAdi)));
            return sistemKaydiSql(sistemId);
        },
        DmGenel->qrySistemler.isActive() ? &DmGenel->qrySistemler : nullptr, KayitYapilamadi);
    if (!kaydedildi)
        return;
    m_sonSistemId = sistemId;
    kurumSistemleriniYukle();
    if (m_kurumSistem->isActive())
        m_kurumSistem->locate(QStringLiteral("ID"), sistemId);
    if (DmKod->qrySistem.isActive()) {
        try {
            DmKod->qrySistem.refresh();
        } catch (const std::exception &) {
            // Stored already; the list catches up on the next "Servis Kartı".
        }
    }
    frmAna->VeyMsg->show(SistemKayitBasligi, Tirnak + kurumAdi + Tirnak + SistemKaydedildi);
    alanlariTemizle();
}

bool TfrmSistem::kaydedilmemisGirisVar() const
{
    for (int i = 0; i < clbKodSistem->count(); ++i) {
        if (clbKodSistem->item(i)->checkState() != Qt::Unchecked)
            return true;
    }
    for (const MemoEdit *aciklama : {edtSisAciklama, edtGarantiAciklama}) {
        if (!aciklama->toPlainText().trimmed().isEmpty())
            return true;
    }
    // Dates count as typed, taken or not.
    for (const DateEdit *tarih : {edtSisBasTarSa, cxDateEdit1}) {
        if (!tarih->text().trimmed().isEmpty())
            return true;
    }
    return gbGaranti->isChecked() || cbMuadil->isChecked() || lcTeslimEden->editValue().isValid() ||
           lcTeslimAlan->editValue().isValid() || edtSisCagriSayisi->value() != 3;
}

void TfrmSistem::alanlariTemizle()
{
    for (int i = 0; i < clbKodSistem->count(); ++i)
        clbKodSistem->item(i)->setCheckState(Qt::Unchecked);
    edtSisAciklama->clear();
    edtSisBasTarSa->clear();
    edtSisCagriSayisi->setValue(3);
    gbGaranti->setChecked(false);
    edtGarantiBasTar->clear();
    edtGarantiSuresi->setValue(2);
    edtGarantiAciklama->clear();
    lcTeslimEden->clear();
    lcTeslimAlan->clear();
    cbMuadil->setChecked(false);
    cxDateEdit1->clear();
}

void TfrmSistem::kurumSistemleriniYukle()
{
    const QVariant secili = m_kurumSistem->isActive() && !m_kurumSistem->isEmpty()
                                ? m_kurumSistem->fieldByName(QStringLiteral("ID")).value()
                                : QVariant();
    const qint32 kurumId = seciliKurumId();
    try {
        m_kurumSistem->close();
        if (kurumId == 0)
            return;
        m_kurumSistem->setParam(QStringLiteral("KURUM_ID"), kurumId);
        m_kurumSistem->open();
        if (secili.isValid())
            m_kurumSistem->locate(QStringLiteral("ID"), secili);
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Kurumun Sistemleri Okunamadı!"));
    }
}

void TfrmSistem::AdvGlowButton1Click()
{
    DataSet &sistemler = *m_kurumSistem;
    if (!sistemler.isActive() || sistemler.isEmpty()) {
        SetMesajGoster(SilinecekYokMesaji);
        return;
    }
    const qint32 id = sistemler.fieldByName(QStringLiteral("ID")).asInteger();
    const QString engel = GetSilmeEngeli(
        QStringLiteral("sistem"), id, {{"SELECT COUNT(*) FROM FATURA WHERE SISTEM_ID = ?", "%1 faturası"}});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    // Named by its institution, types and date: an institution may have several systems, and
    // its name alone would read as deleting the institution.
    frmAna->SetVeyKayitSil(QStringLiteral("Sistem"), QStringLiteral("TANIM"), SistemSilSql, id, &sistemler,
                           SistemBagliSilSql);
    if (m_sonSistemId == id && sistemler.find(QStringLiteral("ID"), id) < 0)
        m_sonSistemId = 0;
}
