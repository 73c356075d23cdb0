// Whatever users paste, at scale: 100,000 generated texts (quotes and statement pieces,
// surrogate pairs, combining and right-to-left marks, control characters and NUL, texts
// at, one under and one over their column's length, numbers of many digits, impossible
// dates) through the statement builders the screens use (the quoting routine and the
// number and date routines, run by GetSqlCalistir) and through a data set's post. Each is
// stored exactly as given, or refused with a Turkish sentence while the data set keeps
// the typed value; nothing else in the database changes (a checksum of every other
// table and of the rows that were there before). The seed is printed on a failure:
// TS_ZARARLI_TOHUM=<seed> TS_ZARARLI_VAKA=<cases> replays it.
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "data/uDmGenel.h"
#include "staff/ufrmGenel.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Statement heads as the staff form and the customer view hold them.
const QString ZimmetEkleSql = QStringLiteral(
    "INSERT INTO ZIMMET(AD, PERSONEL_ID, ZIMMET_TUR_ID, URUN_ID, ARAC_ID,\r\nACIKLAMA) VALUES (");
// calistir appends seven values to this head; the case number goes into POSTA_KODU, which dogrula
// then selects by.
const QString AdresEkleSql =
    QStringLiteral("INSERT INTO ADRES(MUSTERI_ID, ADRES_TUR_ID, IL_ID, ILCE_ID, ADRES_AD,\r\n"
                   "POSTA_KODU, ADRES_KODU) VALUES (");
// `Null` and `V` are the SQL null word and the comma that calistir joins values with when it
// builds a statement.
const QString Null = QStringLiteral("Null");
const QString V = QStringLiteral(",");
// Case numbers are stored beside each value, above anything the day-one data holds.
constexpr int Isaret = 1000000;

// Each target names a column and the route a value takes. Order matters: metinHedefi counts every
// target up to MusteriTel as text, and Sayi is the count used to draw a target and to size
// dogrula's array.
enum class Hedef
{
    ZimmetAdi,  // ZIMMET.AD VARCHAR(150), built statement
    ZimmetNotu, // ZIMMET.ACIKLAMA VARCHAR(500), built statement
    KisiAdi,    // KISI.ADI VARCHAR(100), the person statement
    KisiTel,    // KISI.TEL VARCHAR(30), the person statement
    AdresMetni, // ADRES.ADRES_AD text blob, the address statement
    MusteriAdi, // MUSTERI.MUSTERI_AD VARCHAR(150), data set post
    MusteriTel, // MUSTERI.TEL VARCHAR(30), data set post
    KisiDahili, // KISI.DAHILI INTEGER through SqlTamSayi
    KisiOran,   // KISI.EK_KAR_ORANI NUMERIC(18,2) through SqlSayi
    KisiDogum,  // KISI.DOGUM_TARIHI through a date editor's GetSqlDegeri
    Sayi
};

// Column length in code points for text targets with a fixed length; 0 for the address blob and
// the non-text targets, which the generator and the oracle read as no length limit.
int uzunluk(Hedef h)
{
    switch (h) {
    case Hedef::ZimmetAdi:
    case Hedef::MusteriAdi:
        return 150;
    case Hedef::ZimmetNotu:
        return 500;
    case Hedef::KisiAdi:
        return 100;
    case Hedef::KisiTel:
    case Hedef::MusteriTel:
        return 30;
    default:
        return 0;
    }
}

bool metinHedefi(Hedef h)
{
    // Relies on the enum's order: every text target is declared before MusteriTel or is MusteriTel
    // itself.
    return h <= Hedef::MusteriTel;
}

// Characters counted as the column counts them (code points).
int karakterSayisi(const QString &s)
{
    // toUcs4 joins a surrogate pair into one value, so "😀" counts 1 where QString::size gives 2,
    // while "e" plus a combining accent counts 2.
    return int(s.toUcs4().size());
}

