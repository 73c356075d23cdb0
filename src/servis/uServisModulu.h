#pragma once

#include <QVariant>
#include <QWidget>

class PageControl;
class QPushButton;
class TabSheet;
class TAcikCagrilar;
class TCagriListesi;
class TfrmAna;
class TfrmCagri;
class TfrmYeniCagri;

// The service calls' view of the main window: one page at a time, "Çağrı Listesi",
// "Yeni Çağrı" or the call itself.
class TfrmServis : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmServis(QWidget *parent = nullptr);

    void listeGoster();
    void yeniCagriGoster();
    void cagriGoster(int servisId);

    PageControl *Sayfa;
    TabSheet *syfCagriListesi;
    TabSheet *syfYeniCagri;
    TabSheet *syfCagri;
    TCagriListesi *frmCagriListesi;
    TfrmYeniCagri *frmYeniCagri;
    TfrmCagri *frmCagri;
    QPushButton *btnListeyeDon;

Q_SIGNALS:
    // A call was opened or changed: lists and the summary read again.
    void cagrilarDegisti();
};

// Registers the service calls with the main window: the ribbon tab "Servis" with its
// commands, the view (built on first use, shown in the main window's view area in place
// of the others) and the open-call summary beside it, shown from the start.
void ServisModulunuKaydet(TfrmAna *ana);

// The view, built on first use; null before the registration.
TfrmServis *ServisGorunumu();
// Shows the view on the given page in the main window's view area.
void ServisGorunumunuGoster();
TAcikCagrilar *AcikCagriOzeti();
