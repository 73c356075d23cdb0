/*
 * Builds the call list: a flowing panel of quick filters above a data grid over qryCagri, with a
 * summary label below. Each filter control is wired to yenile. yenile turns the control states and
 * the fixed customer or technician into a Servis::ListeFiltresi, rebuilds qryCagri's SQL and
 * parameters from it, reopens it and returns to the previously current call by ID. It also counts
 * late calls and late shipments for the label. The grid's delegate and display mappers work out
 * lateness again from Servis::simdi each time they run, using the same rules as those counts.
 * setFiltre sets many controls at once under m_dolduruluyor and then reloads once. A double-click
 * sends the row's call ID out through cagriSecildi.
 */
#include "uCagriListesi.h"

#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/FlowLayout.h"
#include "controls/widgets/LookupComboBox.h"
#include "data/uDmGenel.h"
#include "servis/uServisOrtak.h"
#include "servis/veri/ServisIs.h"
#include "servis/veri/ServisVeri.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Both lookup lists read only active rows, and each keeps ID as the key that the lookup boxes hand
// to the filter.
const QString TeknisyenSql = QStringLiteral("SELECT ID, AD_SOYAD FROM PERSONEL WHERE AKTIF = 1 ORDER BY AD_SOYAD");
const QString DurumSql = QStringLiteral("SELECT ID, AD FROM KOD_CAGRI_DURUM WHERE AKTIF = 1 ORDER BY ID");
const QString ListeOkunamadi = QStringLiteral("Çağrı Listesi Okunamadı!");
// Background for a call whose HEDEF_TARIH has passed; GecikmeBoyayici applies it to every cell of
// the row.
const QColor GecikmisRengi(255, 222, 222);

} // namespace

// Finds HEDEF_TARIH by field name in the same row rather than using the painted column, so every
// cell of a late row answers true. Returns false when the model is not a DataSetModel or has no
// such column.
bool TCagriListesi::gecikmisSatir(const QModelIndex &index)
{
    const auto *model = qobject_cast<const DataSetModel *>(index.model());
    if (!model)
        return false;
    const int hedef = model->columnOfField(QStringLiteral("HEDEF_TARIH"));
    if (hedef < 0)
        return false;
    // Reads the raw value role rather than the display role, because the HEDEF_TARIH mapper
    // rewrites the shown text with a delay note.
    const QVariant deger = model->index(index.row(), hedef).data(DataSetModel::RawValueRole);
    // A closed call has no due time.
    return deger.isValid() && !deger.isNull() && deger.toDateTime() < Servis::simdi();
}

// Compares by date only, so a shipment due today is not late until tomorrow. Example: arrival on
// the 10th, today the 10th gives 10 < 10, false; on the 11th it gives true.
bool TCagriListesi::kargoGecikmisSatir(const QModelIndex &index)
{
    const auto *model = qobject_cast<const DataSetModel *>(index.model());
    if (!model)
        return false;
    const int varis = model->columnOfField(QStringLiteral("KARGO_VARIS"));
    if (varis < 0)
        return false;
    const QVariant deger = model->index(index.row(), varis).data(DataSetModel::RawValueRole);
    // Only shipments still on the way carry an expected arrival here.
    return deger.isValid() && !deger.isNull() && deger.toDate() < Servis::simdi().date();
}

namespace {

// Background for a call that is not late itself but whose shipment is past its expected arrival.
const QColor KargoGecikmisRengi(255, 236, 200);

// Late calls stand out: a red background, and a warning sign before the call number;
// a call whose shipment is late, an orange one with an information sign.
class GecikmeBoyayici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // A late call takes precedence over a late shipment: kargoGecikmisSatir is asked only when
    // gecikmisSatir is false, and the colour and the icon both follow that one choice. Every cell
    // gets the background, but only column 0 (CAGRI_NO, the first grid column) gets the icon.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool gecikmis = TCagriListesi::gecikmisSatir(index);
        if (!gecikmis && !TCagriListesi::kargoGecikmisSatir(index))
            return;
        option->backgroundBrush = gecikmis ? GecikmisRengi : KargoGecikmisRengi;
        if (index.column() == 0) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            // Without a widget there is no style to take the standard icon from, so the icon is
            // left empty.
            option->icon = option->widget ? option->widget->style()->standardIcon(
                                                gecikmis ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation)
                                          : QIcon();
            option->decorationSize = QSize(16, 16);
        }
    }
};

