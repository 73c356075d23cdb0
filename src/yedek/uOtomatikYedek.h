#pragma once

#include "controls/sql/SqlConnection.h"

#include <QDate>
#include <QGroupBox>

class QComboBox;
class QSpinBox;

// The automatic backup: taken when the program closes (every time, or the first
// close of a day) into the backup folder, keeping the newest few. It is the
// desktop's own setting, kept in the settings store beside the connection.
namespace OtomatikYedek {

enum class Kip
{
    Kapali = 0,
    ProgramKapanirken = 1,
    GundeBirKez = 2,
};

Kip kip();
void setKip(Kip kip);
// How many automatic backups are kept (older ones are removed); at least 1.
int saklanacakSayi();
void setSaklanacakSayi(int sayi);
// The day of the last automatic backup that was taken, invalid when none.
QDate sonYedekGunu();

// The folder of the automatic backups (inside the backup folder).
QString klasoru();

// Whether a close on `bugun` takes a backup under the setting.
bool yedekGerekli(const QDate &bugun);

// Run by the main window as it closes, before the connection goes: takes the backup
// when the setting asks for one, with a small progress window whose "İptal" lets the
// close go on at once. A failure is stored and told at the next start. Returns the
// backup file, empty when none was taken.
QString kapanirken(const ConnectionParams &acik, QWidget *parent = nullptr);

// Run at start: tells about an automatic backup that failed at the last close, once.
void baslarkenBildir();

} // namespace OtomatikYedek

// The "Otomatik Yedekleme" box of the settings page; every change is stored at once.
class TOtomatikYedekAyari : public QGroupBox
{
    Q_OBJECT

public:
    explicit TOtomatikYedekAyari(QWidget *parent = nullptr);

    QComboBox *cbOtomatikYedekleme;
    QSpinBox *edtYedekSayisi;

    // Shows the stored values again.
    void goster();

private:
    void kaydet();
};
