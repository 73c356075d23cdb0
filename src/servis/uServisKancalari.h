#pragma once

#include <QVariant>

#include <functional>

class PageControl;
class QWidget;
class TabSheet;
class TCagriListesi;

// The service calls as other screens show them, each added with one call.

// A page "Servis Çağrıları" on `sayfalar` listing the calls (open and closed) of the
// customer `musteriId` names when the page is shown; double-click opens a call.
TabSheet *MusteriCagriSayfasiEkle(PageControl *sayfalar, std::function<QVariant()> musteriId);

// A list of the open calls of the staff member `personelId` names when it is shown.
TCagriListesi *TeknisyenAcikCagrilari(QWidget *parent, std::function<QVariant()> personelId);