// Checkable so that each quick filter holds an on/off state for yenile to read. autoDefault is off
// so that a focused button is not made the default button.
QPushButton *hizliFiltre(QWidget *parent, const char *name, const QString &text)
{
    auto *b = yeni<QPushButton>(name, parent);
    b->setText(text);
    b->setCheckable(true);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TCagriListesi::TCagriListesi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CagriListesi"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(4, 4, 4, 4);

    pnlFiltre = yeni<QWidget>("pnlFiltre", this);
    // The filters flow: one line in a wide window, as many as it takes in a narrow one,
    // each control whole. A caption stays on the line of the box it names.
    auto *akis = new FlowLayout(pnlFiltre);
    akis->setContentsMargins(0, 0, 0, 0);
    btnAcik = hizliFiltre(pnlFiltre, "btnAcik", QStringLiteral("Açık"));
    // Checked before the toggled connections at the end of the constructor are made, so this start
    // state does not reload the list.
    btnAcik->setChecked(true);
    btnBenim = hizliFiltre(pnlFiltre, "btnBenim", QStringLiteral("Benim"));
    btnGecikenler = hizliFiltre(pnlFiltre, "btnGecikenler", QStringLiteral("Gecikenler"));
    btnBugun = hizliFiltre(pnlFiltre, "btnBugun", QStringLiteral("Bugün"));
    pnlTarih = yeni<QWidget>("pnlTarih", pnlFiltre);
    cbTarih = yeni<QCheckBox>("cbTarih", pnlTarih);
    cbTarih->setText(QStringLiteral("Tarih Aralığı"));
    edtTarihBas = yeni<DateEdit>("edtTarihBas", pnlTarih);
    edtTarihBit = yeni<DateEdit>("edtTarihBit", pnlTarih);
    // The range starts as the last 30 days but counts only while cbTarih is checked.
    const QDate bugun = Servis::simdi().date();
    edtTarihBas->setDate(bugun.addDays(-30));
    edtTarihBit->setDate(bugun);
    pnlTeknisyen = yeni<QWidget>("pnlTeknisyen", pnlFiltre);
    lcTeknisyen = yeni<LookupComboBox>("lcTeknisyen", pnlTeknisyen);
    pnlDurum = yeni<QWidget>("pnlDurum", pnlFiltre);
    lcDurum = yeni<LookupComboBox>("lcDurum", pnlDurum);
    for (LookupComboBox *lc : {lcTeknisyen, lcDurum}) {
        lc->setKeyField(QStringLiteral("ID"));
        lc->setMinimumWidth(150);
    }
    lcTeknisyen->setListFields({QStringLiteral("AD_SOYAD")});
    // The technician box takes its rows from qryTeknisyen, which stays closed until listeleriAc
    // opens it.
    lcTeknisyen->setListSource(&qryTeknisyen);
    lcTeknisyen->setPlaceholderText(QStringLiteral("Teknisyen"));
    lcDurum->setListFields({QStringLiteral("AD")});
    lcDurum->setListSource(&qryDurum);
    lcDurum->setPlaceholderText(QStringLiteral("Durum"));
    btnYenile = dugme(pnlFiltre, "btnYenile", QStringLiteral("Yenile"), QStyle::SP_BrowserReload);
    // Puts a caption and its box in one inner panel, so FlowLayout moves them as a single item.
    const auto grup = [](QWidget *pnl, std::initializer_list<QWidget *> parcalar) {
        auto *yatay = new QHBoxLayout(pnl);
        yatay->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : parcalar)
            yatay->addWidget(w);
    };
    grup(pnlTarih, {cbTarih, edtTarihBas, edtTarihBit});
    grup(pnlTeknisyen, {new QLabel(QStringLiteral("Teknisyen:"), pnlTeknisyen), lcTeknisyen});
    grup(pnlDurum, {new QLabel(QStringLiteral("Durum:"), pnlDurum), lcDurum});
    // Flow order of the filter row; the refresh button comes last.
    for (QWidget *w : std::initializer_list<QWidget *>{btnAcik, btnBenim, btnGecikenler, btnBugun, pnlTarih,
                                                       pnlTeknisyen, pnlDurum, btnYenile})
        akis->addWidget(w);
    dikey->addWidget(pnlFiltre);

    grCagri = yeni<DataGrid>("grCagri", this);
    grCagri->setDataSource(&dsCagri);
    // CAGRI_NO must stay the first column, because the delegate puts the late sign on column 0.
    grCagri->setColumns({{QStringLiteral("CAGRI_NO"), QStringLiteral("Çağrı No")},
                         {QStringLiteral("ACILIS_TARIHI"), QStringLiteral("Açılış Tarihi")},
                         {QStringLiteral("MUSTERI_AD"), QStringLiteral("Müşteri")},
                         {QStringLiteral("SISTEM"), QStringLiteral("Sistem")},
                         {QStringLiteral("ARIZA"), QStringLiteral("Arıza Türü")},
                         {QStringLiteral("TEKNISYEN"), QStringLiteral("Teknisyen")},
                         {QStringLiteral("DURUM"), QStringLiteral("Durum")},
                         {QStringLiteral("DURUM_TARIHI"), QStringLiteral("Durumdaki Süre")},
                         {QStringLiteral("HEDEF_TARIH"), QStringLiteral("Hedef Tarih")},
                         {QStringLiteral("ONCELIK"), QStringLiteral("Öncelik")},
                         {QStringLiteral("KARGO_VARIS"), QStringLiteral("Kargo")}});
    // A null arrival shows nothing. An arrival today or later reads as on the way with its date.
    // An earlier one reads as late by whole days; for example, arrival on the 8th with today the
    // 11th gives daysTo 3, shown as "Kargo gecikti (3 gün)".
    grCagri->setDisplayMapper(QStringLiteral("KARGO_VARIS"), [](const QVariant &varis) {
        if (!varis.isValid() || varis.isNull())
            return QString();
        const QDate bugun = Servis::simdi().date();
        const QDate gun = varis.toDate();
        if (gun >= bugun)
            return QStringLiteral("Yolda, tahmini varış %1").arg(gun.toString(QStringLiteral("dd.MM.yyyy")));
        return QStringLiteral("Kargo gecikti (%1 gün)").arg(gun.daysTo(bugun));
    });
    // Shows how long the call has been in its current state, measured from the stored start to
    // Servis::simdi whenever the mapper runs.
    grCagri->setDisplayMapper(QStringLiteral("DURUM_TARIHI"), [](const QVariant &baslangic) {
        return Servis::sureMetni(baslangic.toDateTime(), Servis::simdi());
    });
    // Before the due time only the formatted date is shown. After it, the overdue span from
    // sureMetni is appended in parentheses.
    grCagri->setDisplayMapper(QStringLiteral("HEDEF_TARIH"), [](const QVariant &hedef) {
        if (!hedef.isValid() || hedef.isNull())
            return QString();
        const QDateTime an = Servis::simdi();
        const QString metin = DataSetModel::displayText(hedef);
        if (hedef.toDateTime() >= an)
            return metin;
        return metin + QStringLiteral(" (") + Servis::sureMetni(hedef.toDateTime(), an) + QStringLiteral(" gecikti)");
    });
    grCagri->setDisplayMapper(QStringLiteral("ONCELIK"), [](const QVariant &v) { return Servis::oncelikMetni(v); });
    grCagri->setIncrementalSearch(true);
    grCagri->setFitColumnsOnReset(true);
    // Parented to the view, which replaces the default delegate for every column.
    grCagri->view()->setItemDelegate(new GecikmeBoyayici(grCagri->view()));
    // Stretch 1 gives the grid all spare height, so the filter panel and the label keep their
    // natural size.
    dikey->addWidget(grCagri, 1);
    lblBilgi = yeni<QLabel>("lblBilgi", this);
    dikey->addWidget(lblBilgi);

    // Without DmGenel the queries get no connection, and yenile then returns at once.
    qryCagri.setConnection(DmGenel ? &DmGenel->con : nullptr);
    qryTeknisyen.setConnection(DmGenel ? &DmGenel->con : nullptr);
    qryDurum.setConnection(DmGenel ? &DmGenel->con : nullptr);
    // Only the SQL is set here; the lookup queries are opened later by listeleriAc.
    qryTeknisyen.setSql(TeknisyenSql);
    qryDurum.setSql(DurumSql);

    // Any quick-filter toggle reloads, including toggles caused by setSabitMusteri and setFiltre.
    for (QPushButton *b : {btnAcik, btnBenim, btnGecikenler, btnBugun})
        connect(b, &QPushButton::toggled, this, &TCagriListesi::yenile);
    connect(cbTarih, &QCheckBox::toggled, this, &TCagriListesi::yenile);
    // Date changes reload only while the range is on, because an unchecked range is not put into
    // the filter.
    connect(edtTarihBas, &DateEdit::dateChanged, this, [this] {
        if (cbTarih->isChecked())
            yenile();
    });
    connect(edtTarihBit, &DateEdit::dateChanged, this, [this] {
        if (cbTarih->isChecked())
            yenile();
    });
    connect(lcTeknisyen, &LookupComboBox::editValueChanged, this, &TCagriListesi::yenile);
    connect(lcDurum, &LookupComboBox::editValueChanged, this, &TCagriListesi::yenile);
    // Refresh also rereads both lookup lists, so newly added staff or states appear.
    connect(btnYenile, &QPushButton::clicked, this, [this] {
        listeleriAc();
        yenile();
    });
    // The grid reports a row number, and cagriAc turns it into the call ID.
    connect(grCagri, &DataGrid::rowDoubleClicked, this, &TCagriListesi::cagriAc);
}

