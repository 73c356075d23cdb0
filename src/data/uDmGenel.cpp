/*
 * Implements the data module. It holds the main connection con, the photo connection conFoto with
 * its P_DOSYA procedure, and one DataSet and DataSource pair for each query. The constructor
 * defines every query on con through defineQueries, then wires handlers that open and close detail
 * queries together with their masters and emit a button-enabled signal when a data source changes
 * state. SqlExecutor runs one parameterized statement in a transaction of its own on the
 * connection it is given. The module publishes itself through the global DmGenel at the end of
 * construction and withdraws only while it is still the one published.
 */
#include "uDmGenel.h"

#include "controls/sql/SqlError.h"

// Set at the end of TDmGenel's constructor and cleared by its destructor; uBaglan reaches the main
// connection through it.
TDmGenel *DmGenel = nullptr;

// --- SqlExecutor ---------------------------------------------------------------

void SqlExecutor::setSql(const QString &sql)
{
    // New text drops every earlier parameter value. The value list is rebuilt as null variants,
    // one for each name parseParameters puts in the list, and the row count goes back to -1,
    // meaning not run.
    m_sql = sql;
    m_paramNames.clear();
    SqlStatement::parseParameters(sql, &m_paramNames);
    m_paramValues = QVariantList(m_paramNames.size());
    m_rowsAffected = -1;
}

void SqlExecutor::setSql(const QStringList &lines)
{
    // Lines are joined with CR LF, so {"SELECT *", "FROM A"} becomes one statement spread over two
    // lines.
    setSql(lines.join(QStringLiteral("\r\n")));
}

void SqlExecutor::setParam(const QString &name, const QVariant &value)
{
    // Every position whose name matches, ignoring case, is set, so a name listed twice gets the
    // value at both; a name that matches none throws SqlError after the loop.
    bool found = false;
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_paramValues[i] = value;
            found = true;
        }
    }
    if (!found)
        throw SqlError(QStringLiteral("Parametre bulunamadı: %1").arg(name));
}

// Returns the value at the first match, ignoring case, or an invalid QVariant when no name
// matches; unlike setParam it never throws.
QVariant SqlExecutor::param(const QString &name) const
{
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_paramValues.at(i);
    }
    return {};
}

int SqlExecutor::execute()
{
    // Reset first, so a failed run leaves -1 rather than an earlier count.
    m_rowsAffected = -1;
    if (!m_connection || !m_connection->isConnected())
        throw SqlError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    // The transaction rolls back on its own if anything below throws.
    SqlTransaction transaction(*m_connection);
    SqlStatement statement(transaction);
    statement.prepare(m_sql);
    // Values are bound by position, in the order parseParameters listed the names, so a value set
    // through setParam lands at every place its name occurs.
    for (int i = 0; i < m_paramValues.size(); ++i)
        statement.bind(i, m_paramValues.at(i));
    statement.execute();
    // The count is read before the commit but stored only after it, so a commit that throws leaves
    // -1.
    const int rows = statement.rowsAffected();
    transaction.commit();
    m_rowsAffected = rows;
    return rows;
}

// --- TDmGenel ------------------------------------------------------------------

namespace {

void defineQuery(DataSet &query, DataSource &source, SqlConnection &connection, const QString &name,
                 const QStringList &lines)
{
    // The data source takes "ds" plus the name after its first three characters: "qryMusteri"
    // gives "dsMusteri".
    query.setObjectName(name);
    query.setConnection(&connection);
    query.setSql(lines);
    source.setObjectName(QLatin1String("ds") + name.mid(3));
    source.setDataSet(&query);
}

void setKey(DataSet &query, const QString &generator)
{
    // Every query keyed through here uses ID as its key field, with the generator named by the
    // caller.
    query.setKeyField(QStringLiteral("ID"));
    query.setKeyGenerator(generator);
}

bool editing(const DataSet &query)
{
    // Both editing states count, so a new row enables a save button just as an edited one does.
    return query.state() == DataSetState::Edit || query.state() == DataSetState::Insert;
}

// Emits only on a real change, so a button follows the state without flicker.
void setButtonState(TDmGenel *module, bool &current, bool enabled, void (TDmGenel::*changed)(bool))
{
    // current is the module's cached state for that button; an unchanged value returns without
    // emitting anything.
    if (current == enabled)
        return;
    current = enabled;
    // Emits through the member pointer, so one helper serves every save button.
    Q_EMIT(module->*changed)(enabled);
}

} // namespace

