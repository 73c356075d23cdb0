/*
 * Builds the look-up module. Each code-table query gets its name, the connection and its statement
 * text, and each except qrySayi also gets a data source named after it with "ds" in place of
 * "qry". The constructor defines every query before it sets the global DmKod, and the destructor
 * clears that global only while it still points at this object. Queries whose text holds a
 * parameter (:PARENT_ID, :ID, :Parent_id) list the rows under one parent row that the caller
 * chooses; the rest use fixed filters.
 */
#include "uDmKod.h"

#include "uDmGenel.h"

// Set at the end of the constructor and cleared by the destructor; null while no module exists.
TDmKod *DmKod = nullptr;

namespace {

// Names one query and wires it up. The statement lines go in as a list, and a null source leaves
// the query without a data source. The source's name keeps the query's name from its fourth
// character on, so query names are expected to begin with a three-letter prefix.
void defineQuery(DataSet &query, DataSource *source, SqlConnection *connection, const QString &name,
                 const QStringList &lines)
{
    query.setObjectName(name);
    query.setConnection(connection);
    query.setSql(lines);
    if (!source)
        return;
    // For example "qryUrunGrubu".mid(3) is "UrunGrubu", which gives "dsUrunGrubu".
    source->setObjectName(QLatin1String("ds") + name.mid(3));
    source->setDataSet(&query);
}

} // namespace

// The queries are defined before DmKod is set, so code that finds the global set also finds every
// query's text and connection in place.
TDmKod::TDmKod(SqlConnection *connection, QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DmKod"));
    defineQueries(connection);
    DmKod = this;
}

// Delegates, so both constructors run the same query setup and set the global the same way.
TDmKod::TDmKod(TDmGenel *dmGenel, QObject *parent) : TDmKod(&dmGenel->con, parent)
{
}

// Clears the global only if it still names this object, so destroying an older instance cannot
// clear a newer one.
TDmKod::~TDmKod()
{
    if (DmKod == this)
        DmKod = nullptr;
}