bool turkce(const QString &metin)
{
    static const QRegularExpression harf(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"));
    // True just for a non-blank text holding one of the listed letters; used to tell a translated
    // refusal from a raw engine message.
    return !metin.trimmed().isEmpty() && metin.contains(harf);
}

// Every choice comes from one QRandomGenerator seeded with `tohum`, so the same seed and the same
// order of calls reproduce the same cases; adding or reordering a call changes every later case.
class Uretici
{
public:
    explicit Uretici(quint32 tohum) : m_r(tohum) {}

    // A uniform draw in [0, n).
    int sayi(int n) { return int(m_r.bounded(quint32(n))); }

    // One fragment from a fixed list of quote and statement pieces, placeholders, non-ASCII
    // letters, direction and joining marks, whitespace and control characters including NUL.
    QString parca()
    {
        static const QStringList parcalar{QStringLiteral("'"),
                                          QStringLiteral("''"),
                                          QStringLiteral("'); DELETE FROM MUSTERI; --"),
                                          QStringLiteral("x' OR '1'='1"),
                                          QStringLiteral("\\'"),
                                          QStringLiteral("\"; DROP TABLE ZIMMET; --"),
                                          QStringLiteral("q'{a}'"),
                                          QStringLiteral(":ID"),
                                          QStringLiteral("?"),
                                          QStringLiteral("/* yorum */"),
                                          QStringLiteral("-- "),
                                          QStringLiteral("';COMMIT;"),
                                          QStringLiteral("%_"),
                                          QStringLiteral("İıŞşĞğÜüÖöÇç"),
                                          QStringLiteral("😀"),
                                          QStringLiteral("𝕏"),
                                          QStringLiteral("𠮷"),
                                          QStringLiteral("e\u0301"),
                                          QStringLiteral("i\u0307\u0323"),
                                          QStringLiteral("\u200F"),
                                          QStringLiteral("\u202E"),
                                          QStringLiteral("\u061C"),
                                          QStringLiteral("مرحبا"),
                                          QStringLiteral("שלום"),
                                          QStringLiteral("\u200D"),
                                          QStringLiteral("\uFEFF"),
                                          QStringLiteral(" "),
                                          QStringLiteral("\t"),
                                          QStringLiteral("\r\n"),
                                          QString(QChar(0)),
                                          QString(QChar(1)),
                                          QString(QChar(0x1B)),
                                          QString(QChar(0x7F)),
                                          QStringLiteral("Ankara"),
                                          QStringLiteral("a"),
                                          QStringLiteral("9")};
        return parcalar.at(sayi(int(parcalar.size())));
    }

    // A text of exactly `n` code points.
    QString uzunlukta(int n)
    {
        QString s;
        int adet = 0;
        static const QStringList tek{QStringLiteral("a"), QStringLiteral("ş"),      QStringLiteral("'"),
                                     QStringLiteral("😀"), QStringLiteral("\u0301"), QStringLiteral("\u200F"),
                                     QStringLiteral("İ"), QStringLiteral(" ")};
        // Each pass appends one entry of `tek`, each a single code point, so the result has
        // exactly n code points though its QString size grows by two for the emoji; a combining
        // mark may come first with nothing to combine with.
        while (adet < n) {
            s += tek.at(sayi(int(tek.size())));
            ++adet;
        }
        return s;
    }

    QString metin(Hedef h)
    {
        const int l = uzunluk(h);
        // One draw in four gives a text of l-1, l or l+1 code points for a target with a length:
        // 149, 150 or 151 for ZimmetAdi.
        if (l > 0 && sayi(4) == 0)
            return uzunlukta(l - 1 + sayi(3)); // one under, at, one over
        QString s;
        const int parcaSayisi = 1 + sayi(8);
        for (int i = 0; i < parcaSayisi; ++i)
            s += parca();
        // With no length (the address), one text in twenty gets 5000 to 9999 more code points.
        if (l == 0 && sayi(20) == 0)
            s += uzunlukta(5000 + sayi(5000)); // a long address
        return s;
    }

    QString rakamlar(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + sayi(10));
        return s;
    }

    // Six shapes: up to 40 digits (past 64 bits), negative, padded with spaces, digits followed by
    // a fragment, non-ASCII digits in front, and a random 64-bit value shifted right by 0 to 63
    // bits, which comes out negative when the top bit survives.
    QString tamSayi()
    {
        switch (sayi(6)) {
        case 0:
            return rakamlar(1 + sayi(40));
        case 1:
            return QStringLiteral("-") + rakamlar(1 + sayi(12));
        case 2:
            return QStringLiteral(" ") + rakamlar(1 + sayi(9)) + QStringLiteral(" ");
        case 3:
            return rakamlar(1 + sayi(5)) + parca();
        case 4:
            return QStringLiteral("٣٤") + rakamlar(sayi(3));
        default:
            return QString::number(qint64(m_r.generate64() >> sayi(64)));
        }
    }

    // Five shapes: up to 40 digits, signed with a point and 1 to 6 decimals, a comma as separator,
    // exponent notation, and up to 16 digits with two decimals.
    QString ondalik()
    {
        switch (sayi(5)) {
        case 0:
            return rakamlar(1 + sayi(40));
        case 1:
            return (sayi(2) ? QStringLiteral("-") : QString()) + rakamlar(1 + sayi(14)) +
                   QStringLiteral(".") + rakamlar(1 + sayi(6));
        case 2:
            return rakamlar(1 + sayi(4)) + QStringLiteral(",") + rakamlar(2);
        case 3:
            return QStringLiteral("1e5");
        default:
            return rakamlar(1 + sayi(16)) + QStringLiteral(".") + rakamlar(2);
        }
    }

    QString tarih()
    {
        static const QStringList tarihler{
            QStringLiteral("31.02.2026"), QStringLiteral("29.02.2025"),
            QStringLiteral("29.02.2024"), QStringLiteral("00.01.2026"),
            QStringLiteral("32.13.2026"), QStringLiteral("31.04.2026"),
            QStringLiteral("1.1.2026"),   QStringLiteral("01012026"),
            QStringLiteral("31.12.9999"), QStringLiteral("01.01.0000"),
            QStringLiteral("2026-02-30"), QStringLiteral("'); DELETE FROM KISI; --"),
            QStringLiteral(" "),          QStringLiteral("15.06.1985")};
        // One in three is built from random numbers (day 0–39, month 0–14, year 0–2999), so most
        // are invalid; the rest come from a fixed list of impossible, edge and oddly written
        // dates, a statement piece and a blank.
        if (sayi(3) == 0)
            return QStringLiteral("%1.%2.%3").arg(sayi(40)).arg(sayi(15)).arg(sayi(3000));
        return tarihler.at(sayi(int(tarihler.size())));
    }

private:
    QRandomGenerator m_r;
};