TCagriListesi::~TCagriListesi() = default;

// m_sabitMusteri is assigned before Açık changes, because that change emits toggled and reloads
// with the new customer. A fixed customer turns Açık off so that closed calls show too, and
// lifting it turns Açık back on.
void TCagriListesi::setSabitMusteri(const QVariant &musteriId)
{
    m_sabitMusteri = musteriId;
    const bool serbest = !musteriId.isValid();
    btnAcik->setChecked(serbest);
    btnBenim->setVisible(serbest);
}

// Does not reload by itself; the next yenile uses the fixed technician ahead of both Benim and the
// technician box.
void TCagriListesi::setSabitTeknisyen(const QVariant &personelId)
{
    m_sabitTeknisyen = personelId;
    const bool serbest = !personelId.isValid();
    btnBenim->setVisible(serbest);
    // The caption goes with its box.
    pnlTeknisyen->setVisible(serbest);
}

// While m_dolduruluyor is set, each yenile fired by these setters returns at once, so exactly one
// reload runs, at the end, with all filters in place.
void TCagriListesi::setFiltre(bool acik, bool gecikenler, const QVariant &durumId)
{
    m_dolduruluyor = true;
    btnAcik->setChecked(acik);
    btnGecikenler->setChecked(gecikenler);
    btnBenim->setChecked(false);
    btnBugun->setChecked(false);
    cbTarih->setChecked(false);
    lcTeknisyen->clear();
    // Opens the lookup lists before the state key is put into lcDurum, so the box has its rows
    // when the key arrives.
    listeleriAc();
    if (durumId.isValid())
        lcDurum->setEditValue(durumId);
    else
        lcDurum->clear();
    m_dolduruluyor = false;
    yenile();
}

