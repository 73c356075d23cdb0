/*
 * Shows errors to the user through TaskDialogs, with SetHataGoster as the central path.
 * SetHataYonetimiKur makes SetHataGoster ErrorReport's presenter and gives GetKayitCakismasiCevabi
 * to every DataSet under DmGenel and DmKod as its conflict handler, so it must run after those
 * modules exist. A lost connection is offered a reconnect, which calls SetYenidenBaglan; that
 * function reports its own failure through SetHataGoster. GetKayitEkle and SetSonSqlHatasiGoster
 * report the last failure that GetSqlCalistir stored. Question dialogs are built fresh and owned
 * by a unique_ptr, while plain messages reuse the shared MesajDialogu, whose details are restored
 * afterwards.
 */
#include "uHata.h"

#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/ErrorReport.h"
#include "controls/widgets/TaskDialog.h"

#include <QLocale>

namespace {

const QString Baslik = QStringLiteral("Mrv Çağrı Yönetim");
const QString BaglantiKoptu = QStringLiteral(
    "Veritabanı bağlantısı koptu. Sunucu yeniden çalıştığında \"Yeniden Bağlan\" ile devam edebilirsiniz; "
    "girdiğiniz bilgiler ekranda duruyor.");
const QString HalaBaglanamadi =
    QStringLiteral("Veritabanına hâlâ bağlanılamıyor. Sunucunun çalıştığını denetleyip yeniden deneyin.");

// Formats one value for the conflict list. Null or invalid gives "(boş)". Currency is shown with
// two locale decimals, and a date as dd.MM.yyyy. Anything else is quoted; text over 80 characters
// is cut to 77 plus "...", so a 100-character text shows as 80.
QString degerMetni(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(boş)");
    if (value.metaType() == QMetaType::fromType<Currency>())
        return QLocale().toString(value.value<Currency>().toDouble(), 'f', 2);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    QString text = value.toString();
    if (text.size() > 80)
        text = text.left(77) + QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
}

// The caller owns the returned dialog, and every caller here wraps it in a unique_ptr. Buttons
// appear in the order given. The default result is 100 unless the caller changes it.
TaskDialog *soruDialogu(const QString &talimat, const QStringList &dugmeler)
{
    auto *dialog = new TaskDialog(frmAna);
    dialog->setTitle(Baslik);
    dialog->setInstruction(talimat);
    for (const QString &dugme : dugmeler)
        dialog->addButton(dugme);
    dialog->setDefaultResult(100);
    dialog->setPosition(TaskDialog::Position::CenterOnScreen);
    return dialog;
}

} // namespace

bool GetBaglantiKoptuMu(const std::exception &hata)
{
    // dynamic_cast lets any std::exception be asked. Anything that is not an SqlError never counts
    // as a lost connection.
    const auto *sql = dynamic_cast<const SqlError *>(&hata);
    return sql && sql->kind() == SqlErrorKind::ConnectionLost;
}

bool SetYenidenBaglan()
{
    try {
        DmGenel->con.reconnect();
        return true;
    } catch (const SqlError &error) {
        SetHataGoster(error, HalaBaglanamadi);
        return false;
    }
}

void SetHataGoster(const std::exception &hata, const QString &baslik)
{
    // Silent errors, such as an aborted post whose check already spoke, show nothing.
    if (ErrorReport::isSilent(hata))
        return;
    const QString metin = ErrorReport::text(hata);
    const QString ayrinti = ErrorReport::details(hata);
    // Reconnecting needs DmGenel. Without it, a lost connection falls through to the plain
    // message.
    if (GetBaglantiKoptuMu(hata) && DmGenel) {
        std::unique_ptr<TaskDialog> dialog(
            soruDialogu(baslik.isEmpty() ? BaglantiKoptu : baslik + QStringLiteral("\r\n") + BaglantiKoptu,
                        {QStringLiteral("Yeniden Bağlan"), QStringLiteral("Tamam")}));
        dialog->setExpanderCaption(QStringLiteral("Ayrıntılar"));
        dialog->setExpandedText(ayrinti);
        if (dialog->execute() == 100)
            SetYenidenBaglan();
        return;
    }
    // The details are dropped when they equal the main text, so the same sentence is not shown
    // twice.
    SetAyrintiliMesajGoster(baslik.isEmpty() ? metin : baslik + QStringLiteral("\r\n") + metin,
                            ayrinti == metin ? QString() : ayrinti);
}

