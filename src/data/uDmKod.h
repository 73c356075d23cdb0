/*
 * Declares the look-up module. Its queries and data sources are public members created as its
 * children, so screens bind to them directly, and the constructor fills them in and sets the
 * global instance.
 */
#pragma once

#include "controls/data/DataSet.h"

#include <QObject>

class SqlConnection;
class TDmGenel;

// The look-up queries of the code tables, all on the main connection.
// Created once by the program; every screen reaches it through DmKod.
class TDmKod : public QObject
{
    Q_OBJECT

public:
    // The connection is handed to every query; the module keeps no pointer to it of its own.
    explicit TDmKod(SqlConnection *connection, QObject *parent = nullptr);
    // Takes the general module's main connection; dmGenel must not be null.
    explicit TDmKod(TDmGenel *dmGenel, QObject *parent = nullptr);
    ~TDmKod() override;

    DataSet qryUrunGrubu{this};
    DataSource dsUrunGrubu{this};
    // The only query without a DataSource partner.
    DataSet qrySayi{this};
    DataSet qryUrunGrubuAlt{this};
    DataSource dsUrunGrubuAlt{this};
    DataSet qryMarkaModel{this};
    DataSource dsMarkaModel{this};
    DataSet qryMarka{this};
    DataSource dsMarka{this};
    DataSet qryTedarikciFirma{this};
    DataSource dsTedarikciFirma{this};
    DataSet qryKurumAltKurum{this};
    DataSource dsKurumAltKurum{this};
    DataSet qryKurum{this};
    DataSource dsKurum{this};
    DataSet qrySistem{this};
    DataSource dsSistem{this};
    DataSet qryililce{this};
    DataSource dsililce{this};
    DataSet qryKodSistem{this};
    DataSource dsKodSistem{this};
    DataSet qryKodArızaTuru{this};
    DataSource dsKodArızaTuru{this};
    DataSet qryKodCagriDurum{this};
    DataSource dsKodCagriDurum{this};
    DataSet qryKodKargo{this};
    DataSource dsKodKargo{this};
    DataSet qryKodOzellik{this};
    DataSource dsKodOzellik{this};
    DataSet qryUnvan{this};
    DataSource dsUnvan{this};
    DataSet qryKodFatIslemTuru{this};
    DataSource dsKodFatIslemTuru{this};
    DataSet qryMusteriGrubu{this};
    DataSource dsMusteriGrubu{this};
    DataSet qrySektor{this};
    DataSource dsSektor{this};
    DataSet qrySektorAlt{this};
    DataSource dsSektorAlt{this};
    DataSet qryDepartman{this};
    DataSource dsDepartman{this};
    DataSet qryPotansiyel{this};
    DataSource dsPotansiyel{this};
    DataSet qryAdresTuru{this};
    DataSource dsAdresTuru{this};
    DataSet qryIl{this};
    DataSource dsIl{this};
    DataSet qryIlce{this};
    DataSource dsIlce{this};
    DataSet qryBanka{this};
    DataSource dsBanka{this};
    DataSet qryAy{this};
    DataSource dsAy{this};
    DataSet qryZimmetTuru{this};
    DataSource dsZimmetTuru{this};
    DataSet qryPuanTuruGr{this};
    DataSource dsPuanTuruGr{this};
    DataSet qryUrunGrubuTum{this};
    DataSource dsUrunGrubuTum{this};
    DataSet qryPuanTuru{this};
    DataSource dsPuanTuru{this};
    DataSet qryModel{this};
    DataSource dsModel{this};

private:
    // Called once, from the first constructor's body, after every member query has been
    // constructed.
    void defineQueries(SqlConnection *connection);
};

// The program's one instance, set by its constructor.
extern TDmKod *DmKod;
