#pragma once

#include <QGroupBox>

class DbCheckBox;
class DbCurrencyEdit;

// The "Servis Çağrıları" box of the settings page, on the settings row like the rest of
// the page (saved with "Değişiklikleri Kaydet"): the hourly labour rate that labour on a
// call is priced at, and whether a call may be closed without its service-form number.
class TServisAyarlari : public QGroupBox
{
    Q_OBJECT

public:
    explicit TServisAyarlari(QWidget *parent = nullptr);

    DbCurrencyEdit *edtIscilikSaatUcreti;
    DbCheckBox *cbSfNoIstegeBagli;
};
