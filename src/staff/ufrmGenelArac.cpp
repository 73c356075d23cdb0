// The general form's vehicle and vehicle-maintenance pages.
#include "ufrmGenel.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/PageControl.h"
#include "data/uDmGenel.h"
#include "staff/uKayitSorusu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Shown by aracKaydiTamam whenever the plate, make or model is found empty, whether the check is
// called from the save button or from the query's before-post hook.
const QString AracEksikMesaji = QStringLiteral("Araç Plaka, Marka ve Model Alanları Dolu Olmalıdır.");
// The maintenance counterpart, shown by aracBakimKaydiTamam when its check fails.
const QString AracBakimEksikMesaji =
    QStringLiteral("Araç Bakım Tarihi, Bakım Km ve Bakım Tutarı Alanları Dolu Olmalıdır.");
// Title and body of the success notice shown through frmAna->VeyMsg after a vehicle row posts; the
// "Yapılamadı" text is the error caption used by btnYeniClick and btnKaydetClick.
const QString AracKayitBasligi = QStringLiteral("Araç Kayıt İşlemi");
const QString AracKaydedildi = QStringLiteral("Yeni Araç Kaydı Yapıldı");
const QString AracKaydiYapilamadi = QStringLiteral("Araç Kaydı Yapılamadı");
// The same three texts for the maintenance page, used by btnYeni2Click and btnKaydet2Click.
const QString AracBakimKayitBasligi = QStringLiteral("Araç Bakım Kayıt İşlemi");
const QString AracBakimKaydedildi = QStringLiteral("Yeni Araç Bakım Kaydı Yapıldı");
const QString AracBakimKaydiYapilamadi = QStringLiteral("Araç Bakım Kaydı Yapılamadı");

// A null source returns before either setter runs, so the editor keeps whatever binding it had.
void bagla(DbControl *editor, DataSource *source, const char *field)
{
    if (!source)
        return;
    editor->setDataSource(source);
    editor->setDataField(QLatin1String(field));
}

// Places a caption label in `column` and the editor in the next column, spanning `span` columns,
// and makes the label the editor's buddy. For example, satir(giris, "Not", cxDBMemo1, 3, 0, 2)
// puts the label at row 3, column 0 and the memo across columns 1 and 2.
void satir(QGridLayout *layout, const QString &caption, QWidget *editor, int row, int column, int span = 1)
{
    auto *label = new QLabel(caption, layout->parentWidget());
    label->setBuddy(editor);
    layout->addWidget(label, row, column);
    layout->addWidget(editor, row, column + 1, 1, span);
}

// ",0.00;-,0.00": grouped, two decimals; nothing for an empty cell.
QString ikiOndalik(const QVariant &value)
{
    // A null or invalid cell stays blank instead of being converted to 0 and shown as "0.00".
    if (value.isNull() || !value.isValid())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Uses the current locale's separators, so in a locale with comma grouping 12345.5 shows as
    // "12,345.50". Text that does not parse as a number is shown unchanged.
    return ok ? QLocale().toString(number, 'f', 2) : value.toString();
}

// Saves through the data set's post; its before-post check has the last word.
bool kaydet(DataSet &dataSet, const QString &hataBasligi)
{
    // PostAborted is caught ahead of std::exception, so a refusal by the check is never reported a
    // second time as an error. Both failure paths return false, and the caller then skips its
    // success notice.
    try {
        dataSet.post();
    } catch (const PostAborted &) {
        return false; // refused by the check: already said
    } catch (const std::exception &error) {
        // The entries stay as they are, the row in its edit or insert state.
        SetHataGoster(error, hataBasligi);
        return false;
    }
    return true;
}

} // namespace