void SetAyrintiliMesajGoster(const QString &metin, const QString &ayrinti)
{
    TaskDialog *dialog = MesajDialogu();
    dialog->setTitle(Baslik);
    dialog->setInstruction(QString());
    dialog->setContent(metin);
    // MesajDialogu is shared. Its expander text and caption are saved here and put back after
    // execute, so SetMesajGoster, which never sets them, does not show these details later.
    const QString oncekiAyrinti = dialog->expandedText();
    const QString oncekiBaslik = dialog->expanderCaption();
    dialog->setExpanderCaption(QStringLiteral("Ayrıntılar"));
    dialog->setExpandedText(ayrinti);
    dialog->execute();
    dialog->setExpandedText(oncekiAyrinti);
    dialog->setExpanderCaption(oncekiBaslik);
}

ConflictAnswer GetKayitCakismasiCevabi(const RecordConflictError &cakisma)
{
    // For a deleted row only a reload or further editing is offered; there is nothing left to
    // overwrite.
    if (cakisma.rowDeleted()) {
        std::unique_ptr<TaskDialog> dialog(soruDialogu(
            cakisma.message(), {QStringLiteral("Listeyi Yenile"), QStringLiteral("Düzenlemeye Devam Et")}));
        dialog->setContent(
            QStringLiteral("Kaydedilecek bir kayıt kalmadı. Girdiğiniz bilgiler ekranda duruyor; "
                           "isterseniz yeni kayıt olarak girebilirsiniz."));
        return dialog->execute() == 100 ? ConflictAnswer::Reload : ConflictAnswer::KeepEditing;
    }
    QStringList satirlar;
    // One line per changed field: its value when opened, the stored value now, and the user's
    // entry.
    for (const FieldDifference &fark : cakisma.differences())
        satirlar << QStringLiteral("%1: açtığınızda %2, şimdi %3, sizin girdiğiniz %4")
                        .arg(fark.field, degerMetni(fark.original), degerMetni(fark.theirs),
                             degerMetni(fark.mine));
    std::unique_ptr<TaskDialog> dialog(soruDialogu(
        cakisma.message(), {QStringLiteral("Benim Değişikliklerimi Kaydet"),
                            QStringLiteral("Kaydedilmiş Hâlini Yükle"), QStringLiteral("Vazgeç")}));
    dialog->setContent(QStringLiteral("Değişen alanlar:\r\n") + satirlar.join(QStringLiteral("\r\n")));
    switch (dialog->execute()) {
    case 100:
        return ConflictAnswer::Overwrite;
    case 101:
        return ConflictAnswer::Reload;
    // Any result other than the two listed keeps editing, so nothing is overwritten or reloaded
    // unless it was chosen.
    default:
        return ConflictAnswer::KeepEditing;
    }
}

void SetHataYonetimiKur()
{
    ErrorReport::setPresenter([](const std::exception &hata, QWidget *) { SetHataGoster(hata); });
    const auto kur = [](QObject *modul) {
        // A missing module is skipped. findChildren searches recursively, and only DataSets that
        // exist at this moment get the handler.
        if (!modul)
            return;
        for (DataSet *sorgu : modul->findChildren<DataSet *>())
            sorgu->setConflictHandler(GetKayitCakismasiCevabi);
    };
    kur(DmGenel);
    kur(DmKod);
}

void SetSonSqlHatasiGoster(const QString &baslik)
{
    const std::exception_ptr hata = GetSqlSonHata();
    // With no stored error, only the action's failure text is shown.
    if (!hata) {
        SetMesajGoster(baslik);
        return;
    }
    try {
        // Rethrowing recovers a std::exception reference from the exception_ptr. GetSqlCalistir
        // stores only exceptions caught as std::exception, so this catch receives them.
        std::rethrow_exception(hata);
    } catch (const std::exception &error) {
        SetHataGoster(error, baslik);
    }
}

bool GetUyariOnayi(const QString &uyari)
{
    std::unique_ptr<TaskDialog> dialog(
        soruDialogu(uyari, {QStringLiteral("Yine de Kaydet"), QStringLiteral("Düzelt")}));
    // The default becomes 101 instead of soruDialogu's 100.
    dialog->setDefaultResult(101);
    dialog->setContent(QStringLiteral("Numara yanlış yazılmış olabilir. Düzeltmek için \"Düzelt\"i seçin."));
    return dialog->execute() == 100;
}

bool GetKayitEkle(const std::function<QString()> &ifade, DataSet *dataSet, const QString &baslik)
{
    QString sql;
    try {
        // Building can throw, for example SqlError from SqlTamSayi, SqlSayi or GetSqlDegeri on a
        // bad value. In that case no statement is run.
        sql = ifade();
    } catch (const std::exception &error) {
        SetHataGoster(error, baslik); // nothing is run; the entries stay
        return false;
    }
    // False only when the statement itself failed. A list that fails to re-read is reported inside
    // GetSqlCalistir and still counts as stored.
    if (!GetSqlCalistir(sql, dataSet)) {
        SetSonSqlHatasiGoster(baslik);
        return false;
    }
    return true;
}