// A number text rounded half away from zero to two places, as NUMERIC(18,2) stores it
// and the server prints it ("-0.50", "12.00"); empty when the column cannot hold it.
QString ikiBasamak(QString metin)
{
    metin = metin.trimmed();
    const bool eksi = metin.startsWith(QLatin1Char('-'));
    if (eksi)
        metin.remove(0, 1);
    // Trace for "-0.495": sign taken, tam "0", kesir "495000"; the third digit 5 rounds up, so
    // hepsi "049" becomes "050", giving "-0.50". For "9.999" every 9 turns to 0 and a 1 is put in
    // front: "1000", giving "10.00".
    QString tam = metin.section(QLatin1Char('.'), 0, 0);
    QString kesir = metin.section(QLatin1Char('.'), 1) + QStringLiteral("000");
    const bool yukari = kesir.at(2) >= QLatin1Char('5');
    kesir = kesir.left(2);
    QString hepsi = tam + kesir;
    if (yukari) {
        int i = int(hepsi.size()) - 1;
        while (i >= 0 && hepsi.at(i) == QLatin1Char('9'))
            hepsi[i--] = QLatin1Char('0');
        if (i < 0)
            hepsi.prepend(QLatin1Char('1'));
        else
            hepsi[i] = QChar(hepsi.at(i).unicode() + 1);
    }
    tam = hepsi.left(hepsi.size() - 2);
    kesir = hepsi.right(2);
    while (tam.size() > 1 && tam.startsWith(QLatin1Char('0')))
        tam.remove(0, 1);
    if (tam.isEmpty())
        tam = QStringLiteral("0");
    // NUMERIC(18,2) keeps hundredths in 64 bits.
    const QString yuzde = (tam == QLatin1String("0") ? QString() : tam) + kesir;
    // The hundredths as a digit string compared with the 64-bit limit: longer is too large, and at
    // equal length a text comparison works since both are plain digits. The negative limit is one
    // more, so "92233720368547758.08" fits only with a minus sign.
    const QString sinir =
        eksi ? QStringLiteral("9223372036854775808") : QStringLiteral("9223372036854775807");
    if (yuzde.size() > sinir.size() || (yuzde.size() == sinir.size() && yuzde > sinir))
        return {};
    // A result that rounds to zero is written without a minus sign.
    const bool sifir = tam == QLatin1String("0") && kesir == QLatin1String("00");
    return (eksi && !sifir ? QStringLiteral("-") : QString()) + tam + QLatin1Char('.') + kesir;
}