// Row layout: plate, model and make take rows 0–2. The warranty box sits beside them in column 2,
// spanning three rows. The note spans two columns in row 3, and the buttons fill row 4. The list
// goes below the entry panel with stretch 1, so it takes the spare height.
void TfrmGenel::aracKur()
{
    auto *giris = new QGridLayout(lytArac);
    giris->setContentsMargins(6, 6, 6, 6);
    giris->setHorizontalSpacing(10);
    giris->setVerticalSpacing(4);
    edtAracPlaka = yeni<DbTextEdit>("edtAracPlaka", lytArac);
    edtModel = yeni<DbTextEdit>("edtModel", lytArac);
    edtMarka = yeni<DbTextEdit>("edtMarka", lytArac);
    cxDBMemo1 = yeni<DbMemoEdit>("cxDBMemo1", lytArac);
    cxDBMemo1->setMinimumHeight(50);

    auto *garanti = new QGroupBox(QStringLiteral("Garanti Bilgileri"), lytArac);
    cxDBCheckBox1 = yeni<DbCheckBox>("cxDBCheckBox1", garanti);
    cxDBCheckBox1->setText(QStringLiteral("Garantisi var"));
    cxDBDateEdit1 = yeni<DbDateEdit>("cxDBDateEdit1", garanti);
    cxDBDateEdit2 = yeni<DbDateEdit>("cxDBDateEdit2", garanti);
    auto *garantiDuzeni = new QGridLayout(garanti);
    garantiDuzeni->addWidget(cxDBCheckBox1, 0, 0, 1, 2);
    satir(garantiDuzeni, QStringLiteral("Başlangıç Tarihi"), cxDBDateEdit1, 1, 0);
    satir(garantiDuzeni, QStringLiteral("Bitiş Tarihi"), cxDBDateEdit2, 2, 0);

    satir(giris, QStringLiteral("Plaka"), edtAracPlaka, 0, 0);
    satir(giris, QStringLiteral("Model"), edtModel, 1, 0);
    satir(giris, QStringLiteral("Marka"), edtMarka, 2, 0);
    giris->addWidget(garanti, 0, 2, 3, 1);
    satir(giris, QStringLiteral("Not"), cxDBMemo1, 3, 0, 2);

    btnYeni = dugme(lytArac, "btnYeni", QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon);
    btnKaydet = dugme(lytArac, "btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    // Save starts disabled. Once DmGenel exists, its btnAracKaydetEnabled state and change signal
    // drive it from then on.
    btnKaydet->setEnabled(false);
    btnIptal = dugme(lytArac, "btnIptal", QStringLiteral("İptal"), QStyle::SP_DialogCancelButton);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(btnYeni);
    dugmeler->addWidget(btnKaydet);
    dugmeler->addWidget(btnIptal);
    giris->addLayout(dugmeler, 4, 0, 1, 3);

    // The grid is parented to the page rather than the entry panel, so it stacks under lytArac in
    // the page's vertical layout.
    vArac = yeni<DataGrid>("vArac", syfArac);
    vArac->setColumns({{QStringLiteral("MARKA"), QStringLiteral("Markası")},
                       {QStringLiteral("MODEL"), QStringLiteral("Modeli")},
                       {QStringLiteral("PLAKA"), QStringLiteral("Plakası")},
                       {QStringLiteral("GARANTI_DURUMU"), QStringLiteral("Garanti Durumu")},
                       {QStringLiteral("GARANTI_BAS"), QStringLiteral("Garanti Başlangıç Tarihi")},
                       {QStringLiteral("GARANTI_BIT"), QStringLiteral("Garanti Bitiş Tarihi")},
                       {QStringLiteral("AKTIF"), QStringLiteral("Aktif mi?")},
                       {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")}});
    // Both columns are shown as words through static mappers, as described at their definitions.
    vArac->setDisplayMapper(QStringLiteral("GARANTI_DURUMU"), &TfrmGenel::vAracGARANTI_DURUMUGetDisplayText);
    vArac->setDisplayMapper(QStringLiteral("AKTIF"), &TfrmGenel::vAracAKTIFGetDisplayText);

    auto *sayfa = new QVBoxLayout(syfArac);
    sayfa->addWidget(lytArac);
    sayfa->addWidget(vArac, 1);

    connect(btnYeni, &QPushButton::clicked, this, &TfrmGenel::btnYeniClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmGenel::btnKaydetClick);
    connect(btnIptal, &QPushButton::clicked, this, &TfrmGenel::btnIptalClick);

    // Without the data module the page stops here: buttons are wired, but editors and grid stay
    // unbound and save stays disabled.
    if (!DmGenel)
        return;
    DataSource *kaynak = &DmGenel->dsArac;
    bagla(edtAracPlaka, kaynak, "PLAKA");
    bagla(edtModel, kaynak, "MODEL");
    bagla(edtMarka, kaynak, "MARKA");
    bagla(cxDBCheckBox1, kaynak, "GARANTI_DURUMU");
    bagla(cxDBDateEdit1, kaynak, "GARANTI_BAS");
    bagla(cxDBDateEdit2, kaynak, "GARANTI_BIT");
    bagla(cxDBMemo1, kaynak, "ACIKLAMA");
    vArac->setDataSource(kaynak);
    btnKaydet->setEnabled(DmGenel->btnAracKaydetEnabled());
    connect(DmGenel, &TDmGenel::btnAracKaydetEnabledChanged, btnKaydet, &QPushButton::setEnabled);
    // The lambda captures this form, so every post of qryArac is checked against these editors'
    // current text.
    DmGenel->qryArac.setBeforePost([this] { return aracKaydiTamam(); });
}

// Built like aracKur: five label and editor rows, buttons in row 5 across both columns, and the
// list below. The plate combo stores the vehicle's ID but lists plate, make and model from
// qryAracBakPlaka.
void TfrmGenel::aracBakimKur()
{
    auto *giris = new QGridLayout(lytAracBakim);
    giris->setContentsMargins(6, 6, 6, 6);
    giris->setHorizontalSpacing(10);
    giris->setVerticalSpacing(4);
    edtBakimTarihi = yeni<DbDateEdit>("edtBakimTarihi", lytAracBakim);
    edtAracBakPlaka = yeni<DbLookupComboBox>("edtAracBakPlaka", lytAracBakim);
    edtAracBakPlaka->setKeyField(QStringLiteral("ID"));
    edtAracBakPlaka->setListFields({QStringLiteral("PLAKA"), QStringLiteral("MARKA"), QStringLiteral("MODEL")});
    edtBakimKm = yeni<DbCurrencyEdit>("edtBakimKm", lytAracBakim);
    edtBakimKm->setDisplayFormat(QStringLiteral(",0.00 Km"));
    edtBakimTutari = yeni<DbCurrencyEdit>("edtBakimTutari", lytAracBakim);
    cxDBMemo2 = yeni<DbMemoEdit>("cxDBMemo2", lytAracBakim);
    cxDBMemo2->setMinimumHeight(50);

    satir(giris, QStringLiteral("Bakım Tarihi"), edtBakimTarihi, 0, 0);
    satir(giris, QStringLiteral("Bakım Yapılan Araç"), edtAracBakPlaka, 1, 0);
    satir(giris, QStringLiteral("Bakım Km"), edtBakimKm, 2, 0);
    satir(giris, QStringLiteral("Bakım Tutarı"), edtBakimTutari, 3, 0);
    satir(giris, QStringLiteral("Not"), cxDBMemo2, 4, 0);

    btnYeni2 = dugme(lytAracBakim, "btnYeni2", QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon);
    btnKaydet2 = dugme(lytAracBakim, "btnKaydet2", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    btnKaydet2->setEnabled(false);
    btnIptal2 = dugme(lytAracBakim, "btnIptal2", QStringLiteral("İptal"), QStyle::SP_DialogCancelButton);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(btnYeni2);
    dugmeler->addWidget(btnKaydet2);
    dugmeler->addWidget(btnIptal2);
    giris->addLayout(dugmeler, 5, 0, 1, 2);

    vAracBakim = yeni<DataGrid>("vAracBakim", syfAracBakim);
    vAracBakim->setColumns({{QStringLiteral("ARAC_ID"), QStringLiteral("Araç")},
                            {QStringLiteral("TARIH"), QStringLiteral("Bakım Tarihi")},
                            {QStringLiteral("BAKIM_TUTARI"), QStringLiteral("Bakım Tutarı (TL)")},
                            {QStringLiteral("KM"), QStringLiteral("Bakım Km")},
                            {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")}});
    // Money and km both use ikiOndalik, so the list shows plain two-decimal numbers without the
    // editor's " Km" suffix.
    vAracBakim->setDisplayMapper(QStringLiteral("BAKIM_TUTARI"), &ikiOndalik);
    vAracBakim->setDisplayMapper(QStringLiteral("KM"), &ikiOndalik);

    auto *sayfa = new QVBoxLayout(syfAracBakim);
    sayfa->addWidget(lytAracBakim);
    sayfa->addWidget(vAracBakim, 1);

    connect(btnYeni2, &QPushButton::clicked, this, &TfrmGenel::btnYeni2Click);
    connect(btnKaydet2, &QPushButton::clicked, this, &TfrmGenel::btnKaydet2Click);
    connect(btnIptal2, &QPushButton::clicked, this, &TfrmGenel::btnIptal2Click);

    if (!DmGenel)
        return;
    DataSource *kaynak = &DmGenel->dsAracBakim;
    edtAracBakPlaka->setListSource(&DmGenel->qryAracBakPlaka);
    // A vehicle saved or re-plated on the vehicle page is offered here, and named in the list, at once.
    SetListeTakibi(&DmGenel->qryArac, &DmGenel->qryAracBakPlaka);
    bagla(edtBakimTarihi, kaynak, "TARIH");
    bagla(edtAracBakPlaka, kaynak, "ARAC_ID");
    bagla(edtBakimKm, kaynak, "KM");
    bagla(edtBakimTutari, kaynak, "BAKIM_TUTARI");
    bagla(cxDBMemo2, kaynak, "ACIKLAMA");
    vAracBakim->setDataSource(kaynak);
    // The ARAC_ID column looks up the ID in qryAracBakPlaka and shows its PLAKA. This is the same
    // list the combo uses, so both follow the tracking set up above.
    vAracBakim->setLookupColumn(QStringLiteral("ARAC_ID"), &DmGenel->qryAracBakPlaka, QStringLiteral("ID"),
                                QStringLiteral("PLAKA"));
    btnKaydet2->setEnabled(DmGenel->btnAracBakimKaydet2Enabled());
    connect(DmGenel, &TDmGenel::btnAracBakimKaydet2EnabledChanged, btnKaydet2, &QPushButton::setEnabled);
    // As on the vehicle page, this check guards every post of qryAracBakim.
    DmGenel->qryAracBakim.setBeforePost([this] { return aracBakimKaydiTamam(); });
}

QString TfrmGenel::vAracGARANTI_DURUMUGetDisplayText(const QVariant &value)
{
    // Compares the text form, so an integer 1 or the string "1" gives "Var". Null, 0 or any other
    // text gives "Yok".
    return value.toString() == QLatin1String("1") ? QStringLiteral("Var") : QStringLiteral("Yok");
}

QString TfrmGenel::vAracAKTIFGetDisplayText(const QVariant &value)
{
    return value.toString() == QLatin1String("1") ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
}

// btnKaydetClick calls this before posting, so an incomplete entry shows the message once and
// never reaches post. When it passes, the before-post hook runs it again during post and passes
// again silently.
bool TfrmGenel::aracKaydiTamam()
{
    // Only the make is trimmed: a plate or model of spaces passes, as it always has.
    const bool tamam =
        !edtAracPlaka->text().isEmpty() && dolu(edtMarka->text()) && !edtModel->text().isEmpty();
    if (!tamam)
        SetMesajGoster(AracEksikMesaji);
    return tamam;
}

bool TfrmGenel::aracBakimKaydiTamam()
{
    // The vehicle is judged by the combo's shown text, not by its bound ID. Only the date goes
    // through dolu.
    const bool tamam = !edtAracBakPlaka->text().isEmpty() && dolu(edtBakimTarihi->text()) &&
                       !edtBakimKm->text().isEmpty() && !edtBakimTutari->text().isEmpty();
    if (!tamam)
        SetMesajGoster(AracBakimEksikMesaji);
    return tamam;
}

// Any error while opening the query or appending a row is reported under the AracKaydiYapilamadi
// caption.
void TfrmGenel::btnYeniClick()
{
    try {
        SetSorguAc(&DmGenel->qryArac, false);
        DmGenel->qryArac.append();
    } catch (const PostAborted &) {
        // a pending row refused by its check: already said
    } catch (const std::exception &error) {
        SetHataGoster(error, AracKaydiYapilamadi);
    }
}

void TfrmGenel::btnKaydetClick()
{
    DataSet &arac = DmGenel->qryArac;
    // With the row not in edit or insert state, pressing save does nothing and shows no message.
    if (!arac.isEditing() || !aracKaydiTamam())
        return;
    // The success notice appears only when post returns normally; kaydet has already reported any
    // failure.
    if (kaydet(arac, AracKaydiYapilamadi))
        frmAna->VeyMsg->show(AracKayitBasligi, AracKaydedildi);
}

void TfrmGenel::btnIptalClick()
{
    // Discards pending changes to the current row with no check or question.
    DmGenel->qryArac.cancel();
}

// Mirrors btnYeniClick for qryAracBakim.
void TfrmGenel::btnYeni2Click()
{
    try {
        SetSorguAc(&DmGenel->qryAracBakim, false);
        DmGenel->qryAracBakim.append();
    } catch (const PostAborted &) {
        // a pending row refused by its check: already said
    } catch (const std::exception &error) {
        SetHataGoster(error, AracBakimKaydiYapilamadi);
    }
}

// Mirrors btnKaydetClick: nothing happens unless a row is being edited, and the check runs before
// post.
void TfrmGenel::btnKaydet2Click()
{
    DataSet &bakim = DmGenel->qryAracBakim;
    if (!bakim.isEditing() || !aracBakimKaydiTamam())
        return;
    if (kaydet(bakim, AracBakimKaydiYapilamadi))
        frmAna->VeyMsg->show(AracBakimKayitBasligi, AracBakimKaydedildi);
}

void TfrmGenel::btnIptal2Click()
{
    DmGenel->qryAracBakim.cancel();
}

// Esc and closing the window both arrive here. Only the data set of the page that is currently
// active is asked about.
void TfrmGenel::reject()
{
    // The vehicle pages edit shared rows: nothing typed there is left behind unasked.
    TabSheet *sayfa = Sayfa->activeSheet();
    // A false answer keeps the dialog open. The save action handed over is btnKaydetClick, so
    // saving from the question goes through the same check, error handling and notice as the
    // button.
    if (DmGenel && sayfa == syfArac &&
        !GetKayitDegisikligiOnayi(DmGenel->qryArac, [this] { btnKaydetClick(); }))
        return;
    if (DmGenel && sayfa == syfAracBakim &&
        !GetKayitDegisikligiOnayi(DmGenel->qryAracBakim, [this] { btnKaydet2Click(); }))
        return;
    // Reached when neither vehicle page is active, or when the question allowed leaving.
    QDialog::reject();
}
