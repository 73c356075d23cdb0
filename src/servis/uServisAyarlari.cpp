/*
 * Builds the service-call settings group: a two-decimal currency edit for the hourly labour rate
 * and a check box for closing a call without a form number. Both are bound to ISCILIK_SAAT_UCRETI
 * and SF_NO_ISTEGE_BAGLI of DmGenel->dsAyarlar.
 */
#include "uServisAyarlari.h"

#include "controls/widgets/DbEditors.h"
#include "data/uDmGenel.h"

#include <QFormLayout>

TServisAyarlari::TServisAyarlari(QWidget *parent) : QGroupBox(QStringLiteral("Servis Çağrıları"), parent)
{
    setObjectName(QStringLiteral("grpServisAyarlari"));
    auto *form = new QFormLayout(this);
    edtIscilikSaatUcreti = new DbCurrencyEdit(this);
    edtIscilikSaatUcreti->setObjectName(QStringLiteral("edtIscilikSaatUcreti"));
    edtIscilikSaatUcreti->setDecimals(2);
    cbSfNoIstegeBagli =
        new DbCheckBox(QStringLiteral("Çağrı Servis Formu No Girilmeden Kapatılabilir"), this);
    cbSfNoIstegeBagli->setObjectName(QStringLiteral("cbSfNoIstegeBagli"));
    form->addRow(QStringLiteral("İşçilik Saat Ücreti (TL)"), edtIscilikSaatUcreti);
    form->addRow(QString(), cbSfNoIstegeBagli);
    // Without DmGenel the editors are laid out but left unbound.
    if (!DmGenel)
        return;
    edtIscilikSaatUcreti->setDataSource(&DmGenel->dsAyarlar);
    edtIscilikSaatUcreti->setDataField(QStringLiteral("ISCILIK_SAAT_UCRETI"));
    cbSfNoIstegeBagli->setDataSource(&DmGenel->dsAyarlar);
    cbSfNoIstegeBagli->setDataField(QStringLiteral("SF_NO_ISTEGE_BAGLI"));
}