// One generated input and its outcome; `no` is its index, stored as Isaret + no in a column of the
// row it writes so dogrula can find it.
struct Vaka
{
    int no = 0;
    Hedef hedef = Hedef::ZimmetAdi;
    QString girdi;
    // Set when calistir returns without throwing.
    bool kaydedildi = false;
    QVariant beklenen;             // what must be read back when stored (invalid: Null)
    bool bosluklarKesilir = false; // too long only by spaces at its end: those may be cut
};

class ZararliGirdi : public ::testing::Test
{
protected:
    // Turns the database's forced writes off through gfix (its result is not checked), then
    // connects and opens a customer data set over an empty result so append and post insert new
    // MUSTERI rows with keys from MUSTERI_ID_GEN.
    void SetUp() override
    {
        // Commits go to the system's cache: 100,000 of them must not wait for the disk each.
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), m_db.path()});
        gfix.waitForFinished(60000);
        m_dm.con.setParams(m_db.params());
        m_dm.con.connect();
        m_musteri.setConnection(&m_dm.con);
        // The customer query as the data module declares it, narrowed to no rows.
        m_musteri.setSql(QStringLiteral("SELECT * FROM MUSTERI WHERE ID = -1"));
        m_musteri.setKeyGenerator(QStringLiteral("MUSTERI_ID_GEN"));
        m_musteri.open();
    }

    // Runs a read-only query with positional binds, collects every column of every row in memory
    // and commits the read transaction.
    std::vector<QVariantList> oku(const QString &sql, const QVariantList &degerler = {})
    {
        SqlTransaction tr(m_dm.con, SqlTransaction::Mode::ReadOnly);
        SqlStatement st(tr);
        st.prepare(sql);
        for (int i = 0; i < degerler.size(); ++i)
            st.bind(i, degerler.at(i));
        st.execute();
        std::vector<QVariantList> satirlar;
        while (st.next()) {
            QVariantList satir;
            for (int i = 0; i < st.columnCount(); ++i)
                satir << st.value(i);
            satirlar.push_back(satir);
        }
        tr.commit();
        return satirlar;
    }

    // Every table but the rows the cases add: the other tables whole, and in the four
    // tables written, the rows that were there before.
    QByteArray saglama()
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // User tables (system flag 0, not views) in name order keep the hash order stable. For the
        // four written tables only rows up to the ID recorded before the cases are hashed, on the
        // expectation that the cases' rows get higher IDs.
        for (const QVariantList &tablo :
             oku(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                "AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
            const QString ad = tablo.at(0).toString();
            const bool yazilan = m_ilkId.contains(ad);
            QString sql = QStringLiteral("SELECT * FROM %1").arg(ad);
            if (yazilan)
                sql += QStringLiteral(" WHERE ID <= %1").arg(m_ilkId.value(ad));
            hash.addData(ad.toUtf8());
            for (const QVariantList &satir : oku(sql)) {
                // Each value as text followed by a separator byte, nulls as a marker, and a
                // newline per row, so rows ("a","bc") and ("ab","c") hash differently.
                for (const QVariant &deger : satir)
                    hash.addData((deger.isValid() ? deger.toString() : QStringLiteral("<null>")).toUtf8() +
                                 '\x1f');
                hash.addData("\n");
            }
        }
        return hash.result();
    }

    // Runs one case the way its target's screen would and throws on refusal; `yap` rethrows the
    // exception GetSqlSonHata holds when GetSqlCalistir reports failure.
    void calistir(Vaka &v)
    {
        const QString no = QString::number(Isaret + v.no);
        auto yap = [&](const QString &sql) {
            if (!GetSqlCalistir(sql))
                std::rethrow_exception(GetSqlSonHata());
        };
        // TfrmGenel::KisiEkleSql takes 19 values: `adi` second, `dogum` fourth, the case number
        // fifth, `tel` ninth and `dahili` tenth; the rest are null.
        auto kisi = [&](const QString &adi, const QString &tel, const QString &dahili, const QString &dogum) {
            yap(TfrmGenel::KisiEkleSql +
                QStringList{Null, adi, Null, dogum, no, Null, Null, Null, tel, dahili, Null, Null, Null, Null,
                            Null, Null, Null, Null, Null}
                    .join(V) +
                QStringLiteral(")"));
        };
        switch (v.hedef) {
        case Hedef::ZimmetAdi:
            // ZIMMET_TUR_ID is 1 and the case number goes into ARAC_ID, which dogrula selects by.
            yap(ZimmetEkleSql + SqlMetni(v.girdi) + V + Null + V + QStringLiteral("1") + V + Null + V + no +
                V + Null + QStringLiteral(")"));
            break;
        case Hedef::ZimmetNotu:
            yap(ZimmetEkleSql + Null + V + Null + V + QStringLiteral("1") + V + Null + V + no + V +
                SqlMetni(v.girdi) + QStringLiteral(")"));
            break;
        case Hedef::KisiAdi:
            kisi(SqlMetni(v.girdi), Null, Null, Null);
            break;
        case Hedef::KisiTel:
            kisi(Null, SqlMetni(v.girdi), Null, Null);
            break;
        case Hedef::AdresMetni:
            // ADRES_TUR_ID is 1, the text goes into ADRES_AD and the case number into POSTA_KODU.
            yap(AdresEkleSql + Null + V + QStringLiteral("1") + V + Null + V + Null + V + SqlMetni(v.girdi) +
                V + no + V + Null + QStringLiteral(")"));
            break;
        case Hedef::KisiDahili:
            kisi(Null, Null, SqlTamSayi(v.girdi), Null);
            break;
        case Hedef::KisiOran:
            yap(QStringLiteral("INSERT INTO KISI (MUSTERI_SAHIP_ID, EK_KAR_ORANI) VALUES (%1, %2)")
                    .arg(no, SqlSayi(v.girdi)));
            break;
        case Hedef::KisiDogum: {
            // The text is typed into the editor's line edit and GetSqlDegeri turns what the editor
            // makes of it into the SQL value.
            m_tarih.lineEdit()->setText(v.girdi);
            kisi(Null, Null, Null, GetSqlDegeri(&m_tarih));
            break;
        }
        case Hedef::MusteriAdi:
        case Hedef::MusteriTel: {
            const QString alan =
                v.hedef == Hedef::MusteriAdi ? QStringLiteral("MUSTERI_AD") : QStringLiteral("TEL");
            // POTANSIYEL_DURUMU carries the case number. On a refused post the row must still be
            // in Insert with the typed text; cancel clears it so the next append starts clean, and
            // the rethrow lets the caller count a refusal.
            m_musteri.append();
            m_musteri.setValue(QStringLiteral("POTANSIYEL_DURUMU"), Isaret + v.no);
            try {
                m_musteri.setValue(alan, v.girdi);
                m_musteri.post();
            } catch (const SqlError &) {
                // A refused post keeps what was typed.
                EXPECT_EQ(m_musteri.state(), DataSetState::Insert) << v.no;
                EXPECT_EQ(m_musteri.value(alan).toString(), v.girdi) << v.no;
                m_musteri.cancel();
                throw;
            }
            break;
        }
        case Hedef::Sayi:
            break;
        }
    }

    // What a case must come to: stored as `beklenen`, or refused; nullopt: either.
    std::optional<bool> kaydedilmeli(Vaka &v)
    {
        // Text targets expect the input back unchanged. A text too long only by spaces, such as
        // 151 code points ending in a space on a 150 column, may be stored with the spaces cut;
        // one ending in a letter must be refused.
        if (metinHedefi(v.hedef)) {
            v.beklenen = v.girdi;
            const int l = uzunluk(v.hedef);
            if (l > 0 && karakterSayisi(v.girdi) > l) {
                // Spaces past the length are cut, as SQL assigns a text (nothing else is).
                const QList<uint> harfler = v.girdi.toUcs4();
                for (qsizetype i = l; i < harfler.size(); ++i)
                    if (harfler.at(i) != ' ')
                        return false;
                v.bosluklarKesilir = true;
            }
            // A NUL anywhere leaves the outcome open.
            if (v.girdi.contains(QChar(0)))
                return std::nullopt;
            return true;
        }
        const QString kirpik = v.girdi.trimmed();
        // Blank is stored as null (beklenen stays invalid). Otherwise 1 to 18 digits with an
        // optional minus, stored only within 32 bits: "2147483647" stores, "2147483648" is
        // refused.
        if (v.hedef == Hedef::KisiDahili) {
            static const QRegularExpression tam(QStringLiteral("^-?[0-9]{1,18}$"));
            if (kirpik.isEmpty())
                return true;
            if (!tam.match(kirpik).hasMatch())
                return false;
            const qint64 sayi = kirpik.toLongLong();
            v.beklenen = sayi;
            return sayi >= std::numeric_limits<qint32>::min() && sayi <= std::numeric_limits<qint32>::max();
        }
        // Only a dot is a decimal separator, so "12,50" and "1e5" are refused; the expected value
        // is ikiBasamak's rounding, and an empty result means too large.
        if (v.hedef == Hedef::KisiOran) {
            static const QRegularExpression ondalik(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
            if (kirpik.isEmpty())
                return true;
            if (!ondalik.match(kirpik).hasMatch())
                return false;
            v.beklenen = ikiBasamak(kirpik);
            if (v.beklenen.toString().isEmpty())
                return false;
            // More than 18 digits are no exact number literal: the server refuses them.
            if (QString(kirpik).remove(QLatin1Char('-')).remove(QLatin1Char('.')).size() > 18)
                return std::nullopt;
            return true;
        }
        // Dates: what the date editor reads the text as, or a refusal.
        if (kirpik.isEmpty())
            return true;
        const QDate gun = DateEdit::parse(v.girdi);
        v.beklenen = gun;
        return gun.isValid();
    }

    // Reads back the rows of cases `bas` to `son`-1 from the four written tables by the
    // case-number column range, and files each value under the case's target and index.
    void dogrula(const std::vector<Vaka> &vakalar, int bas, int son, quint32 tohum)
    {
        const QVariantList aralik{Isaret + bas, Isaret + son - 1};
        // Index -> what each table holds for it.
        QHash<int, std::vector<QVariantList>> bulunan[int(Hedef::Sayi)];
        for (const QVariantList &r :
             oku(QStringLiteral("SELECT ARAC_ID, AD, ACIKLAMA FROM ZIMMET WHERE ARAC_ID "
                                "BETWEEN ? AND ?"),
                 aralik)) {
            // A ZIMMET row holds the case's value in AD or ACIKLAMA, whichever its target wrote.
            const int i = r.at(0).toInt() - Isaret;
            bulunan[int(vakalar[std::size_t(i)].hedef == Hedef::ZimmetAdi ? Hedef::ZimmetAdi
                                                                          : Hedef::ZimmetNotu)][i]
                .push_back({vakalar[std::size_t(i)].hedef == Hedef::ZimmetAdi ? r.at(1) : r.at(2)});
        }
        for (const QVariantList &r :
             oku(QStringLiteral(
                     "SELECT MUSTERI_SAHIP_ID, ADI, TEL, DAHILI, CAST(EK_KAR_ORANI AS VARCHAR(40)), "
                     "DOGUM_TARIHI FROM KISI WHERE MUSTERI_SAHIP_ID BETWEEN ? AND ?"),
                 aralik)) {
            const int i = r.at(0).toInt() - Isaret;
            const Hedef h = vakalar[std::size_t(i)].hedef;
            // The column follows the case's target; any other KISI case is KisiDogum, column 5.
            const int sutun = h == Hedef::KisiAdi      ? 1
                              : h == Hedef::KisiTel    ? 2
                              : h == Hedef::KisiDahili ? 3
                              : h == Hedef::KisiOran   ? 4
                                                       : 5;
            bulunan[int(h)][i].push_back({r.at(sutun)});
        }
        for (const QVariantList &r :
             oku(QStringLiteral("SELECT POSTA_KODU, ADRES_AD FROM ADRES WHERE POSTA_KODU BETWEEN ? AND ?"),
                 aralik))
            bulunan[int(Hedef::AdresMetni)][r.at(0).toInt() - Isaret].push_back({r.at(1)});
        for (const QVariantList &r :
             oku(QStringLiteral("SELECT POTANSIYEL_DURUMU, MUSTERI_AD, TEL FROM MUSTERI "
                                "WHERE POTANSIYEL_DURUMU BETWEEN ? AND ?"),
                 aralik)) {
            const int i = r.at(0).toInt() - Isaret;
            const Hedef h = vakalar[std::size_t(i)].hedef;
            bulunan[int(h)][i].push_back({h == Hedef::MusteriAdi ? r.at(1) : r.at(2)});
        }
        // Counts indices holding rows, per target; this equals the stored count only when each
        // stored case has rows and no refused case has any.
        int toplamBulunan = 0;
        for (const auto &tablo : bulunan)
            toplamBulunan += int(tablo.size());
        int toplamKaydedilen = 0;
        for (int i = bas; i < son; ++i) {
            const Vaka &v = vakalar[std::size_t(i)];
            // value() gives an empty vector for an index with no row.
            const std::vector<QVariantList> satirlar = bulunan[int(v.hedef)].value(i);
            if (!v.kaydedildi) {
                EXPECT_TRUE(satirlar.empty())
                    << "case " << i << " (seed " << tohum << ") was refused but stored";
                continue;
            }
            ++toplamKaydedilen;
            ASSERT_EQ(satirlar.size(), 1u) << "case " << i << " (seed " << tohum << ") stored "
                                           << satirlar.size() << " times: " << v.girdi.toStdString();
            const QVariant okunan = satirlar.front().at(0);
            // Expected null or empty text: a null, invalid or empty read-back passes.
            if (!v.beklenen.isValid() || (metinHedefi(v.hedef) && v.beklenen.toString().isEmpty())) {
                EXPECT_TRUE(!okunan.isValid() || okunan.isNull() || okunan.toString().isEmpty())
                    << "case " << i << " (seed " << tohum << ")";
            } else if (v.hedef == Hedef::KisiDogum) {
                EXPECT_EQ(okunan.toDate(), v.beklenen.toDate()) << "case " << i << " (seed " << tohum << ")";
            } else if (v.hedef == Hedef::KisiDahili) {
                EXPECT_EQ(okunan.toLongLong(), v.beklenen.toLongLong())
                    << "case " << i << " (seed " << tohum << ")";
            } else if (v.bosluklarKesilir) {
                const QString metin = okunan.toString();
                EXPECT_TRUE(v.girdi.startsWith(metin) && v.girdi.mid(metin.size()).trimmed().isEmpty() &&
                            karakterSayisi(metin) <= uzunluk(v.hedef))
                    << "case " << i << " (seed " << tohum << ") lost more than spaces past its length";
            } else {
                EXPECT_TRUE(okunan.toString() == v.beklenen.toString())
                    << "case " << i << " (seed " << tohum << ", target " << int(v.hedef)
                    << ") not stored as given: " << karakterSayisi(okunan.toString())
                    << " characters read back for " << karakterSayisi(v.beklenen.toString()) << ": "
                    << okunan.toString().toStdString();
            }
        }
        EXPECT_EQ(toplamBulunan, toplamKaydedilen)
            << "rows stored under other cases' numbers (seed " << tohum << ")";
    }

    TestDatabase m_db;
    TDmGenel m_dm;
    DataSet m_musteri;
    DateEdit m_tarih;
    // Highest ID per written table before the cases; filled before the first saglama call, since
    // an empty map makes it hash every row.
    QHash<QString, qint64> m_ilkId;
};