// Every query gets the same connection; the four setFilterOptions calls affect only the lists they
// follow.
void TDmKod::defineQueries(SqlConnection *connection)
{
    // Look-up lists filtered by whole values: a trailing '*' is no prefix match.
    const FilterOptions wholeValues{true, true};

    // qryUrunGrubu holds the active product groups with PARENT_ID -1, and qryUrunGrubuAlt below
    // lists the active rows under the one group passed as :PARENT_ID.
    defineQuery(qryUrunGrubu, &dsUrunGrubu, connection, QStringLiteral("qryUrunGrubu"),
                {QStringLiteral("SELECT * FROM KOD_URUN_GRUBU"),
                 QStringLiteral("WHERE (AKTIF=1) AND (PARENT_ID=-1)")});
    qryUrunGrubu.setFilterOptions(wholeValues);
    // Reads the same active rows as qryUrunGrubuTum, but gets no data source.
    defineQuery(qrySayi, nullptr, connection, QStringLiteral("qrySayi"),
                {QStringLiteral("SELECT * FROM KOD_URUN_GRUBU"), QStringLiteral("WHERE AKTIF=1")});
    defineQuery(qryUrunGrubuAlt, &dsUrunGrubuAlt, connection, QStringLiteral("qryUrunGrubuAlt"),
                {QStringLiteral("SELECT * FROM KOD_URUN_GRUBU"),
                 QStringLiteral("WHERE (AKTIF=1) AND (PARENT_ID=:PARENT_ID)")});
    // qryMarkaModel holds every active KOD_MARKA_MODEL row at both levels, qryMarka keeps only the
    // rows with PARENT_ID -1, and qryModel at the end takes the rows under one :PARENT_ID.
    defineQuery(qryMarkaModel, &dsMarkaModel, connection, QStringLiteral("qryMarkaModel"),
                {QStringLiteral("SELECT * FROM KOD_MARKA_MODEL"), QStringLiteral("WHERE AKTIF=1")});
    qryMarkaModel.setFilterOptions(wholeValues);
    defineQuery(qryMarka, &dsMarka, connection, QStringLiteral("qryMarka"),
                {QStringLiteral("SELECT * FROM KOD_MARKA_MODEL"),
                 QStringLiteral("WHERE ((PARENT_ID=-1) and (AKTIF=1))")});
    defineQuery(qryTedarikciFirma, &dsTedarikciFirma, connection, QStringLiteral("qryTedarikciFirma"),
                {QStringLiteral("SELECT * FROM FIRMA_TEDARIKCI"), QStringLiteral("WHERE AKTIF=1")});
    // qryKurumAltKurum takes every active KURUM row, while qryKurum keeps only those with
    // PARENT_ID -1.
    defineQuery(qryKurumAltKurum, &dsKurumAltKurum, connection, QStringLiteral("qryKurumAltKurum"),
                {QStringLiteral("SELECT *"), QStringLiteral("FROM KURUM"), QStringLiteral("WHERE AKTIF=1")});
    qryKurumAltKurum.setFilterOptions(wholeValues);
    defineQuery(qryKurum, &dsKurum, connection, QStringLiteral("qryKurum"),
                {QStringLiteral("SELECT *"), QStringLiteral("FROM KURUM"),
                 QStringLiteral("WHERE (AKTIF=1) AND (PARENT_ID=-1)")});
    defineQuery(qrySistem, &dsSistem, connection, QStringLiteral("qrySistem"),
                {QStringLiteral("SELECT * FROM SISTEM"), QStringLiteral("WHERE (AKTIF=1)")});
    // Reads only three columns and has no AKTIF filter, so it returns every KOD_IL_ILCE row at
    // both levels.
    defineQuery(qryililce, &dsililce, connection, QStringLiteral("qryililce"),
                {QStringLiteral("SELECT ID,"), QStringLiteral("       PARENT_ID,"),
                 QStringLiteral("       AD"), QStringLiteral("FROM KOD_IL_ILCE")});
    defineQuery(qryKodSistem, &dsKodSistem, connection, QStringLiteral("qryKodSistem"),
                {QStringLiteral("SELECT * FROM kod_SISTEM"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryKodArızaTuru, &dsKodArızaTuru, connection, QStringLiteral("qryKodArızaTuru"),
                {QStringLiteral("SELECT * FROM KOD_ARIZA_TURU"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryKodCagriDurum, &dsKodCagriDurum, connection, QStringLiteral("qryKodCagriDurum"),
                {QStringLiteral("SELECT * FROM KOD_CAGRI_DURUM"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryKodKargo, &dsKodKargo, connection, QStringLiteral("qryKodKargo"),
                {QStringLiteral("SELECT * FROM KOD_KARGO"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryKodOzellik, &dsKodOzellik, connection, QStringLiteral("qryKodOzellik"),
                {QStringLiteral("SELECT * FROM KOD_OZELLIK"), QStringLiteral("WHERE (AKTIF=1)")});
    qryKodOzellik.setFilterOptions(wholeValues);
    // qryUnvan and qryAy have no AKTIF filter. qryKodFatIslemTuru and qryMusteriGrubu also return
    // every row, ordered by id.
    defineQuery(qryUnvan, &dsUnvan, connection, QStringLiteral("qryUnvan"),
                {QStringLiteral("SELECT * FROM KOD_UNVAN")});
    defineQuery(qryKodFatIslemTuru, &dsKodFatIslemTuru, connection, QStringLiteral("qryKodFatIslemTuru"),
                {QStringLiteral("SELECT * FROM KOD_FATURA_ISLEM_TURU"), QStringLiteral("order by id")});
    defineQuery(qryMusteriGrubu, &dsMusteriGrubu, connection, QStringLiteral("qryMusteriGrubu"),
                {QStringLiteral("SELECT * FROM KOD_MUSTERI_GRUBU"), QStringLiteral("order by id")});
    defineQuery(
        qrySektor, &dsSektor, connection, QStringLiteral("qrySektor"),
        {QStringLiteral("SELECT * FROM KOD_SEKTOR"), QStringLiteral("WHERE (AKTIF=1) AND (PARENT_ID=-1)")});
    defineQuery(qrySektorAlt, &dsSektorAlt, connection, QStringLiteral("qrySektorAlt"),
                {QStringLiteral("SELECT * FROM KOD_SEKTOR"),
                 QStringLiteral("WHERE (AKTIF=1)  AND (PARENT_ID=:PARENT_ID)")});
    defineQuery(qryDepartman, &dsDepartman, connection, QStringLiteral("qryDepartman"),
                {QStringLiteral("SELECT * FROM KOD_DEPARTMAN"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryPotansiyel, &dsPotansiyel, connection, QStringLiteral("qryPotansiyel"),
                {QStringLiteral("SELECT * FROM KOD_POTANSIYEL"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryAdresTuru, &dsAdresTuru, connection, QStringLiteral("qryAdresTuru"),
                {QStringLiteral("SELECT * FROM KOD_ADRES_TURU"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryIl, &dsIl, connection, QStringLiteral("qryIl"),
                {QStringLiteral("SELECT * FROM KOD_IL_ILCE"), QStringLiteral("where Parent_id=-1")});
    // The parameter here is :ID, not :PARENT_ID, so a caller sets ID to a row from qryIl. With ID
    // -1 the first condition excludes every row and the list is empty.
    defineQuery(qryIlce, &dsIlce, connection, QStringLiteral("qryIlce"),
                {QStringLiteral("SELECT * FROM KOD_IL_ILCE"),
                 QStringLiteral("WHERE (PARENT_ID<>-1)  and (PARENT_ID=:ID)")});
    defineQuery(qryBanka, &dsBanka, connection, QStringLiteral("qryBanka"),
                {QStringLiteral("SELECT * FROM KOD_BANKA"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryAy, &dsAy, connection, QStringLiteral("qryAy"), {QStringLiteral("SELECT * FROM KOD_ay")});
    defineQuery(qryZimmetTuru, &dsZimmetTuru, connection, QStringLiteral("qryZimmetTuru"),
                {QStringLiteral("SELECT * FROM KOD_ZIMMET_TURU"), QStringLiteral("WHERE (AKTIF=1)")});
    // qryPuanTuruGr keeps the KOD_PUAN_TURU rows with PARENT_ID -1 and has no AKTIF filter;
    // qryPuanTuru lists the rows under the one given as :Parent_id.
    defineQuery(qryPuanTuruGr, &dsPuanTuruGr, connection, QStringLiteral("qryPuanTuruGr"),
                {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM "),
                 QStringLiteral("  KOD_PUAN_TURU"), QStringLiteral("Where Parent_id=-1")});
    defineQuery(qryUrunGrubuTum, &dsUrunGrubuTum, connection, QStringLiteral("qryUrunGrubuTum"),
                {QStringLiteral("SELECT * FROM KOD_URUN_GRUBU"), QStringLiteral("WHERE (AKTIF=1)")});
    defineQuery(qryPuanTuru, &dsPuanTuru, connection, QStringLiteral("qryPuanTuru"),
                {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM "),
                 QStringLiteral("  KOD_PUAN_TURU"), QStringLiteral("where parent_id=:Parent_id")});
    defineQuery(qryModel, &dsModel, connection, QStringLiteral("qryModel"),
                {QStringLiteral("SELECT * FROM KOD_MARKA_MODEL"),
                 QStringLiteral("WHERE ((PARENT_ID=:PARENT_ID) and (AKTIF=1))")});
}
