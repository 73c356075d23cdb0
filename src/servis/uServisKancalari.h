#pragma once

#include "servis/uCagriListesi.h"

#include <functional>

class DataSet;
class PageControl;
class QWidget;
class TabSheet;

// The service calls as other screens show them, each added with one call. `kayitlar`
// gives the screen's list (reached when first shown: the data modules come after the
// screens); its current saved row is the customer or staff member whose calls are shown,
// read again when the list comes into sight and when that row changes while in sight.

// A page "Servis Çağrıları" on `sayfalar`: the customer's calls, open and closed.
TabSheet *MusteriCagriSayfasiEkle(PageControl *sayfalar, std::function<DataSet *()> kayitlar);

// The staff form's form-book page: the book grid `defterler` (on SF_DEFTERI) gets a column
// "Kalan Form" saying how many forms are left ("Tümü kullanıldı" for a book used up),
// the form grid `formlar` (on SF_DEFTER_HAREKET) shows each form's call by its number and
// customer. `defterListesi`/`formListesi` are the grids' data sets; the look-ups are
// read again whenever these are.
class DataGrid;
void ServisFormDefteriniBagla(DataGrid *defterler, DataSet *defterListesi, DataGrid *formlar,
                              DataSet *formListesi);

// The open calls of a staff member (a technician), for the staff details.
TCagriListesi *TeknisyenAcikCagrilari(QWidget *parent, std::function<DataSet *()> kayitlar);