// A failure shows an error and leaves the lists as they were; callers go on regardless.
void TCagriListesi::listeleriAc()
{
    try {
        SetSorguAc(&qryTeknisyen, true);
        SetSorguAc(&qryDurum, true);
    } catch (const std::exception &hata) {
        SetHataGoster(hata, ListeOkunamadi);
    }
}

// Returns without doing anything while setFiltre is filling the controls, or when there is no
// connected database.
void TCagriListesi::yenile()
{
    if (m_dolduruluyor || !qryCagri.connection() || !qryCagri.connection()->isConnected())
        return;
    // Opens the lookup lists on the first reload that finds them closed.
    if (!qryTeknisyen.isActive())
        listeleriAc();
    Servis::ListeFiltresi filtre;
    filtre.acik = btnAcik->isChecked();
    filtre.gecikenler = btnGecikenler->isChecked();
    filtre.bugun = btnBugun->isChecked();
    if (cbTarih->isChecked()) {
        filtre.baslangic = edtTarihBas->date();
        filtre.bitis = edtTarihBit->date();
    }
    // Order of precedence for the technician: the fixed one, then Benim, then the technician box.
    if (m_sabitTeknisyen.isValid())
        filtre.teknisyenId = m_sabitTeknisyen;
    else if (btnBenim->isChecked())
        filtre.teknisyenId = servisKullanicisi().isValid() ? servisKullanicisi() : QVariant(-1);
    else if (!lcTeknisyen->text().isEmpty())
        filtre.teknisyenId = lcTeknisyen->editValue();
    // An empty box text means no state is chosen, whatever editValue still holds.
    if (!lcDurum->text().isEmpty())
        filtre.durumId = lcDurum->editValue();
    filtre.musteriId = m_sabitMusteri;
    // Without a filter that narrows it, the closed calls of the last 30 days: never all of them.
    const bool daraltilmis = filtre.acik || filtre.gecikenler || filtre.bugun || filtre.baslangic.isValid()
                             || filtre.teknisyenId.isValid() || filtre.durumId.isValid() || filtre.musteriId.isValid();
    // One moment is used for the query parameters and for the late counts, so the two agree.
    const QDateTime an = Servis::simdi();
    if (!daraltilmis)
        filtre.baslangic = an.date().addDays(-30);

    // The current call's ID is kept before the close, so that locate can return to it if the new
    // result still has it.
    const QVariant onceki = qryCagri.isActive() && !qryCagri.isEmpty() ? qryCagri.value(QStringLiteral("ID")) : QVariant();
    try {
        // The query is closed before its SQL and parameters change; setSql comes before setParam
        // so the parameters belong to the new text.
        qryCagri.close();
        qryCagri.setSql(Servis::listeSql(filtre));
        const QVariantHash degerler = Servis::listeParametreleri(filtre, an);
        for (auto it = degerler.begin(); it != degerler.end(); ++it)
            qryCagri.setParam(it.key(), it.value());
        qryCagri.open();
        if (onceki.isValid())
            qryCagri.locate(QStringLiteral("ID"), onceki);
    } catch (const std::exception &hata) {
        // On failure the label keeps its old text and no counting is done.
        SetHataGoster(hata, ListeOkunamadi);
        return;
    }
    // The counts cover loaded rows, while the total in the label comes from recordCount.
    int geciken = 0;
    int kargoGeciken = 0;
    const int hedef = qryCagri.fieldIndex(QStringLiteral("HEDEF_TARIH"));
    const int varis = qryCagri.fieldIndex(QStringLiteral("KARGO_VARIS"));
    for (int i = 0; i < qryCagri.loadedRowCount(); ++i) {
        const QVariant d = qryCagri.loadedValue(i, hedef);
        if (d.isValid() && !d.isNull() && d.toDateTime() < an)
            ++geciken;
        // A result without KARGO_VARIS counts no late shipments.
        const QVariant k = varis >= 0 ? qryCagri.loadedValue(i, varis) : QVariant();
        // Date-only comparison, the same rule as kargoGecikmisSatir.
        if (k.isValid() && !k.isNull() && k.toDate() < an.date())
            ++kargoGeciken;
    }
    // Example label: "12 çağrı, 3 gecikmiş, 1 kargosu gecikmiş (son 30 gün)".
    QString bilgi = QStringLiteral("%1 çağrı").arg(qryCagri.recordCount());
    if (geciken > 0)
        bilgi += QStringLiteral(", %1 gecikmiş").arg(geciken);
    if (kargoGeciken > 0)
        bilgi += QStringLiteral(", %1 kargosu gecikmiş").arg(kargoGeciken);
    if (!daraltilmis)
        bilgi += QStringLiteral(" (son 30 gün)");
    // A technician's day: the open calls by due time and the forms left in the books.
    if (filtre.teknisyenId.isValid() && filtre.teknisyenId.toInt() > 0) {
        // A failure reading the forms shows an error, but the call counts still reach the label.
        try {
            bilgi += QStringLiteral(" — Kalan Servis Formları: ")
                     + Servis::kalanFormlarMetni(*qryCagri.connection(), filtre.teknisyenId, an.date());
        } catch (const std::exception &hata) {
            SetHataGoster(hata, ListeOkunamadi);
        }
    }
    lblBilgi->setText(bilgi);
}

// Rows outside the loaded record count are ignored; otherwise the row's ID goes out as an int
// through cagriSecildi.
void TCagriListesi::cagriAc(int row)
{
    if (row < 0 || row >= qryCagri.recordCount())
        return;
    Q_EMIT cagriSecildi(qryCagri.valueAt(row, qryCagri.fieldIndex(QStringLiteral("ID"))).toInt());
}