TDmGenel::TDmGenel(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DmGenel"));
    con.setObjectName(QStringLiteral("con"));
    conFoto.setObjectName(QStringLiteral("conFoto"));
    // The photo database is declared with fixed settings and never opened.
    conFoto.setParams({QStringLiteral("localhost"),
                       QStringLiteral("/var/lib/firebird/3.0/data/teknik-servis-foto.fdb"),
                       QStringLiteral("sysdba"), QStringLiteral("masterkey")});
    // P_DOSYA runs on the photo connection; its six parameters are given by name and SQL type,
    // with a third value that is nonzero only for the text ones (60 and 10).
    pDosya.connection = &conFoto;
    pDosya.storedProcName = QStringLiteral("P_DOSYA");
    pDosya.params = {{QStringLiteral("PDOSYA_TUR_ID"), SqlType::BigInt, 0},
                     {QStringLiteral("PDOSYA"), SqlType::Binary, 0},
                     {QStringLiteral("PAD"), SqlType::Text, 60},
                     {QStringLiteral("PBOYUT"), SqlType::Integer, 0},
                     {QStringLiteral("PUZANTI"), SqlType::Text, 10},
                     {QStringLiteral("PISLEM_ID"), SqlType::Integer, 0}};

    // Every query gets its connection, name and SQL here, before any handler or master link is
    // attached.
    defineQueries();

    // Opening qryMusteri or qrySFD opens their detail queries, and closing either one closes its
    // details first.
    connect(&qryMusteri, &DataSet::afterOpen, this, &TDmGenel::qryMusteriAfterOpen);
    connect(&qryMusteri, &DataSet::beforeClose, this, &TDmGenel::qryMusteriBeforeClose);
    connect(&qrySFD, &DataSet::afterOpen, this, &TDmGenel::qrySFDAfterOpen);
    connect(&qrySFD, &DataSet::beforeClose, this, &TDmGenel::qrySFDBeforeClose);
    // Each of these five data sources drives one save button through its own state handler.
    connect(&dsMusteri, &DataSource::stateChanged, this, &TDmGenel::dsMusteriStateChange);
    connect(&dsFirma, &DataSource::stateChanged, this, &TDmGenel::dsFirmaStateChange);
    connect(&dsPersonel, &DataSource::stateChanged, this, &TDmGenel::dsPersonelStateChange);
    connect(&dsArac, &DataSource::stateChanged, this, &TDmGenel::dsAracStateChange);
    connect(&dsAracBakim, &DataSource::stateChanged, this, &TDmGenel::dsAracBakimStateChange);

    // The handlers above run before the links' own closing, so they set the order.
    qryMusteriKisi.setMaster(&qryMusteri, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"),
                             DataSet::DetailMode::Local);
    qryMusteriAdres.setMaster(&qryMusteri, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"),
                              DataSet::DetailMode::Server);
    qryMusteriBanka.setMaster(&qryMusteri, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"),
                              DataSet::DetailMode::Server);
    // qrySFDHareket's DEFTER_ID follows the ID of the current qrySFD row, as the three customer
    // details follow qryMusteri's ID through MUSTERI_ID.
    qrySFDHareket.setMaster(&qrySFD, QStringLiteral("ID"), QStringLiteral("DEFTER_ID"),
                            DataSet::DetailMode::Server);

    // qryZimmet is meant to be open from the start: it opens (empty, its
    // PERSONEL_ID still null) as soon as the main connection is made.
    connect(&con, &SqlConnection::connectedChanged, this, [this](bool connected) {
        // Ignores disconnects and does nothing if qryZimmet is already open, so a reconnection
        // does not reopen it.
        if (!connected || qryZimmet.isActive())
            return;
        try {
            qryZimmet.open();
        } catch (const SqlError &) {
            // Its user reopens it after setting PERSONEL_ID and sees the error then.
        }
    });

    // Published last, once every query, link and handler is set up.
    DmGenel = this;
}

QStringList TDmGenel::BaslangicTablolari()
{
    // Returns three whole-table selects, of ZIMMET, PERSONEL and AYARLAR, built fresh on each
    // call.
    return {QStringLiteral("SELECT * FROM ZIMMET"), QStringLiteral("SELECT * FROM PERSONEL"),
            QStringLiteral("SELECT * FROM AYARLAR")};
}