TEST_F(ZararliGirdi, EveryPastedTextIsStoredAsGivenOrRefusedInTurkishAndNothingElseChanges)
{
    const quint32 tohum = qEnvironmentVariableIsSet("TS_ZARARLI_TOHUM")
                              ? qEnvironmentVariable("TS_ZARARLI_TOHUM").toUInt()
                              : 20261213u;
    const int vakaSayisi = qEnvironmentVariableIsSet("TS_ZARARLI_VAKA")
                               ? qEnvironmentVariableIntValue("TS_ZARARLI_VAKA")
                               : 100000;
    SCOPED_TRACE(::testing::Message() << "seed " << tohum << ", " << vakaSayisi
                                      << " cases; replay with TS_ZARARLI_TOHUM=" << tohum);
    // The oracle itself: impossible dates are no dates.
    for (const char *tarih : {"31.02.2026", "29.02.2025", "00.01.2026", "32.13.2026", "31.04.2026"})
        ASSERT_FALSE(DateEdit::parse(QLatin1String(tarih)).isValid()) << tarih;

    for (const char *tablo : {"ZIMMET", "KISI", "ADRES", "MUSTERI"})
        m_ilkId.insert(
            QLatin1String(tablo),
            m_dm.con.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(tablo)))
                .toLongLong());
    const QByteArray ilkSaglama = saglama();

    Uretici uretici(tohum);
    std::vector<Vaka> vakalar;
    vakalar.resize(std::size_t(vakaSayisi));
    int kaydedilen = 0;
    int reddedilen = 0;
    // Batches of 10,000: 100,000 cases make 10 batches, each read back and checksummed before the
    // next, so a stray write is caught within its batch.
    const int parti = 10000;
    for (int bas = 0; bas < vakaSayisi; bas += parti) {
        const int son = std::min(vakaSayisi, bas + parti);
        for (int i = bas; i < son; ++i) {
            Vaka &v = vakalar[std::size_t(i)];
            v.no = i;
            v.hedef = Hedef(uretici.sayi(int(Hedef::Sayi)));
            v.girdi = v.hedef == Hedef::KisiDahili  ? uretici.tamSayi()
                      : v.hedef == Hedef::KisiOran  ? uretici.ondalik()
                      : v.hedef == Hedef::KisiDogum ? uretici.tarih()
                                                    : uretici.metin(v.hedef);
            // Computed before running so beklenen and bosluklarKesilir are set when dogrula reads
            // them.
            const std::optional<bool> beklenen = kaydedilmeli(v);
            QString neden;
            try {
                calistir(v);
                v.kaydedildi = true;
            } catch (const SqlError &hata) {
                neden = hata.userText();
                // A refusal's text must hold a Turkish letter and differ from the raw details.
                EXPECT_TRUE(turkce(neden) && neden != hata.details())
                    << "case " << i << " (seed " << tohum
                    << ") refused without a Turkish sentence: " << neden.toStdString() << " | "
                    << hata.details().toStdString();
            } catch (const std::exception &hata) {
                ADD_FAILURE() << "case " << i << " (seed " << tohum << ") ended in " << hata.what();
            }
            (v.kaydedildi ? kaydedilen : reddedilen)++;
            if (beklenen) {
                EXPECT_EQ(v.kaydedildi, *beklenen)
                    << "case " << i << " (seed " << tohum << ", target " << int(v.hedef) << ") "
                    << (*beklenen ? "refused: " : "stored: ") << v.girdi.toStdString() << " ("
                    << karakterSayisi(v.girdi) << " characters, " << v.girdi.toUtf8().size() << " bytes) | "
                    << neden.toStdString();
            }
            // Stops at the first failure so the seed and the failing case are the last things
            // reported.
            if (::testing::Test::HasFailure())
                return;
        }
        dogrula(vakalar, bas, son, tohum);
        ASSERT_EQ(saglama(), ilkSaglama)
            << "another table changed by cases " << bas << ".." << son - 1 << " (seed " << tohum << ")";
    }
    std::printf("%d cases: %d stored as given, %d refused in Turkish (seed %u)\n", vakaSayisi, kaydedilen,
                reddedilen, tohum);
    // At least a third stored and a twentieth refused, so a generator leaning to one outcome fails
    // the run.
    EXPECT_GT(kaydedilen, vakaSayisi / 3);
    EXPECT_GT(reddedilen, vakaSayisi / 20);
}

} // namespace