TDmGenel::~TDmGenel()
{
    // Clears the global only while it still points here, so a newer module stays published.
    if (DmGenel == this)
        DmGenel = nullptr;
}

void TDmGenel::defineQueries()
{
    // Two filter settings shared below: qryMusteri and qryPersonel take the first, and
    // qryUrunOzellik takes the second.
    const FilterOptions caseInsensitive{true, false};
    const FilterOptions wholeValues{true, true};

    // All joins are inner, so a system appears only when it has matching KURUM, FATURA, SISTEMLER
    // with KOD_SISTEM, and GARANTI rows; one missing row drops it. Several selected columns share
    // the names AD and ACIKLAMA.
    defineQuery(qrySistemler, dsSistemler, con, QStringLiteral("qrySistemler"),
                {QStringLiteral("SELECT "),
                 QStringLiteral("  KURUM.AD,"),
                 QStringLiteral("  SISTEM.TESLIM_ALAN_ID,"),
                 QStringLiteral("  SISTEM.TESLIM_EDEN_ID,"),
                 QStringLiteral("  SISTEM.BAS_TARIH,"),
                 QStringLiteral("  SISTEM.BIT_TARIH,"),
                 QStringLiteral("  SISTEM.FATURA_VAR,"),
                 QStringLiteral("  SISTEM.SURE,"),
                 QStringLiteral("  SISTEM.CAGRI_SAYISI,"),
                 QStringLiteral("  SISTEM.ACIKLAMA,"),
                 QStringLiteral("  SISTEM.ID,"),
                 QStringLiteral("  FATURA.FATURA_NO,"),
                 QStringLiteral("  FATURA.FATURA_TARIHI,"),
                 QStringLiteral("  FATURA.FATURA_BEDELI,"),
                 QStringLiteral("  FATURA.ACIKLAMA,"),
                 QStringLiteral("  KOD_SISTEM.AD,"),
                 QStringLiteral("  GARANTI.GARANTI_BAS_TARIH,"),
                 QStringLiteral("  GARANTI.GARANTI_BIT_TARIH,"),
                 QStringLiteral("  GARANTI.GARANTI_SURESI,"),
                 QStringLiteral("  GARANTI.ACIKLAMA"),
                 QStringLiteral("FROM"),
                 QStringLiteral("  SISTEM"),
                 QStringLiteral("  INNER JOIN KURUM ON (SISTEM.KURUM_ID = KURUM.ID)"),
                 QStringLiteral("  INNER JOIN FATURA ON (SISTEM.ID = FATURA.SISTEM_ID)"),
                 QStringLiteral("  INNER JOIN SISTEMLER ON (SISTEM.ID = SISTEMLER.SISTEM_ID)"),
                 QStringLiteral("  INNER JOIN KOD_SISTEM ON (SISTEMLER.KOD_SISTEM_ID = KOD_SISTEM.ID)"),
                 QStringLiteral("  INNER JOIN GARANTI ON (SISTEM.ID = GARANTI.SISTEM_ID)")});

    defineQuery(qryUrunStokta, dsUrunStokta, con, QStringLiteral("qryUrunStokta"),
                {QStringLiteral("SELECT * FROM URUN"), QStringLiteral("Where (aktif=1) AND (STOKTA=1)")});

    // The product comes in through the :ID parameter; only that product's features are selected.
    defineQuery(qryUrunOzellik, dsUrunOzellik, con, QStringLiteral("qryUrunOzellik"),
                {QStringLiteral("SELECT "), QStringLiteral("  KOD_OZELLIK.ID,"),
                 QStringLiteral("  KOD_OZELLIK.PARENT_ID,"), QStringLiteral("  KOD_OZELLIK.AD,"),
                 QStringLiteral("  URUN_OZELLIK.URUN_ID"), QStringLiteral("FROM"),
                 QStringLiteral("  URUN_OZELLIK"),
                 QStringLiteral("  INNER JOIN URUN ON (URUN_OZELLIK.URUN_ID = URUN.ID)"),
                 QStringLiteral("  INNER JOIN KOD_OZELLIK ON (URUN_OZELLIK.OZELLIK_ID = KOD_OZELLIK.ID)"),
                 QStringLiteral("where (URUN_OZELLIK.URUN_ID=:ID)")});
    qryUrunOzellik.setFilterOptions(wholeValues);

    defineQuery(qryMusteriKisi, dsMusteriKisi, con, QStringLiteral("qryMusteriKisi"),
                {QStringLiteral("SELECT * FROM KISI")});

    // Only active customers; new rows take their ID from MUSTERI_ID_GEN.
    defineQuery(qryMusteri, dsMusteri, con, QStringLiteral("qryMusteri"),
                {QStringLiteral("SELECT * FROM MUSTERI"), QStringLiteral("Where Aktif=1")});
    setKey(qryMusteri, QStringLiteral("MUSTERI_ID_GEN"));
    qryMusteri.setFilterOptions(caseInsensitive);

    // A second view of MUSTERI with inactive rows included, reduced to ID and MUSTERI_AD.
    defineQuery(qryMusteriRef, dsMusteriRef, con, QStringLiteral("qryMusteriRef"),
                {QStringLiteral("SELECT ID,MUSTERI_AD FROM MUSTERI")});
    setKey(qryMusteriRef, QStringLiteral("MUSTERI_ID_GEN"));

    // Selects the whole table; the link to qryMusteri set in the constructor ties it to the
    // current customer, and the open and close handlers manage it.
    defineQuery(qryMusteriAdres, dsMusteriAdres, con, QStringLiteral("qryMusteriAdres"),
                {QStringLiteral("SELECT * FROM ADRES")});

    defineQuery(qryMusteriBanka, dsMusteriBanka, con, QStringLiteral("qryMusteriBanka"),
                {QStringLiteral("SELECT * FROM BANKA")});

    defineQuery(qryFirma, dsFirma, con, QStringLiteral("qryFirma"), {QStringLiteral("SELECT * FROM FIRMA")});
    setKey(qryFirma, QStringLiteral("FIRMA_ID_GEN"));

    defineQuery(qryPerMusteriSor, dsPerMusteriSor, con, QStringLiteral("qryPerMusteriSor"),
                {QStringLiteral("SELECT id,Ad_Soyad FROM PERSONEL"), QStringLiteral("WHERE AKTIF=1")});

    defineQuery(qryPersonel, dsPersonel, con, QStringLiteral("qryPersonel"),
                {QStringLiteral("SELECT * FROM PERSONEL"), QStringLiteral("WHERE AKTIF=1")});
    setKey(qryPersonel, QStringLiteral("PERSONEL_ID_GEN"));
    qryPersonel.setFilterOptions(caseInsensitive);

    // The same ADRES and BANKA tables as the customer details, restricted to rows whose MUSTERI_ID
    // is -1.
    defineQuery(qryFirmaAdres, dsFirmaAdres, con, QStringLiteral("qryFirmaAdres"),
                {QStringLiteral("SELECT * FROM ADRES"), QStringLiteral("where (musteri_id=-1)")});

    defineQuery(qryFirmaBanka, dsFirmaBanka, con, QStringLiteral("qryFirmaBanka"),
                {QStringLiteral("SELECT * FROM BANKA"), QStringLiteral("Where (Musteri_id=-1)")});

    defineQuery(qryAyarlar, dsAyarlar, con, QStringLiteral("qryAyarlar"),
                {QStringLiteral("SELECT * FROM ayarlar")});

    // qryAnket, qrySFD and qryZimmet each take :PERSONEL_ID; while it is still null, the
    // comparison matches no row, so they open empty.
    defineQuery(qryAnket, dsAnket, con, QStringLiteral("qryAnket"),
                {QStringLiteral("SELECT * FROM ANKET"), QStringLiteral("WHERE PERSONEL_ID=:PERSONEL_ID")});

    defineQuery(qryAnketSoru, dsAnketSoru, con, QStringLiteral("qryAnketSoru"),
                {QStringLiteral("SELECT * FROM ANKET_SORU"), QStringLiteral("Where (Aktif=1)")});

    defineQuery(qryAktivite, dsAktivite, con, QStringLiteral("qryAktivite"),
                {QStringLiteral("SELECT * FROM AKTIVITE"), QStringLiteral("Where (Aktif=1)")});

    defineQuery(qryAnketCevap, dsAnketCevap, con, QStringLiteral("qryAnketCevap"),
                {QStringLiteral("SELECT * FROM KOD_ANKET_CEVAP"), QStringLiteral("Where (Aktif=1)")});

    defineQuery(qrySFD, dsSFD, con, QStringLiteral("qrySFD"),
                {QStringLiteral("SELECT *"), QStringLiteral("FROM SF_DEFTERI"),
                 QStringLiteral("WHERE PERSONEL_ID=:PERSONEL_ID")});

    // No WHERE of its own; its rows are tied to the current qrySFD row by the link set in the
    // constructor.
    defineQuery(qrySFDHareket, dsSFDHareket, con, QStringLiteral("qrySFDHareket"),
                {QStringLiteral("SELECT "), QStringLiteral(" *"), QStringLiteral("FROM "),
                 QStringLiteral("  SF_DEFTER_HAREKET")});

    // Opened by the connection handler in the constructor as soon as con connects, with
    // PERSONEL_ID still null.
    defineQuery(qryZimmet, dsZimmet, con, QStringLiteral("qryZimmet"),
                {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM "),
                 QStringLiteral("  ZIMMET"), QStringLiteral("WHERE PERSONEL_ID=:PERSONEL_ID")});

    defineQuery(
        qryArac, dsArac, con, QStringLiteral("qryArac"),
        {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM "), QStringLiteral("  ARAC")});
    setKey(qryArac, QStringLiteral("ARAC_ID_GEN"));

    defineQuery(qryUrunDemirbas, dsUrunDemirbas, con, QStringLiteral("qryUrunDemirbas"),
                {QStringLiteral("SELECT * FROM URUN"), QStringLiteral("Where (aktif=1) AND (DEMIRBAS=1)")});

    defineQuery(qryAracBakim, dsAracBakim, con, QStringLiteral("qryAracBakim"),
                {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM "),
                 QStringLiteral("  ARAC_BAKIM")});
    // Keyed like qryArac, with the same ARAC_ID_GEN generator.
    setKey(qryAracBakim, QStringLiteral("ARAC_ID_GEN"));

    defineQuery(qryAracBakPlaka, dsAracBakPlaka, con, QStringLiteral("qryAracBakPlaka"),
                {QStringLiteral("SELECT "), QStringLiteral("id,plaka,marka,model"), QStringLiteral("FROM "),
                 QStringLiteral("  ARAC")});
    setKey(qryAracBakPlaka, QStringLiteral("ARAC_ID_GEN"));
}

void TDmGenel::dsMusteriStateChange()
{
    // Enabled while qryMusteri is being edited or holds a new row.
    setButtonState(this, m_btnMusteriKaydet, editing(qryMusteri), &TDmGenel::btnMusteriKaydetEnabledChanged);
}

void TDmGenel::dsFirmaStateChange()
{
    // A new firm row is not saved from this button; only an edited one is.
    setButtonState(this, m_btnFirmaKaydet, qryFirma.state() == DataSetState::Edit,
                   &TDmGenel::btnFirmaKaydetEnabledChanged);
}

// Same rule as for customers: Edit and Insert both enable the button.
void TDmGenel::dsPersonelStateChange()
{
    setButtonState(this, m_btnPersonelKaydet, editing(qryPersonel),
                   &TDmGenel::btnPersonelKaydetEnabledChanged);
}

void TDmGenel::dsAracStateChange()
{
    setButtonState(this, m_btnAracKaydet, editing(qryArac), &TDmGenel::btnAracKaydetEnabledChanged);
}

void TDmGenel::dsAracBakimStateChange()
{
    setButtonState(this, m_btnAracBakimKaydet2, editing(qryAracBakim),
                   &TDmGenel::btnAracBakimKaydet2EnabledChanged);
}

void TDmGenel::qryMusteriAfterOpen()
{
    // Runs after qryMusteri opens, so each detail has a current master row to follow when it
    // opens.
    qryMusteriKisi.open();
    qryMusteriAdres.open();
    qryMusteriBanka.open();
}

void TDmGenel::qryMusteriBeforeClose()
{
    // Runs before qryMusteri closes, so the details close while their master is still open.
    qryMusteriKisi.close();
    qryMusteriAdres.close();
    qryMusteriBanka.close();
}

void TDmGenel::qrySFDAfterOpen()
{
    // Same order for the book and its movements: the movements open after the book and close
    // before it.
    qrySFDHareket.open();
}

void TDmGenel::qrySFDBeforeClose()
{
    qrySFDHareket.close();
}
